// The UCI interpreter: "go" limits, "position" move lists, "setoption" parsing.
#include <gtest/gtest.h>

#include <cstring>

#include "board/makemove.h"
#include "driver/uci.h"
#include "driver_fixture.h"

namespace {

using UciGo = DriverTest;
using UciPosition = DriverTest;
using UciSetOption = DriverTest;
using UciCommands = DriverTest;

void Uci(const std::string& command) { ProcessUCI(command.c_str()); }

TEST_F(UciGo, LimitsAndClocks) {
  SearchRecord& sd = SearchData;
  Uci("go wtime 60000 btime -500 winc 1000 binc 2000");
  EXPECT_EQ(sd.mode, kModeGo);
  EXPECT_EQ(sd.tc_moves, 0);
  EXPECT_DOUBLE_EQ(sd.time_left[0], 60.0);
  EXPECT_DOUBLE_EQ(sd.time_left[1], 0.0);
  EXPECT_DOUBLE_EQ(sd.increment, 1.0);  // only the side to move's increment

  Uci("go depth 200");
  EXPECT_EQ(sd.depth_limit, 66);
  EXPECT_EQ(sd.tc_moves, 1);
  Uci("go depth 5");
  EXPECT_EQ(sd.depth_limit, 5);
  Uci("go wtime 1000 btime 1000");  // the depth limit stays
  EXPECT_EQ(sd.depth_limit, 5);
  EXPECT_EQ(sd.tc_moves, 0);
  Uci("go depth -3");
  EXPECT_EQ(sd.depth_limit, 1);
  Uci("go depth 5 infinite");
  EXPECT_EQ(sd.depth_limit, 66);
  EXPECT_EQ(sd.infinite, 1);
  Uci("go depth 4 movetime 250");
  EXPECT_EQ(sd.infinite, 0);
  EXPECT_DOUBLE_EQ(sd.tc_time, 0.25);
  EXPECT_DOUBLE_EQ(sd.increment, 0.0);

  Uci("go wtime 30000 btime 30000 movestogo 12");
  EXPECT_EQ(sd.tc_moves, 40);
  EXPECT_EQ(sd.movestogo, 12);
  EXPECT_EQ(sd.depth_limit, 66);
  EXPECT_EQ(sd.node_limit, 0u);
  // Held within the 16-bit count instead of wrapping.
  Uci("go wtime 30000 btime 30000 movestogo 32768");
  EXPECT_EQ(sd.movestogo, 32767);
  Uci("go wtime 30000 btime 30000 movestogo 4294967297");
  EXPECT_EQ(sd.movestogo, 32767);
  Uci("go wtime 30000 btime 30000 movestogo -5");
  EXPECT_EQ(sd.movestogo, 0);

  Uci("go ponder wtime 1000 btime 1000");
  EXPECT_EQ(sd.mode, kModePonderRequest);

  // Keywords that close the line read an empty value.
  sd.depth_limit = 9;
  Uci("go depth");
  EXPECT_EQ(sd.depth_limit, 1);
  Uci("go wtime");
  EXPECT_DOUBLE_EQ(sd.time_left[0], 0.0);
  Uci("go wtime nan btime inf");
  EXPECT_DOUBLE_EQ(sd.time_left[0], 0.0);
  EXPECT_DOUBLE_EQ(sd.time_left[1], 0.0);
}

// The limit is n jittered by -3.9 % to +4 %: n * 961 / 1000 <= limit <=
// n * 1040 / 1000, compared exactly (in 128 bits), so that no jitter value
// falls outside by a rounding of the bound.
TEST_F(UciGo, NodeLimitJitter) {
  auto within = [](unsigned long long n) {
    const unsigned __int128 limit = SearchData.node_limit, wide = n;
    EXPECT_GE(limit * 1000, wide * 961) << n;
    EXPECT_LE(limit * 1000, wide * 1040) << n;
  };
  for (int i = 0; i < 50; ++i) {
    Uci("go nodes 100000");
    within(100000);
    Uci("go nodes 10000000000");
    within(10000000000ULL);
    Uci("go nodes 99999999999999999999999");  // bounded, not wrapped
    within(1ULL << 62);
  }
}

TEST_F(UciPosition, MovesAreMatchedAgainstLegalMoves) {
  Uci("position startpos moves e2e4 e7e5");
  EXPECT_EQ(CTD->game_ply, 2);
  EXPECT_EQ(CTD->pos.stm, 0);
  EXPECT_EQ(CTD->undo[CTD->game_ply].move, 0);

  auto out = Printed([] { Uci("position startpos moves e2e4 e2e5 d7d5"); });
  EXPECT_EQ(CTD->game_ply, 1);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find("e2e5"), std::string::npos);

