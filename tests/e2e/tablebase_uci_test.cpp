// Tablebases over UCI: loading through "SyzygyPath", searches that keep the
// tablebase result and show the tablebase score, the root shortcut, several
// threads probing at once, and paths that load nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "driver/program_state.h"
#include "referee.h"
#include "search/records.h"
#include "tablebase/tablebase.h"
#include "test_support.h"
#include "uci_session.h"

namespace {

constexpr const char* kTables = "syzygy/KRvK.rtbw";
// White wins with king and rook; black's king sits in the middle.
constexpr const char* kRookEnding = "8/8/8/4k3/8/8/8/KR6 w - -";

// The test's own copy of a game, to ask the tables about the engine's moves.
class TableView {
 public:
  explicit TableView(const std::string& fen) {
    InitEngineForTests();
    PBlock.uci_mode = 1;  // move texts as the engine writes them over UCI
    static const bool loaded = [] {
      testing::internal::CaptureStdout();
      init_tablebases(DataPath("syzygy").c_str());
      testing::internal::GetCapturedStdout();
      return true;
    }();
    (void)loaded;
    rec_ = NewThreadRecord(0);
    SetPosition(&rec_->pos, fen.c_str());
  }
  ~TableView() { FreeThreadRecord(rec_); }
  TableView(const TableView&) = delete;
  TableView& operator=(const TableView&) = delete;

  bool Play(const std::string& text) {
    MoveEntry list[kMaxPseudoMoves];
    for (MoveEntry* e = list; e != GenerateLegalMoves(&rec_->pos, list); ++e) {
      char buf[16];
      if (text == MoveToStr(e->move, buf)) {
        MakeMove(&rec_->pos, e->move);
        return true;
      }
    }
    return false;
  }
  void Undo() { UnmakeMove(&rec_->pos); }
  // Class for the side to move (the fifty-move counter taken as 0).
  int Wdl() { return TB_Probe_WDL(&rec_->pos, 100); }
  // The root probe's move as coordinate text, "" when it has none.
  std::string RootMove() {
    int cls = -1, dtz = -1;
    Move m = 0;
    char buf[16];
    return TB_Probe_DTZ(&rec_->pos, &cls, &dtz, &m) == -1 ? "" : MoveToStr(m, buf);
  }

 private:
  ThreadRecord* rec_ = nullptr;
};

std::string FoundLine() {
  int tables = 0;
  for (const auto& f : std::filesystem::directory_iterator(DataPath("syzygy")))
    tables += f.path().extension() == ".rtbw";
  return "info string found " + std::to_string(tables) + " tablebases";
}

// The number after `key` in an info line, -1 when absent.
long long InfoValue(const std::string& line, const std::string& key) {
  std::istringstream words(line);
  for (std::string w; words >> w;) {
    if (w == key) {
      long long v = -1;
      words >> v;
      return v;
    }
  }
  return -1;
}

class TablebaseUci : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DATA(kTables);
    engine_ = StartEngine({"-hash", "16"});
    ASSERT_TRUE(Ready(*engine_));
  }
  void TearDown() override {
    if (engine_ && engine_->Running()) {
      engine_->Send("quit");
      EXPECT_EQ(engine_->WaitExit(kReplyTimeout), 0);
    }
  }
  EngineProcess& e() { return *engine_; }

  std::vector<std::string> SetPath(const std::string& value) {
    return Exchange(e(), {"setoption name SyzygyPath value " + value});
  }
  // Searches the position; the final info line (before "bestmove") and the move.
  SearchResult Search(const std::string& position, const std::string& go) {
    e().Send(position);
    e().Send(go);
    SearchResult r = AwaitBestMove(e(), 30);
    EXPECT_FALSE(r.move.empty()) << position << ": no bestmove";
    return r;
  }
  static std::string FinalInfo(const SearchResult& r) {
    return r.lines.size() >= 2 ? r.lines[r.lines.size() - 2] : "";
  }

  std::unique_ptr<EngineProcess> engine_;
};

