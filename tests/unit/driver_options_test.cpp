// The option setter and the configuration-file reader.
#include <gtest/gtest.h>

#include <cstring>

#include "driver/config_file.h"
#include "driver/option_setter.h"
#include "driver_fixture.h"

namespace {

using OptionSetter = DriverTest;
using ConfigFile = DriverTest;

struct Case {
  const char* name;
  const char* value;
  const char* reply;  // "" for none
  i16 PersonalityRecord::*field;
  int stored;
};

TEST_F(OptionSetter, ClampsFlagsAndReplies) {
  const Case cases[] = {
      {"Contempt", "-200", "info string Contempt set to -150", &PersonalityRecord::Contempt, -150},
      {"Contempt", "  42xyz", "info string Contempt set to 42", &PersonalityRecord::Contempt, 42},
      {"Contempt", "99999999999999999999", "info string Contempt set to 150", &PersonalityRecord::Contempt, 150},
      {"MultiPV", "", "info string MultiPV set to 1", &PersonalityRecord::MultiPV, 1},
      {"MoveOverhead", "-1", "info string MoveOverhead set to 0", &PersonalityRecord::MoveOverhead, 0},
      {"UCI_Elo", "4000", "info string UCI_Elo set to 3300", &PersonalityRecord::UCI_Elo, 3300},
      {"OwnBook_Variety", "101", "info string OwnBook_Variety set to 100", &PersonalityRecord::OwnBook_Variety, 100},
      {"SyzygyProbeDepth6", "7", "info string SyzygyProbeDepth6 set to 7", &PersonalityRecord::SyzygyProbeDepth6, 7},
      {"Ponder", "false", "info string Ponder set to 0", &PersonalityRecord::Ponder, 0},
      {"Ponder", "TRUE", "info string Ponder set to 0", &PersonalityRecord::Ponder, 0},
      {"OwnBook", "true", "info string OwnBook set to 1", &PersonalityRecord::OwnBook, 1},
      {"UCI_LimitStrength", "xtruex", "info string UCI_LimitStrength set to 1", &PersonalityRecord::UCI_LimitStrength, 1},
      // Names are exact and case-sensitive.
      {"contempt", "5", "", &PersonalityRecord::Contempt, 0},
      {"Contempt ", "5", "", &PersonalityRecord::Contempt, 0},
      {"", "5", "", &PersonalityRecord::Contempt, 0},
  };
  for (const auto& c : cases) {
    Personality = PersonalityDefaults();
    auto out = Printed([&] { UCI_SetOption(c.name, c.value); });
    if (c.reply[0])
      EXPECT_EQ(out, std::vector<std::string>{c.reply}) << c.name << " " << c.value;
    else
      EXPECT_TRUE(out.empty()) << c.name;
    EXPECT_EQ(Personality.*c.field, c.stored) << c.name << " " << c.value;
  }
  // The setter itself leaves the defaults and the changed flag to its callers.
  EXPECT_EQ(DefaultPersonality.Contempt, 0);
}

TEST_F(OptionSetter, WeightPairs) {
  struct PairCase {
    const char* value;
    int mg, eg;
  };
  const PairCase cases[] = {
      {"300,10", 200, 20}, {"150", 150, 100}, {"", 100, 100}, {"90, 95", 90, 95},
      {"50,60\n", 50, 60}, {",70", 70, 100},  // strtok skips the empty first field
      {"-5,99999999999", 20, 200},
  };
  for (const auto& c : cases) {
    Personality = PersonalityDefaults();
    auto out = Printed([&] { UCI_SetOption("Passed_Pawns", c.value); });
    EXPECT_EQ(Personality.option_weights[kWPassedPawns][0], c.mg) << c.value;
    EXPECT_EQ(Personality.option_weights[kWPassedPawns][1], c.eg) << c.value;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], "info string Passed_Pawns set to " + std::to_string(c.mg) + "," + std::to_string(c.eg));
  }
  // Every pair is reachable by its name.
  for (int i = 0; i < kWeightPairs; ++i) {
    Printed([&] { UCI_SetOption(kWeightPairNames[i], "30,40"); });
    EXPECT_EQ(Personality.option_weights[i][0], 30) << kWeightPairNames[i];
  }
}

TEST_F(OptionSetter, TextOptionsAreCutToTheField) {
  const std::string long_path(400, 'q');
  auto out = Printed([&] { UCI_SetOption("OwnBook2_File", long_path.c_str()); });
  EXPECT_EQ(std::string(Personality.OwnBook2_File), long_path.substr(0, 143));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], "info string OwnBook2_File set to '" + long_path.substr(0, 143) + "'");
  EXPECT_EQ(out[1], "info string cannot open book file " + long_path.substr(0, 143) + ": No such file or directory");
}