  struct Case {
    const char* command;
    int plies;        // moves made
    bool complaint;   // one line naming the bad word
  };
  const Case cases[] = {
      {"position startpos moves", 0, false},
      {"position startpos moves  g1f3   g8f6 ", 2, false},
      {"position startpos moves e2e4xx", 0, true},
      {"position startpos moves i2i4", 0, true},
      {"position startpos moves e7e5", 0, true},   // the other side's piece
      {"position startpos moves e1g1", 0, true},   // castling through pieces
      {"position fen 8/4P3/8/8/8/8/k7/4K3 w - - moves e7e8q", 1, false},
      {"position fen 8/4P3/8/8/8/8/k7/4K3 w - - moves e7e8Q", 0, true},
      {"position fen 8/4P3/8/8/8/8/k7/4K3 w - - moves e7e8", 0, true},
      {"position fen 8/4P3/8/8/8/8/k7/4K3 w - - moves e7e8n", 1, false},
  };
  for (const auto& c : cases) {
    out = Printed([&] { Uci(c.command); });
    EXPECT_EQ(CTD->game_ply, c.plies) << c.command;
    EXPECT_EQ(out.size(), c.complaint ? 1u : 0u) << c.command;
  }
  // The knight promotion put a white knight on e8.
  EXPECT_EQ(CTD->pos.board[60], PieceCode(kWhite, kKnight));
}

// After a refused placement no "go" searches the position kept from before,
// until a "position" is accepted again.
TEST_F(UciPosition, ARefusedPositionIsNotSearched) {
  Uci("position startpos moves e2e4");
  auto out = Printed([] {
    Uci("position fen 4k3/8/8/8/8/8/8/8 w - - moves e7e5");
    Uci("go depth 5");
  });
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], "Illegal EPD - 4k3/8/8/8/8/8/8/8 w - -");
  EXPECT_EQ(out[1], "info string the last position was refused: no search until a position is accepted");
  EXPECT_EQ(out[2], "bestmove 0000");
  EXPECT_EQ(SearchData.mode, kModeIdle);

  // "ucinewgame" and a "position" without a placement change nothing.
  out = Printed([] {
    Uci("ucinewgame");
    Uci("position moves e7e5");
    Uci("go ponder");
  });
  EXPECT_EQ(out.back(), "bestmove 0000");
  EXPECT_EQ(SearchData.mode, kModeIdle);

  // A move list that stops at an illegal move still leaves a position.
  Printed([] { Uci("position startpos moves e2e4 e2e4"); });
  Uci("go depth 5");
  EXPECT_EQ(SearchData.mode, kModeGo);
}

TEST_F(UciPosition, FenAndKeywordsAtTheEnd) {
  Uci("position fen 4k3/8/8/8/8/8/8/4K2R b K - moves e8d8");
  EXPECT_EQ(CTD->pos.board[59], PieceCode(kBlack, kKing));
  EXPECT_EQ(CTD->pos.stm, 0);

  // Nothing usable: the position stays as it was.
  Uci("position startpos moves d2d4");
  const u64 key = CTD->pos.key;
  for (const char* c : {"position", "position fen", "position fen ", "position moves e7e5", "position xyz"}) {
    Printed([&] { Uci(c); });
    EXPECT_EQ(CTD->pos.key, key) << c;
  }
  // A refused placement keeps the previous position and ignores its moves.
  Printed([] { Uci("position fen 8/8/8/8/8/8/8/8 w - - moves e7e5"); });
  EXPECT_EQ(CTD->pos.key, key);
}

