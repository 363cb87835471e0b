// Complete games of the engine against itself over UCI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game_harness.h"

namespace {

void ExpectCleanGame(const GameOutcome& g) {
  for (const auto& f : g.failures) ADD_FAILURE() << f << "\n" << g.moves;
  EXPECT_TRUE(g.time_loss.empty()) << g.time_loss << "\n" << g.moves;
  EXPECT_FALSE(g.result.empty()) << g.moves;
}

double EnvNumber(const char* name, double fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atof(v) : fallback;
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
// at VREL_SOAK_BASE seconds + VREL_SOAK_INC seconds a move with
// VREL_SOAK_THREADS threads, the clocks kept as a match manager keeps them
// (no slack: a clock below zero loses).  VREL_SOAK_FIRST numbers the first
// game (it picks the openings, so parallel runs play different ones), and
// VREL_SOAK_PONDER=1 plays every other game with pondering.  Skipped unless
// the count is set.
TEST(SelfPlay, Soak) {
  const int n = static_cast<int>(EnvNumber("VREL_SOAK_GAMES", 0));
  if (n <= 0) GTEST_SKIP() << "set VREL_SOAK_GAMES to run the soak";
  const int first = static_cast<int>(EnvNumber("VREL_SOAK_FIRST", 0));
  const bool ponder = EnvNumber("VREL_SOAK_PONDER", 0) != 0;
  GameConfig c;
  c.threads = std::max(1, static_cast<int>(EnvNumber("VREL_SOAK_THREADS", 1)));
  c.base_seconds = EnvNumber("VREL_SOAK_BASE", 1.0);
  c.increment = EnvNumber("VREL_SOAK_INC", 0.01);
  c.slack = 0;
  c.max_plies = 600;
  int mates = 0, adjudicated = 0, draws = 0, time_losses = 0, failed = 0;
  LongestMove longest;
  for (int i = first; i < first + n; ++i) {
    c.ponder = ponder && (i % 2) == 1;
    c.opening = Openings()[static_cast<std::size_t>(i) % Openings().size()];
    const GameOutcome g = PlayGame(c);
    for (const auto& f : g.failures) ADD_FAILURE() << "game " << i << ": " << f << "\n" << g.moves;
    if (!g.time_loss.empty()) ADD_FAILURE() << "game " << i << ": " << g.time_loss << "\n" << g.moves;
    if (g.longest.share > longest.share) longest = g.longest;
    if (g.result.empty())
      ++failed;
    else if (g.result == "time")
      ++time_losses;
    else if (g.result == "mate")
      ++mates;
    else if (g.result == "adjudicated")
      ++adjudicated;
    else
      ++draws;
  }
  // One line for scripts/soak.sh to add up.
  std::printf(
      "soak: games %d mates %d adjudicated %d draws %d time_losses %d failed %d longest_share %.4f "
      "longest_used %.4f longest_budget %.4f longest_engine %.4f longest_ply %d\n",
      n, mates, adjudicated, draws, time_losses, failed, longest.share, longest.used, longest.budget, longest.engine,
      longest.ply);
}

}  // namespace
