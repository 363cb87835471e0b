// Command-line switches and run modes, seen through the "uci" listing and the exit codes.
#include <gtest/gtest.h>

#include "uci_session.h"

namespace {

struct SwitchCase {
  std::vector<std::string> args;
  std::string option;    // option whose listing line is checked
  std::string expected;  // the whole listing line
};

TEST(Switches, ValuesBecomeReportedDefaults) {
  const SwitchCase cases[] = {
      {{"-hash", "16"}, "Hash", "option name Hash type spin default 16 min 0 max 16384"},
      {{"-hash", "-5"}, "Hash", "option name Hash type spin default 0 min 0 max 16384"},
      {{"-threads", "0"}, "Threads", "option name Threads type spin default 1 min 1 max 128"},
      {{"-threads", "3"}, "Threads", "option name Threads type spin default 3 min 1 max 128"},
      {{"-book", "my.bin"}, "OwnBook_File", "option name OwnBook_File type string default my.bin"},
      {{"-book", "my.bin"}, "OwnBook", "option name OwnBook type check default false"},
      {{"-tbpath", "/tb/a:/tb/b"}, "SyzygyPath", "option name SyzygyPath type string default /tb/a:/tb/b"},
      {{"-log", "-quiet"}, "Log", "option name Log type check default false"},
      {{"-quiet", "-log"}, "Log", "option name Log type check default true"},
      {{"-nps", "100000"}, "UCI_LimitStrength", "option name UCI_LimitStrength type check default true"},
      // A value switch given last takes nothing.
      {{"-hash"}, "Hash", "option name Hash type spin default 64 min 0 max 16384"},
      // Unknown arguments are ignored.
      {{"--bogus", "-hash", "8"}, "Hash", "option name Hash type spin default 8 min 0 max 16384"},
  };
  for (const auto& c : cases) {
    auto e = StartEngine(c.args);
    auto listing = UciLines(*e);
    EXPECT_EQ(OptionLine(listing, c.option), c.expected) << c.args.front();
    e->Send("quit");
    EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
  }
}

TEST(Switches, NpsPrintsEloAndRefusesNonPositiveSpeeds) {
  {
    auto e = StartEngine({"-nps", "100000", "-hash", "4"});
    auto first = e->ReadLine(kStartTimeout);
    // Elo(100000) = 144 ln(100000) + 1014 - 3000 / 100001, truncated.
    EXPECT_EQ(first.value_or(""), "Elo= 2671");
    e->Send("quit");
    EXPECT_EQ(e->WaitExit(kStartTimeout), 0);
  }
  {
    auto e = StartEngine({"-nps", "0", "-hash", "4"});
    auto first = e->ReadLine(kStartTimeout);
    EXPECT_EQ(first.value_or(""), "info string allocated 4 Mbytes for hash table");
    auto listing = UciLines(*e);
    EXPECT_EQ(OptionLine(listing, "UCI_LimitStrength"), "option name UCI_LimitStrength type check default false");
    e->Send("quit");
    EXPECT_EQ(e->WaitExit(kStartTimeout), 0);
    EXPECT_NE(e->Stderr().find("-nps"), std::string::npos);
  }
}

TEST(Switches, RunModesAndExitCodes) {
  {
    // "-tune" ends at once with 1; with three or more arguments it says why.
    auto e = StartEngine({"-tune"});
    EXPECT_EQ(e->WaitExit(kStartTimeout), 1);
    EXPECT_TRUE(e->ReadFor(0.2).empty());
  }
  {
    auto e = StartEngine({"-tune", "a", "b"});
    EXPECT_EQ(e->WaitExit(kStartTimeout), 1);
    EXPECT_EQ(e->ReadFor(0.2), (std::vector<std::string>{"Need to compile with 'make ttune'", ""}));
  }
  for (const auto& args : {std::vector<std::string>{"-mkconfig"}, std::vector<std::string>{"-match", "games.pgn"}}) {
    // Start and stop without calibration: only the table's lines.
    auto e = StartEngine(args);
    EXPECT_EQ(e->WaitExit(kStartTimeout), 0) << args.front();
    EXPECT_EQ(e->ReadFor(0.2), (std::vector<std::string>{"info string allocated 64 Mbytes for hash table", ""}));
  }
}

TEST(Switches, DepthSwitchLimitsTheSearch) {
  auto e = StartEngine({"-d", "3", "-hash", "4"});
  ASSERT_TRUE(Ready(*e));
  // "go" with clocks only keeps the depth limit of the switch.
  e->Send("position startpos");
  e->Send("go wtime 600000 btime 600000");
  auto r = AwaitBestMove(*e, kReplyTimeout);
  ASSERT_FALSE(r.move.empty());
  ASSERT_GE(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[r.lines.size() - 2].rfind("info depth 3 ", 0), 0u) << r.lines[r.lines.size() - 2];
  e->Send("quit");
  EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
}

TEST(Switches, ConsoleModeSwitchesToUciOnUci) {
  auto e = StartEngine({"-c", "-hash", "4"});
  // The console prints its board first; "uci" answers in full all the same.
  auto listing = UciLines(*e);
  EXPECT_TRUE(HasLine(listing, "id name Vrel 4.50"));
  EXPECT_EQ(OptionLine(listing, "Hash"), "option name Hash type spin default 4 min 0 max 16384");
  EXPECT_TRUE(Ready(*e));
  e->Send("quit");
  EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
}

}  // namespace
