// The fixed benchmark ("-bench", "-bench2", "-pbench"): a header, one line
// per position, the total line, and exit code 0.  Small depth or node
// limits keep each run short.
#include <gtest/gtest.h>

#include <cstdio>

#include "console_session.h"

namespace {

// Every line the engine prints until it exits (it must exit with 0).
std::vector<std::string> RunToExit(const std::vector<std::string>& args) {
  auto e = StartEngine(args);
  std::vector<std::string> lines;
  while (auto line = e->ReadLine(kStartTimeout)) lines.push_back(*line);
  EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
  return lines;
}

void ExpectBenchOutput(const std::vector<std::string>& lines, int threads, int positions, const std::string& what) {
  const auto header = WithPrefix(lines, "Vrel 4.50 running benchmark using ");
  ASSERT_EQ(header.size(), 1u) << what;
  EXPECT_EQ(header[0], "Vrel 4.50 running benchmark using " + std::to_string(threads) + " threads") << what;

  const auto positions_done = WithPrefix(lines, "pos ");
  ASSERT_EQ(static_cast<int>(positions_done.size()), positions) << what;
  for (int i = 0; i < positions; ++i) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "pos %2d: ", i);
    const std::string& l = positions_done[i];
    EXPECT_TRUE(StartsWith(l, prefix)) << what << ": " << l;
    EXPECT_EQ(l.size(), std::string("pos  0:   0.00 seconds").size()) << what << ": " << l;
    EXPECT_NE(l.find(" seconds"), std::string::npos) << what << ": " << l;
  }

  ASSERT_FALSE(lines.empty()) << what;
  const std::string& total = lines.back();
  EXPECT_TRUE(StartsWith(total, "total time= ")) << what << ": " << total;
  double seconds = 0, nodes = 0, nps = 0;
  ASSERT_EQ(std::sscanf(total.c_str(), "total time= %lf seconds, nodes= %lf, nps= %lf", &seconds, &nodes, &nps), 3)
      << what << ": " << total;
  EXPECT_GE(seconds, 0.01) << what;  // the total starts from 0.01 s
  EXPECT_GT(nodes, 0) << what;
  EXPECT_GT(nps, 0) << what;
}

TEST(Bench, TwentyPositionsOnThePool) {
  ExpectBenchOutput(RunToExit({"-hash", "4", "-d", "2", "-bench"}), 1, 20, "-bench");
  ExpectBenchOutput(RunToExit({"-hash", "4", "-threads", "2", "-d", "3", "-bench2"}), 2, 20, "-bench2");
}

TEST(Bench, ProfileRunSearchesTenPositionsInTheMainThread) {
  // "-pbench" searches to depth 17; a node limit ends each search early.
  ExpectBenchOutput(RunToExit({"-hash", "4", "-n", "3000", "-pbench"}), 1, 10, "-pbench");
}

TEST(Bench, StopEndsOnlyThePositionBeingSearched) {
  // Depth 40 would take hours: every position ends by "stop" instead.
  auto e = StartEngine({"-hash", "4", "-d", "40", "-bench"});
  bool found = false;
  e->ReadUntil("Vrel 4.50 running benchmark", kStartTimeout, &found);
  ASSERT_TRUE(found);
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) {
    e->Send("stop");
    auto line = e->ReadLine(kReplyTimeout);
    ASSERT_TRUE(line.has_value()) << "position " << i;
    lines.push_back(*line);
  }
  auto total = e->ReadLine(kReplyTimeout);
  ASSERT_TRUE(total.has_value());
  EXPECT_TRUE(StartsWith(*total, "total time= ")) << *total;
  EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
  EXPECT_EQ(WithPrefix(lines, "pos ").size(), 20u);
}

}  // namespace
