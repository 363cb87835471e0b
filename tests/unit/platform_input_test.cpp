// Block-read input as the Windows build gets it: bytes of a pipe, a file or
// the console are assembled into lines and queued as commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/input.h"
#include "driver_fixture.h"
#include "platform/pipe_lines.h"

namespace {

class BlockInput : public DriverTest {
 protected:
  // One read: the bytes go through the assembler into the command queue.
  void Read(const std::string& bytes) {
    char text[kPipeOutputSize];
    const int n = assembler_.Feed(bytes.data(), static_cast<int>(bytes.size()), text, sizeof text);
    QueueInputText(text, n);
  }

  std::vector<std::string> Commands() {
    std::vector<std::string> cmds;
    char cmd[kCommandSize];
    while (TakeCommand(cmd)) cmds.emplace_back(cmd);
    return cmds;
  }

  PipeLineAssembler assembler_;
};

TEST_F(BlockInput, ReadsBecomeCommandsAsOnLinux) {
  struct Case {
    std::vector<std::string> reads;
    std::vector<std::string> commands;
  };
  const Case cases[] = {
      {{"uci\nisready\n"}, {"uci", "isready"}},
      {{"uci\r\nisready\r\n"}, {"uci", "isready"}},
      {{"posi", "tion startpos\ngo", " depth 5\n"}, {"position startpos", "go depth 5"}},
      {{"isready@isready\n"}, {"isready", "isready"}},
      {{"\n\r\n\n", std::string("\0", 1)}, {}},
      {{std::string("uci\0isready\n", 12)}, {"uci", "isready"}},
      {{"stop\rgarbage\n"}, {"stop"}},
      {{"quit"}, {}},  // not finished: nothing yet
  };
  for (const Case& c : cases) {
    assembler_ = PipeLineAssembler();
    ClearInputQueue();
    for (const std::string& r : c.reads) Read(r);
    EXPECT_EQ(Commands(), c.commands) << c.reads.front();
  }
}

TEST_F(BlockInput, LinesOfOneReadRunOnePerCall) {
  Read("uci\nisready\n");
  char cmd[kCommandSize];
  ASSERT_TRUE(TakeCommand(cmd));
  EXPECT_STREQ(cmd, "uci");
  Read("");  // an empty read changes nothing
  ASSERT_TRUE(TakeCommand(cmd));
  EXPECT_STREQ(cmd, "isready");
  EXPECT_FALSE(TakeCommand(cmd));
}

TEST_F(BlockInput, SplitLineIsQueuedOnceWhenItsLineFeedArrives) {
  char text[kPipeOutputSize];
  EXPECT_EQ(assembler_.Feed("go dep", 6, text, sizeof text), 0);
  EXPECT_EQ(assembler_.Pending(), 6);
  EXPECT_EQ(assembler_.Feed("th 7\nst", 7, text, sizeof text), 11);
  EXPECT_STREQ(text, "go depth 7\n");
  EXPECT_EQ(assembler_.Pending(), 2);
}

TEST_F(BlockInput, OverlongLineKeepsItsHeadOnly) {
  // A line of 7000 characters over two full reads, then a short one.
  const std::string head = "position startpos moves " + std::string(kPipeLineMax - 24, 'x');
  const std::string line = head + std::string(7000 - kPipeLineMax, 'y') + "\nisready\n";
  char text[kPipeOutputSize];
  std::string out;
  for (std::size_t at = 0; at < line.size(); at += kPipeReadMax) {
    const std::string block = line.substr(at, kPipeReadMax);
    const int n = assembler_.Feed(block.data(), static_cast<int>(block.size()), text, sizeof text);
    out.append(text, static_cast<std::size_t>(n));
  }
  EXPECT_EQ(out, head + "\nisready\n");
}

TEST_F(BlockInput, FullReadAfterLongPendingLineFitsTheOutput) {
  // The most one read can complete: a pending line at its limit, then a
  // block of one-character lines.
  const std::string pending(kPipeLineMax, 'p');
  char text[kPipeOutputSize];
  ASSERT_EQ(assembler_.Feed(pending.data(), kPipeLineMax, text, sizeof text), 0);
  std::string block = "\n";
  while (static_cast<int>(block.size()) + 2 <= kPipeReadMax) block += "a\n";
  const int n = assembler_.Feed(block.data(), static_cast<int>(block.size()), text, sizeof text);
  EXPECT_EQ(n, kPipeLineMax + static_cast<int>(block.size()));
  EXPECT_EQ(std::string(text, kPipeLineMax + 1), pending + "\n");
}

}  // namespace
