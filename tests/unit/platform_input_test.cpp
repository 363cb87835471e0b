// Block-read input as the Windows build gets it: bytes of a pipe, a file or
// the console are assembled into lines, taken one at a time as the main loop
// takes them, and queued as commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/input.h"
#include "driver_fixture.h"
#include "platform/pipe_lines.h"

namespace {

class BlockInput : public DriverTest {
 protected:
  void Read(const std::string& bytes) { lines_.Feed(bytes.data(), static_cast<int>(bytes.size())); }

  // Every waiting line, as the main loop would read them.
  std::vector<std::string> Lines(int size = 4999) {
    std::vector<std::string> out;
    std::vector<char> buf(static_cast<std::size_t>(size));
    while (lines_.TakeLine(buf.data(), size)) out.emplace_back(buf.data());
    return out;
  }

  // Every command the waiting lines give, queued one line per call.
  std::vector<std::string> Commands() {
    std::vector<std::string> cmds;
    char cmd[kCommandSize];
    for (const std::string& line : Lines()) QueueInput(line.c_str());
    while (TakeCommand(cmd)) cmds.emplace_back(cmd);
    return cmds;
  }

  LineAssembler lines_;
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
      {{"\n\r\n\n", std::string("\0", 1), ""}, {}},
      {{std::string("uci\0isready\n", 12)}, {"uci", "isready"}},
      {{"stop\rgarbage\n"}, {"stop"}},
      {{"quit"}, {}},  // not finished: nothing yet
  };
  for (const Case& c : cases) {
    lines_ = LineAssembler();
    ClearInputQueue();
    for (const std::string& r : c.reads) Read(r);
    EXPECT_EQ(Commands(), c.commands) << c.reads.front();
  }
}

TEST_F(BlockInput, LinesOfOneReadAreTakenOneAtATime) {
  Read("uci\nisready\n");
  char line[4999];
  ASSERT_EQ(lines_.TakeLine(line, sizeof line), 4);
  EXPECT_STREQ(line, "uci\n");
  EXPECT_TRUE(lines_.HasLine());  // the second line waits for the next call
  ASSERT_EQ(lines_.TakeLine(line, sizeof line), 8);
  EXPECT_STREQ(line, "isready\n");
  EXPECT_FALSE(lines_.HasLine());
  EXPECT_EQ(lines_.TakeLine(line, sizeof line), 0);
}

TEST_F(BlockInput, SplitLineWaitsForItsLineFeed) {
  Read("go dep");
  EXPECT_FALSE(lines_.HasLine());
  EXPECT_EQ(lines_.Pending(), 6);
  Read("th 7\nst");
  EXPECT_EQ(Lines(), std::vector<std::string>{"go depth 7\n"});
  EXPECT_EQ(lines_.Pending(), 2);
}

TEST_F(BlockInput, EndOfInputFinishesTheLastLine) {
  Read("isready\nquit");
  lines_.Finish();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"isready\n", "quit\n"}));
  lines_.Finish();  // nothing unfinished: nothing more
  EXPECT_FALSE(lines_.HasLine());
}

TEST_F(BlockInput, LineLongerThanTheReaderTakesComesInPieces) {
  // The board editor reads at most 77 characters a line, like fgets.
  Read(std::string(100, 'w') + "\n");
  EXPECT_EQ(Lines(78), (std::vector<std::string>{std::string(77, 'w'), std::string(23, 'w') + "\n"}));
}

TEST_F(BlockInput, OverlongLineKeepsItsHeadOnly) {
  // A line of 7000 characters over two full reads, then a short one.
  const std::string head = "position startpos moves " + std::string(kPipeLineMax - 24, 'x');
  const std::string input = head + std::string(7000 - kPipeLineMax, 'y') + "\nisready\n";
  std::vector<std::string> got;
  for (std::size_t at = 0; at < input.size(); at += kPipeReadMax) {
    Read(input.substr(at, kPipeReadMax));
    for (const std::string& l : Lines(kPipeLineMax + 2)) got.push_back(l);
  }
  EXPECT_EQ(got, (std::vector<std::string>{head + "\n", "isready\n"}));
}

TEST_F(BlockInput, FullReadAfterLongPendingLineKeepsEveryLine) {
  // The most one read can complete: a pending line at its limit, then a
  // block of one-character lines.
  Read(std::string(kPipeLineMax, 'p'));
  std::string block = "\n";
  while (static_cast<int>(block.size()) + 2 <= kPipeReadMax) block += "a\n";
  Read(block);
  const std::vector<std::string> got = Lines(kPipeLineMax + 2);
  ASSERT_EQ(got.size(), 1 + (block.size() - 1) / 2);
  EXPECT_EQ(got.front(), std::string(kPipeLineMax, 'p') + "\n");
  EXPECT_EQ(got.back(), "a\n");
}

}  // namespace
