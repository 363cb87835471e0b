// The configuration file (through "-cfg" and "ConfigFilePath") and the log file.
#include <gtest/gtest.h>

#include "uci_session.h"

namespace {

// Lines that set an option and lines that must not; the last line has no line feed.
const char kConfig[] =
    "# engine settings\n"
    "\n"
    "Hash = 16\n"
    "Threads=2\n"
    "MoveOverhead\t=\t120\n"     // tabs around '=' are blanks
    " Contempt = 20\n"         // indented: names no option
    "\tContempt = 21\n"        // indented by a tab: names no option either
    "MultiPV 3\n"              // no '='
    "Selectivity = 150 # a comment after the value\n"
    "OwnBook_File = book.bin\r\n"  // a carriage return is not part of the value
    "Mtl_Rook=120,80\n"
    "a=\n"                     // too short to be read
    "NoSuchOption = 1\n"
    "UCI_Elo=2000";

TEST(ConfigFile, CommandLineFileSetsOptionsAndDefaults) {
  ScratchDir dir;
  ASSERT_FALSE(dir.Path().empty());
  dir.Write("engine.cfg", kConfig);
  auto e = StartEngine({"-hash", "8", "-cfg", "engine.cfg"}, dir.Path());
  bool found = false;
  auto start = e->ReadUntil("info string et=", kStartTimeout, &found);
  ASSERT_TRUE(found);
  const std::vector<std::string> want = {
      "info string loading parameters from engine.cfg",
      "info string allocated 16 Mbytes for hash table",
      "",
      "info string Hash set to 16",
      "info string Threads set to 2",
      "info string MoveOverhead set to 120",
      "info string Selectivity set to 150",
      "info string OwnBook_File set to 'book.bin'",
      "info string cannot open book file book.bin: No such file or directory",
      "info string Mtl_Rook set to 120,80",
      "info string UCI_Elo set to 2000",
  };
  auto it = std::find(start.begin(), start.end(), want.front());
  ASSERT_NE(it, start.end());
  std::vector<std::string> got(it, it + std::min<std::ptrdiff_t>(want.size(), start.end() - it));
  EXPECT_EQ(got, want);

  // The file is applied after the switches, and its values become the defaults.
  auto listing = UciLines(*e);
  EXPECT_EQ(OptionLine(listing, "Hash"), "option name Hash type spin default 16 min 0 max 16384");
  EXPECT_EQ(OptionLine(listing, "Threads"), "option name Threads type spin default 2 min 1 max 128");
  EXPECT_EQ(OptionLine(listing, "MoveOverhead"), "option name MoveOverhead type spin default 120 min 0 max 5000");
  EXPECT_EQ(OptionLine(listing, "Contempt"), "option name Contempt type spin default 0 min -150 max 150");
  EXPECT_EQ(OptionLine(listing, "MultiPV"), "option name MultiPV type spin default 1 min 1 max 255");
  EXPECT_EQ(OptionLine(listing, "OwnBook_File"), "option name OwnBook_File type string default book.bin");
  EXPECT_EQ(OptionLine(listing, "ConfigFilePath"), "option name ConfigFilePath type string default engine.cfg");
  e->Send("quit");
  EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
}

TEST(ConfigFile, ConfigFilePathOptionAndNesting) {
  ScratchDir dir;
  ASSERT_FALSE(dir.Path().empty());
  // a.cfg loads b.cfg, which would load a.cfg again: a.cfg is being loaded.
  dir.Write("a.cfg", "Contempt = 10\nConfigFilePath = b.cfg\n");
  dir.Write("b.cfg", "Contempt = 11\nConfigFilePath = a.cfg\n");
  dir.Write("self.cfg", "ConfigFilePath = self.cfg\nSelectivity = 90\n");
  auto e = StartEngine({"-hash", "4"}, dir.Path());
  ASSERT_TRUE(Ready(*e));

  auto lines = Exchange(*e, {"setoption name ConfigFilePath value missing.cfg"});
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "info string ConfigFilePath set to 'missing.cfg'",
                       "info string cannot open configuration file missing.cfg: No such file or directory"}));

  lines = Exchange(*e, {"setoption name ConfigFilePath value a.cfg"});
  EXPECT_EQ(CountPrefix(lines, "info string loading parameters from a.cfg"), 1);
  EXPECT_EQ(CountPrefix(lines, "info string loading parameters from b.cfg"), 1);
  EXPECT_EQ(CountPrefix(lines, "info string configuration file a.cfg is being loaded already"), 1);

  lines = Exchange(*e, {"setoption name ConfigFilePath value self.cfg"});
  EXPECT_EQ(CountPrefix(lines, "info string configuration file self.cfg is being loaded already"), 1);
  EXPECT_EQ(CountPrefix(lines, "info string Selectivity set to 90"), 1);

  // b.cfg, read inside a.cfg, set Contempt last.
  auto listing = UciLines(*e);
  EXPECT_EQ(OptionLine(listing, "Contempt"), "option name Contempt type spin default 11 min -150 max 150");
  e->Send("quit");
  EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
}

