// The output routine, the log copy and the text board.
#include <gtest/gtest.h>

#include <filesystem>

#include "board_helpers.h"
#include "driver/fatal.h"
#include "driver/options.h"
#include "driver/output.h"
#include "test_support.h"
#include "tools/tool_files.h"

namespace {

TEST(ShowBoard, StartPositionText) {
  RecordPtr r = RecordFromFen(fen_opn);
  testing::internal::CaptureStdout();
  ShowBoard(&r->pos);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n"
            "  r n b q k b n r\n"
            "  o o o o o o o o\n"
            "  - + - + - + - +\n"
            "  + - + - + - + -\n"
            "  - + - + - + - +\n"
            "  + - + - + - + -\n"
            "  P P P P P P P P\n"
            "  R N B Q K B N R\n"
            "white\n\n");
}

TEST(ShowBoard, BlackToMove) {
  RecordPtr r = RecordFromFen("4k3/8/8/8/8/8/8/K7 b - -");
  testing::internal::CaptureStdout();
  ShowBoard(&r->pos);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "4k3/8/8/8/8/8/8/K7 b - -\n"
            "  - + - + k + - +\n"
            "  + - + - + - + -\n"
            "  - + - + - + - +\n"
            "  + - + - + - + -\n"
            "  - + - + - + - +\n"
            "  + - + - + - + -\n"
            "  - + - + - + - +\n"
            "  K - + - + - + -\n"
            "black\n\n");
}

// The log repeats exactly the lines printed while logging is on.
TEST(ShowMessage, LogCopiesExactlyThePrintedLines) {
  ScratchWorkDir dir;
  WriteFileText("vrel.log", "old content\n");

  Personality.Log = 1;
  testing::internal::CaptureStdout();
  OpenLogFile();
  ShowMessage("info depth 1 score cp 20");
  ShowMessage("line with its own feed\n");
  Personality.Log = 0;
  ShowMessage("not logged");
  Personality.Log = 1;
  ShowMessage("bestmove e2e4");
  std::string out = testing::internal::GetCapturedStdout();
  Personality.Log = 0;
  CloseLogFile();

  EXPECT_EQ(out, "info depth 1 score cp 20\nline with its own feed\n\nnot logged\nbestmove e2e4\n");
  EXPECT_EQ(ReadFileText("vrel.log"), "info depth 1 score cp 20\nline with its own feed\n\nbestmove e2e4\n");
}

TEST(ShowMessage, LogNeverFollowsASymbolicLink) {
  ScratchWorkDir dir;
  WriteFileText("target.txt", "keep\n");
  std::filesystem::create_symlink("target.txt", "vrel.log");
  Personality.Log = 1;
  testing::internal::CaptureStdout();
  OpenLogFile();  // the link is removed and a plain file created in its place
  ShowMessage("hello");
  testing::internal::GetCapturedStdout();
  Personality.Log = 0;
  CloseLogFile();
  EXPECT_EQ(ReadFileText("target.txt"), "keep\n");
  EXPECT_FALSE(std::filesystem::is_symlink("vrel.log"));
}

// The log's test of what it may replace: the entry "vrel.log" itself,
// reached by any path or link, but not what a link standing there names.
TEST(ReachesEntry, TheEntryItselfNotWhatALinkThereNames) {
  namespace fs = std::filesystem;
  ScratchWorkDir dir;
  const struct {
    const char* path;
    bool reaches;
  } log_is_a_file[] = {{"vrel.log", true},  {"./vrel.log", true}, {"hard.log", true}, {"to-log", true},
                       {"chain", true},     {"other.pgn", false}, {"missing", false}, {"loop", false}},
    log_is_a_link[] = {{"games.pgn", false}, {"vrel.log", true}, {"./vrel.log", true}, {"to-log", true}};

  WriteFileText("vrel.log", "log\n");
  WriteFileText("other.pgn", "games\n");
  fs::create_hard_link("vrel.log", "hard.log");
  fs::create_symlink("vrel.log", "to-log");
  fs::create_symlink("to-log", "chain");
  fs::create_symlink("loop", "loop");
  for (const auto& c : log_is_a_file) EXPECT_EQ(ReachesEntry(c.path, kLogFileName), c.reaches) << c.path;

  // A link at "vrel.log" to the games: the games are not the log.
  fs::remove("vrel.log");
  WriteFileText("games.pgn", "games\n");
  fs::create_symlink("games.pgn", "vrel.log");
  for (const auto& c : log_is_a_link) EXPECT_EQ(ReachesEntry(c.path, kLogFileName), c.reaches) << c.path;
}

// A fatal failure names itself on standard error and ends with its code.
TEST(FailAndExitDeathTest, PrintsTheFormattedReasonAndExitsWithTheCode) {
  EXPECT_EXIT(FailAndExit(kExitStartupFailure, "cannot allocate %d MB for the hash table", 256),
              testing::ExitedWithCode(kExitStartupFailure), "^vrel: cannot allocate 256 MB for the hash table\n$");
  EXPECT_EXIT(FailAndExit(kExitRebuildFailure, "cannot create the search threads"), testing::ExitedWithCode(255),
              "^vrel: cannot create the search threads\n$");
}

}  // namespace
