// Failures the engine must say instead of passing over: files the offline
// jobs and the console commands cannot open, read or write (a folder, a full
// disk), configuration files it cannot read, book files that
// cannot be used, the counts of an answer that searched nothing, the EPD
// analysis lines in the log, hash tables and thread pools the machine cannot
// give, and the engine's own lines as a GUI sees them in UCI mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "console_session.h"
#include "tools_job.h"
#include "uci_session.h"

namespace {

namespace fs = std::filesystem;

constexpr char kEpdRecord[] = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - ce 20; gr 0.5;\n";
constexpr char kPgnGame[] = "[Event \"e\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 Nc6 1-0\n";
constexpr char kAfterE4[] = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3";

// A game of knight moves in which White's 8th move is bad: Black's scores
// jump after it.  Black's answer is its refutation, the one record the
// listing mode writes to "tmpX.epd".
std::string GameWithARefutation() {
  const char* cycle[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
  std::string pgn = "[Event \"e\"]\n[Result \"1-0\"]\n\n";
  for (int i = 0; i < 30; ++i)
    pgn += std::string(cycle[i % 4]) + (i % 2 == 0 ? " {+0.20/9} " : i == 13 ? " {-0.20/9} " : " {+0.80/9} ");
  return pgn + "1-0\n";
}

// Three won games that open 1. e4: enough for a book entry.
std::string BookGames() { return std::string(kPgnGame) + kPgnGame + kPgnGame; }

// Who meets the file: an offline job started by its switches, console
// commands, or UCI commands (after start-up switches).
enum class Driver { kJob, kConsole, kUci };

// How a file is kept from its use.
enum class Block {
  kFolder,    // a folder stands at the name
  kFullDisk,  // the name is a link to /dev/full: every write fails "No space left on device"
  // No file may grow at all: the book builder replaces a link in its place
  // with a file of its own, so a link cannot bring it to /dev/full.
  kNoRoom,
};

// One way of using a file that fails.  `input` is written with `text`
// beforehand (1000 training records when `text` is empty); `name`, when
// given, is blocked as `block` says.
struct FileCase {
  Driver driver;
  std::vector<std::string> args;
  std::vector<std::string> commands;
  const char* input;
  std::string text;
  const char* name;
  Block block;
  std::string line;
  bool keeps_position;  // console: the position stays as it was
};

FileCase JobCase(std::vector<std::string> args, const char* input, std::string text, const char* directory,
                 std::string line) {
  return {Driver::kJob, std::move(args), {}, input, std::move(text), directory, Block::kFolder, std::move(line),
          false};
}

FileCase CommandCase(std::vector<std::string> commands, const char* input, const char* directory,
                     std::string line, bool keeps_position) {
  return {Driver::kConsole, {}, std::move(commands), input, "", directory, Block::kFolder, std::move(line),
          keeps_position};
}

std::string Missing(const std::string& kind, const std::string& name) {
  return "cannot open " + kind + " file " + name + ": No such file or directory";
}
std::string Blocked(const std::string& name) { return "cannot write " + name + ": Is a directory"; }
std::string Full(const std::string& name) { return "cannot write " + name + ": No space left on device"; }
std::string Unreadable(const std::string& kind, const std::string& name) {
  return "cannot read " + kind + " file " + name + ": Is a directory";
}

// A job whose output `name` lies on a full disk.
FileCase FullDiskJob(std::vector<std::string> args, const char* input, std::string text, const char* name) {
  return {Driver::kJob, std::move(args), {}, input, std::move(text), name, Block::kFullDisk, Full(name), false};
}
// A job whose input `name` is a folder.
FileCase FolderInputJob(std::vector<std::string> args, const char* kind, const char* name) {
  return {Driver::kJob, std::move(args), {}, nullptr, "", name, Block::kFolder, Unreadable(kind, name), false};
}
// A configuration file that is not read, named at start-up or by the option.
FileCase ConfigCase(std::vector<std::string> args, std::vector<std::string> commands, const char* folder,
                    const std::string& reason) {
  const std::string path = args.empty() ? commands.back().substr(commands.back().rfind(' ') + 1) : args.back();
  std::string line = "info string cannot open configuration file " + path + ": " + reason;
  return {Driver::kUci, std::move(args), std::move(commands), nullptr, "", folder, Block::kFolder, std::move(line),
          false};
}

std::vector<FileCase> FileCases() {
  const char* none = nullptr;
  const std::string set_config = "setoption name ConfigFilePath value ";
  const std::string not_regular = "not a regular file";
  return {
      JobCase({"-anepd", "nosuch.epd"}, none, "", none, Missing("EPD", "nosuch.epd")),
      JobCase({"-anepd", "in.epd"}, "in.epd", kEpdRecord, "analysis.epd", Blocked("analysis.epd")),
      JobCase({"-mktune", "nosuch.epd"}, none, "", none, Missing("EPD", "nosuch.epd")),
      JobCase({"-mktune", "in.epd"}, "in.epd", kEpdRecord, "tune_new.epd", Blocked("tune_new.epd")),
      JobCase({"-scan_pgn1", "nosuch.pgn"}, none, "", none, Missing("PGN", "nosuch.pgn")),
      JobCase({"-scan_pgn2", "nosuch.pgn"}, none, "", none, Missing("PGN", "nosuch.pgn")),
      JobCase({"-scan_pgn3", "nosuch.pgn"}, none, "", none, Missing("PGN", "nosuch.pgn")),
      JobCase({"-scan_pgn4", "nosuch.pgn"}, none, "", none, Missing("PGN", "nosuch.pgn")),
      JobCase({"-scan_pgn1", "in.pgn"}, "in.pgn", kPgnGame, "tmp.pgn", Blocked("tmp.pgn")),
      JobCase({"-scan_pgn1", "in.pgn"}, "in.pgn", kPgnGame, "tmpX.epd", Blocked("tmpX.epd")),
      JobCase({"-scan_pgn2", "in.pgn"}, "in.pgn", kPgnGame, "tmp.epd", Blocked("tmp.epd")),
      JobCase({"-scan_pgn3", "in.pgn"}, "in.pgn", kPgnGame, "tmp.epd", Blocked("tmp.epd")),
      JobCase({"-scan_pgn4", "in.pgn"}, "in.pgn", kPgnGame, "tmp.epd", Blocked("tmp.epd")),
      CommandCase({"e4", "load nosuch.pgn 1"}, none, none, Missing("PGN", "nosuch.pgn"), true),
      CommandCase({"e4", "get BK.01"}, none, none, Missing("EPD", "test.epd"), true),
      CommandCase({"e4", "save"}, none, "tmp.pgn", Blocked("tmp.pgn"), true),
      CommandCase({"tune mtl_pawn"}, none, none, Missing("EPD", "tune.epd"), false),
      // The trainer writes "params.txt" after 300000 positions: 300 passes
      // over its 1000 records.
      CommandCase({"tune mtl_pawn"}, "tune.epd", "params.txt", Blocked("params.txt"), false),

      // A full disk under every output.
      FullDiskJob({"-d", "2", "-anepd", "in.epd"}, "in.epd", kEpdRecord, "analysis.epd"),
      FullDiskJob({"-mktune", "in.epd"}, "in.epd", kEpdRecord, "tune_new.epd"),
      FullDiskJob({"-scan_pgn1", "in.pgn"}, "in.pgn", kPgnGame, "tmp.pgn"),
      FullDiskJob({"-scan_pgn1", "in.pgn"}, "in.pgn", GameWithARefutation(), "tmpX.epd"),
      FullDiskJob({"-scan_pgn2", "in.pgn"}, "in.pgn", kPgnGame, "tmp.epd"),
      FullDiskJob({"-scan_pgn3", "in.pgn"}, "in.pgn", kPgnGame, "tmp.epd"),
      FullDiskJob({"-scan_pgn4", "in.pgn"}, "in.pgn", kPgnGame, "tmp.epd"),
      {Driver::kJob, {"-mkbook", "in.pgn"}, {}, "in.pgn", BookGames(), "tmp_book.bin", Block::kNoRoom,
       "cannot write tmp_book.bin: File too large", false},
      {Driver::kConsole, {}, {"e4", "save"}, none, "", "tmp.pgn", Block::kFullDisk, Full("tmp.pgn"), true},
      {Driver::kConsole, {}, {"tune mtl_pawn"}, "tune.epd", "", "params.txt", Block::kFullDisk, Full("params.txt"),
       false},

      // A folder as every input.
      FolderInputJob({"-d", "2", "-anepd", "in.epd"}, "EPD", "in.epd"),
      FolderInputJob({"-mktune", "in.epd"}, "EPD", "in.epd"),
      FolderInputJob({"-scan_pgn1", "in.pgn"}, "PGN", "in.pgn"),
      FolderInputJob({"-scan_pgn2", "in.pgn"}, "PGN", "in.pgn"),
      FolderInputJob({"-scan_pgn3", "in.pgn"}, "PGN", "in.pgn"),
      FolderInputJob({"-scan_pgn4", "in.pgn"}, "PGN", "in.pgn"),
      FolderInputJob({"-mkbook", "in.pgn"}, "PGN", "in.pgn"),
      CommandCase({"e4", "load folder.pgn 1"}, none, "folder.pgn", Unreadable("PGN", "folder.pgn"), true),
      CommandCase({"e4", "get BK.01"}, none, "test.epd", Unreadable("EPD", "test.epd"), true),
      CommandCase({"tune mtl_pawn"}, none, "tune.epd", Unreadable("EPD", "tune.epd"), false),

      // Configuration files that cannot be read: /dev/zero would be read
      // without end.
      ConfigCase({"-cfg", "missing.cfg"}, {}, none, "No such file or directory"),
      ConfigCase({"-cfg", "/dev/zero"}, {}, none, not_regular),
      ConfigCase({}, {set_config + "missing.cfg"}, none, "No such file or directory"),
      ConfigCase({}, {set_config + "/dev/zero"}, none, not_regular),
      ConfigCase({}, {set_config + "folder.cfg"}, "folder.cfg", not_regular),
  };
}

std::string Describe(const FileCase& c) {
  std::string text;
  for (const auto& w : c.args) text += w + " ";
  for (const auto& w : c.commands) text += w + "; ";
  if (c.block == Block::kFolder && c.name) text += std::string("(folder ") + c.name + ")";
  if (c.block == Block::kFullDisk) text += std::string("(") + c.name + " on a full disk)";
  if (c.block == Block::kNoRoom) text += "(no room for any file)";
  return text;
}

// Lines that say a file failed: "cannot ..." at the start, or after "info string ".
int FailureLines(const std::vector<std::string>& lines) {
  return CountPrefix(lines, "cannot ") + CountPrefix(lines, "info string cannot ");
}

// Each one is said on one line naming the file and the system's reason; a
// job started by a switch then exits with 1, the console keeps the position
// it had, and a UCI engine answers "readyok" within a second.
TEST(FailureReports, FilesThatCannotBeUsedAreSaidOnOneLine) {
  for (const FileCase& c : FileCases()) {
    SCOPED_TRACE(Describe(c));
    ScratchDir dir;
    if (c.input) {
      std::string text = c.text;
      if (text.empty())
        for (int i = 0; i < 1000; ++i) text += kEpdRecord;
      dir.Write(c.input, text);
    }
    if (c.block == Block::kFolder && c.name) fs::create_directory(dir.File(c.name));
    if (c.block == Block::kFullDisk) fs::create_symlink("/dev/full", dir.File(c.name));

    std::vector<std::string> lines;
    if (c.driver == Driver::kJob) {
      const JobOutcome out = RunJob(dir, c.args, c.block == Block::kNoRoom ? 0 : -1);
      EXPECT_EQ(out.exit_code, 1);
      lines = out.lines;
    } else if (c.driver == Driver::kConsole) {
      auto e = StartConsole({}, dir.Path());
      for (const auto& command : c.commands) e->Send(command);
      lines = e->ReadUntil(c.line, kJobTimeout);
      // "." ends a trainer that is still counting.
      e->Send(".");
      const auto after = Console(*e, {"bd"}, kJobTimeout);
      lines.insert(lines.end(), after.begin(), after.end());
      if (c.keeps_position) {
        EXPECT_EQ(LastBoardEpd(after), kAfterE4);
      }
      QuitConsole(*e);
    } else {
      std::vector<std::string> args = {"-hash", "4"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      auto e = StartEngine(args, dir.Path());
      bool started = false;
      lines = e->ReadUntil("info string et=", kStartTimeout, &started);
      if (!started) {
        ADD_FAILURE() << "no start-up";
        continue;
      }
      const double t0 = NowSeconds();
      for (const auto& command : c.commands) e->Send(command);
      e->Send("isready");
      bool ready = false;
      const auto reply = e->ReadUntil("readyok", kReplyTimeout, &ready);
      const double seconds = NowSeconds() - t0;
      EXPECT_TRUE(ready);
      EXPECT_LT(seconds, 1.0);
      lines.insert(lines.end(), reply.begin(), reply.end());
      e->Send("quit");
      EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.line), 1);
    EXPECT_EQ(FailureLines(lines), 1);
  }
}

// A Polyglot book of one entry: the start position, e2e4.
std::string OneEntryBook() {
  const unsigned char entry[16] = {0x46, 0x3b, 0x96, 0x18, 0x16, 0x91, 0xfc, 0x9c,  // key
                                   0x03, 0x1c,                                      // e2e4
                                   0x00, 0x01,                                      // weight
                                   0, 0, 0, 0};
  return std::string(reinterpret_cast<const char*>(entry), sizeof entry);
}

// A book that cannot be used is said once, when its option is set, on an
// "info string" line; no book ("" or "<empty>") and a good book say nothing,
// and the probes during play stay silent.
TEST(FailureReports, BookFilesThatCannotBeUsed) {
  ScratchDir dir;
  dir.Write("good.bin", OneEntryBook() + OneEntryBook());
  dir.Write("short.bin", OneEntryBook() + "12345");
  fs::create_directory(dir.File("folder.bin"));
  struct Case {
    std::string option;
    std::string value;
    std::string line;  // "" when nothing is said
  };
  const std::string truncated = "info string book file short.bin has 21 bytes, not a whole number of 16-byte entries";
  const Case cases[] = {
      {"OwnBook_File", "nosuch.bin", "info string " + Missing("book", "nosuch.bin")},
      {"OwnBook_File", "short.bin", truncated},
      {"OwnBook_File", "folder.bin", "info string cannot open book file folder.bin: not a regular file"},
      {"OwnBook2_File", "nosuch.bin", "info string " + Missing("book", "nosuch.bin")},
      {"OwnBook2_File", "short.bin", truncated},
      {"OwnBook_File", "good.bin", ""},
      {"OwnBook_File", "<empty>", ""},
      {"OwnBook_File", "", ""},
  };
  auto e = StartEngine({"-hash", "4"}, dir.Path());
  ASSERT_TRUE(Ready(*e));
  for (const Case& c : cases) {
    const std::string set = "setoption name " + c.option + " value " + c.value;
    auto lines = Exchange(*e, {set});
    ASSERT_FALSE(lines.empty()) << set;
    lines.erase(lines.begin());  // "info string <option> set to '<value>'"
    EXPECT_EQ(lines, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line}) << set;
  }
  auto lines = Exchange(*e, {"setoption name OwnBook value true", "setoption name OwnBook_File value nosuch.bin"});
  e->Send("go depth 2");
  const SearchResult r = AwaitBestMove(*e, kReplyTimeout);
  EXPECT_FALSE(r.move.empty());
  EXPECT_EQ(CountPrefix(r.lines, "info string cannot open book file"), 0);
  e->Send("quit");
  EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);

