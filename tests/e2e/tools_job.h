// Running one offline job of the engine ("-anepd", "-scan_pgn1".."4",
// "-mktune") in a scratch directory and reading what it left there.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine_process.h"
#include "test_support.h"

struct JobOutcome {
  int exit_code;
  std::vector<std::string> lines;  // standard output
};

// Generous: the sanitizer build on a shared machine is slow.
inline constexpr double kJobTimeout = 120.0;

// Runs the engine with `args` (a small table) in `dir` until it exits;
// `file_size` caps the files it writes, and `input` waits on its standard
// input from the start (see EngineProcess).
inline JobOutcome RunJob(const ScratchDir& dir, std::vector<std::string> args, long long file_size = -1,
                         const std::string& input = "") {
  args.insert(args.begin(), {"-hash", "1"});
  EngineProcess e(args, dir.Path(), 0, file_size, 0, 0, input);
  EXPECT_TRUE(e.Running()) << "engine did not start";
  JobOutcome out;
  out.lines = e.ReadFor(kJobTimeout);
  out.exit_code = e.WaitExit(kJobTimeout);
  return out;
}

// true when sscanf reads the whole of `text` with `format` (which must not
// end in a conversion that skips blanks); the values go to `values`.
template <typename... T>
bool ScanWhole(const std::string& text, const char* format, T*... values) {
  const std::string f = std::string(format) + "%n";
  int used = -1;
  const int n = std::sscanf(text.c_str(), f.c_str(), values..., &used);
  return n == static_cast<int>(sizeof...(T)) && used == static_cast<int>(text.size());
}

// An EPD line split after its four FEN fields; false when it has fewer.
inline bool SplitEpd(const std::string& line, std::string* fen, std::string* ops) {
  std::size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    at = line.find(' ', at);
    if (at == std::string::npos) return false;
    ++at;
  }
  *fen = line.substr(0, at - 1);
  *ops = line.substr(at);
  return true;
}
