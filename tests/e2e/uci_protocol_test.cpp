// The UCI handshake, the option listing and the option setter, as a GUI sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "uci_session.h"

namespace {

// The listing after "uci"; the UCI_Elo line carries the calibrated figure
// twice (default and maximum), written here as E and checked apart.
const std::vector<std::string> kListing = {
    "id name Vrel 4.50",
    "id author Dravenholt",
    "option name ConfigFilePath type string default ",
    "option name Hash type spin default 64 min 0 max 16384",
    "option name Threads type spin default 1 min 1 max 128",
    "option name Clear_Hash type button",
    "option name OwnBook type check default false",
    "option name OwnBook_File type string default ",
    "option name OwnBook_Depth type spin default 24 min 0 max 60",
    "option name OwnBook2_File type string default ",
    "option name OwnBook2_Depth type spin default 0 min 0 max 60",
    "option name OwnBook_Variety type spin default 25 min 0 max 100",
    "option name SyzygyPath type string default ",
    "option name SyzygyProbeDepth5 type spin default 0 min -5 max 100",
    "option name SyzygyProbeDepth6 type spin default 1 min -5 max 100",
    "option name Log type check default false",
    "option name Ponder type check default true",
    "option name MultiPV type spin default 1 min 1 max 255",
    "option name MoveOverhead type spin default 50 min 0 max 5000",
    "option name UCI_LimitStrength type check default false",
    "option name UCI_Elo type spin default E min 1500 max E",
    "option name Contempt type spin default 0 min -150 max 150",
    "option name Selectivity type spin default 100 min 0 max 200",
    "option name Mtl_Pawn type string default 100,100",
    "option name Mtl_Knight type string default 100,100",
    "option name Mtl_Bishop type string default 100,100",
    "option name Mtl_Rook type string default 100,100",
    "option name Mtl_Queen type string default 100,100",
    "option name Activity_Knight type string default 100,100",
    "option name Activity_Bishop type string default 100,100",
    "option name Activity_Rook type string default 100,100",
    "option name Activity_Queen type string default 100,100",
    "option name Pawn_Structure type string default 100,100",
    "option name Passed_Pawns type string default 100,100",
    "option name King_Safety type string default 100,100",
    "option name Threats type string default 100,100",
    "uciok",
};

// Start-up lines come before any command and are read in order: the hash-table line, the empty
// line after it, then the calibration line whose speed feeds the Elo check below.
TEST(UciHandshake, StartLinesListingAndReady) {
  auto e = StartEngine();
  // Start-up: the table line (its own line feed gives an empty line), then
  // exactly one calibration line.
  auto first = e->ReadLine(kStartTimeout);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, "info string allocated 64 Mbytes for hash table");
  // value_or("?") turns a missing line into a failed comparison rather than a read of an empty
  // optional.
  EXPECT_EQ(e->ReadLine(kStartTimeout).value_or("?"), "");
  auto calib = e->ReadLine(kStartTimeout);
  ASSERT_TRUE(calib);
  double et = 0, nps = 0;
  // sscanf returns 2 only when both the elapsed time and the speed were parsed from the fixed
  // text.
  ASSERT_EQ(std::sscanf(calib->c_str(), "info string et= %lf, calibration nps= %lf", &et, &nps), 2) << *calib;
  EXPECT_GE(et, 0.3);
  // The speed must exceed 1 before it reaches the logarithm below, so the Elo formula gets a
  // positive argument.
  ASSERT_GT(nps, 1.0);

