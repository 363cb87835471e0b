// Every "go" gets one answer, and the answer is a move the interface can
// play in the position it sent, at the far edges of the protocol: the move
// list of a game of thousands of plies, a line too long to be a command, a
// NUL inside a line, "stop" right behind "go", a refused position during a
// search, "go infinite" where no search is needed or a single reply is
// forced.  Beside them, what a GUI or a match manager sees of the engine's
// share of the machine: a table clear that starts no threads beyond
// "Threads", and replies to "Hash" and "Threads" that name only what is in
// use.  One table of conversations with the real engine, each case with an
// engine of its own.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "referee.h"
#include "uci_session.h"

namespace {

struct Case {
  const char* name;
  std::vector<std::string> args;
  unsigned long long address_space;  // 0: no cap
  std::function<void(EngineProcess&)> converse;
};

// The answer is a legal move of the start position (where every knight
// shuffle of a multiple of four plies ends).
void ExpectStartPositionMove(const SearchResult& r, const std::string& what) {
  Referee start;
  EXPECT_NE(start.Parse(r.move), 0) << what << ": bestmove '" << r.move << "'";
}

void LongGame(EngineProcess& e, int plies) {
  e.Send("position startpos moves" + KnightShuffle(plies));
  e.Send("go depth 3");
  const SearchResult r = AwaitBestMove(e, kReplyTimeout);
  EXPECT_EQ(CountPrefix(r.lines, "info string"), 0) << "the move list was not taken whole";
  ExpectStartPositionMove(r, std::to_string(plies) + " plies");
}

// "position", "go", "stop" written at once to `runs` engines, each fresh
// from its start-up (after the `setup` lines), since whether "stop" comes
// before the first iteration has a move depends on how the search thread's
// and the main loop's 1 ms rhythms meet, which is settled for the life of a
// process.  Every other run searches a position full of captures, whose
// first root move takes longest.  Every answer is a legal move, never the
// null move.
void StopRightAfterGo(const std::string& go, const std::string& setup = "", int runs = 10) {
  const std::string kCaptures = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
  for (int i = 0; i < runs; ++i) {
    const std::string fen = i % 2 ? kCaptures : "";
    EngineProcess e({"-hash", "4"});
    ASSERT_TRUE(Ready(e));
    e.SendRaw(setup + (fen.empty() ? "position startpos" : "position fen " + fen) + "\n" + go + "\nstop\n");
    const SearchResult r = AwaitBestMove(e, kReplyTimeout);
    Referee position(fen);
    EXPECT_NE(position.Parse(r.move), 0) << go << ", run " << i + 1 << ": bestmove '" << r.move << "'";
    e.Send("quit");
    EXPECT_EQ(e.WaitExit(kReplyTimeout), 0);
  }
}

// "go infinite" where the search could end early (a tablebase move played
// without a search, a position without a legal move, a single legal reply):
// no answer before "stop", then exactly one, a legal move of the position or
// the null move where it has none.  With `past_depth`, the progress lines
// first show that deep an iteration, beyond the point where a timed search
// with a single reply stops.
void InfiniteWaitsForStop(EngineProcess& e, const std::string& fen, int past_depth = 0) {
  e.Send("position fen " + fen);
  e.Send("go infinite");
  std::vector<std::string> lines;
  if (past_depth > 0) {
    bool deep = false;
    lines = e.ReadUntil("info depth " + std::to_string(past_depth) + " ", kReplyTimeout, &deep);
    EXPECT_TRUE(deep) << "no iteration " << past_depth;
  }
  const auto more = e.ReadFor(1.0);
  lines.insert(lines.end(), more.begin(), more.end());
  EXPECT_EQ(CountPrefix(lines, "bestmove"), 0) << "answered before stop";
  e.Send("stop");
  const SearchResult r = AwaitBestMove(e, kReplyTimeout);
  EXPECT_EQ(CountPrefix(Exchange(e, {"stop"}), "bestmove"), 0) << "a second answer";
  Referee position(fen);
  if (position.LegalMoves().empty())
    EXPECT_EQ(r.move, "0000");
  else
    EXPECT_NE(position.Parse(r.move), 0) << "bestmove '" << r.move << "'";
}

// Threads of the process now.
int ThreadCount(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* d = opendir(dir.c_str());
  if (!d) return -1;
  int n = 0;
  while (const dirent* entry = readdir(d))
    if (entry->d_name[0] != '.') ++n;
  closedir(d);
  return n;
}

// Sends `command` and, until its reply `until` arrives, counts the threads
// of the process without pause; the most it saw.  A thread that clears a
// slice of the table lives as long as its slice takes, a millisecond or
// more, and the count is read every few microseconds.  The wait is bounded
// only against a hang: how long a table takes to fill (the sanitizer build
// under load takes many times its usual second) is none of this test's
// business.
int MostThreadsUntil(EngineProcess& e, const std::string& command, const std::string& until) {
  constexpr double kHangTimeout = 120.0;
  e.Send(command);
  int most = 0;
  const double deadline = NowSeconds() + kHangTimeout;
  while (NowSeconds() < deadline) {
    most = std::max(most, ThreadCount(e.Pid()));
    const auto line = e.ReadLine(0);
    if (line && line->rfind(until, 0) == 0) return most;
  }
  ADD_FAILURE() << "no '" << until << "' after " << command;
  return most;
}

// Where `line` stands in `lines`, or -1.
int IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  const auto it = std::find(lines.begin(), lines.end(), line);
  return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#else
  return false;
#endif
}