TEST_F(UciPosition, AMoveListLongerThanTheHistoryIsPlayedWhole) {
  std::string cmd = "position startpos moves";
  const char* cycle[] = {" g1f3", " g8f6", " f3g1", " f6g8"};
  for (int i = 0; i < 950; ++i) cmd += cycle[i % 4];
  auto out = Printed([&] { Uci(cmd); });
  EXPECT_TRUE(out.empty());
  char epd[128];
  MakeEPD(&CTD->pos, epd);
  EXPECT_STREQ(epd, "rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq -");
  EXPECT_GT(HistoryRoom(&CTD->pos), kSearchReserve);
}

TEST_F(UciSetOption, NameAndValueAreFoundAnywhere) {
  struct Case {
    const char* command;
    const char* reply;
    const char* then = "";  // a second line, when one follows
  };
  const Case cases[] = {
      {"setoption name Contempt value 12", "info string Contempt set to 12"},
      {"setoption   name   Contempt   value   13", "info string Contempt set to 13"},
      {"setoption name OwnBook_File value C:/name/value.bin", "info string OwnBook_File set to 'C:/name/value.bin'",
       "info string cannot open book file C:/name/value.bin: No such file or directory"},
      {"setoption name Clear_Hash", "info string hash table not cleared: hashing is off"},
      {"setoption name Clear_Hash   ", "info string hash table not cleared: hashing is off"},
      {"setoption name Contempt value", "info string Contempt set to 0"},
      {"setoption name", ""},
      {"setoption value 3 name Contempt", ""},
      {"setoption", ""},
  };
  SearchData.use_hash = 0;
  for (const auto& c : cases) {
    DefaultPersonality.params_changed = 0;
    Personality.params_changed = 0;
    auto out = Printed([&] { Uci(c.command); });
    if (c.then[0])
      EXPECT_EQ(out, (std::vector<std::string>{c.reply, c.then})) << c.command;
    else if (c.reply[0])
      EXPECT_EQ(out, std::vector<std::string>{c.reply}) << c.command;
    else
      EXPECT_TRUE(out.empty()) << c.command;
    // Every "setoption" updates the defaults and marks the parameters changed.
    EXPECT_EQ(Personality.params_changed, 1) << c.command;
    EXPECT_EQ(DefaultPersonality.Contempt, Personality.Contempt) << c.command;
  }
}

TEST_F(UciCommands, HandshakesAndStateChanges) {
  EXPECT_EQ(Printed([] { Uci("isready"); }), std::vector<std::string>{"readyok"});
  EXPECT_TRUE(Printed([] { Uci("  "); }).empty());
  EXPECT_TRUE(Printed([] { Uci("isready2"); }).empty());

  PBlock.uci_mode = 0;
  auto listing = Printed([] { Uci("uci"); });
  EXPECT_EQ(PBlock.uci_mode, 1);
  ASSERT_GE(listing.size(), 3u);
  EXPECT_EQ(listing.front(), "id name Vrel 4.50");
  EXPECT_EQ(listing[1], "id author Dravenholt");
  EXPECT_EQ(listing.back(), "uciok");

  SearchData.mode = kModePondering;
  Uci("ponderhit");
  EXPECT_EQ(SearchData.mode, kModeSearching);
  SearchData.mode = kModeIdle;
  Uci("ponderhit");
  EXPECT_EQ(SearchData.mode, kModeIdle);

  Uci("position startpos moves e2e4");
  Uci("ucinewgame");
  EXPECT_EQ(CTD->game_ply, 0);
  EXPECT_EQ(SearchData.tc_moves, 0);
  EXPECT_DOUBLE_EQ(SearchData.time_left[0], 60.0);
  EXPECT_EQ(SearchData.hash_age, 0);

  Uci("quit");
  EXPECT_EQ(PBlock.quit, 1);
  EXPECT_EQ(SearchData.stop, kStopAbandon);
}

}  // namespace
