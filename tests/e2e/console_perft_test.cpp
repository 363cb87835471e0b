// "perft" at the console counts the legal move paths of the perft suite
// through the staged move picker: every position to depth 3, a few with
// castling, promotions and under-promotions to depth 5.
#include <gtest/gtest.h>

#include "console_session.h"
#include "test_support.h"

namespace {

// The count of the "visited ..." line among the lines, or -1.
long long Visited(const std::vector<std::string>& lines) {
  for (const auto& l : lines)
    if (StartsWith(l, "visited ")) return std::stoll(l.substr(8));
  return -1;
}

void ExpectCounts(EngineProcess& e, const PerftSuiteEntry& entry, int depth) {
  const auto lines = Console(e, {"fen " + entry.fen, "perft " + std::to_string(depth)}, kStartTimeout);
  EXPECT_EQ(Visited(lines), static_cast<long long>(entry.counts.at(depth - 1))) << entry.fen << " depth " << depth;
}

TEST(ConsolePerftSuite, EveryPositionToDepthThree) {
  REQUIRE_DATA(kPerftSuiteFile);
  const auto& suite = PerftSuiteEntries();
  ASSERT_GT(suite.size(), 100u);
  auto e = StartConsole({"-noise", "9999"});
  for (const auto& entry : suite) ExpectCounts(*e, entry, 3);
  QuitConsole(*e);
}

TEST(ConsolePerftSuite, SomePositionsToDepthFive) {
  REQUIRE_DATA(kPerftSuiteFile);
  const auto& suite = PerftSuiteEntries();
  auto e = StartConsole({"-noise", "9999"});
  // Castling rights on both sides, promotions, knights and a queen ending.
  for (const char* fen : {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "r3k2r/8/8/8/8/8/8/4K3 w kq - 0 1",
                          "8/Pk6/8/8/8/8/6Kp/8 w - - 0 1", "k7/8/2N5/1N6/8/8/8/K6n w - - 0 1",
                          "6qk/8/8/8/8/8/8/7K b - - 0 1"}) {
    bool found = false;
    for (const auto& entry : suite) {
      if (entry.fen.rfind(fen, 0) != 0) continue;
      ExpectCounts(*e, entry, 5);
      found = true;
      break;
    }
    EXPECT_TRUE(found) << fen;
  }
  QuitConsole(*e);
}

TEST(ConsolePerftSuite, VisitedLineAndRefusedDepths) {
  auto e = StartConsole({"-noise", "9999"});
  auto lines = Console(*e, {"perft 4"});
  ASSERT_EQ(lines.size(), 1u);
  const std::string& l = lines[0];
  EXPECT_TRUE(StartsWith(l, "visited 197281 nodes in ")) << l;
  EXPECT_NE(l.find(" seconds, nps= "), std::string::npos) << l;
  for (const char* command : {"perft", "perft 0", "perft -3"})
    EXPECT_EQ(Console(*e, {command}), std::vector<std::string>{"perft needs a depth of 1 or more"}) << command;
  QuitConsole(*e);
}

}  // namespace
