// Block-read input as every build gets it: bytes of a pipe, a file or the
// console are assembled into lines, taken one at a time as the main loop
// takes them, and queued as commands.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "driver/input.h"
#include "driver_fixture.h"
#include "platform/input_lines.h"

namespace {

class BlockInput : public DriverTest {
 protected:
  // Feeds `bytes` in blocks of at most one read.
  void Read(const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += kInputReadMax) {
      const std::size_t n = std::min<std::size_t>(kInputReadMax, bytes.size() - at);
      lines_.Feed(bytes.data() + at, static_cast<int>(n));
    }
  }

  // Every waiting line (its text, and whether it came cut), as a reader
  // with a buffer of `size` bytes takes them.
  std::vector<std::pair<std::string, int>> Lines(int size = kLineBufferSize) {
    std::vector<std::pair<std::string, int>> out;
    std::vector<char> buf(static_cast<std::size_t>(size));
    while (const int got = lines_.TakeLine(buf.data(), size)) out.emplace_back(buf.data(), got);
    return out;
  }

  // Every command the waiting lines give, queued one line per call.
  std::vector<std::string> Commands() {
    std::vector<std::string> cmds;
    static char cmd[kCommandSize];
    for (const auto& line : Lines()) QueueInput(line.first.c_str());
    while (TakeCommand(cmd)) cmds.emplace_back(cmd);
    return cmds;
  }

  LineAssembler lines_;
};

TEST_F(BlockInput, ReadsBecomeCommands) {
  struct Case {
    std::vector<std::string> reads;
    std::vector<std::string> commands;
  };
  const Case cases[] = {
      {{"uci\nisready\n"}, {"uci", "isready"}},
      {{"uci\r\nisready\r\n"}, {"uci", "isready"}},
      {{"posi", "tion startpos\ngo", " depth 5\n"}, {"position startpos", "go depth 5"}},
      {{"isready@isready\n"}, {"isready", "isready"}},
      {{"\n\r\n\n", ""}, {}},
      // A NUL ends neither the line nor lets its rest run: the command ends
      // there and the rest of the line goes with it.
      {{std::string("uci\0isready\n", 12)}, {"uci"}},
      {{std::string("\0quit\nisready\n", 14)}, {"isready"}},
      {{"stop\rgarbage\n"}, {"stop"}},
      {{"quit"}, {}},  // not finished: nothing yet
      // A byte-order mark before the first command, whole or over reads, is
      // layout; anywhere else, or cut short, it is text of its line.
      {{"\xEF\xBB\xBFuci\nisready\n"}, {"uci", "isready"}},
      {{"\xEF", "\xBB", "\xBF", "uci\n"}, {"uci"}},
      {{"\xEF\xBBuci\n"}, {"\xEF\xBBuci"}},
      {{"uci\n\xEF\xBB\xBFisready\n"}, {"uci", "\xEF\xBB\xBFisready"}},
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
  char line[64];
  ASSERT_EQ(lines_.TakeLine(line, sizeof line), kWholeLine);
  EXPECT_STREQ(line, "uci");
  EXPECT_TRUE(lines_.HasLine());  // the second line waits for the next call
  ASSERT_EQ(lines_.TakeLine(line, sizeof line), kWholeLine);
  EXPECT_STREQ(line, "isready");
  EXPECT_FALSE(lines_.HasLine());
  EXPECT_EQ(lines_.TakeLine(line, sizeof line), kNoLine);
}

TEST_F(BlockInput, SplitLineWaitsForItsLineFeed) {
  Read("go dep");
  EXPECT_FALSE(lines_.HasLine());
  EXPECT_EQ(lines_.Pending(), 6);
  Read("th 7\nst");
  EXPECT_EQ(Lines(), (std::vector<std::pair<std::string, int>>{{"go depth 7", kWholeLine}}));
  EXPECT_EQ(lines_.Pending(), 2);
}

TEST_F(BlockInput, EndOfInputFinishesTheLastLine) {
  Read("isready\nquit");
  lines_.Finish();
  EXPECT_EQ(Lines(), (std::vector<std::pair<std::string, int>>{{"isready", kWholeLine}, {"quit", kWholeLine}}));
  lines_.Finish();  // nothing unfinished: nothing more
  EXPECT_FALSE(lines_.HasLine());
}

TEST_F(BlockInput, LongLinesArriveWholeUpToTheLimitAndCutBeyondIt) {
  // Lines of many reads: the longest kept whole, one character more cut
  // (its head kept, its rest dropped up to the line feed), and the line
  // after either of them whole.
  const std::string longest = "position startpos moves " + std::string(kInputLineMax - 24, 'x');
  const std::string longer = longest + "quit";
  Read(longest + "\nisready\n" + longer + "\nisready\n");
  const auto got = Lines();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_TRUE(got[0].first == longest && got[0].second == kWholeLine);
  EXPECT_EQ(got[1], (std::pair<std::string, int>{"isready", kWholeLine}));
  EXPECT_TRUE(got[2].first == longest && got[2].second == kCutLine);
  EXPECT_EQ(got[3], (std::pair<std::string, int>{"isready", kWholeLine}));
  EXPECT_EQ(lines_.Pending(), 0);
}

TEST_F(BlockInput, LineLongerThanTheReadersBufferIsCut) {
  // The board editor reads at most 77 characters a line: the rest of a
  // longer line is no line of its own.
  Read(std::string(100, 'w') + "\nc\n");
  EXPECT_EQ(Lines(78),
            (std::vector<std::pair<std::string, int>>{{std::string(77, 'w'), kCutLine}, {"c", kWholeLine}}));
}

}  // namespace