TEST(LogFile, SwitchLogsEveryLineAndCommand) {
  ScratchDir dir;
  ASSERT_FALSE(dir.Path().empty());
  dir.Write("vrel.log", "stale content\n");
  auto e = StartEngine({"-hash", "4", "-log"}, dir.Path());
  ASSERT_TRUE(Ready(*e));
  e->Send("position startpos moves e2e4");
  e->Send("go depth 3");
  auto r = AwaitBestMove(*e, kReplyTimeout);
  ASSERT_FALSE(r.move.empty());
  e->Send("quit");
  ASSERT_EQ(e->WaitExit(kReplyTimeout), 0);

  const std::string log = dir.Read("vrel.log");
  EXPECT_EQ(log.find("stale content"), std::string::npos);
  // The table line came before the log was opened; the rest is there.
  EXPECT_EQ(log.find("allocated 4 Mbytes"), std::string::npos);
  EXPECT_NE(log.find("info string et="), std::string::npos);
  EXPECT_NE(log.find("CMD: isready\nreadyok\n"), std::string::npos);
  EXPECT_NE(log.find("CMD: position startpos moves e2e4\n"), std::string::npos);
  EXPECT_NE(log.find("CMD: go depth 3\n"), std::string::npos);
  for (const auto& l : r.lines) EXPECT_NE(log.find(l + "\n"), std::string::npos) << l;
  EXPECT_NE(log.find("CMD: quit"), std::string::npos);
}

TEST(LogFile, OptionSwitchesLoggingOnAndOff) {
  ScratchDir dir;
  ASSERT_FALSE(dir.Path().empty());
  auto e = StartEngine({"-hash", "4"}, dir.Path());
  ASSERT_TRUE(Ready(*e));
  Exchange(*e, {"setoption name Log value true"});
  Exchange(*e, {"setoption name Contempt value 7"});
  Exchange(*e, {"setoption name Log value false"});
  Exchange(*e, {"setoption name Contempt value 8"});
  Exchange(*e, {"setoption name Log value true"});
  Exchange(*e, {"setoption name Contempt value 9"});
  e->Send("quit");
  ASSERT_EQ(e->WaitExit(kReplyTimeout), 0);

  const std::string log = dir.Read("vrel.log");
  EXPECT_NE(log.find("CMD: setoption name Contempt value 7\ninfo string Contempt set to 7\n"), std::string::npos);
  EXPECT_EQ(log.find("set to 8"), std::string::npos);
  EXPECT_NE(log.find("info string Contempt set to 9\n"), std::string::npos);
  // Switching off is printed while logging is still on; switching on only after.
  EXPECT_NE(log.find("info string Log set to 0\n"), std::string::npos);
  EXPECT_EQ(log.find("info string Log set to 1\n"), std::string::npos);
}

}  // namespace