  // "-book" is looked at once at start-up.
  auto started = StartEngine({"-hash", "4", "-book", "short.bin"}, dir.Path());
  lines = started->ReadUntil("info string et=", kStartTimeout);
  EXPECT_EQ(CountPrefix(lines, "info string book file short.bin has 21 bytes"), 1);
  started->Send("quit");
  EXPECT_EQ(started->WaitExit(kReplyTimeout), 0);
}

// An answer for which nothing was searched (a book move; a position past the
// fifty-move rule, which the console reports at once) counts 0 nodes, not
// those of the calibration or of an earlier search.
TEST(FailureReports, AnAnswerThatSearchedNothingCountsNoNodes) {
  ScratchDir dir;
  dir.Write("book.bin", OneEntryBook());
  dir.Write("book.cfg", "OwnBook = true\nOwnBook_File = book.bin\n");
  std::string knights = "[Event \"fifty\"]\n";
  for (int i = 0; i < 26; ++i) knights += "Nf3 Nf6 Ng1 Ng8\n";
  dir.Write("fifty.pgn", knights);
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> before;  // a search that counts nodes first
    std::vector<std::string> commands;
    std::string move;
  };
  const Case cases[] = {
      {{"-cfg", "book.cfg"}, {}, {"mv"}, "e2e4"},
      {{}, {"go 3"}, {"load fifty.pgn", "mv"}, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    auto e = StartConsole(c.args, dir.Path());
    for (const auto& command : c.before) e->Send(command);
    if (!c.before.empty()) e->ReadUntil("Hash fill=", kJobTimeout);
    const auto lines = Console(*e, c.commands);
    const auto summary = WithPrefix(lines, "move= ");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_TRUE(StartsWith(summary[0], "move= " + c.move + ", time= ")) << summary[0];
    EXPECT_NE(summary[0].find(", score= 0, nodes= 0, nps= 0K ebf= "), std::string::npos) << summary[0];
    QuitConsole(*e);
  }
}

