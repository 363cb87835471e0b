/*
 * Test plumbing: finds the shared data directory (the environment variable first, else a
 * build-time path), initialises the engine tables once per process, reads and writes files and
 * line lists, parses the perft suite once, and runs scratch directories that are deleted when
 * destroyed.
 */
#include "test_support.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/bitboard.h"
#include "board/zobrist.h"
#include "eval/kpk.h"
#include "search/records.h"

std::string DataDir() {
  if (const char* env = std::getenv("VREL_DATA"); env && *env) return env;
  return std::string(VREL_SOURCE_DIR) + "/../shared/data";
}

std::string DataPath(const std::string& relative) { return DataDir() + "/" + relative; }

bool DataAvailable(const std::string& relative) { return std::filesystem::exists(DataPath(relative)); }

void InitEngineForTests() {
  // Later calls return at once, and CTD is created only when none exists yet.
  static bool done = false;
  if (done) return;
  done = true;
  InitBoardTables();
  InitKPKBitbase();
  InitZobristKeys();
  if (!CTD) CTD = NewThreadRecord(0xff);
}

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFileText(const std::string& path, const std::string& text) {
  // The temporary stream closes at the end of the statement, which flushes the text before the
  // call returns; a failed open writes nothing.
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

ScratchDir::ScratchDir() {
  // mkdtemp fills in the X's in place; on failure path_ stays empty and the destructor removes
  // nothing.
  std::string t = (std::filesystem::temp_directory_path() / "vrel-test-XXXXXX").string();
  if (::mkdtemp(t.data())) path_ = t;
  EXPECT_FALSE(path_.empty()) << "no scratch directory";
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

bool ScratchDir::Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

// The base class is constructed first, so Path() is already set before it becomes the working
// directory.
ScratchWorkDir::ScratchWorkDir() : old_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(Path());
}

ScratchWorkDir::~ScratchWorkDir() { std::filesystem::current_path(old_); }

const std::vector<PerftSuiteEntry>& PerftSuiteEntries() {
  static const std::vector<PerftSuiteEntry> entries = [] {
    std::vector<PerftSuiteEntry> out;
    for (const std::string& line : ReadLines(DataPath(kPerftSuiteFile))) {
      size_t semi = line.find(';');
      if (semi == std::string::npos) continue;
      PerftSuiteEntry e;
      e.fen = line.substr(0, semi);
      // The counts are read as tag-number pairs, so ";D1 20 ;D2 400" gives {20, 400}; the first
      // pair that fails to parse ends the list.
      std::istringstream rest(line.substr(semi));
      std::string tag;
      std::uint64_t n;
      while (rest >> tag >> n) e.counts.push_back(n);
      out.push_back(e);
    }
    return out;
  }();
  return entries;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    // Dropping a trailing carriage return lets files with CRLF endings compare as plain lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}
