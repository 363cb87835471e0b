// Complete games of the engine against itself over UCI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game_harness.h"

namespace {

void ExpectCleanGame(const GameOutcome& g) {
  for (const auto& f : g.failures) ADD_FAILURE() << f << "\n" << g.moves;
  EXPECT_FALSE(g.result.empty()) << g.moves;
}

TEST(SelfPlay, FastGameOnOneThread) {
  GameConfig c;
  c.opening = Openings()[0];
  ExpectCleanGame(PlayGame(c));
}

TEST(SelfPlay, FastGameWithPonderingOnTwoThreads) {
  GameConfig c;
  c.threads = 2;
  c.ponder = true;
  c.opening = Openings()[1];
  ExpectCleanGame(PlayGame(c));
}

// The long soak for release checks (scripts/soak.sh): VREL_SOAK_GAMES games
// with VREL_SOAK_THREADS threads; skipped unless the count is set.
TEST(SelfPlay, Soak) {
  const char* games = std::getenv("VREL_SOAK_GAMES");
  if (!games || std::atoi(games) <= 0) GTEST_SKIP() << "set VREL_SOAK_GAMES to run the soak";
  const char* threads = std::getenv("VREL_SOAK_THREADS");
  const int n = std::atoi(games);
  int results[8] = {};
  for (int i = 0; i < n; ++i) {
    GameConfig c;
    c.threads = threads ? std::max(1, std::atoi(threads)) : 1;
    c.ponder = (i % 2) == 1;
    // Fast controls with an increment, as engine-testing matches use them.
    c.base_seconds = 2.0 + (i % 3);
    c.increment = 0.02 + 0.02 * (i % 3);
    c.max_plies = 300;
    c.opening = Openings()[static_cast<std::size_t>(i) % Openings().size()];
    GameOutcome g = PlayGame(c);
    for (const auto& f : g.failures) ADD_FAILURE() << "game " << i << ": " << f << "\n" << g.moves;
    ++results[g.result.empty() ? 7 : g.result == "mate" ? 0 : g.result == "adjudicated" ? 1 : 2];
  }
  std::printf("soak: %d games, %d mates, %d adjudicated, %d other draws, %d failed\n", n, results[0], results[1],
              results[2], results[7]);
}

}  // namespace
