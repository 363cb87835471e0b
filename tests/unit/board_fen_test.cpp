// FEN/EPD reading and writing, including hostile text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/makemove.h"
#include "board_helpers.h"
#include "test_support.h"

namespace {

std::string Epd(const Position& p) {
  char buf[128];
  MakeEPD(&p, buf);
  return buf;
}

TEST(Fen, StartPositionFields) {
  RecordPtr r = RecordFromFen(fen_opn);
  const Position& p = r->pos;
  EXPECT_EQ(p.castle, 15);
  EXPECT_EQ(p.ep, kNoSquare);
  EXPECT_EQ(p.stm, kWhite);
  EXPECT_EQ(p.npm[0], 32);
  EXPECT_EQ(p.npm[1], 32);
  EXPECT_EQ(p.mtl_sig[0], 8u + 2 * 16 + 2 * 256 + 2 * 4096 + 65536);
  EXPECT_EQ(p.mtl_sig[1], p.mtl_sig[0]);
  EXPECT_EQ(p.ksq[0], Sq("e1"));
  EXPECT_EQ(p.ksq[1], Sq("e8"));
  EXPECT_EQ(Epd(p), fen_opn);
}

TEST(Fen, RoundTripOfEveryPerftPosition) {
  REQUIRE_DATA(kPerftSuiteFile);
  for (const PerftSuiteEntry& e : PerftSuiteEntries()) {
    const std::string& fen = e.fen;
    RecordPtr r = RecordFromFen(fen);
    std::string four = fen.substr(0, fen.find(" 0 1"));
    EXPECT_EQ(Epd(r->pos), four.substr(0, four.find_last_not_of(' ') + 1));
  }
}

// The line names the position whose rights do not fit the board, as it
// names a position refused outright.
TEST(Fen, DroppedCastlingRightIsReportedWithThePosition) {
  testing::internal::CaptureStdout();
  RecordPtr r = RecordFromFen("r3k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Illegal EPD - r3k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1\n");
  EXPECT_EQ(r->pos.castle, 14);
  EXPECT_EQ(SetPosition(&r->pos, "r3k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1"), -1);
}

// The halfmove clock becomes the fifty-move counter; the text written keeps
// its four fields.
TEST(Fen, HalfmoveClockIsTheFiftyMoveCounter) {
  struct Case {
    const char* text;
    int cnt50;
  };
  const Case cases[] = {
      {"8/8/8/3pP3/8/8/8/4K2k w - d6 5 40", 5},
      {"8/8/8/4k3/8/8/R7/4K3 w - - 99 80", 99},
      {"8/8/8/4k3/8/8/R7/4K3 w - - 300 80", 255},                    // held within the counter
      {"8/8/8/4k3/8/8/R7/4K3 w - - 99999999999999999999999 1", 255},
      {"8/8/8/4k3/8/8/R7/4K3 w - - -5 1", 0},
      {"8/8/8/4k3/8/8/R7/4K3 w - -\t \t99 80", 99},                  // after a run of white space
      {"8/8/8/4k3/8/8/R7/4K3 w - -", 0},                             // no clock
      {"8/8/8/4k3/8/8/R7/4K3 w - - bm Ra5; id \"x\";", 0},          // an EPD record
  };
  for (const Case& c : cases) {
    RecordPtr r = RecordFromFen(c.text);
    EXPECT_EQ(r->pos.cnt50, c.cnt50) << c.text;
  }
  RecordPtr r = RecordFromFen("8/8/8/3pP3/8/8/8/4K2k w - d6 5 40");
  EXPECT_EQ(r->pos.ep, Sq("d6"));
  EXPECT_EQ(Epd(r->pos), "8/8/8/3pP3/8/8/8/4K2k w - d6");
}

TEST(Fen, KeysSeparateRightsEnPassantAndSide) {
  auto key = [](const char* fen) { return RecordFromFen(fen)->pos.key; };
  const char* base = "r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq - 0 1";
  EXPECT_NE(key(base), key("r3k2r/8/8/3pP3/8/8/8/R3K2R w Qkq - 0 1"));
  EXPECT_NE(key(base), key("r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1"));
  EXPECT_NE(key(base), key("r3k2r/8/8/3pP3/8/8/8/R3K2R b KQkq - 0 1"));
  EXPECT_EQ(key(base), key("r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq - 7 30"));
}

TEST(Fen, SideFieldThatIsNeitherWNorBKeepsTheSide) {
  for (const char* text : {"4k3/8/8/8/8/8/8/3K4 x - -", "4k3/8/8/8/8/8/8/3K4 \t x - -"}) {
    RecordPtr r = RecordFromFen("4k3/8/8/8/8/8/8/4K3 b - -");
    EXPECT_EQ(SetPosition(&r->pos, text), 0) << text;
    EXPECT_EQ(r->pos.stm, kBlack) << text;
    EXPECT_EQ(Epd(r->pos), "4k3/8/8/8/8/8/8/3K4 b - -") << text;
  }
}

// Malformed text never reads or writes out of bounds (the sanitizer build
// checks that); an unusable placement is refused and leaves the old position.
TEST(Fen, MalformedTextIsHandledSafely) {
  struct Case {
    const char* text;
    int result;
    const char* epd;  // expected position afterwards
  };
  const char* kept = "4k3/8/8/8/8/8/8/4K3 w - -";
  const Case cases[] = {
      {"", -2, kept},
      {"4k3/8/8/8/8/8/8/4K3", 0, "4k3/8/8/8/8/8/8/4K3 w - -"},
      {"4k3/8/8/8/8/8/8/4K3 b", 0, "4k3/8/8/8/8/8/8/4K3 b - -"},
      {"4k3/8/8/8/8/8/8/4K3 w - e88", 0, kept},
      {"4k3/8/8/8/8/8/8/4K3 w - -8", 0, kept},
      {"4k3/8/8/8/8/8/8/4K3 w - e4", 0, kept},
      {"4k3/8/8/8/8/8/8/4K3 w - z6", 0, kept},
      {"4k3/8/8/8/8/8/8/4K3 w - e6", 0, kept},                  // no pawn passed e6
      {"4k3/8/8/4P3/8/8/8/4K3 w - e6", 0, "4k3/8/8/4P3/8/8/8/4K3 w - -"},  // not a black pawn
      {"4k3/4p3/8/4p3/8/8/8/4K3 w - e6", 0, "4k3/4p3/8/4p3/8/8/8/4K3 w - -"},  // e7 still occupied
      {"4k3/8/8/4p3/8/8/8/4K3 b - e6", 0, "4k3/8/8/4p3/8/8/8/4K3 b - -"},  // wrong side
      {"4k3/8/8/4p3/8/8/8/4K3 w - e6", 0, "4k3/8/8/4p3/8/8/8/4K3 w - e6"},
      {"4k3/8/8/8/8/8/8/4K3 w - e", 0, kept},
      {"4k3/8/8/8/8/8/8/4K3PPPPPPPP w - -", 0, kept},           // a ninth file and more
      {"4k3/8/8/8/8/8/8/4K3/PPPPPPPP/pppp w - -", 0, kept},     // a ninth and tenth rank
      {"4k3/8/8/8/8/8/8/8 w - -", -2, kept},                    // no white king
      {"4k3/8/8/8/8/8/8/3KK3 w - -", -2, kept},                 // two white kings
      {"4k2P/8/8/8/8/8/8/4K3 w - -", -2, kept},                 // pawn on the last rank
      {"4k3/8/8/8/8/8/8/p3K3 w - -", -2, kept},                 // pawn on the first rank
      {"QQQQQQQQ/QQQQQQQQ/4k3/8/8/8/8/4K3 w - -", -2, kept},    // 16 queens
      // The side not to move in check: its king could be taken.
      {"4k3/pppp4/8/8/8/8/4rPPP/2BQK1NR b K - 0 1", -2, kept},
      {"4k3/8/8/8/8/8/8/4K2r b - -", -2, kept},
      {"8/8/8/3kK3/8/8/8/8 w - -", -2, kept},                    // kings side by side
      {"8/8/8/8/8/8/8/Kk6 b - -", -2, kept},
      {"4k3/8/8/8/8/8/8/4K2r w - -", 0, "4k3/8/8/8/8/8/8/4K2r w - -"},  // the side to move may be
      {"4k3/8/8/8/8/8/8/4K3 w \xff\xfe - \x80", 0, kept},
      // Any run of blanks and tabs separates two fields, and may lead the board.
      {"4k3/8/8/8/8/8/8/4K3\t\tb - -", 0, "4k3/8/8/8/8/8/8/4K3 b - -"},
      {"4k3/8/8/8/8/8/8/4K3  b - -", 0, "4k3/8/8/8/8/8/8/4K3 b - -"},
      {" \t4k3/8/8/4p3/8/8/8/4K3 \t w\t\t-  e6", 0, "4k3/8/8/4p3/8/8/8/4K3 w - e6"},
      {"r3k2r/8/8/8/8/8/8/R3K2R  b \t KQkq\t-\t0 1", 0, "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -"},
  };
  for (const Case& c : cases) {
    RecordPtr r = RecordFromFen(kept);
    testing::internal::CaptureStdout();
    int result = SetPosition(&r->pos, c.text);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, c.result) << c.text;
    EXPECT_EQ(Epd(r->pos), c.epd) << c.text;
    if (c.result == -2) {
      EXPECT_EQ(out.rfind("Illegal EPD - ", 0), 0u) << c.text;
    }
  }
  // Overlong text: only the fields matter, the rest is never read.
  std::string longer = std::string(kept) + " " + std::string(100000, 'x');
  RecordPtr r = RecordFromFen(kept);
  EXPECT_EQ(SetPosition(&r->pos, longer.c_str()), 0);
}

TEST(Fen, RefusedTextOnAFreshRecordLeavesTheStartPosition) {
  InitEngineForTests();
  RecordPtr r(NewThreadRecord(0));
  testing::internal::CaptureStdout();
  EXPECT_EQ(SetPosition(&r->pos, "8/8/8/8/8/8/8/8 w - -"), -2);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Epd(r->pos), fen_opn);
}

TEST(Fen, SetPositionResetsTheGameHistory) {
  RecordPtr r = RecordFromFen(fen_opn);
  MakeMove(&r->pos, MakeMoveCode(Sq("e2"), Sq("e4")));
  EXPECT_EQ(r->game_ply, 1);
  SetPosition(&r->pos, fen_opn);
  EXPECT_EQ(r->game_ply, 0);
  EXPECT_EQ(r->cur_ply, 1);
  EXPECT_EQ(r->last_move, 0);
}

}  // namespace
