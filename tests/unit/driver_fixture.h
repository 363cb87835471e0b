// A clean driver state for unit tests of the driver: default options and
// records, the start position in the game record, an empty input queue,
// and no thread pool (so nothing waits on search threads).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/position.h"
#include "driver/input.h"
#include "driver/options.h"
#include "driver/program_state.h"
#include "driver/uci.h"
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
    // Through the interpreter, so that no earlier test's refused position lingers.
    ProcessUCI("position startpos");
  }

  // Runs `f` and returns what it printed, split into lines.
  static std::vector<std::string> Printed(const std::function<void()>& f) {
    testing::internal::CaptureStdout();
    f();
    return SplitLines(testing::internal::GetCapturedStdout());
  }
};