// With "-log" the analysis progress ("pos= ", the record as read, "move= ")
// reaches vrel.log as printed, each record and "move=" line followed by the
// empty line its own line end gives.
TEST(FailureReports, AnalysisProgressIsLogged) {
  ScratchDir dir;
  const std::string first = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8; id \"one\";";
  const std::string second = "k7/2P5/1K6/8/8/8/8/8 w - - bm c8=Q; id \"two\";";
  dir.Write("two.epd", first + "\n" + second + "\n");
  const JobOutcome out = RunJob(dir, {"-log", "-d", "3", "-anepd", "two.epd"});
  EXPECT_EQ(out.exit_code, 0);
  const auto log = ReadLines(dir.File("vrel.log"));
  for (const auto& lines : {out.lines, log}) {
    for (const std::string& text : {std::string("pos= 1"), first, std::string("pos= 2"), second})
      EXPECT_EQ(std::count(lines.begin(), lines.end(), text), 1) << text;
    int moves = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!StartsWith(lines[i], "move= ")) continue;
      ++moves;
      ASSERT_LT(i + 1, lines.size());
      EXPECT_EQ(lines[i + 1], "");
    }
    EXPECT_EQ(moves, 2);
    const auto record = std::find(lines.begin(), lines.end(), first);
    ASSERT_NE(record, lines.end());
    ASSERT_NE(record + 1, lines.end());
    EXPECT_EQ(*(record + 1), "");
  }
}