  auto lines = UciLines(*e);
  ASSERT_EQ(lines.size(), kListing.size());
  // The cast truncates. For example, nps = 1,000,000 gives 144 × 13.8155 = 1989.43, plus 1014 is
  // 3003.43, and 3000/1000001 takes off almost nothing, so elo = 3003.
  const int elo = static_cast<int>(144 * std::log(nps) + 1014 - 3000 / (nps + 1));
  // Lines are compared by position, so an added, missing or reordered option shifts every later
  // line and fails there; the size check above catches a changed count first.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The printed speed is rounded, so the Elo may differ by one.
    if (lines[i].rfind("option name UCI_Elo", 0) == 0) {
      int def = 0, max = 0;
      ASSERT_EQ(std::sscanf(lines[i].c_str(), "option name UCI_Elo type spin default %d min 1500 max %d", &def, &max), 2)
          << lines[i];
      // The calibrated figure appears as both default and maximum, so the two must match before
      // either is compared with the computed Elo.
      EXPECT_EQ(def, max);
      EXPECT_NEAR(def, elo, 1);
      continue;
    }
    EXPECT_EQ(lines[i], kListing[i]) << "listing line " << i;
  }
  EXPECT_TRUE(Ready(*e));

  // "isready" twice in one line with '@' gives two answers; a CR LF line end
  // reads like a line feed; empty lines are nothing.
  e->SendRaw("\n\r\nisready@isready\r\n");
  bool found = false;
  // Each ReadUntil must reach its own "readyok", so passing twice shows that the '@' split gave
  // two separate answers after the blank and CR-only lines were ignored.
  e->ReadUntil("readyok", kReplyTimeout, &found);
  EXPECT_TRUE(found);
  e->ReadUntil("readyok", kReplyTimeout, &found);
  EXPECT_TRUE(found);
  // "quit" must end the process with status 0, which also shows the raw input left the engine in a
  // normal state.
  e->Send("quit");
  EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
}

// Pairs a command with the single line it must print; an empty reply means the command must print
// nothing.
struct SetOptionCase {
  const char* command;
  const char* reply;  // "" when nothing is printed
};

