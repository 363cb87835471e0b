// Tablebase probes against the shared 3- and 4-piece Syzygy tables: known
// results, the root move choice, the gates, the position check, loading and
// concurrent probing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board_helpers.h"
#include "driver/options.h"
#include "platform/bitops.h"
#include "tablebase/tablebase.h"
#include "test_support.h"

namespace {

constexpr const char* kTables = "syzygy/KRvK.rtbw";
constexpr const char* kEndgames = "epd/endgame.epd";
constexpr int kDeep = 100;  // a depth that passes every depth gate

std::string InitOutput(const char* path) {
  testing::internal::CaptureStdout();
  init_tablebases(path);
  return testing::internal::GetCapturedStdout();
}

class Tablebase : public testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DATA(kTables);
    InitEngineForTests();
    Personality = PersonalityDefaults();
    if (TB_Largest() == 0) ReloadTables();
  }
  void TearDown() override {
    Personality = PersonalityDefaults();
    if (changed_tables_) ReloadTables();
  }
  // For tests that load other tables: the next test gets the shared ones back.
  void ReloadTables() {
    testing::internal::CaptureStdout();
    init_tablebases(DataPath("syzygy").c_str());
    testing::internal::GetCapturedStdout();
    changed_tables_ = false;
  }
  bool changed_tables_ = false;
};

// An endgame line with its known values.
struct Endgame {
  std::string fen;
  int wdl;  // -2..2 for the side to move
  int dtz;  // signed distance to zeroing
};

int Field(const std::string& line, const char* name) {
  const std::size_t at = line.find(std::string("; ") + name + " ");
  return at == std::string::npos ? -999 : std::atoi(line.c_str() + at + std::strlen(name) + 3);
}

// The lines of the endgame file that the shared tables cover.
std::vector<Endgame> CoveredEndgames() {
  std::vector<Endgame> out;
  for (const std::string& line : ReadLines(DataPath(kEndgames))) {
    if (line.empty()) continue;
    RecordPtr r = RecordFromFen(line);
    if (PopCount(Occupancy(&r->pos)) > 4) continue;
    out.push_back({line, Field(line, "wdl"), Field(line, "dtz")});
  }
  return out;
}

std::string Text(Move m) {
  char buf[16];
  return MoveToStr(m, buf);
}

bool IsMate(Position* pos) {
  std::vector<MoveEntry> buf(kMaxPseudoMoves);
  return InCheck(pos, pos->stm) && GenerateLegalMoves(pos, buf.data()) == buf.data();
}

// The root-choice value of one move of a root whose distance sign is `sign`:
// positive values win (smaller is faster), negative values lose (more
// negative is slower), 0 draws; 101 and -101 mark a win and a loss that the
// fifty-move rule turns into draws.
int MoveValue(Position* pos, Move m, int sign) {
  MakeMove(pos, m);
  int value;
  if (sign > 0 && IsMate(pos)) {
    value = 1;
  } else if (pos->cnt50 != 0) {
    int cls = -1, dtz = 0;
    Move reply = 0;
    const int r = TB_Probe_DTZ(pos, &cls, &dtz, &reply);
    const int c = r == -1 ? 0 : (r > 2 ? dtz : r < 2 ? -dtz : 0);  // -1 here only for stalemate
    value = c < 0 ? 1 - c : c > 0 ? -1 - c : 0;
  } else {
    constexpr int kByChildClass[5] = {1, 101, 0, -101, -1};
    value = kByChildClass[TB_Probe_WDL(pos, kDeep)];
  }
  UnmakeMove(pos);
  return value;
}

TEST_F(Tablebase, EndgameLinesGiveTheirKnownClassAndDistance) {
  REQUIRE_DATA(kEndgames);
  const std::vector<Endgame> lines = CoveredEndgames();
  ASSERT_GT(lines.size(), 100u);
  for (const Endgame& e : lines) {
    SCOPED_TRACE(e.fen);
    RecordPtr r = RecordFromFen(e.fen);
    EXPECT_EQ(TB_Probe_WDL(&r->pos, 0), e.wdl + 2);

    int cls = -1, dtz = -1;
    Move m = 0;
    ASSERT_EQ(TB_Probe_DTZ(&r->pos, &cls, &dtz, &m), e.wdl + 2);
    EXPECT_EQ(cls, e.wdl + 2);
    EXPECT_EQ(dtz, std::abs(e.dtz));

    // The chosen move is legal and keeps the result: the opponent's class
    // after it mirrors the root's.
    const std::vector<Move> legal = LegalMoves(&r->pos);
    ASSERT_NE(std::find(legal.begin(), legal.end(), m), legal.end()) << Text(m);
    MakeMove(&r->pos, m);
    EXPECT_EQ(TB_Probe_WDL(&r->pos, kDeep), 4 - cls) << Text(m);
  }
}

