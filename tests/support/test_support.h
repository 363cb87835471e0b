// Helpers shared by the tests: where the shared test data lives, a
// one-time engine initialisation for tests that use the board tables, and
// the scratch directories, files and output lines that unit and end-to-end
// tests both handle.  Everything here is plain test plumbing, so the tests
// themselves read as what they check.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Directory of the shared test data: $VREL_DATA, else ../shared/data next to
// the repository.
std::string DataDir();
// Full path of a file under the data directory.
std::string DataPath(const std::string& relative);
bool DataAvailable(const std::string& relative);

// Skips the current test with a clear message when a data file is missing.
#define REQUIRE_DATA(relative)                                                       \
  do {                                                                               \
    if (!DataAvailable(relative))                                                    \
      GTEST_SKIP() << "test data not found: " << DataPath(relative)                  \
                   << " (set VREL_DATA to the shared data directory)";               \
  } while (0)

// Builds the board tables and keys once per test binary and gives the game
// record CTD the start position.
void InitEngineForTests();

// The whole contents of a file ("" when it cannot be read).
std::string ReadFileText(const std::string& path);
// Writes `text` to `path` byte for byte, replacing the file.
void WriteFileText(const std::string& path, const std::string& text);

// The lines of a text, without their line feeds.
std::vector<std::string> SplitLines(const std::string& text);
// The lines, each followed by a line feed (SplitLines undone).
std::string JoinLines(const std::vector<std::string>& lines);
// true when `line` is one of `lines`.
bool HasLine(const std::vector<std::string>& lines, const std::string& line);
// How many of `lines` start with `prefix`.
int CountPrefix(const std::vector<std::string>& lines, const std::string& prefix);
// Lines of a text file, a carriage return before each line feed dropped
// (empty when missing).
std::vector<std::string> ReadLines(const std::string& path);

// The perft suite: every position's FEN and its move-path counts, counts[d - 1]
// for depth d (read once; empty when the data file is missing).
inline constexpr const char* kPerftSuiteFile = "epd/perftsuite.epd";
struct PerftSuiteEntry {
  std::string fen;
  std::vector<std::uint64_t> counts;
};
const std::vector<PerftSuiteEntry>& PerftSuiteEntries();

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  bool Exists(const std::string& name) const;
  void Write(const std::string& name, const std::string& text) const { WriteFileText(File(name), text); }
  std::string Read(const std::string& name) const { return ReadFileText(File(name)); }

 private:
  std::string path_;
};

// A scratch directory that is also the working directory while it lives, for
// code under test that reads and writes fixed names in the working directory.
class ScratchWorkDir : public ScratchDir {
 public:
  ScratchWorkDir();
  ~ScratchWorkDir();

 private:
  std::string old_;
};
