// The search's "info" lines: score texts, the tablebase override, the exact
// UCI layout and the console summary, the gates that keep lines quiet, and
// the effective branching factor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board_helpers.h"
#include "search/info.h"
#include "search_fixture.h"

namespace {

class SearchInfo : public SearchTest {
 protected:
  // The record of thread 0 gets fixed counts, so every line can be compared exactly: time 2500
  // comes from the 2.5 s elapsed, and nps 4938 is 12345 nodes / 2.5 s with the fraction dropped.
  // Noise 0 and kStopReport pass the quiet gates, so each test starts from a line that prints.
  void SetUp() override {
    SearchTest::SetUp();
    SetGamePosition(fen_opn);
    PrepareNewSearch();
    InitSearchThreads();
    ThreadRecord* r = ThreadData[0];
    r->nodes = 12345;
    r->tbhits = 7;
    r->seldepth = 9;
    PBlock.noise = 0;
    SearchData.stop = kStopReport;
    SearchData.elapsed = 2.5;
    pv_[1] = MakeMoveCode(Sq("e2"), Sq("e4"));
    pv_[2] = MakeMoveCode(Sq("e7"), Sq("e5"));
  }

  // Returns what DisplaySearchInfo writes to stdout for thread 0; index 0 prints no multipv field,
  // while a nonzero index with MultiPV above 1 adds one.
  std::string Line(int index, int depth, int score) {
    testing::internal::CaptureStdout();
    DisplaySearchInfo(0, index, depth, score, pv_);
    return testing::internal::GetCapturedStdout();
  }

  u16 pv_[kMaxPly] = {};
};

TEST(SearchInfoText, ScoreTexts) {
  struct Case {
    int score;
    const char* text;
  };
  // Mate distances count from 9999, halved and rounded up: 9998 is 1 from it, so mate 1; 9900 is
  // 99 from it, so mate 50; -9901 is 98, so mate -49. The edges are 9899 and -9900, both still
  // shown as centipawns.
  const Case cases[] = {{35, "cp 35"},         {-120, "cp -120"},     {9998, "mate 1"},
                        {9996, "mate 2"},      {9899, "cp 9899"},     {9900, "mate 50"},
                        {-9997, "mate -1"},    {-9995, "mate -2"},    {-9900, "cp -9900"},
                        {-9901, "mate -49"}};
  for (const Case& c : cases) {
    char buf[32];
    ScoreText(c.score, buf, sizeof buf);
    EXPECT_STREQ(buf, c.text) << c.score;
  }
}

TEST(SearchInfoText, TablebaseOverride) {
  struct Case {
    int score, wdl, shown;
  };
  // A wdl of 4 shows 9800 and a wdl of 0 shows -9800 unless the score already goes past them (9950
  // and -9950 stay). A wdl of 2 shows 0, and wdl 1, 3 and -1 leave the score as it is.
  const Case cases[] = {{150, 4, 9800},  {9898, 4, 9800},  {9950, 4, 9950},  {150, 2, 0},     {-300, 2, 0},
                        {150, 0, -9800}, {-9899, 0, -9800}, {-9950, 0, -9950}, {150, 1, 150},   {150, 3, 150},
                        {150, -1, 150}};
  for (const Case& c : cases) EXPECT_EQ(TablebaseShownScore(c.score, c.wdl), c.shown) << c.score << " " << c.wdl;
}

TEST_F(SearchInfo, UciLineLayout) {
  EXPECT_EQ(Line(0, 5, 35),
            "info depth 5 seldepth 8 score cp 35 time 2500 nodes 12345 nps 4938 tbhits 7 hashfull 0 pv e2e4 e7e5\n");
  Personality.MultiPV = 2;
  EXPECT_EQ(Line(2, 5, 9998),
            "info multipv 2 depth 5 seldepth 8 score mate 1 time 2500 nodes 12345 nps 4938 tbhits 7 hashfull 0 pv "
            "e2e4 e7e5\n");
  Personality.MultiPV = 1;
  // With the root known as won, a search score of 35 is shown as cp 9800, the same override the
  // table test checks.
  SearchData.root_wdl = 4;
  EXPECT_NE(Line(0, 5, 35).find(" score cp 9800 "), std::string::npos);
}

TEST_F(SearchInfo, GatesKeepLinesQuiet) {
  EXPECT_EQ(Line(0, 0, 35), "");  // depth 0
  PBlock.noise = 9999;
  EXPECT_EQ(Line(0, 5, 35), "");
  // A noise of 3.0 is a 3 s threshold; 2.5 s elapsed is below it, so a running search stays
  // silent, while kStopReport prints regardless.
  PBlock.noise = 3.0;
  SearchData.stop = kStopRun;
  EXPECT_EQ(Line(0, 5, 35), "");  // still searching and not yet 3 s in
  SearchData.stop = kStopReport;
  EXPECT_NE(Line(0, 5, 35), "");  // the final line always shows
  pv_[1] = 0;
  EXPECT_EQ(Line(0, 5, 35), "");
}

TEST_F(SearchInfo, LongLinesAreCut) {
  // Fills every pv slot after 0 with g1f3 and g8f6 in turn, more moves than any one line may
  // carry.
  for (int i = 1; i < kMaxPly; ++i) pv_[i] = MakeMoveCode(i % 2 ? Sq("g1") : Sq("g8"), i % 2 ? Sq("f3") : Sq("f6"));
  const std::string uci = Line(0, 5, 0);
  const std::string moves = uci.substr(uci.find(" pv ") + 4);
  EXPECT_EQ(std::count(moves.begin(), moves.end(), ' ') + 1, 66);

  PBlock.uci_mode = 0;
  SearchData.stop = kStopRun;
  const std::string console = Line(0, 5, 0);
  EXPECT_EQ(console.rfind("00] 05  ", 0), 0u) << console;
  EXPECT_NE(console.find("    2.5      12K     0  g1f3 g8f6"), std::string::npos) << console;
  // Each move holds exactly one 'f', so counting 'f' counts the moves, provided no other text on
  // the line holds an 'f'.
  EXPECT_EQ(std::count(console.begin(), console.end(), 'f'), 8);  // 8 moves while searching
  SearchData.stop = kStopReport;
  const std::string final_line = Line(0, 5, 0);
  EXPECT_EQ(std::count(final_line.begin(), final_line.end(), 'f'), 32);
  // Breaks before moves 9, 17 and 25, then the line end.
  EXPECT_EQ(std::count(final_line.begin(), final_line.end(), '\n'), 3 + 1);
  // The last of a set of numbered lines is followed by an empty line.
  const std::string last_of_set = Line(1, 5, 0);
  EXPECT_EQ(std::count(last_of_set.begin(), last_of_set.end(), '\n'), 3 + 2);
}

TEST_F(SearchInfo, EffectiveBranchingFactor) {
  SearchData.last_depth = 5;
  // With no node counts set the factor falls back to 2.0. At depth 8 it is the fourth root of
  // nodes_by_depth[8] over nodes_by_depth[4]: 8100 / 100 = 81, giving 3. A zero count at depth 4
  // brings back the 2.0.
  EXPECT_EQ(EffectiveBranchingFactor(), 2.0);
  SearchData.last_depth = 8;
  SearchData.nodes_by_depth[8] = 8100;
  SearchData.nodes_by_depth[4] = 100;
  EXPECT_NEAR(EffectiveBranchingFactor(), 3.0, 1e-12);
  SearchData.nodes_by_depth[4] = 0;
  EXPECT_EQ(EffectiveBranchingFactor(), 2.0);
}

}  // namespace
