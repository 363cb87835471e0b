// What a user keeps stays usable, and what a GUI writes is read as meant:
// games saved at the console load back to the same position, no job's
// input, no configuration file and no book is destroyed by a job or by the
// log (while a link in the log's place is replaced, not followed), the book
// builder never destroys a folder in its output's place (and writes over an
// old book it may not remove, but no pipe or device), a pipe named as the
// book file does not hold a search, and a tab or a run of white space
// between the words of a command, the fields of a FEN, the operations of an
// EPD record or the items of its lists, and the words of a game file, is one
// blank.  One table of cases, each with engines of its own in a scratch
// folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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

// A job given one of its own output files as its input: refused, and the
// file (`output`, holding `text`) untouched.  The input may name the file,
// a path to it, or a link to it (a name without '/' that is not the file's
// own).  For "-mkbook" the output is the book; with logging on, "vrel.log"
// is every job's output, whatever turns logging on ("-log" before or after
// the job's switch, or "Log = true" in the configuration file "log.cfg").
// The input named may also be a configuration file or a book of the run
// (the job's own input is then "games.pgn").
JobOutcome JobKeepsItsInput(const std::vector<std::string>& args, const std::string& input,
                            const std::string& output, const std::string& text) {
  ScratchDir dir;
  dir.Write(output, text);
  dir.Write("log.cfg", "Log = true\n");
  if (output != "games.pgn") dir.Write("games.pgn", kGame);
  if (input != output && input.find('/') == std::string::npos) fs::create_symlink(output, dir.File(input));
  const JobOutcome out = RunJob(dir, args);
  EXPECT_EQ(out.exit_code, 1);
  EXPECT_TRUE(HasLine(out.lines, input + " is also an output file of this job; nothing done")) << JoinLines(out.lines);
  EXPECT_EQ(dir.Read(output), text) << "the input was changed";
  return out;
}

void BookBuilderKeepsItsInput(const std::string& input) { JobKeepsItsInput({"-mkbook", input}, input, kBook, kGame); }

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

// The job's refusal is the one line that names the log: the log, which
// stays on for the job to see its input among its outputs, says nothing of
// its own.
void JobKeepsTheLogAsItsInput(const std::vector<std::string>& args, const std::string& text) {
  const JobOutcome out = JobKeepsItsInput(args, "vrel.log", "vrel.log", text);
  const auto names_the_log = [](const std::string& line) { return line.find("vrel.log") != std::string::npos; };
  EXPECT_EQ(std::count_if(out.lines.begin(), out.lines.end(), names_the_log), 1) << JoinLines(out.lines);
}

// A link at "vrel.log" to the job's input is no log: the log replaces the
// link, never what it names, and the job reads its input whole.
void LogReplacesALinkToTheInput() {
  ScratchDir dir;
  const std::string games = std::string(kGame) + kGame;
  dir.Write("games.pgn", games);
  fs::create_symlink("games.pgn", dir.File("vrel.log"));
  const JobOutcome out = RunJob(dir, {"-log", "-scan_pgn2", "games.pgn"});
  EXPECT_EQ(out.exit_code, 0) << JoinLines(out.lines);
  EXPECT_EQ(CountPrefix(out.lines, "games= 2, "), 1) << JoinLines(out.lines);
  EXPECT_EQ(dir.Read("games.pgn"), games);
  EXPECT_FALSE(fs::is_symlink(dir.File("vrel.log"))) << "the link was not replaced by the log";
}