// A "Hash" size or a thread count the process cannot get keeps the engine
// alive on a working table and pool, says what is in use, and the next
// search still answers.  The address space is capped, so the allocation
// really fails (a 64-bit system would otherwise promise the memory).
TEST(FailureReports, HashAndThreadsTheMachineCannotGive) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer reserves more address space than the cap allows";
#endif
  constexpr unsigned long long kAddressSpace = 512ULL << 20;
  struct Case {
    std::string option;
    std::string line;
  };
  const Case cases[] = {
      {"setoption name Hash value 2048", "info string cannot allocate 2048 MB for the hash table, using 16 MB"},
      {"setoption name Threads value 128", "info string cannot start 128 search threads, using 1"},
  };
  EngineProcess e({"-hash", "16"}, "", kAddressSpace);
  ASSERT_TRUE(e.Running());
  ASSERT_TRUE(Ready(e));
  for (const Case& c : cases) {
    const auto lines = Exchange(e, {c.option});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.line), 1) << c.option;
    e.Send("go depth 6");
    const SearchResult r = AwaitBestMove(e, kJobTimeout);
    EXPECT_FALSE(r.move.empty()) << c.option;
    EXPECT_NE(r.move, "0000") << c.option;
  }
  const auto listing = UciLines(e);
  EXPECT_EQ(OptionLine(listing, "Hash"), "option name Hash type spin default 16 min 0 max 16384");
  EXPECT_EQ(OptionLine(listing, "Threads"), "option name Threads type spin default 1 min 1 max 128");
  e.Send("quit");
  EXPECT_EQ(e.WaitExit(kReplyTimeout), 0);
}

