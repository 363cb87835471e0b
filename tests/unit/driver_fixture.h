// A clean driver state for unit tests of the driver: default options and
// records, the start position in the game record, an empty input queue,
// and no thread pool (so nothing waits on search threads).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "board/position.h"
#include "driver/input.h"
#include "driver/options.h"
#include "driver/program_state.h"
#include "search/records.h"
#include "test_support.h"

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitEngineForTests();
    ResetSearchData();
    SearchData.n_threads = 0;
    ResetProgramBlock();
    DefaultPersonality = PersonalityDefaults();
    Personality = DefaultPersonality;
    ClearInputQueue();
    SetPosition(&CTD->pos, fen_opn);
  }

  // Runs `f` and returns what it printed, split into lines.
  static std::vector<std::string> Printed(const std::function<void()>& f) {
    testing::internal::CaptureStdout();
    f();
    const std::string out = testing::internal::GetCapturedStdout();
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < out.size()) {
      const std::size_t nl = out.find('\n', at);
      lines.push_back(out.substr(at, nl - at));
      at = nl == std::string::npos ? out.size() : nl + 1;
    }
    return lines;
  }
};

// A scratch directory that is the working directory while it lives.
class ScratchWorkDir {
 public:
  ScratchWorkDir() {
    namespace fs = std::filesystem;
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() /
           ("vrel-driver-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  ~ScratchWorkDir() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  static void Write(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path old_;
  std::filesystem::path dir_;
};
