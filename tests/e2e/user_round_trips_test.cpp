// What a user keeps stays usable, and what a GUI writes is read as meant:
// games saved at the console load back to the same position, the book
// builder never destroys its input nor a folder in its output's place, a
// pipe named as the book file does not hold a search, and a tab between the
// words of a command is white space like a blank.  One table of cases, each
// with engines of its own in a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "console_session.h"
#include "referee.h"
#include "tools_job.h"
#include "uci_session.h"

namespace {

namespace fs = std::filesystem;

constexpr char kBook[] = "tmp_book.bin";
constexpr char kGame[] = "[Event \"e\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 Nc6 1-0\n";

struct Case {
  const char* name;
  std::function<void()> run;
};

// The games of a PGN text, each from its "[Event " line on.
std::vector<std::string> PgnGames(const std::string& text) {
  std::vector<std::string> games;
  for (std::size_t at = text.find("[Event "); at != std::string::npos;) {
    const std::size_t next = text.find("[Event ", at + 1);
    games.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return games;
}

// Each game is loaded, saved, and its saved record loaded back: the same
// final position, and no move the reader cannot take.  The six games of the
// match file and the first sixty of the corpus hold moves whose short form
// names two pieces (knights on g8 and d7 that both reach f6).
void SavedGamesLoadBack() {
  const std::string kMatch = "pgn/kasparov-deep-blue-1997.pgn", kCorpus = "pgn/corpus.pgn";
  if (!DataAvailable(kMatch) || !DataAvailable(kCorpus)) GTEST_SKIP() << "test data not found: " << DataDir();
  ScratchDir dir;
  std::vector<std::string> corpus = PgnGames(ReadFileText(DataPath(kCorpus)));
  corpus.resize(std::min<std::size_t>(corpus.size(), 60));
  std::string games;
  for (const std::string& g : corpus) games += g;
  dir.Write("corpus60.pgn", games);
  ASSERT_EQ(PgnGames(dir.Read("corpus60.pgn")).size(), 60u);
  std::vector<std::pair<std::string, int>> wanted;
  for (int n = 1; n <= 6; ++n) wanted.emplace_back(DataPath(kMatch), n);
  for (int n = 1; n <= 60; ++n) wanted.emplace_back("corpus60.pgn", n);

  auto e = StartConsole({}, dir.Path());
  int saved = 0;
  for (const auto& [file, n] : wanted) {
    const std::string what = file + " game " + std::to_string(n);
    const auto loaded = Console(*e, {"load " + file + " " + std::to_string(n), "save"});
    EXPECT_EQ(CountPrefix(loaded, "can't parse"), 0) << what;
    const std::string end = LastBoardEpd(loaded);
    EXPECT_NE(end, kStartBoard[0]) << what << ": no moves loaded";
    ++saved;
    const auto again = Console(*e, {"load tmp.pgn " + std::to_string(saved)});
    EXPECT_EQ(CountPrefix(again, "can't parse"), 0) << what << ": " << WithPrefix(again, "can't parse")[0];
    EXPECT_EQ(LastBoardEpd(again), end) << what;
  }
  QuitConsole(*e);
  EXPECT_EQ(PgnGames(dir.Read("tmp.pgn")).size(), wanted.size());
}

// "-mkbook" with its own output as input: refused, the input untouched.
void BookBuilderKeepsItsInput(const std::string& input) {
  ScratchDir dir;
  dir.Write(kBook, kGame);
  if (input != kBook && input.find('/') == std::string::npos) fs::create_symlink(kBook, dir.File(input));
  const JobOutcome out = RunJob(dir, {"-mkbook", input});
  EXPECT_EQ(out.exit_code, 1);
  EXPECT_TRUE(HasLine(out.lines, input + " is also an output file of this job; nothing done"));
  EXPECT_EQ(dir.Read(kBook), kGame) << "the input was changed";
}

// A folder where the job or the log writes is said and left standing.
void FolderStays(const std::vector<std::string>& args, const std::string& folder) {
  ScratchDir dir;
  dir.Write("games.pgn", std::string(kGame) + kGame + kGame);
  fs::create_directory(dir.File(folder));
  const bool plays = args.back() == "-log";  // the engine plays; otherwise a job runs
  EngineProcess e(args, dir.Path());
  ASSERT_TRUE(e.Running());
  std::vector<std::string> lines;
  if (plays) {
    lines = Exchange(e, {});
    e.Send("quit");
  } else {
    lines = e.ReadFor(kJobTimeout);
  }
  EXPECT_EQ(e.WaitExit(kJobTimeout), plays ? 0 : 1);
  EXPECT_TRUE(HasLine(lines, "cannot write " + folder + ": Is a directory"));
  EXPECT_TRUE(fs::is_directory(dir.File(folder))) << "the folder was removed";
}

// A pipe nobody writes to as the book: the lookup at "go" passes over it.
void PipeAsBook() {
  ScratchDir dir;
  ASSERT_EQ(mkfifo(dir.File("book.fifo").c_str(), 0600), 0);
  EngineProcess e({"-hash", "4"}, dir.Path());
  ASSERT_TRUE(Ready(e));
  Exchange(e, {"setoption name OwnBook value true", "setoption name OwnBook_File value book.fifo"});
  e.Send("position startpos");
  e.Send("go depth 3");
  const SearchResult r = AwaitBestMove(e, kReplyTimeout);
  EXPECT_NE(Referee().Parse(r.move), 0) << "bestmove '" << r.move << "'";
  EXPECT_TRUE(Ready(e, kReplyTimeout));
  e.Send("quit");
  EXPECT_EQ(e.WaitExit(kReplyTimeout), 0);
}

// The answer to `lines` (UCI, ending in a "go") from a fresh engine.
std::string Answer(const std::string& lines) {
  EngineProcess e({"-hash", "4", "-threads", "1"});
  if (!Ready(e)) return "no start";
  e.SendRaw(lines);
  const SearchResult r = AwaitBestMove(e, kReplyTimeout);
  e.Send("quit");
  e.WaitExit(kReplyTimeout);
  return r.move.empty() ? "no bestmove" : r.move;
}

// A line with tabs is answered as its twin with blanks, with a legal move
// of the position the twin names.
void TabsAreBlanks(const std::string& with_tabs, const std::string& fen) {
  std::string twin = with_tabs;
  for (char& c : twin)
    if (c == '\t') c = ' ';
  const std::string expected = Answer(twin);
  EXPECT_NE(Referee(fen).Parse(expected), 0) << "the twin's answer " << expected;
  EXPECT_EQ(Answer(with_tabs), expected);
}

// The console splits its words at tabs too: a FEN given with tabs sets the
// position that the same FEN with blanks sets.
void ConsoleTabs() {
  auto e = StartConsole();
  const auto lines = Console(*e, {"fen\t4k3/8/8/8/8/8/4P3/4K3\tb - -"});
  EXPECT_EQ(LastBoardEpd(lines), "4k3/8/8/8/8/8/4P3/4K3 b - -");
  QuitConsole(*e);
}

const char kPawnEnding[] = "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1";
const char kAfterE4[] = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
const char kAfterE5[] = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2";

const Case kCases[] = {
    {"SavedGamesLoadBackToTheSamePosition", SavedGamesLoadBack},
    {"BookBuilderKeepsItsInput", [] { BookBuilderKeepsItsInput(kBook); }},
    {"BookBuilderKeepsItsInputGivenAsAPath", [] { BookBuilderKeepsItsInput("./tmp_book.bin"); }},
    {"BookBuilderKeepsItsInputBehindALink", [] { BookBuilderKeepsItsInput("games-link.pgn"); }},
    {"BookBuilderLeavesAFolderInItsPlace", [] { FolderStays({"-hash", "1", "-mkbook", "games.pgn"}, kBook); }},
    {"LogLeavesAFolderInItsPlace", [] { FolderStays({"-hash", "1", "-log"}, "vrel.log"); }},
    {"PipeAsBookFileIsPassedOver", PipeAsBook},
    {"TabInGo", [] { TabsAreBlanks("position startpos\ngo\tdepth 3\n", ""); }},
    {"TabBeforeGo", [] { TabsAreBlanks("position startpos\n\tgo depth 3\n", ""); }},
    {"TabInPosition", [] { TabsAreBlanks("position\tstartpos moves e2e4\ngo depth 3\n", kAfterE4); }},
    {"TabInFen", [] { TabsAreBlanks("position fen 4k3/8/8/8/8/8/4P3/4K3\tb - - 0 1\ngo depth 3\n", kPawnEnding); }},
    {"TabInMoves", [] { TabsAreBlanks("position startpos moves e2e4\te7e5\ngo depth 3\n", kAfterE5); }},
    {"TabInConsoleCommand", ConsoleTabs},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class UserRoundTrips : public ::testing::TestWithParam<Case> {};

TEST_P(UserRoundTrips, KeptAndReadAsMeant) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(Cases, UserRoundTrips, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