TEST_F(TablebaseUci, PathOptionReportsTheTablesFoundAndEmptyPathsLoadNothing) {
  const std::string dir = DataPath("syzygy");
  auto lines = SetPath(dir);
  EXPECT_TRUE(HasLine(lines, "info string SyzygyPath set to '" + dir + "'"));
  EXPECT_TRUE(HasLine(lines, FoundLine()));

  for (const std::string empty : {"", "<empty>"}) {
    SCOPED_TRACE("empty path '" + empty + "'");
    lines = SetPath(empty);
    EXPECT_EQ(CountPrefix(lines, "info string found"), 0);
    // Without tables the search probes nothing.
    const SearchResult r = Search(std::string("position fen ") + kRookEnding, "go depth 6");
    EXPECT_EQ(InfoValue(FinalInfo(r), "tbhits"), 0) << FinalInfo(r);
    EXPECT_EQ(CountPrefix(Exchange(e(), {"setoption name SyzygyPath value " + dir}), FoundLine()), 1);
  }

  lines = Exchange(e(), {"setoption name SyzygyPath"});
  EXPECT_EQ(CountPrefix(lines, "info string found"), 0);

  lines = SetPath("/nonexistent/syzygy");
  EXPECT_TRUE(HasLine(lines, "info string found 0 tablebases"));
  const SearchResult r = Search(std::string("position fen ") + kRookEnding, "go depth 6");
  EXPECT_EQ(InfoValue(FinalInfo(r), "tbhits"), 0) << FinalInfo(r);
}

TEST_F(TablebaseUci, RookEndingKeepsTheWinWithTheTablebaseScore) {
  SetPath(DataPath("syzygy"));
  const SearchResult r = Search(std::string("position fen ") + kRookEnding, "go depth 10");
  const std::string info = FinalInfo(r);
  EXPECT_TRUE(info.find(" score cp 9800 ") != std::string::npos || info.find(" score mate ") != std::string::npos)
      << info;
  EXPECT_GT(InfoValue(info, "tbhits"), 0) << info;

  TableView view(kRookEnding);
  ASSERT_EQ(view.Wdl(), 4);
  ASSERT_TRUE(view.Play(r.move)) << r.move;
  EXPECT_EQ(view.Wdl(), 0) << r.move << " gives the win away";
}

// With ten or more half-moves since the last capture or pawn move, a root in
// the tables is answered by the root probe's move without a search.
TEST_F(TablebaseUci, OldFiftyMoveCounterPlaysTheRootProbeMove) {
  SetPath(DataPath("syzygy"));
  const std::vector<std::string> moves = {"a1a2", "e5d5", "a2a3", "d5c5", "a3a4", "c5c4",
                                          "b1h1", "c4d4", "h1h2", "d4d5", "h2h3", "d5e5"};
  TableView view(kRookEnding);
  std::string position = std::string("position fen ") + kRookEnding + " moves";
  for (const std::string& m : moves) {
    ASSERT_TRUE(view.Play(m)) << m;
    position += " " + m;
  }
  const std::string expected = view.RootMove();
  ASSERT_FALSE(expected.empty());

  const SearchResult r = Search(position, "go depth 20");
  EXPECT_EQ(r.move, expected);
  EXPECT_EQ(InfoValue(FinalInfo(r), "depth"), 99) << FinalInfo(r);
}

// Four threads search endgames from freshly loaded tables, so they reach the
// tables' first use together; every answer keeps the tablebase result.
TEST_F(TablebaseUci, SeveralThreadsKeepTheResults) {
  REQUIRE_DATA("epd/endgame.epd");
  Exchange(e(), {"setoption name Threads value 4"});
  SetPath(DataPath("syzygy"));
  int searched = 0, checked = 0;
  std::ifstream epd(DataPath("epd/endgame.epd"));
  for (std::string line; std::getline(epd, line);) {
    if (line.empty() || searched++ % 20 != 0) continue;  // every 20th line: a mix of results
    std::istringstream fields(line);
    std::string placement, side, castling, ep;
    fields >> placement >> side >> castling >> ep;
    const std::string fen = placement + " " + side + " " + castling + " " + ep;
    SCOPED_TRACE(fen);

    TableView view(fen);
    const int root = view.Wdl();
    ASSERT_NE(root, -1);
    const SearchResult r = Search("position fen " + fen, "go depth 9");
    EXPECT_GT(InfoValue(FinalInfo(r), "tbhits"), 0) << FinalInfo(r);
    ASSERT_TRUE(view.Play(r.move)) << r.move;
    EXPECT_EQ(view.Wdl(), 4 - root) << r.move;
    ++checked;
  }
  EXPECT_GT(checked, 0);
  EXPECT_TRUE(Ready(e()));
}

// A position whose side not to move is in check never reaches the library,
// which would abort on it: it is refused, and nothing is searched.
TEST_F(TablebaseUci, ImpossiblePositionIsSurvived) {
  SetPath(DataPath("syzygy"));
  e().Send("position fen 8/8/8/8/8/8/8/KR4k1 w - -");
  e().Send("go depth 4");
  const SearchResult r = AwaitBestMove(e(), kReplyTimeout);
  EXPECT_TRUE(HasLine(r.lines, "Illegal EPD - 8/8/8/8/8/8/8/KR4k1 w - -"));
  EXPECT_EQ(r.move, "0000");
  EXPECT_TRUE(Ready(e()));
}

}  // namespace