const Case kCases[] = {
    {"GameOf1200PliesIsAnsweredForTheSideToMove", {}, 0, [](EngineProcess& e) { LongGame(e, 1200); }},
    {"GameOf6000PliesIsAnsweredForTheSideToMove", {}, 0, [](EngineProcess& e) { LongGame(e, 6000); }},
    {"PositionLineBeyondOneMebibyteIsRefusedWhole", {}, 0,
     [](EngineProcess& e) {
       e.Send("position startpos moves e2e4");
       std::string line = "position startpos moves";
       while (line.size() <= 1200000) line += KnightShuffle(4);
       e.SendRaw(line + "\ngo depth 1\n");
       const SearchResult r = AwaitBestMove(e, kReplyTimeout);
       EXPECT_EQ(CountPrefix(r.lines, "info string input line longer than 1048576 characters refused"), 1);
       EXPECT_EQ(r.move, "0000");
       EXPECT_TRUE(Ready(e, 1.0)) << "isready after the long line";
       // The next accepted position is searched again.
       e.Send("position startpos");
       e.Send("go depth 1");
       ExpectStartPositionMove(AwaitBestMove(e, kReplyTimeout), "after the refused line");
     }},
    {"NulInsideALongLineLetsNoPartRun", {}, 0,
     [](EngineProcess& e) {
       // "quit" right after the NUL: were the NUL the end of the line, the
       // rest would be a line of its own, and the engine would end.
       std::string line = "setoption name Contempt value 1";
       line += std::string(100, ' ') + '\0' + "quit ";
       line += std::string(4998 - line.size(), 'x');
       e.SendRaw(line + "\n");
       // The command before the NUL ran; the rest of its line did not.
       const auto lines = Exchange(e, {});
       EXPECT_TRUE(HasLine(lines, "info string Contempt set to 1"));
       EXPECT_TRUE(e.Running()) << "the tail of the line ran as a command";
     }},
    // These rows start engines of their own.
    {"StopRightAfterGoInfinite", {}, 0, [](EngineProcess&) { StopRightAfterGo("go infinite"); }},
    {"StopRightAfterGoMovetime", {}, 0, [](EngineProcess&) { StopRightAfterGo("go movetime 1000"); }},
    {"StopRightAfterGoOnAClock", {}, 0, [](EngineProcess&) { StopRightAfterGo("go wtime 10000 btime 10000"); }},
    {"StopRightAfterGoAfterAThreadsChange", {}, 0,
     [](EngineProcess&) { StopRightAfterGo("go wtime 10000 btime 10000", "setoption name Threads value 2\n"); }},
    {"RefusedPositionDuringASearchGetsTheOnlyAnswer", {}, 0,
     [](EngineProcess& e) {
       e.Send("position startpos");
       e.Send("go infinite");
       e.ReadUntil("info depth", kReplyTimeout);  // the search runs
       e.SendRaw("position fen 8/8/8/8/8/8/8/8 w - - 0 1\ngo\nstop\n");
       std::vector<std::string> lines = e.ReadFor(1.0);
       const auto more = Exchange(e, {});
       lines.insert(lines.end(), more.begin(), more.end());
       EXPECT_EQ(CountPrefix(lines, "bestmove"), 1);
       EXPECT_TRUE(HasLine(lines, "bestmove 0000"));
     }},
    {"InfiniteWaitsForStopWithATablebaseMove", {}, 0,
     [](EngineProcess& e) {
       if (!DataAvailable("syzygy/KQvK.rtbw")) GTEST_SKIP() << "test data not found: " << DataDir();
       EXPECT_TRUE(HasLine(Exchange(e, {"setoption name SyzygyPath value " + DataPath("syzygy")}),
                           "info string SyzygyPath set to '" + DataPath("syzygy") + "'"));
       // Fifty-move counter 50: the root's distance-to-zero move is played unsearched.
       InfiniteWaitsForStop(e, "8/8/8/4k3/8/8/8/4KQ2 w - - 50 80");
     }},
    {"InfiniteWaitsForStopInStalemate", {}, 0,
     [](EngineProcess& e) { InfiniteWaitsForStop(e, "k7/8/1QK5/8/8/8/8/8 b - - 0 1"); }},
    {"InfiniteWaitsForStopInCheckmate", {}, 0,
     [](EngineProcess& e) { InfiniteWaitsForStop(e, "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1"); }},
    // Black's king has h7 alone.
    {"InfiniteWaitsForStopWithASingleReply", {}, 0,
     [](EngineProcess& e) { InfiniteWaitsForStop(e, "7k/8/8/8/8/8/8/K5R1 b - - 0 1", 8); }},
    {"InfiniteWaitsForStopWithASingleReplyOnFourThreads", {"-threads", "4"}, 0,
     [](EngineProcess& e) { InfiniteWaitsForStop(e, "7k/8/8/8/8/8/8/K5R1 b - - 0 1", 8); }},
    {"ClearUsesNoMoreThreadsThanThreads", {"-threads", "1"}, 0,
     [](EngineProcess& e) {
       const int before = ThreadCount(e.Pid());
       ASSERT_GT(before, 0);
       // A new size is allocated and cleared; then the button clears it
       // again.  256 MB give every slice of a clear split eight ways a
       // lifetime of milliseconds, and the whole case a second or two in the
       // sanitizer build on a busy machine.
       EXPECT_LE(MostThreadsUntil(e, "setoption name Hash value 256", "info string Hash set to 256"), before);
       EXPECT_LE(MostThreadsUntil(e, "setoption name Clear_Hash", "info string Hash table cleared"), before);
       EXPECT_LE(MostThreadsUntil(e, "ucinewgame\nisready", "readyok"), before);
     }},
    {"FallbackRepliesNameOnlyWhatIsInUse", {"-hash", "16"}, 512ULL << 20,
     [](EngineProcess& e) {
       auto lines = Exchange(e, {"setoption name Hash value 8192"});
       const int fallback = IndexOf(lines, "info string cannot allocate 8192 MB for the hash table, using 16 MB");
       const int reply = IndexOf(lines, "info string Hash set to 16");
       EXPECT_GE(fallback, 0);
       EXPECT_GT(reply, fallback);
       EXPECT_EQ(IndexOf(lines, "info string Hash set to 8192"), -1);

       lines = Exchange(e, {"setoption name Threads value 128"});
       const int no_pool = IndexOf(lines, "info string cannot start 128 search threads, using 1");
       EXPECT_GE(no_pool, 0);
       EXPECT_GT(IndexOf(lines, "info string Threads set to 1"), no_pool);
       EXPECT_EQ(IndexOf(lines, "info string Threads set to 128"), -1);
     }},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class GuiAnswers : public ::testing::TestWithParam<Case> {};

TEST_P(GuiAnswers, OneLegalAnswerPerGo) {
  const Case& c = GetParam();
  if (c.address_space && Sanitized()) GTEST_SKIP() << "a sanitizer reserves more address space than the cap allows";
  std::vector<std::string> args = {"-hash", "4"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  EngineProcess e(args, "", c.address_space);
  ASSERT_TRUE(e.Running());
  ASSERT_TRUE(Ready(e));
  c.converse(e);
  e.Send("quit");
  EXPECT_EQ(e.WaitExit(kReplyTimeout), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, GuiAnswers, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
