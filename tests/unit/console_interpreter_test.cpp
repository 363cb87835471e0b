// The console interpreter: splitting a line into words, the settings of
// "set", the search requests, and moving through a game (moves, take-backs,
// replay, jump).
#include <gtest/gtest.h>

#include <cstring>

#include "console_fixture.h"
#include "driver/console_commands.h"
#include "eval/evaluate.h"

namespace {

// Ten word slots are filled, with runs of blanks skipped at both ends and between words; slots
// past the last word read as empty strings. The side is expected to be kWhite after this line.
TEST_F(ConsoleTest, LineSplitsIntoBoundedWords) {
  ConsoleLine line;
  SplitConsoleLine("  set   level 40 5:00  ", &line);
  EXPECT_STREQ(line.word[0], "set");
  EXPECT_STREQ(line.word[1], "level");
  // The colon does not split a word, so the time "5:00" stays whole in slot 3.
  EXPECT_STREQ(line.word[3], "5:00");
  EXPECT_STREQ(line.word[4], "");
  EXPECT_EQ(line.side, kWhite);

  // Eleven words: the last is dropped.  A long word keeps 127 characters.
  SplitConsoleLine("a b c d e f g h i j k", &line);
  // Slot 9 is the tenth and last slot, so "j" is kept.
  EXPECT_STREQ(line.word[9], "j");
  const std::string long_word(300, 'x');
  SplitConsoleLine(("w " + long_word).c_str(), &line);
  EXPECT_EQ(std::strlen(line.word[1]), 127u);

  // Only the first 255 characters are split.
  const std::string padded = "a" + std::string(254, ' ') + "b";
  // The text is 256 characters with "b" at index 255, one past the 255 that are split, so only "a"
  // is found and slot 1 stays empty.
  SplitConsoleLine(padded.c_str(), &line);
  EXPECT_STREQ(line.word[1], "");
}

// Each row gives a command, the lines it must print and a check of the stored value. Even an
// unknown setting sets params_changed, and no row may touch DefaultPersonality.
TEST_F(ConsoleTest, SetChangesItsSettingAndAlwaysMarksParametersChanged) {
  struct Case {
    const char* command;
    std::vector<std::string> printed;
    std::function<bool()> holds;
  };
  // Worked clamps from these rows: depth 200 gives 66 and -4 gives 1, multipv 100000 gives 255,
  // "5:00" is 5*60 = 300 seconds, "1e308:1" overflows to a non-finite time and reads as 0, and
  // Selectivity 70000 wraps to 70000 - 65536 = 4464.
  const Case cases[] = {
      {"set hash 2", {}, [] { return SearchData.use_hash == 2; }},
      {"set noise 1.5", {}, [] { return PBlock.noise == 1.5; }},
      {"set multipv 3", {}, [] { return Personality.MultiPV == 3; }},
      {"set show_multipv 4", {}, [] { return Personality.MultiPV == 4; }},
      // Only the lower-case word is recognised; the count stays in range.
      {"set MultiPV 3", {}, [] { return Personality.MultiPV == 1; }},
      {"set multipv 0", {}, [] { return Personality.MultiPV == 1; }},
      {"set multipv 100000", {}, [] { return Personality.MultiPV == 255; }},
      {"set debug 1", {}, [] { return PBlock.show_eval == 1; }},
      {"set depth 12", {}, [] { return SearchData.depth_limit == 12; }},
      {"set depth 200", {}, [] { return SearchData.depth_limit == 66; }},
      {"set depth -4", {}, [] { return SearchData.depth_limit == 1; }},
      {"set level 40 5:00 2",
       {"set level to 40 moves in 300.00 seconds, inc 2.00"},
       [] {
         const SearchRecord& sd = SearchData;
         // Both entries of time_left start at the full control of 300 seconds.
         return sd.tc_moves == 40 && sd.tc_time == 300 && sd.increment == 2 && sd.time_left[0] == 300 &&
                sd.time_left[1] == 300;
       }},
      {"set level 1 7.5 0", {"set level to 1 moves in 7.50 seconds, inc 0.00"},
       [] { return SearchData.tc_moves == 1 && SearchData.tc_time == 7.5; }},
      // The move count within its 8 bits, times that are no finite number read as 0.
      {"set level 256 1:00 0", {"set level to 255 moves in 60.00 seconds, inc 0.00"},
       [] { return SearchData.tc_moves == 255; }},
      {"set level -1 60 0", {"set level to 0 moves in 60.00 seconds, inc 0.00"},
       [] { return SearchData.tc_moves == 0; }},
      {"set level 40 nan inf", {"set level to 40 moves in 0.00 seconds, inc 0.00"},
       [] { return SearchData.tc_time == 0 && SearchData.increment == 0 && SearchData.time_left[0] == 0; }},
      {"set level 40 1e308:1 -inf", {"set level to 40 moves in 0.00 seconds, inc 0.00"},
       [] { return SearchData.tc_time == 0 && SearchData.increment == 0; }},
      {"set target_nps 50000", {"target_nps set to 50000"},
       [] { return SearchData.target_nps == 50000 && Personality.UCI_LimitStrength == 1; }},
      {"set ss 0", {"selectivity set to OFF"},
       [] {
         const PersonalityRecord& p = Personality;
         // "ss 0" sets these four depths to 99, 0, 0 and 99.
         return p.NMP_depth == 99 && p.SEP_depth == 0 && p.LMP_depth == 0 && p.LMR_depth == 99;
       }},
      {"set NMP_depth 5", {"NMP_depth set to 5"}, [] { return Personality.NMP_depth == 5; }},
      {"set LMR_depth 4", {"LMR_depth set to 4"}, [] { return Personality.LMR_depth == 4; }},
      // Stored as 16 bits, without the option's clamp.
      {"set Selectivity 70000", {"Selectivity set to 4464"}, [] { return Personality.Selectivity == 4464; }},
      {"set ponder 1", {"ponder set to 1"}, [] { return Personality.Ponder == 1; }},
      {"set nothing_known 5", {}, [] { return true; }},
  };
  for (const Case& c : cases) {
    // Each row is reset by hand, because the fixture's SetUp runs once per TEST_F. Otherwise "set
    // multipv 3" would still hold when later rows run.
    SetUp();
    // This copy is taken before the command, so the memcmp below can show that "set" leaves the
    // defaults byte for byte as they were.
    const PersonalityRecord defaults = DefaultPersonality;
    EXPECT_EQ(Run(c.command), c.printed) << c.command;
    EXPECT_TRUE(c.holds()) << c.command;
    EXPECT_EQ(Personality.params_changed, 1) << c.command;
    EXPECT_EQ(std::memcmp(&defaults, &DefaultPersonality, sizeof defaults), 0) << c.command;
  }
}

// "ss 1" copies back the whole default record. MultiPV, which "ss 0" never touched, returns to its
// default too.
TEST_F(ConsoleTest, SetSsOneRestoresTheReportedDefaults) {
  Run("set ss 0");
  Run("set multipv 3");
  EXPECT_EQ(Run("set ss 1"), std::vector<std::string>{"set default personality"});
  EXPECT_EQ(Personality.NMP_depth, DefaultPersonality.NMP_depth);
  EXPECT_EQ(Personality.MultiPV, DefaultPersonality.MultiPV);
}

// A depth from 1 to 65 is used as given; a missing, zero, negative or larger depth gives 66. Every
// row also sets one move in 99999 seconds.
TEST_F(ConsoleTest, GoAndAnRequestADepthSearch) {
  const std::pair<const char*, int> cases[] = {
      {"go 10", 10}, {"an 1", 1}, {"go 65", 65}, {"go", 66}, {"go 0", 66}, {"an -3", 66}, {"go 70", 66},
  };
  for (const auto& [command, depth] : cases) {
    SetUp();
    EXPECT_TRUE(Run(command).empty()) << command;
    EXPECT_EQ(SearchData.mode, kModeGo) << command;
    EXPECT_EQ(SearchData.depth_limit, depth) << command;
    EXPECT_EQ(SearchData.tc_moves, 1) << command;
    EXPECT_EQ(SearchData.tc_time, 99999) << command;
  }
  SetUp();
  Run("mv");
  EXPECT_EQ(SearchData.mode, kModeGo);
  SetUp();
  // Ponder is turned on first, so the check below shows that "self" turns it off.
  Personality.Ponder = 1;
  Run("self");
  EXPECT_EQ(SearchData.mode, kModeGo);
  EXPECT_EQ(selfplay, 1);
  EXPECT_EQ(Personality.Ponder, 0);
  // The global is put back here so that self-play does not carry into later tests.
  selfplay = 0;
}

TEST_F(ConsoleTest, MovesTakeBacksAndReplay) {
  // Both short algebraic and coordinate moves are taken, with or without the "move" word. White's
  // moves print as "N." and Black's as "N...".
  auto first = Run("e4");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0], "1. move e4");
  EXPECT_EQ(Run("e7e5")[0], "1. move e7e5");
  EXPECT_EQ(Run("move Nf3")[0], "2. move Nf3");
  EXPECT_EQ(CTD->game_ply, 3);

  // Words that are no legal move change nothing.
  EXPECT_TRUE(Run("Ke2x").empty());
  // After e4 e5 Nf3 it is Black to move, and e5 already holds Black's own pawn, so no move reaches
  // it.
  EXPECT_TRUE(Run("e5").empty());
  EXPECT_EQ(CTD->game_ply, 3);

  // "undo" and "[" each take back one ply, from 3 to 1. The position after e4 has Black to move
  // with e3 as the en passant square.
  Run("undo");
  Run("[");
  EXPECT_EQ(Epd(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
  auto replay = Run("]");
  ASSERT_FALSE(replay.empty());
  EXPECT_EQ(replay[0], "1... move e7e5");
  // Replayed moves print in coordinates, so the "Nf3" typed earlier shows as g1f3.
  EXPECT_EQ(Run("]")[0], "2. move g1f3");
  EXPECT_TRUE(Run("]").empty());  // nothing stored beyond the last move

  // A new move ends the line that could be replayed.
  Run("undo");
  // At ply 2, d4 replaces the stored Nf3. The "]" below then replays d4 as ply 3, and nothing lies
  // beyond it.
  Run("d4");
  Run("undo");
  Run("]");
  EXPECT_EQ(CTD->game_ply, 3);
  EXPECT_TRUE(Run("]").empty());

  Run("new");
  EXPECT_EQ(CTD->game_ply, 0);
  EXPECT_TRUE(Run("undo").empty());  // at the start nothing happens
}

// "jump n" goes to ply 2*(n-1): 1 gives ply 0 and 3 gives ply 4. A number past the game, even one
// too large for any integer, gives the last stored move, here ply 5; a negative number gives ply
// 0.
TEST_F(ConsoleTest, JumpGoesToAMoveNumberOrTheLastStoredMove) {
  for (const char* m : {"e4", "e5", "Nf3", "Nc6", "Bb5"}) Run(m);
  const std::string end = Epd();
  Run("jump 1");
  EXPECT_EQ(Epd(), fen_opn);
  Run("jump 3");
  EXPECT_EQ(CTD->game_ply, 4);
  Run("jump 99");
  EXPECT_EQ(Epd(), end);
  Run("jump 99999999999999999999");
  EXPECT_EQ(Epd(), end);
  Run("jump -4");
  EXPECT_EQ(CTD->game_ply, 0);
}

TEST_F(ConsoleTest, UnplayableFenIsRefused) {
  Run("e4");
  const std::string before = Epd();
  // The three commands are a board with no kings, a bare "fen", and a white pawn on the last rank.
  for (const char* fen : {"fen 8/8/8/8/8/8/8/8 w - -", "fen", "fen P3k3/8/8/8/8/8/8/4K3 w - -"}) {
    auto lines = Run(fen);
    ASSERT_FALSE(lines.empty()) << fen;
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(lines[0].rfind("Illegal EPD - ", 0), 0u) << fen;
    EXPECT_EQ(Epd(), before) << fen;
  }
  // An accepted position replaces the game, so game_ply drops to 0 and Black is to move.
  Run("fen 4k3/8/8/8/8/8/4P3/4K3 b - -");
  EXPECT_EQ(Epd(), "4k3/8/8/8/8/8/4P3/4K3 b - -");
  EXPECT_EQ(CTD->game_ply, 0);
}

TEST_F(ConsoleTest, PerftRefusesDepthsBelowOne) {
  // A missing, zero or negative depth each print the same single refusal line.
  for (const char* command : {"perft", "perft 0", "perft -7"})
    EXPECT_EQ(Run(command), std::vector<std::string>{"perft needs a depth of 1 or more"}) << command;
}

TEST_F(ConsoleTest, TuneKeepsItsOwnCopiesOfTheNamesGiven) {
  ScratchWorkDir dir;  // no "tune.epd": the trainer returns at once
  EvalInit();          // "tune" evaluates the console position once
  // A bare "tune" names nothing, so the count stays 0.
  Run("tune");
  EXPECT_EQ(PBlock.tune_count, 0);
  {
    std::string command = "tune mtl_pawn king_danger1";
    Run(command);
    // Overwriting the command after Run shows that the stored names are copies, not pointers into
    // this text.
    command.assign(command.size(), 'x');  // the caller's text goes away
  }
  ASSERT_EQ(PBlock.tune_count, 2);
  EXPECT_STREQ(PBlock.tune_names[0], "mtl_pawn");
  EXPECT_STREQ(PBlock.tune_names[1], "king_danger1");
  // Naming parameters also sets the training file name.
  EXPECT_STREQ(PBlock.epd_file, "tune.epd");
  // A second "tune" replaces the names.
  Run("tune bishop_pair");
  ASSERT_EQ(PBlock.tune_count, 1);
  EXPECT_STREQ(PBlock.tune_names[0], "bishop_pair");
}

}  // namespace