TEST_F(Tablebase, RootMoveIsTheFastestWinTheSlowestLossOrADraw) {
  REQUIRE_DATA(kEndgames);
  for (const Endgame& e : CoveredEndgames()) {
    SCOPED_TRACE(e.fen);
    RecordPtr r = RecordFromFen(e.fen);
    int cls = -1, dtz = -1;
    Move chosen = 0;
    ASSERT_NE(TB_Probe_DTZ(&r->pos, &cls, &dtz, &chosen), -1);

    const int sign = e.dtz > 0 ? 1 : e.dtz < 0 ? -1 : 0;
    std::vector<int> values;
    for (Move m : LegalMoves(&r->pos)) values.push_back(MoveValue(&r->pos, m, sign));
    const int got = MoveValue(&r->pos, chosen, sign);
    if (sign > 0) {
      int best = 1 << 20;
      for (int v : values)
        if (v > 0) best = std::min(best, v);
      EXPECT_EQ(got, best) << Text(chosen);
    } else if (sign < 0) {
      EXPECT_EQ(got, *std::min_element(values.begin(), values.end())) << Text(chosen);
    } else {
      EXPECT_EQ(got, 0) << Text(chosen);
    }
  }
}

TEST_F(Tablebase, MateInOneIsPreferredAndPromotionsCarryTheEngineFlag) {
  struct Case {
    const char* fen;
    const char* move;  // expected move, or nullptr when any mate will do
    u16 flag;
  };
  const Case cases[] = {
      {"k7/8/1K6/8/8/8/8/6Q1 w - -", nullptr, 0},               // many winning moves, one mates
      {"8/7P/4k3/8/8/8/2K5/8 w - -", "h7h8", kPromoQueen},     // the winning promotion
      {"8/k1P5/8/1K6/8/8/8/8 w - -", "c7c8", kPromoRook},      // a queen would stalemate
      {"7k/P7/5K2/8/8/8/8/7b w - -", "a7a8", kPromoKnight},    // drawn: the material key picks this one
      {"7K/2P5/1n6/2k5/8/8/8/8 w - -", "c7c8", kPromoBishop},  // likewise
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    RecordPtr r = RecordFromFen(c.fen);
    int cls = -1, dtz = -1;
    Move m = 0, again = 0;
    ASSERT_NE(TB_Probe_DTZ(&r->pos, &cls, &dtz, &m), -1);
    TB_Probe_DTZ(&r->pos, &cls, &dtz, &again);
    EXPECT_EQ(again, m) << "the same position gives the same move";
    if (c.move) {
      EXPECT_EQ(m, MakeMoveCode(Sq(c.move), Sq(c.move + 2), c.flag)) << Text(m);
    } else {
      MakeMove(&r->pos, m);
      EXPECT_TRUE(IsMate(&r->pos)) << Text(m);
    }
  }
}