// A configuration file that is "vrel.log" (by that name, by a path, or
// through the link `link`) is read and kept: logging, asked for by a switch
// or by the file itself, stays off, and a line says why.  With `leads_on`,
// the file first loads another configuration file: it is then no longer
// the one "ConfigFilePath" names, but still one being loaded.
void ConfigNamedLikeTheLog(const std::vector<std::string>& args, const std::string& link = "",
                           bool leads_on = false) {
  ScratchDir dir;
  const std::string settings = std::string(leads_on ? "ConfigFilePath = other.cfg\n" : "") + "Contempt = 7\nLog = true\n";
  dir.Write("vrel.log", settings);
  dir.Write("other.cfg", "MultiPV = 2\n");
  if (!link.empty()) fs::create_symlink("vrel.log", dir.File(link));
  std::vector<std::string> all = {"-hash", "1"};
  all.insert(all.end(), args.begin(), args.end());
  EngineProcess e(all, dir.Path());
  ASSERT_TRUE(e.Running());
  const auto lines = UciLines(e);
  EXPECT_TRUE(HasLine(lines, "info string not logging: vrel.log is the configuration file")) << JoinLines(lines);
  EXPECT_EQ(OptionLine(lines, "Contempt"), "option name Contempt type spin default 7 min -150 max 150");
  EXPECT_EQ(OptionLine(lines, "Log"), "option name Log type check default false");
  e.Send("quit");
  EXPECT_EQ(e.WaitExit(kReplyTimeout), 0);
  EXPECT_EQ(dir.Read("vrel.log"), settings) << "the configuration file was changed";
}

// A book that is "vrel.log" is kept and played from: logging stays off,
// and a line says why.  The book is built first from three won games that
// open 1. e4.
void BookNamedLikeTheLog() {
  ScratchDir dir;
  dir.Write("games.pgn", std::string(kGame) + kGame + kGame);
  ASSERT_EQ(RunJob(dir, {"-mkbook", "games.pgn"}).exit_code, 0);
  const std::string book = dir.Read(kBook);
  ASSERT_FALSE(book.empty());
  fs::rename(dir.File(kBook), dir.File("vrel.log"));
  EngineProcess e({"-hash", "1", "-log", "-book", "vrel.log"}, dir.Path());
  ASSERT_TRUE(e.Running());
  const auto start = UciLines(e);
  EXPECT_TRUE(HasLine(start, "info string not logging: vrel.log is a book file")) << JoinLines(start);
  Exchange(e, {"setoption name OwnBook value true"});
  e.Send("position startpos");
  e.Send("go depth 1");
  const SearchResult r = AwaitBestMove(e, kReplyTimeout);
  EXPECT_EQ(r.move, "e2e4");
  EXPECT_TRUE(HasLine(r.lines, "info string book move is e2e4")) << JoinLines(r.lines);
  e.Send("quit");
  EXPECT_EQ(e.WaitExit(kReplyTimeout), 0);
  EXPECT_EQ(dir.Read("vrel.log"), book) << "the book was changed";
}

// "-mkbook" renews the book that a book option names: a job does not read
// the book, so that book is no input it must keep.
void BookBuilderRenewsTheBookAnOptionNames() {
  ScratchDir dir;
  dir.Write("games.pgn", std::string(kGame) + kGame + kGame);
  dir.Write(kBook, "old");
  const JobOutcome out = RunJob(dir, {"-book", kBook, "-mkbook", "games.pgn"});
  EXPECT_EQ(out.exit_code, 0) << JoinLines(out.lines);
  const std::string book = dir.Read(kBook);
  EXPECT_TRUE(book.size() >= 16 && book.size() % 16 == 0) << book.size() << " bytes";
}

