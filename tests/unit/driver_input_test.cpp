// The command queue and the word reader.
#include <gtest/gtest.h>

#include "driver/input.h"
#include "driver_fixture.h"

namespace {

using InputQueue = DriverTest;

std::vector<std::string> Drain() {
  std::vector<std::string> cmds;
  static char cmd[kCommandSize];
  while (TakeCommand(cmd)) cmds.emplace_back(cmd);
  return cmds;
}

TEST_F(InputQueue, LinesBecomeCommands) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> commands;
  };
  const Case cases[] = {
      {{"isready\n"}, {"isready"}},
      {{"isready@isready\n"}, {"isready", "isready"}},
      {{"go depth 5\r\n"}, {"go depth 5"}},
      {{"go\r"}, {"go"}},
      {{"\n", "\r\n", ""}, {}},
      {{"uci\n", "isready\n"}, {"uci", "isready"}},
      // Text after a carriage return or a NUL in the same read is not a command.
      {{"stop\rgarbage\n"}, {"stop"}},
      {{std::string("ab\0cd\n", 6)}, {"ab"}},
      // Each line is a command of its own, with or without its line end.
      {{"position startpos mov", "es e2e4\n"}, {"position startpos mov", "es e2e4"}},
      {{"@@\n"}, {"", "", ""}},
      // Tabs are white space like blanks: the protocol allows either.
      {{"\t  debug \t  \t\ton\t  \n"}, {"   debug      on   "}},
      {{"go\tdepth 3@position fen 4k3/8/8/8/8/8/4P3/4K3\tb - - 0 1\n"},
       {"go depth 3", "position fen 4k3/8/8/8/8/8/4P3/4K3 b - - 0 1"}},
  };
  for (const auto& c : cases) {
    ClearInputQueue();
    for (const auto& l : c.lines) QueueInput(l.c_str());
    EXPECT_EQ(Drain(), c.commands) << c.lines.front();
  }
}

TEST_F(InputQueue, CommandsLeaveOnePerCall) {
  QueueInput("isready@position startpos@go depth 1\n");
  static char cmd[kCommandSize];
  ASSERT_TRUE(TakeCommand(cmd));
  EXPECT_STREQ(cmd, "isready");
  QueueInput("stop\n");  // later lines wait behind the queued commands
  ASSERT_TRUE(TakeCommand(cmd));
  EXPECT_STREQ(cmd, "position startpos");
  ASSERT_TRUE(TakeCommand(cmd));
  EXPECT_STREQ(cmd, "go depth 1");
  ASSERT_TRUE(TakeCommand(cmd));
  EXPECT_STREQ(cmd, "stop");
  EXPECT_FALSE(TakeCommand(cmd));
}

TEST_F(InputQueue, NeverOverflowsAndKeepsOnlyWholeCommands) {
  // The longest line and its '@' fit exactly.
  const std::string longest(kInputLineMax, 'x');
  QueueInput(longest.c_str());
  // The queue is full: a further line is dropped with one line, not cut.
  std::vector<std::string> printed = Printed([] { QueueInput("isready\n"); });
  EXPECT_EQ(printed.size(), 1u);
  const std::vector<std::string> first = Drain();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(first[0] == longest);

  // With all but 1000 characters of the room used, the whole commands that fit are kept.
  const std::string filler(kInputLineMax - 1000, 'f');
  QueueInput(filler.c_str());
  const std::string line = "isready@" + std::string(900, 'y') + "@" + std::string(900, 'z') + "\n";
  Printed([&] { QueueInput(line.c_str()); });
  EXPECT_TRUE(Drain() == (std::vector<std::string>{filler, "isready", std::string(900, 'y')}));
}

TEST_F(InputQueue, GetTokenReadsOneBoundedWord) {
  EXPECT_STREQ(GetToken("   1000 nodes 5"), "1000");
  EXPECT_STREQ(GetToken("e2e4\r\n"), "e2e4");
  EXPECT_STREQ(GetToken("\t 1000\tnodes"), "1000");
  EXPECT_STREQ(GetToken("   "), "");
  EXPECT_STREQ(GetToken(""), "");
  const std::string huge(500, 'w');
  EXPECT_EQ(std::string(GetToken(huge.c_str())), std::string(127, 'w'));
}

}  // namespace
