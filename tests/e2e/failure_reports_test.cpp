// Failures the engine must say instead of passing over: the engine's own
// lines as a GUI sees them in UCI mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uci_session.h"

namespace {

// Lines of this engine's own making carry "info string" in UCI mode, so a
// GUI shows them.
TEST(FailureReports, OwnLinesReachAGuiAsInfoStrings) {
  struct Case {
    std::vector<std::string> commands;
    std::string line;
  };
  const Case cases[] = {
      {{"position startpos moves e2e4 zz e7e5"},
       "info string illegal move in position command: zz (the moves from here on are ignored)"},
      {{"setoption name Hash value 0", "setoption name Clear_Hash"},
       "info string hash table not cleared: hashing is off"},
  };
  auto e = StartEngine({"-hash", "4"});
  ASSERT_TRUE(Ready(*e));
  for (const Case& c : cases) {
    const auto lines = Exchange(*e, c.commands);
    EXPECT_TRUE(HasLine(lines, c.line)) << c.commands.back();
  }
  e->Send("quit");
  EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
}

}  // namespace