// A console writer leaves an input of the run in its place whole: one line
// says why and the console goes on.  "trace" writes nothing (the search it
// would trace still ends with its summary); "tune" writes nothing and ends
// where it would have written "params.txt"; "save" appends nothing.
void ConsoleKeepsAnInputNamedLikeItsFile(const std::vector<std::string>& args, const std::string& file,
                                         const std::string& text, const std::string& said) {
  ScratchDir dir;
  dir.Write(file, text);
  auto e = StartConsole(args, dir.Path());
  std::vector<std::string> lines;
  if (file == "trace.txt") {
    e->Send("trace 1");
    e->Send("go 2");
    bool found = false;
    lines = e->ReadUntil("Hash fill=", kReplyTimeout, &found);
    EXPECT_TRUE(found) << "no summary: " << JoinLines(lines);
  } else if (file == "params.txt") {
    // The trainer writes "params.txt" after 300000 positions, in the 300th
    // pass over the 1000 records; one that wrote it would count on, and
    // "." ends it.
    std::string records;
    for (int i = 0; i < 1000; ++i) records += "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - ce 20;\n";
    dir.Write("tune.epd", records);
    e->Send("tune mtl_pawn");
    bool done = false;
    while (const auto line = e->ReadLine(kJobTimeout)) {
      lines.push_back(*line);
      done = StartsWith(*line, "done!");
      if (done || *line == "pass = 302, rewinding EPD file") break;
    }
    e->Send(".");
    EXPECT_TRUE(done) << "the trainer went on";
  } else {
    lines = Console(*e, {"e4", "save"});
  }
  EXPECT_TRUE(HasLine(lines, said)) << JoinLines(lines);
  EXPECT_EQ(LastBoardEpd(Console(*e, {"bd"})).empty(), false) << "the console did not go on";
  QuitConsole(*e);
  EXPECT_EQ(dir.Read(file), text) << file << " was changed";
}

// Three games (so that White's moves make the book) with the moves of a
// Ruy Lopez over several lines, three moves in four followed by a comment
// of one of the score forms (so that some moves stand side by side);
// blanks between all words and inside the comments.
std::string ScoredGames() {
  const char* moves[] = {"e4",  "e5",  "Nf3",  "Nc6", "Bb5", "a6",  "Ba4", "Nf6", "O-O", "Be7",
                         "Re1", "b5",  "Bb3",  "d6",  "c3",  "O-O", "h3",  "Nb8", "d4",  "Nbd7",
                         "Nbd2", "Bb7", "Bc2", "Re8", "Nf1", "Bf8", "Ng3", "g6",  "a4",  "c5"};
  const char* comments[] = {"{+0.20/9 0.1s}", "{d9 -0.15/9 0.2s}", "{eval 31, depth 9}"};
  std::string games;
  for (int game = 1; game <= 3; ++game) {
    games += "[Event \"game " + std::to_string(game) + "\"]\n[Round \"" + std::to_string(game) +
             "\"]\n[Result \"1-0\"]\n\n";
    for (int i = 0; i < 30; ++i) {
      if (i % 2 == 0) games += std::to_string(i / 2 + 1) + ". ";
      games += moves[i];
      if (i % 4 != 3) games += std::string(" ") + comments[i % 4];
      games += i % 8 == 7 ? "\n" : " ";
    }
    games += "1-0\n\n";
  }
  return games;
}

// The games of ScoredGames with every blank a tab (between the words of
// the tags and the moves, and inside the comments) give `job` the output
// file and the closing line of the games with blanks.
void JobReadsTabsAsBlanks(const std::string& job, const std::string& output) {
  ScratchDir blank_dir, tab_dir;
  const std::string games = ScoredGames();
  std::string tabbed = games;
  std::replace(tabbed.begin(), tabbed.end(), ' ', '\t');
  blank_dir.Write("games.pgn", games);
  tab_dir.Write("games.pgn", tabbed);
  auto closing = [](const JobOutcome& out) {
    std::vector<std::string> lines;
    for (const std::string& line : out.lines)
      if (line.find("games= ") != std::string::npos) lines.push_back(line);
    return lines;
  };
  const JobOutcome twin = RunJob(blank_dir, {job, "games.pgn"});
  ASSERT_EQ(twin.exit_code, 0) << JoinLines(twin.lines);
  const std::string want = blank_dir.Read(output);
  ASSERT_GE(want.size(), 16u) << "the games with blanks give nothing to compare";
  ASSERT_EQ(closing(twin).size(), 1u) << JoinLines(twin.lines);
  const JobOutcome out = RunJob(tab_dir, {job, "games.pgn"});
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_EQ(closing(out), closing(twin));
  EXPECT_EQ(tab_dir.Read(output), want);
}