// A PGN line is held once, and looking ahead for the rest of a tag pair
// holds no line of layout: with the address space capped, every reader
// reads a game whose tag line is 15 MB long (a second copy of it would not
// fit), a game whose tag pair goes on past 24 lines of 2 MB of blanks, and
// games whose 15 MB tag value is cut by a line end, its longer part second
// or first (joining the two copies the shorter one), and refuses a tag line
// of 20 MB with a line that names the file and the line (nothing aborts).
TEST(FailureReports, APgnLineIsHeldOnceAndOneTooLongToHoldIsRefused) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer reserves more address space than the cap allows";
#endif
  // About 22 MB for the engine itself, 16 MB for a 15 MB line held once:
  // a second copy of it (15 MB more) would not fit, nor would the blank
  // lines (24 of 2 MB) if they were held.
  constexpr unsigned long long kAddressSpace = 46ULL << 20;
  const std::string blank_lines = [] {
    std::string text;
    for (int i = 0; i < 24; ++i) text += std::string(2 << 20, ' ') + "\n";
    return text;
  }();
  for (const int mb : {15, 20}) {
    SCOPED_TRACE(std::to_string(mb) + " MB");
    ScratchDir dir;
    dir.Write("long.pgn", "[Event \"a\"]\n[Site\n" + blank_lines + "\"x\"]\n[Result \"1-0\"]\n\n1. e4 e5 1-0\n\n" +
                              "[Event \"b\"]\n[Annotator \"" + std::string(mb << 20, 'a') +
                              "\"]\n[Result \"1-0\"]\n\n1. d4 1-0\n");
    const bool held = mb == 15;
    const std::string refused = "cannot read PGN file long.pgn: line 33 is too long to hold in memory";
    for (const char* job : {"-mkbook", "-scan_pgn1"}) {
      EngineProcess e({"-hash", "1", job, "long.pgn"}, dir.Path(), kAddressSpace);
      const auto lines = e.ReadFor(kJobTimeout);
      EXPECT_EQ(e.WaitExit(kJobTimeout), held ? 0 : 1) << job;
      EXPECT_EQ(std::count(lines.begin(), lines.end(), refused), held ? 0 : 1) << job << ":\n" << JoinLines(lines);
    }
    // The pair over the blank lines is read whole.
    EXPECT_EQ(dir.Read("tmp.pgn").rfind("[Event \"a\"]\n[Site \"x\"]\n[Result \"1-0\"]\n", 0), 0u);
    EngineProcess e({"-c", "-hash", "1"}, dir.Path(), kAddressSpace);
    const auto lines = Console(e, {"load long.pgn 2"}, kJobTimeout);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), refused), held ? 0 : 1) << JoinLines(lines);
    if (held) {
      EXPECT_EQ(LastBoardEpd(lines), "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3");
    }
    QuitConsole(e);
  }
  ScratchDir dir;
  const std::string value(15 << 20, 'v');
  dir.Write("cut.pgn", "[Event \"a\"]\n[Annotator \".\n" + value + "\"]\n[Result \"1-0\"]\n\n1. e4 1-0\n\n" +
                           "[Event \"b\"]\n[Annotator \"" + value + "\n.\"]\n[Result \"1-0\"]\n\n1. d4 1-0\n");
  for (const char* job : {"-mkbook", "-scan_pgn1"}) {
    EngineProcess e({"-hash", "1", job, "cut.pgn"}, dir.Path(), kAddressSpace);
    const auto lines = e.ReadFor(kJobTimeout);
    EXPECT_EQ(e.WaitExit(kJobTimeout), 0) << job << ":\n" << JoinLines(lines);
  }
  const std::string listing = dir.Read("tmp.pgn");
  EXPECT_NE(listing.find("[Event \"a\"]\n[Annotator \"." + value + "\"]\n[Result \"1-0\"]\n"), std::string::npos);
  EXPECT_NE(listing.find("[Event \"b\"]\n[Annotator \"" + value + ".\"]\n[Result \"1-0\"]\n"), std::string::npos);
  EngineProcess e({"-c", "-hash", "1"}, dir.Path(), kAddressSpace);
  EXPECT_EQ(LastBoardEpd(Console(e, {"load cut.pgn 2"}, kJobTimeout)),
            "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3");
  QuitConsole(e);
}