TEST_F(Tablebase, FiftyMoveCounterTurnsDistantResultsIntoCursedWinsAndBlessedLosses) {
  REQUIRE_DATA(kEndgames);
  int checked = 0;
  for (const Endgame& e : CoveredEndgames()) {
    const int distance = std::abs(e.dtz);
    if (distance < 40) continue;  // results far enough from zeroing to matter
    ++checked;
    for (int cnt50 : {100 - distance, 101 - distance}) {
      SCOPED_TRACE(e.fen + " with counter " + std::to_string(cnt50));
      RecordPtr r = RecordFromFen(e.fen);
      r->pos.cnt50 = static_cast<u8>(cnt50);
      const bool in_time = cnt50 + distance <= 100;
      int cls = -1, dtz = -1;
      Move m = 0;
      EXPECT_EQ(TB_Probe_DTZ(&r->pos, &cls, &dtz, &m), e.dtz > 0 ? (in_time ? 4 : 3) : (in_time ? 0 : 1));
      EXPECT_EQ(dtz, distance);
      // The search probe takes the counter as 0.
      EXPECT_EQ(TB_Probe_WDL(&r->pos, kDeep), e.dtz > 0 ? 4 : 0);
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(TablebaseGates, DepthAndPieceCountGatesOfTheSearchProbe) {
  struct Case {
    int pieces, depth, largest, depth5, depth6;
    bool open;
  };
  const Case cases[] = {
      {5, 0, 6, 0, 1, true},    // defaults: up to five pieces at any depth from 0
      {5, -1, 6, 0, 1, false},  // below "SyzygyProbeDepth5"
      {3, 2, 4, 3, 1, false},   {3, 3, 4, 3, 1, true},
      {6, 0, 6, 0, 1, false},   // six pieces also need "SyzygyProbeDepth6"
      {6, 1, 6, 0, 1, true},    {6, 4, 6, 0, 5, false}, {5, 4, 6, 0, 5, true},
      {6, 4, 6, 5, 0, false},   // "SyzygyProbeDepth5" holds for six pieces too
      {5, 50, 4, 0, 1, false},  // more pieces than the largest table
      {3, 50, 0, 0, 1, false},  // no tables
      {7, 99, 7, 0, 1, false},  {7, 100, 7, 0, 1, true},  // seven pieces only at depth 100 and up
  };
  for (const Case& c : cases)
    EXPECT_EQ(WdlProbeGateOpen(c.pieces, c.depth, c.largest, c.depth5, c.depth6), c.open)
        << c.pieces << " pieces, depth " << c.depth << ", largest " << c.largest << ", depths " << c.depth5 << "/"
        << c.depth6;
}

TEST_F(Tablebase, CastlingRightsExtraPiecesAndShallowDepthsAreNotProbed) {
  struct Case {
    const char* fen;
    int depth;
    int depth5;  // "SyzygyProbeDepth5"
    int wdl;     // TB_Probe_WDL
    int root;    // TB_Probe_DTZ, which has no depth gate
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/R3K3 w Q -", kDeep, 0, -1, -1},    // a castling right, even with three pieces
      {"4k3/8/8/8/8/8/8/R3K3 w - -", kDeep, 0, 4, 4},      // the same without it
      {"4k3/8/8/8/8/8/PP6/R3K3 w - -", kDeep, 0, -1, -1},  // five pieces, tables of up to four
      {"8/8/8/8/8/8/8/KR4k1 b - -", 2, 3, -1, 0},
      {"8/8/8/8/8/8/8/KR4k1 b - -", 3, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    Personality.SyzygyProbeDepth5 = static_cast<i16>(c.depth5);
    RecordPtr r = RecordFromFen(c.fen);
    EXPECT_EQ(TB_Probe_WDL(&r->pos, c.depth), c.wdl);
    int cls = -1, dtz = -1;
    Move m = 0;
    EXPECT_EQ(TB_Probe_DTZ(&r->pos, &cls, &dtz, &m), c.root);
  }
}

// Positions the tables cannot hold get no answer; the library would abort on them.
TEST_F(Tablebase, PositionsThatCannotOccurAreRefused) {
  // The FEN reader refuses these placements, so each is set with black to
  // move (in check) and then handed to white by hand.
  const char* in_check_off_move[] = {
      "8/8/8/8/8/8/8/KR4k1 b - -",  // rook
      "8/8/8/8/8/8/1B6/K1k5 b - -",  // bishop
      "8/8/8/8/8/8/2N5/K3k3 b - -",  // knight
      "8/8/8/8/8/2k5/1P6/K7 b - -",  // pawn
      "8/8/8/8/8/8/8/K1k5 b - -",    // kings side by side: the black king goes to b1
  };
  for (const char* fen : in_check_off_move) {
    SCOPED_TRACE(fen);
    RecordPtr r = RecordFromFen(fen);
    Position* p = &r->pos;
    if (p->board[Sq("c1")] == PieceCode(kBlack, kKing)) {
      TakePiece(p, PieceCode(kBlack, kKing), Sq("c1"));
      PutPiece(p, PieceCode(kBlack, kKing), Sq("b1"));
    }
    p->stm = kWhite;
    ComputeKeys(p, &p->key, &p->pawn_key);
    int cls = -1, dtz = -1;
    Move m = 0;
    EXPECT_EQ(TB_Probe_WDL(&r->pos, kDeep), -1);
    EXPECT_EQ(TB_Probe_DTZ(&r->pos, &cls, &dtz, &m), -1);
  }

  // Records that no FEN produces, built by hand from a sound KRvK position.
  struct Damage {
    const char* what;
    void (*apply)(Position*);
  };
  static auto add = [](Position* p, int colour, int kind, const char* sq) {
    p->bb[colour][kind] |= SquareBit(Sq(sq));
  };
  const Damage damages[] = {
      {"none", [](Position*) {}},
      {"two white kings", [](Position* p) { add(p, kWhite, kKing, "h8"), add(p, kWhite, 0, "h8"); }},
      {"pawn on the last rank", [](Position* p) { add(p, kWhite, kPawn, "d8"), add(p, kWhite, 0, "d8"); }},
      {"piece outside the colour sets", [](Position* p) { add(p, kWhite, kKnight, "d4"); }},
      {"square of both colours", [](Position* p) { add(p, kBlack, 0, "b1"); }},
      {"square of two kinds", [](Position* p) { add(p, kWhite, kBishop, "b1"); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    RecordPtr r = RecordFromFen("8/8/8/8/8/8/8/KR4k1 b - -");
    d.apply(&r->pos);
    const int expected = std::string(d.what) == "none" ? 0 : -1;
    int cls = -1, dtz = -1;
    Move m = 0;
    EXPECT_EQ(TB_Probe_WDL(&r->pos, kDeep), expected);
    EXPECT_EQ(TB_Probe_DTZ(&r->pos, &cls, &dtz, &m), expected);
  }
}

// Every probe of a KRvK position answers -1.
void ExpectNoAnswers() {
  RecordPtr r = RecordFromFen("8/8/8/8/8/8/8/KR4k1 b - -");
  int cls = -1, dtz = -1;
  Move m = 0;
  EXPECT_EQ(TB_Probe_WDL(&r->pos, kDeep), -1);
  EXPECT_EQ(TB_Probe_DTZ(&r->pos, &cls, &dtz, &m), -1);
}

TEST_F(Tablebase, LoadingReportsTheTablesFoundAndEmptyPathsLoadNothing) {
  changed_tables_ = true;
  const std::string dir = DataPath("syzygy");
  int wdl_files = 0;
  for (const auto& f : std::filesystem::directory_iterator(dir)) wdl_files += f.path().extension() == ".rtbw";
  const std::string found = "info string found " + std::to_string(wdl_files) + " tablebases\n";

  EXPECT_EQ(InitOutput(dir.c_str()), found);
  EXPECT_EQ(TB_Largest(), 4);

  // Nothing printed, nothing probed; the tables loaded before are forgotten.
  for (const char* empty : {"", "<empty>", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(empty ? empty : "null");
    EXPECT_EQ(InitOutput(empty), "");
    EXPECT_EQ(TB_Largest(), 0);
    ExpectNoAnswers();
    EXPECT_EQ(InitOutput(dir.c_str()), found);  // and loading again works
  }

  for (const char* nothing : {"/nonexistent/syzygy", ":", "::"}) {
    SCOPED_TRACE(nothing);
    EXPECT_EQ(InitOutput(nothing), "info string found 0 tablebases\n");
    EXPECT_EQ(TB_Largest(), 0);
    ExpectNoAnswers();
  }

  // A directory named twice counts each table once; empty entries, also a
  // trailing separator (which the library itself would read past), are skipped.
  const std::string list = ":" + dir + "::" + dir + ":";
  EXPECT_EQ(InitOutput(list.c_str()), found);
  RecordPtr r = RecordFromFen("8/8/8/8/8/8/8/KR4k1 b - -");
  EXPECT_EQ(TB_Probe_WDL(&r->pos, kDeep), 0);
}

// Table files of made-up content: the count follows the names and sizes the
// library accepts.  Nothing is probed from them.
TEST_F(Tablebase, CountFollowsTheFileNamesTheLibraryRegisters) {
  changed_tables_ = true;
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("vrel_tb_names_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "a");
  std::filesystem::create_directories(root / "b");
  auto make = [&root](const char* file, std::size_t size) {
    std::ofstream(root / file, std::ios::binary) << std::string(size, '\0');
  };
  make("a/KQvKR.rtbw", 80);      // counted
  make("a/KRvKQ.rtbw", 80);      // the weaker side first: not a table name
  make("a/KQvK.rtbw", 100);      // incomplete size: refused by the library
  make("a/KNvK.rtbz", 80);       // a DTZ file alone
  make("a/KQQQvKQQ.rtbw", 80);   // seven pieces: beyond what the engine uses
  make("b/KPvKP.rtbw", 80);      // counted
  make("b/KQvKR.rtbw", 80);      // already found in a
  const std::string list = (root / "a").string() + ":" + (root / "b").string();
  const std::string out = InitOutput(list.c_str());
  EXPECT_NE(out.find("info string found 2 tablebases\n"), std::string::npos) << out;
  EXPECT_EQ(TB_Largest(), kTbMaxPieces);  // the seven-piece file counts only up to the cap
  std::filesystem::remove_all(root);
}

TEST_F(Tablebase, ConcurrentSearchProbesAgreeWithTheKnownResults) {
  REQUIRE_DATA(kEndgames);
  ReloadTables();  // fresh tables, so the threads race to load them
  std::vector<RecordPtr> records;
  std::vector<int> expected;
  for (const Endgame& e : CoveredEndgames()) {
    records.push_back(RecordFromFen(e.fen));
    expected.push_back(e.wdl + 2);
  }
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      Position own[8];
      for (int round = 0; round < 20; ++round) {
        for (std::size_t i = 0; i < records.size(); ++i) {
          const std::size_t k = (i * 7 + t * 31 + round) % records.size();
          Position& p = own[i % 8];
          p = records[k]->pos;
          if (TB_Probe_WDL(&p, kDeep) != expected[k]) ++wrong;
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