TEST_F(OptionSetter, ClearHashSaysWhenNothingWasCleared) {
  // No table exists in this test binary's fresh state, so nothing is cleared.
  SearchData.use_hash = 0;
  auto out = Printed([] { UCI_SetOption("Clear_Hash", ""); });
  EXPECT_EQ(out, std::vector<std::string>{"info string hash table not cleared: hashing is off"});
}

TEST_F(ConfigFile, LinesThatSetAndLinesThatDoNot) {
  ScratchWorkDir dir;
  WriteFileText("a.cfg",
                "# comment line\n"
                "\n"
                "Contempt = 25\n"
                "  Selectivity = 50\n"          // indented: no option
                "MultiPV 4\n"                    // no '='
                "OwnBook_File =  my book.bin  \r\n"  // trailing blanks stay, CR goes
                "MoveOverhead=70 # milliseconds\n"
                "Threats=120,130\n"
                "a=1\n"                          // three characters and a line feed
                "UCI_Elo=1900");                 // no line feed at the end
  std::strcpy(Personality.ConfigFilePath, "a.cfg");
  int loaded = 0;
  auto out = Printed([&] { loaded = LoadConfigFile(); });
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(out, (std::vector<std::string>{
                     "info string loading parameters from a.cfg",
                     "info string Contempt set to 25",
                     "info string OwnBook_File set to 'my book.bin  '",
                     "info string cannot open book file my book.bin  : No such file or directory",
                     "info string MoveOverhead set to 70",
                     "info string Threats set to 120,130",
                     "info string UCI_Elo set to 1900",
                 }));
  EXPECT_EQ(Personality.Selectivity, 100);
  EXPECT_EQ(Personality.MultiPV, 1);
  // A whole file becomes the defaults and marks the parameters changed.
  EXPECT_EQ(DefaultPersonality.Contempt, 25);
  EXPECT_EQ(DefaultPersonality.UCI_Elo, 1900);
  EXPECT_EQ(Personality.params_changed, 1);
}

TEST_F(ConfigFile, MissingFileAndLongLines) {
  ScratchWorkDir dir;
  std::strcpy(Personality.ConfigFilePath, "none.cfg");
  EXPECT_EQ(Printed([] { EXPECT_EQ(LoadConfigFile(), 0); }),
            std::vector<std::string>{"info string cannot open configuration file none.cfg: No such file or directory"});
  // No file named: nothing to say.
  for (const char* none : {"", "<empty>"}) {
    std::strcpy(Personality.ConfigFilePath, none);
    EXPECT_TRUE(Printed([] { EXPECT_EQ(LoadConfigFile(), 0); }).empty()) << none;
  }

  // A long line is cut to one read; no field overruns, and the rest of the
  // line (here the tail of a comment) is no line of its own.
  WriteFileText("long.cfg", "SyzygyPath = " + std::string(600, 's') + "\nContempt = 3\n# " +
                                std::string(252, 'c') + "Contempt = 9\n");
  std::strcpy(Personality.ConfigFilePath, "long.cfg");
  Printed([] { EXPECT_EQ(LoadConfigFile(), 1); });
  EXPECT_EQ(std::string(Personality.SyzygyPath), std::string(143, 's'));
  EXPECT_EQ(Personality.Contempt, 3);
}

// A file is never loaded again while it is being loaded, under its own name
// or another one; a chain of different files stops at the nesting bound.
TEST_F(ConfigFile, AFileBeingLoadedIsNotLoadedAgain) {
  ScratchWorkDir dir;
  WriteFileText("loop.cfg", "Contempt = 1\nConfigFilePath = loop.cfg\nConfigFilePath = ./loop.cfg\nSelectivity = 77\n");
  std::strcpy(Personality.ConfigFilePath, "loop.cfg");
  auto out = Printed([] { EXPECT_EQ(LoadConfigFile(), 1); });
  EXPECT_EQ(out, (std::vector<std::string>{
                     "info string loading parameters from loop.cfg",
                     "info string Contempt set to 1",
                     "info string ConfigFilePath set to 'loop.cfg'",
                     "info string configuration file loop.cfg is being loaded already: not loaded again",
                     "info string ConfigFilePath set to './loop.cfg'",
                     "info string configuration file ./loop.cfg is being loaded already: not loaded again",
                     "info string Selectivity set to 77",
                 }));

  // c1.cfg loads c2.cfg, ... each a new file, one level deeper.
  auto chain_file = [](int i) { return std::string("c").append(std::to_string(i)).append(".cfg"); };
  for (int i = 1; i <= kMaxConfigNesting + 2; ++i)
    WriteFileText(chain_file(i), "ConfigFilePath = " + chain_file(i + 1) + "\n");
  std::strcpy(Personality.ConfigFilePath, "c1.cfg");
  out = Printed([] { EXPECT_EQ(LoadConfigFile(), 1); });
  EXPECT_EQ(CountPrefix(out, "info string loading parameters from"), kMaxConfigNesting);
  EXPECT_EQ(CountPrefix(out, "info string configuration files nested too deeply"), 1);
}

}  // namespace
