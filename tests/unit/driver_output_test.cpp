// The output routine, the log copy and the text board.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "board_helpers.h"
#include "driver/fatal.h"
#include "driver/options.h"
#include "driver/output.h"
#include "test_support.h"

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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The log repeats exactly the lines printed while logging is on.
TEST(ShowMessage, LogCopiesExactlyThePrintedLines) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("vrel-log-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path old = fs::current_path();
  fs::current_path(dir);
  { std::ofstream stale("vrel.log"); stale << "old content\n"; }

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
  EXPECT_EQ(ReadFile("vrel.log"), "info depth 1 score cp 20\nline with its own feed\n\nbestmove e2e4\n");
  fs::current_path(old);
  fs::remove_all(dir);
}

TEST(ShowMessage, LogNeverFollowsASymbolicLink) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("vrel-link-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path old = fs::current_path();
  fs::current_path(dir);
  { std::ofstream target("target.txt"); target << "keep\n"; }
  fs::create_symlink("target.txt", "vrel.log");
  Personality.Log = 1;
  testing::internal::CaptureStdout();
  OpenLogFile();  // the link is removed and a plain file created in its place
  ShowMessage("hello");
  testing::internal::GetCapturedStdout();
  Personality.Log = 0;
  CloseLogFile();
  EXPECT_EQ(ReadFile("target.txt"), "keep\n");
  EXPECT_FALSE(fs::is_symlink("vrel.log"));
  fs::current_path(old);
  fs::remove_all(dir);
}

// A fatal failure names itself on standard error and ends with its code.
TEST(FailAndExitDeathTest, PrintsTheFormattedReasonAndExitsWithTheCode) {
  EXPECT_EXIT(FailAndExit(kExitStartupFailure, "cannot allocate %d MB for the hash table", 256),
              testing::ExitedWithCode(kExitStartupFailure), "^vrel: cannot allocate 256 MB for the hash table\n$");
  EXPECT_EXIT(FailAndExit(kExitRebuildFailure, "cannot create the search threads"), testing::ExitedWithCode(255),
              "^vrel: cannot create the search threads\n$");
}

}  // namespace
