// Helpers shared by the tests: where the shared test data lives, and a
// one-time engine initialisation for tests that use the board tables.
#pragma once

#include <gtest/gtest.h>

#include <string>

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