// Every reader reads a PGN line in time proportional to its length,
// whatever it holds.  On a line of 1.2 MB that a reader which looked back
// over the line for each '[' would take minutes to read (such a look asks
// whether the '[' is the first thing on its line), each reader takes about
// 0.1 s of processor time: the bound is far above that, and processor time
// holds however busy the machine is.
TEST(FailureReports, APgnLineIsReadInTimeProportionalToItsLength) {
  constexpr double kMostSeconds = 20;
  const std::string head = "[Event \"long\"]\n[Result \"1-0\"]\n\n1. e4 e5\n";
  const std::pair<const char*, std::string> files[] = {
      {"marks", head + [] {
         std::string marks;
         for (int i = 0; i < 300000; ++i) marks += "[#]";
         return marks;
       }() + "x" + std::string(300000, '[') + "\n"},
      {"blanks", head + std::string(900000, ' ') + "x" + std::string(300000, '[') + "\n"},
  };
  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    ScratchDir dir;
    dir.Write("long.pgn", text);
    for (const char* job : {"-mkbook", "-scan_pgn1"}) {
      EngineProcess e({"-hash", "1", job, "long.pgn"}, dir.Path());
      e.ReadFor(kJobTimeout);
      // The first job that runs long ends the test.
      ASSERT_EQ(e.WaitExit(kJobTimeout), 0) << job;
      ASSERT_LT(e.CpuSeconds(), kMostSeconds) << job;
    }
    EngineProcess e({"-c", "-hash", "1"}, dir.Path());
    EXPECT_EQ(LastBoardEpd(Console(e, {"load long.pgn 1"}, kJobTimeout)),
              "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6");
    QuitConsole(e);
    EXPECT_LT(e.CpuSeconds(), kMostSeconds) << "load";
  }
}

// Lines of this engine's own making carry "info string" in UCI mode, so a
// GUI shows them.
TEST(FailureReports, OwnLinesReachAGuiAsInfoStrings) {
  struct Case {
    std::vector<std::string> commands;
    std::string line;
  };
  const Case cases[] = {
      {{"position startpos moves e2e4 zz e7e5"},
       "info string illegal move in position command: zz (the moves from here on are ignored)"},
      {{"setoption name Hash value 0", "setoption name Clear_Hash"},
       "info string hash table not cleared: hashing is off"},
  };
  auto e = StartEngine({"-hash", "4"});
  ASSERT_TRUE(Ready(*e));
  for (const Case& c : cases) {
    const auto lines = Exchange(*e, c.commands);
    EXPECT_TRUE(HasLine(lines, c.line)) << c.commands.back();
  }
  e->Send("quit");
  EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
}

}  // namespace