// All cases run in order on one engine, so state carries forward: Threads 2, Contempt 35, Mtl_Pawn
// 200,20 and the book path are checked again in the "uci" listing below, and the repeated Hash 16
// checks that setting the same size again still gives the reply.
TEST(SetOption, RepliesAndClamps) {
  const SetOptionCase cases[] = {
      {"setoption name Threads value 0", "info string Threads set to 1"},
      {"setoption name Threads value 2", "info string Threads set to 2"},
      {"setoption name Contempt value -200", "info string Contempt set to -150"},
      {"setoption name Contempt value 35", "info string Contempt set to 35"},
      {"setoption name MoveOverhead value 99999", "info string MoveOverhead set to 5000"},
      {"setoption name MultiPV value 0", "info string MultiPV set to 1"},
      {"setoption name UCI_Elo value 1000", "info string UCI_Elo set to 1500"},
      {"setoption name Selectivity value abc", "info string Selectivity set to 0"},
      {"setoption name OwnBook_Depth value 61", "info string OwnBook_Depth set to 60"},
      {"setoption name SyzygyProbeDepth5 value -9", "info string SyzygyProbeDepth5 set to -5"},
      {"setoption name Ponder value false", "info string Ponder set to 0"},
      {"setoption name Ponder value 0", "info string Ponder set to 0"},
      {"setoption name Ponder value True", "info string Ponder set to 0"},
      {"setoption name Ponder value true", "info string Ponder set to 1"},
      {"setoption name OwnBook value untrue", "info string OwnBook set to 1"},
      {"setoption name UCI_LimitStrength value false", "info string UCI_LimitStrength set to 0"},
      {"setoption name Mtl_Pawn value 300,10", "info string Mtl_Pawn set to 200,20"},
      {"setoption name Mtl_Knight value 150", "info string Mtl_Knight set to 150,100"},
      {"setoption name Threats value 90, 95", "info string Threats set to 90,95"},
      {"setoption name King_Safety value", "info string King_Safety set to 100,100"},
      {"setoption name OwnBook_File value /books/main book.bin", "info string OwnBook_File set to '/books/main book.bin'"},
      {"setoption name OwnBook2_File value", "info string OwnBook2_File set to ''"},
      {"setoption name Clear_Hash", "info string Hash table cleared"},
      {"setoption name Clear_Hash value anything", "info string Hash table cleared"},
      {"setoption name Hash value 16", "info string Hash set to 16"},
      {"setoption name Hash value 16", "info string Hash set to 16"},
      {"setoption name NoSuchOption value 5", ""},
      {"setoption name hash value 5", ""},
      {"setoption name", ""},
      {"setoption", ""},
      {"setoption value 5 name Hash", ""},
  };
  // Starting at 8 MB means that later "Hash value 4" differs from both the start size and the 16
  // set in the cases.
  auto e = StartEngine({"-hash", "8"});
  ASSERT_TRUE(Ready(*e));
  for (const auto& c : cases) {
    auto lines = Exchange(*e, {c.command});
    // A non-empty expected reply is detected by its first character.
    if (c.reply[0]) {
      // The reply comes once (after the table's own line when "Hash" allocates).
      ASSERT_FALSE(lines.empty()) << c.command;
      // Counting rather than comparing the first line allows the table's own lines to come first
      // when Hash allocates, while still requiring the reply exactly once.
      EXPECT_EQ(std::count(lines.begin(), lines.end(), c.reply), 1) << c.command;
    } else {
      // The streamed message is evaluated only on failure, when lines is non-empty, so front() has
      // a line to return.
      EXPECT_TRUE(lines.empty()) << c.command << " printed " << lines.front();
    }
  }

  // A new size reallocates once: the table's own line, then the reply that
  // names the size in use.
  auto lines = Exchange(*e, {"setoption name Hash value 4"});
  // At least three lines are required before lines[0..2] are indexed.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "info string allocated 4 Mbytes for hash table");
  // The allocation line is followed by an empty line, as at start-up.
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "info string Hash set to 4");

  // A long path is cut to 143 characters.
  const std::string long_path(300, 'p');
  lines = Exchange(*e, {"setoption name SyzygyPath value " + long_path});
  ASSERT_FALSE(lines.empty());
  // From 300 'p' characters only the first 143 are echoed between the quotes.
  EXPECT_EQ(lines[0], "info string SyzygyPath set to '" + long_path.substr(0, 143) + "'");

  // Every "setoption" makes its values the defaults "uci" reports.
  auto listing = UciLines(*e);
  EXPECT_EQ(OptionLine(listing, "Hash"), "option name Hash type spin default 4 min 0 max 16384");
  EXPECT_EQ(OptionLine(listing, "Threads"), "option name Threads type spin default 2 min 1 max 128");
  EXPECT_EQ(OptionLine(listing, "Contempt"), "option name Contempt type spin default 35 min -150 max 150");
  EXPECT_EQ(OptionLine(listing, "Mtl_Pawn"), "option name Mtl_Pawn type string default 200,20");
  EXPECT_EQ(OptionLine(listing, "OwnBook_File"), "option name OwnBook_File type string default /books/main book.bin");
  // The default is 1500 because the earlier "UCI_Elo value 1000" was clamped up to the minimum;
  // the maximum is the calibrated figure, so only the prefix is compared.
  EXPECT_EQ(OptionLine(listing, "UCI_Elo").rfind("option name UCI_Elo type spin default 1500 min 1500 max ", 0), 0u)
      << OptionLine(listing, "UCI_Elo");

  // The engine still searches with two threads after all this.
  e->Send("position startpos");
  // Depth 4 keeps the search short while still running it with the two threads set earlier.
  e->Send("go depth 4");
  auto r = AwaitBestMove(*e, kReplyTimeout);
  // A non-empty best move shows the search finished after all the option changes.
  EXPECT_FALSE(r.move.empty());
  e->Send("quit");
  EXPECT_EQ(e->WaitExit(kReplyTimeout), 0);
}

}  // namespace
