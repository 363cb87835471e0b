// Running one offline job of the engine ("-anepd", "-scan_pgn1".."4",
// "-mktune") in a scratch directory and reading what it left there.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"

// A scratch directory, removed with everything in it when it goes.
class JobDir {
 public:
  JobDir() {
    std::string t = (std::filesystem::temp_directory_path() / "vrel-tools-XXXXXX").string();
    if (::mkdtemp(t.data())) path_ = t;
  }
  ~JobDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  JobDir(const JobDir&) = delete;
  JobDir& operator=(const JobDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string path_;
};

// Lines of a text, without their line feeds.
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

struct JobOutcome {
  int exit_code;
  std::vector<std::string> lines;  // standard output
};

// Generous: the sanitizer build on a shared machine is slow.
inline constexpr double kJobTimeout = 120.0;

// Runs the engine with `args` (a small table) in `dir` until it exits.
inline JobOutcome RunJob(const JobDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), {"-hash", "1"});
  EngineProcess e(args, dir.Path());
  EXPECT_TRUE(e.Running()) << "engine did not start";
  JobOutcome out;
  out.lines = e.ReadFor(kJobTimeout);
  out.exit_code = e.WaitExit(kJobTimeout);
  return out;
}

inline bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const auto& l : lines)
    if (l == line) return true;
  return false;
}

inline int CountStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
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