// What stands in the book's place and cannot be removed (its folder may
// not be changed).
enum class OldBook {
  kLargerBook,  // an old book larger than the new one: written over, to the new book exactly
  kPipe,        // a named pipe: refused, never waited on
  kDevice,      // a character device (/dev/null's numbers): refused, never written
};

// Root may remove anything, so as root the job runs as the unprivileged
// user "nobody" in a folder of root's; otherwise the folder is made
// read-only.  The old book is written over in place (the same file now holds
// exactly the book a fresh folder gets); anything but a regular file is
// refused with a line that names it, and stays.
void BookOverWhatStays(OldBook old) {
  ScratchDir dir, fresh;
  const std::string games = std::string(kGame) + kGame + kGame;
  dir.Write("games.pgn", games);
  fresh.Write("games.pgn", games);
  const std::string book = dir.File(kBook);
  uid_t user = 0;
  gid_t group = 0;
  if (::geteuid() == 0) {
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || nobody->pw_uid == 0) GTEST_SKIP() << "run as root, and no user \"nobody\" to run the job as";
    user = nobody->pw_uid;
    group = nobody->pw_gid;
  } else if (old == OldBook::kDevice) {
    GTEST_SKIP() << "only root can make a device node";
  }
  const std::string stale(1 << 16, 'x');
  switch (old) {
    case OldBook::kLargerBook:
      dir.Write(kBook, stale);
      if (user) {
        ASSERT_EQ(::chown(book.c_str(), user, group), 0);
      }
      break;
    case OldBook::kPipe:
      ASSERT_EQ(::mkfifo(book.c_str(), 0666), 0);
      ASSERT_EQ(::chmod(book.c_str(), 0666), 0);
      break;
    case OldBook::kDevice:
      if (::mknod(book.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
      ASSERT_EQ(::chmod(book.c_str(), 0666), 0);
      break;
  }
  ASSERT_EQ(::chmod(dir.Path().c_str(), user ? 0755 : 0555), 0);
  struct stat before {};
  ASSERT_EQ(::lstat(book.c_str(), &before), 0);
  EngineProcess e({"-hash", "1", "-mkbook", "games.pgn"}, dir.Path(), 0, -1, user, group);
  const std::vector<std::string> lines = e.ReadFor(kJobTimeout);
  const int exit_code = e.WaitExit(kJobTimeout);
  ::chmod(dir.Path().c_str(), 0700);
  if (user != 0 && exit_code == 127) GTEST_SKIP() << "the user \"nobody\" cannot run " << VREL_ENGINE;
  struct stat after {};
  ASSERT_EQ(::lstat(book.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the old book was replaced, not written over";
  if (old != OldBook::kLargerBook) {
    EXPECT_EQ(exit_code, 1) << JoinLines(lines);
    EXPECT_TRUE(HasLine(lines, "cannot write tmp_book.bin: not a regular file")) << JoinLines(lines);
    EXPECT_FALSE(HasLine(lines, "done"));
    EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    return;
  }
  EXPECT_EQ(exit_code, 0) << JoinLines(lines);
  EXPECT_TRUE(HasLine(lines, "done"));
  const JobOutcome built = RunJob(fresh, {"-mkbook", "games.pgn"});
  ASSERT_EQ(built.exit_code, 0) << JoinLines(built.lines);
  const std::string want = fresh.Read(kBook);
  ASSERT_TRUE(!want.empty() && want.size() < stale.size()) << want.size() << " bytes";
  EXPECT_EQ(dir.Read(kBook), want) << "the written-over book is not the new book alone";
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

// The text with every run of blanks and tabs turned into one blank.
std::string SingleBlanks(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t';
    if (blank && !out.empty() && out.back() == ' ') continue;
    out += blank ? ' ' : c;
  }
  return out;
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

// A line whose words are separated by tabs or runs of white space is
// answered as its twin with single blanks, with a legal move of the
// position the twin names.
void AnsweredAsItsTwin(const std::string& spaced, const std::string& fen) {
  const std::string twin = SingleBlanks(spaced);
  const std::string expected = Answer(twin);
  EXPECT_NE(Referee(fen).Parse(expected), 0) << "the twin's answer " << expected;
  EXPECT_EQ(Answer(spaced), expected);
}

// The console's "fen" sets the position its twin with single blanks sets,
// wherever the word stands and whatever white space follows it.
void ConsoleFen(const std::string& line) {
  auto e = StartConsole();
  const std::string twin = SingleBlanks(line);
  const std::string want = twin.substr(twin.find("fen ") + 4);
  const auto lines = Console(*e, {line});
  EXPECT_EQ(LastBoardEpd(lines), want);
  QuitConsole(*e);
}

// "-anepd" reads a record whatever white space separates its fields and
// the items of its lists: the records of `spaced` (`n` of them) are each
// analysed and scored ("bm" and the "c0" points) as the same records with
// single blanks.
void AnalysedAsTheTwin(const std::string& spaced, int n) {
  ScratchDir spaced_dir, twin_dir;
  spaced_dir.Write("suite.epd", spaced);
  twin_dir.Write("suite.epd", SingleBlanks(spaced));
  const std::string all = std::to_string(n) + " / " + std::to_string(n) + " correct best moves";
  const JobOutcome twin = RunJob(twin_dir, {"-d", "4", "-anepd", "suite.epd"});
  ASSERT_TRUE(HasLine(twin.lines, all)) << JoinLines(twin.lines);
  const JobOutcome out = RunJob(spaced_dir, {"-d", "4", "-anepd", "suite.epd"});
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_EQ(CountPrefix(out.lines, "Illegal EPD"), 0);
  EXPECT_TRUE(HasLine(out.lines, all)) << JoinLines(out.lines);
  EXPECT_EQ(WithPrefix(out.lines, "score= "), WithPrefix(twin.lines, "score= "));
  EXPECT_EQ(spaced_dir.Read("analysis.epd"), twin_dir.Read("analysis.epd"));
}

// Three records with a tab, two blanks and one blank before the side.
const char kSpacedFens[] =
    "3r2k1/5ppp/8/8/8/8/5PPP/6K1\tb - - bm Rd1; id \"tab\";\n"
    "k7/8/1K6/8/8/8/2p5/8  b \t - \t\t - bm c1=Q; id \"two blanks\";\n"
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8; id \"one blank\";\n";
// Records with a tab between operations, tabs around an operand, and tabs
// between the moves of a "bm" list and the items of a "c0" points list.
const char kSpacedOperations[] =
    "6k1/5ppp/8/8/8/8/8/R5K1 w - - id \"m1\";\tbm Ra8;\n"
    "6k1/5ppp/8/8/8/8/8/R5K1 w - - id \"m1\";\t\tbm\tRa8\t;\n"
    "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Rb1\tRa8; c0 \"Rb1=1,\tRa8=4\";\n";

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
    {"BookBuilderWritesOverALargerOldBookThatCannotBeRemoved", [] { BookOverWhatStays(OldBook::kLargerBook); }},
    {"BookBuilderRefusesAPipeItCannotRemove", [] { BookOverWhatStays(OldBook::kPipe); }},
    {"BookBuilderRefusesADeviceItCannotRemove", [] { BookOverWhatStays(OldBook::kDevice); }},
    {"ScannerKeepsTheLogAsItsInputWithLogBefore",
     [] { JobKeepsTheLogAsItsInput({"-log", "-scan_pgn2", "vrel.log"}, kGame); }},
    {"ScannerKeepsTheLogAsItsInputWithLogAfter",
     [] { JobKeepsTheLogAsItsInput({"-scan_pgn2", "vrel.log", "-log"}, kGame); }},
    {"AnalysisKeepsTheLogAsItsInputWithLogInAConfigFile",
     [] { JobKeepsTheLogAsItsInput({"-cfg", "log.cfg", "-d", "2", "-anepd", "vrel.log"}, "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8;\n"); }},
    {"BookBuilderKeepsTheLogAsItsInput", [] { JobKeepsTheLogAsItsInput({"-log", "-mkbook", "vrel.log"}, kGame); }},
    {"FilterKeepsTheLogAsItsInput",
     [] { JobKeepsTheLogAsItsInput({"-log", "-mktune", "vrel.log"}, "6k1/5ppp/8/8/8/8/8/R5K1 w - - ce 10; gr 1.0;\n"); }},
    {"ScannerRunsWithTheLogALinkToItsInput", LogReplacesALinkToTheInput},
    {"ConfigFileNamedLikeTheLogIsReadAndKept", [] { ConfigNamedLikeTheLog({"-log", "-cfg", "vrel.log"}); }},
    {"ConfigFileGivenAsAPathToTheLogIsReadAndKept", [] { ConfigNamedLikeTheLog({"-cfg", "./vrel.log", "-log"}); }},
    {"ConfigFileLinkedToTheLogIsReadAndKept", [] { ConfigNamedLikeTheLog({"-cfg", "my.cfg"}, "my.cfg"); }},
    {"ConfigFileNamedLikeTheLogThatLoadsAnotherIsReadAndKept",
     [] { ConfigNamedLikeTheLog({"-cfg", "vrel.log"}, "", true); }},
    {"BookNamedLikeTheLogIsPlayedAndKept", BookNamedLikeTheLog},
    {"ScannerKeepsAConfigFileNamedLikeItsOutput",
     [] { JobKeepsItsInput({"-cfg", "tmp.epd", "-scan_pgn2", "games.pgn"}, "tmp.epd", "tmp.epd", "Hash = 8\n"); }},
    {"ScannerKeepsABookNamedLikeItsOutput",
     [] { JobKeepsItsInput({"-book", "tmp.pgn", "-scan_pgn1", "games.pgn"}, "tmp.pgn", "tmp.pgn", "a book\n"); }},
    {"BookBuilderKeepsAConfigFileNamedLikeTheBook",
     [] { JobKeepsItsInput({"-cfg", kBook, "-mkbook", "games.pgn"}, kBook, kBook, "Hash = 8\n"); }},
    {"BookBuilderRenewsTheBookAnOptionNames", BookBuilderRenewsTheBookAnOptionNames},
    {"TraceKeepsAConfigFileNamedLikeIt",
     [] {
       ConsoleKeepsAnInputNamedLikeItsFile({"-cfg", "trace.txt"}, "trace.txt", "Hash = 16\nContempt = 5\n",
                                           "not tracing: trace.txt is the configuration file");
     }},
    {"TraceKeepsABookNamedLikeIt",
     [] {
       ConsoleKeepsAnInputNamedLikeItsFile({"-book", "trace.txt"}, "trace.txt", "a book\n",
                                           "not tracing: trace.txt is a book file");
     }},
    {"SaveKeepsAConfigFileNamedLikeItsFile",
     [] {
       ConsoleKeepsAnInputNamedLikeItsFile({"-cfg", "tmp.pgn"}, "tmp.pgn", "Contempt = 5\n",
                                           "not saving: tmp.pgn is the configuration file");
     }},
    {"SaveKeepsABookNamedLikeItsFile",
     [] {
       ConsoleKeepsAnInputNamedLikeItsFile({"-book", "tmp.pgn"}, "tmp.pgn", "a book\n",
                                           "not saving: tmp.pgn is a book file");
     }},
    {"TuneKeepsAConfigFileNamedLikeItsFile",
     [] {
       ConsoleKeepsAnInputNamedLikeItsFile({"-cfg", "params.txt"}, "params.txt", "Contempt = 5\n",
                                           "not training: params.txt is the configuration file");
     }},
    {"TuneKeepsABookNamedLikeItsFile",
     [] {
       ConsoleKeepsAnInputNamedLikeItsFile({"-book", "params.txt"}, "params.txt", "a book\n",
                                           "not training: params.txt is a book file");
     }},
    {"PipeAsBookFileIsPassedOver", PipeAsBook},
    {"TabInGo", [] { AnsweredAsItsTwin("position startpos\ngo\tdepth 3\n", ""); }},
    {"TabBeforeGo", [] { AnsweredAsItsTwin("position startpos\n\tgo depth 3\n", ""); }},
    {"TabInPosition", [] { AnsweredAsItsTwin("position\tstartpos moves e2e4\ngo depth 3\n", kAfterE4); }},
    {"TabInFen", [] { AnsweredAsItsTwin("position fen 4k3/8/8/8/8/8/4P3/4K3\tb - - 0 1\ngo depth 3\n", kPawnEnding); }},
    {"TabInMoves", [] { AnsweredAsItsTwin("position startpos moves e2e4\te7e5\ngo depth 3\n", kAfterE5); }},
    // The side comes from the FEN, not from the position before it.
    {"TwoBlanksBeforeTheSide",
     [] {
       AnsweredAsItsTwin(
           "position startpos moves e2e4\nposition fen rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR  w KQkq e6 0 2\n"
           "go depth 3\n",
           kAfterE5);
     }},
    {"TwoTabsBeforeTheSide",
     [] {
       AnsweredAsItsTwin(
           "position fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR\t\tb KQkq e3 0 1 moves e7e5\ngo depth 3\n",
           kAfterE5);
     }},
    {"BlankTabBlankBeforeTheSide",
     [] { AnsweredAsItsTwin("position fen 4k3/8/8/8/8/8/8/4RK2 \t b - - 0 1\ngo depth 3\n", "4k3/8/8/8/8/8/8/4RK2 b - - 0 1"); }},
    {"TabInConsoleCommand", [] { ConsoleFen("fen\t4k3/8/8/8/8/8/4P3/4K3\tb - -"); }},
    {"ConsoleFenTwoTabsBeforeTheSide", [] { ConsoleFen("fen 4k3/8/8/8/8/8/4P3/4K3\t\tb - -"); }},
    {"ConsoleFenTwoTabsAfterItsWord", [] { ConsoleFen("fen\t\t4k3/8/8/8/8/8/4P3/4K3 b - -"); }},
    {"ConsoleFenAfterATab", [] { ConsoleFen("\tfen 4k3/8/8/8/8/8/4P3/4K3 b - -"); }},
    {"ConsoleFenAfterLeadingBlanks", [] { ConsoleFen("   fen 4k3/8/8/8/8/8/4P3/4K3 b - -"); }},
    {"ConsoleFenAfterABlankAndATab", [] { ConsoleFen(" \tfen 4k3/8/8/8/8/8/4P3/4K3 b - -"); }},
    {"AnalysisOfRecordsWithRunsOfWhiteSpace", [] { AnalysedAsTheTwin(kSpacedFens, 3); }},
    {"AnalysisOfRecordsWithTabsBetweenOperations", [] { AnalysedAsTheTwin(kSpacedOperations, 3); }},
    {"BookBuilderReadsTabsAsBlanks", [] { JobReadsTabsAsBlanks("-mkbook", kBook); }},
    {"ScannerReadsTabsAsBlanks", [] { JobReadsTabsAsBlanks("-scan_pgn2", "tmp.epd"); }},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class UserRoundTrips : public ::testing::TestWithParam<Case> {};

TEST_P(UserRoundTrips, KeptAndReadAsMeant) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(Cases, UserRoundTrips, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
