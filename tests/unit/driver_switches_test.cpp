// Command-line switches: what each writes and which run mode wins.
#include <gtest/gtest.h>

#include <cstring>

#include "driver/switches.h"
#include "driver_fixture.h"

namespace {

using Switches = DriverTest;

// The program name is put in front as argv[0]. The args vector is taken by value, so data() gives
// writable buffers that live through the call. Printed text is swallowed, and the run mode is
// returned.
int Apply(std::vector<std::string> args) {
  args.insert(args.begin(), "vrel");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  const int mode = ApplySwitches(static_cast<int>(argv.size()), argv.data());
  testing::internal::GetCapturedStdout();
  return mode;
}

// Worked clamps: hash runs from 0 to 16384, a non-number reads 0 and a missing value keeps 64.
// Threads run from 1 to 128 and -d from 1 to 66, with -d also setting one move. A negative node
// limit gives 0. For -log and -quiet the later switch wins. -nps 100000 gives an Elo of 2671 and
// limits strength, 1e300 gives 32767, and -3 leaves strength unlimited.
TEST_F(Switches, NumbersAreClampedTheirOwnWay) {
  struct Case {
    std::vector<std::string> args;
    std::function<int()> field;
    int expected;
  };
  const Case cases[] = {
      {{"-hash", "-5"}, [] { return int{Personality.Hash}; }, 0},
      {{"-hash", "20000"}, [] { return int{Personality.Hash}; }, 16384},
      {{"-hash", "x"}, [] { return int{Personality.Hash}; }, 0},
      {{"-threads", "0"}, [] { return int{Personality.Threads}; }, 1},
      {{"-threads", "500"}, [] { return int{Personality.Threads}; }, 128},
      {{"-d", "12"}, [] { return int{SearchData.depth_limit}; }, 12},
      {{"-d", "100"}, [] { return int{SearchData.depth_limit}; }, 66},
      {{"-d", "0"}, [] { return int{SearchData.depth_limit}; }, 1},
      {{"-d", "12"}, [] { return int{SearchData.tc_moves}; }, 1},
      {{"-n", "5000"}, [] { return static_cast<int>(SearchData.node_limit); }, 5000},
      {{"-n", "-7"}, [] { return static_cast<int>(SearchData.node_limit); }, 0},
      {{"-t", "2.5"}, [] { return static_cast<int>(SearchData.tc_time * 10); }, 25},
      {{"-noise", "1.5"}, [] { return static_cast<int>(PBlock.noise * 10); }, 15},
      {{"-log", "-quiet"}, [] { return int{Personality.Log}; }, 0},
      {{"-quiet", "-log"}, [] { return int{Personality.Log}; }, 1},
      {{"-quiet", "-log"}, [] { return static_cast<int>(PBlock.noise); }, 9999},
      {{"-c"}, [] { return int{PBlock.uci_mode}; }, 0},
      {{"-c", "-uci"}, [] { return int{PBlock.uci_mode}; }, 1},
      {{"-nps", "100000"}, [] { return int{Personality.UCI_Elo}; }, 2671},
      {{"-nps", "100000"}, [] { return int{Personality.UCI_LimitStrength}; }, 1},
      {{"-nps", "-3"}, [] { return int{Personality.UCI_LimitStrength}; }, 0},
      {{"-nps", "1e300"}, [] { return int{Personality.UCI_Elo}; }, 32767},
      {{"-book", "b.bin"}, [] { return int{Personality.OwnBook}; }, 0},
      {{"-hash"}, [] { return int{Personality.Hash}; }, 64},
  };
  for (const auto& c : cases) {
    // State is reset for each row, and stderr is captured so that whatever a switch writes there
    // is swallowed.
    SetUp();
    testing::internal::CaptureStderr();
    Apply(c.args);
    testing::internal::GetCapturedStderr();
    // The failure message names the switch and its value, if it has one.
    EXPECT_EQ(c.field(), c.expected) << c.args.front() << " " << (c.args.size() > 1 ? c.args[1] : "");
  }
}

TEST_F(Switches, RunModesAndFileNames) {
  EXPECT_EQ(Apply({}), kRunPlay);
  EXPECT_EQ(Apply({"-bench"}), kRunBench);
  EXPECT_EQ(Apply({"-bench2"}), kRunBench2);
  EXPECT_EQ(Apply({"-pbench"}), kRunProfileBench);
  EXPECT_EQ(Apply({"-mkconfig"}), kRunMakeConfig);
  EXPECT_EQ(Apply({"-anepd", "suite.epd"}), kRunAnalyzeEpd);
  EXPECT_STREQ(PBlock.epd_file, "suite.epd");
  // The digit picks the mode: scan_pgn3 is kRunScanPgn1 + 2.
  EXPECT_EQ(Apply({"-scan_pgn3", "games.pgn"}), kRunScanPgn1 + 2);
  EXPECT_STREQ(PBlock.pgn_file, "games.pgn");
  // Not one of the four names: the file is taken, the mode stays.
  EXPECT_EQ(Apply({"-bench", "-scan_pgn7", "other.pgn"}), kRunBench);
  EXPECT_STREQ(PBlock.pgn_file, "other.pgn");
  // The last switch that sets a mode wins.
  EXPECT_EQ(Apply({"-match", "m.pgn", "-mkbook", "b.pgn"}), kRunMakeBook);
  // A value that is itself a switch name is also taken as that switch.
  EXPECT_EQ(Apply({"-mkbook", "-mktune", "tune.epd"}), kRunMakeTune);
  // -mkbook takes "-mktune" as its file name. The same word is then read again as a switch, which
  // takes tune.epd.
  EXPECT_STREQ(PBlock.pgn_file, "-mktune");
  EXPECT_STREQ(PBlock.epd_file, "tune.epd");
  // File names are cut to their fields.
  const std::string long_name(300, 'n');
  // The epd field keeps 139 characters and the configuration path keeps 143.
  Apply({"-anepd", long_name, "-cfg", long_name, "-tbx"});
  EXPECT_EQ(std::string(PBlock.epd_file), long_name.substr(0, 139));
  EXPECT_EQ(std::string(Personality.ConfigFilePath), long_name.substr(0, 143));
  // -tbx takes no value and writes this fixed path.
  EXPECT_STREQ(Personality.SyzygyPath, "C:\\Chess\\Syzygy;C:\\Chess\\Syzygy\\6-Piece");
}

}  // namespace
