// Search parameters derived from the personality: margin and count tables,
// selectivity, the late-move reduction tables, the strength limit's
// blindness and speed throttle, and depth limits that cannot index past the
// depth tables.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "driver/options.h"
#include "search/params.h"
#include "search/records.h"

namespace {

class SearchParams : public ::testing::Test {
 protected:
  // Every test starts from reset search data and the default personality, so each derived table
  // depends only on what that test changes before SetSearchParams.
  void SetUp() override {
    ResetSearchData();
    Personality = PersonalityDefaults();
  }
};

// A row given as runs: value v from column m on, until the next run.
using Runs = std::vector<std::pair<int, int>>;

// The last run whose start is at or before m gives the value, so runs must be listed in rising
// column order. For example, with {{0,0},{10,1}}, m = 9 gives 0 and m = 12 gives 1.
int RunValue(const Runs& runs, int m) {
  int v = 0;
  for (const auto& [from, value] : runs)
    if (m >= from) v = value;
  return v;
}

TEST_F(SearchParams, ReductionTablesAtDefaultSelectivity) {
  SetSearchParams();
  struct Row {
    int d;
    Runs pv, nonpv;
  };
  const Row rows[] = {
      {3, {{0, 0}, {10, 1}}, {{0, 0}, {1, 1}, {6, 2}}},
      {4, {{0, 0}, {7, 1}}, {{0, 0}, {1, 1}, {5, 2}, {20, 3}}},
      {6, {{0, 0}, {5, 1}, {15, 2}}, {{0, 0}, {1, 1}, {3, 2}, {11, 3}}},
      {10, {{0, 0}, {3, 1}, {8, 2}, {22, 3}}, {{0, 0}, {1, 1}, {3, 2}, {7, 3}, {16, 4}}},
      {16, {{0, 0}, {3, 1}, {6, 2}, {13, 3}, {29, 4}}, {{0, 0}, {1, 1}, {3, 2}, {5, 3}, {10, 4}, {22, 5}}},
      {31, {{0, 0}, {3, 1}, {5, 2}, {8, 3}, {16, 4}}, {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {7, 4}, {12, 5}}},
  };
  for (const Row& r : rows) {
    for (int m = 0; m < kLmrSize; ++m) {
      EXPECT_EQ(lmr_pv[r.d][m], RunValue(r.pv, m)) << "pv row " << r.d << " col " << m;
      EXPECT_EQ(lmr_nonpv[r.d][m], RunValue(r.nonpv, m)) << "non-pv row " << r.d << " col " << m;
    }
  }
  // Rows 0 to 2 are checked only through the sum of both tables, which must be 0 in every column.
  for (int d = 0; d <= 2; ++d)
    for (int m = 0; m < kLmrSize; ++m) EXPECT_EQ(lmr_pv[d][m] + lmr_nonpv[d][m], 0);
}

TEST_F(SearchParams, MarginsAndCountsFromTheSteps) {
  SetSearchParams();
  for (int d = 0; d < kMarginDepths; ++d) {
    // Each margin and count grows by a fixed step per depth: at d = 2, FP is 300, SEP is 150 and
    // LMP is 5.
    EXPECT_EQ(FP_margin[d], 50 + 125 * d);
    EXPECT_EQ(SEP_margin[d], 75 * d);
    EXPECT_EQ(LMP_count[d], 1 + 2 * d);
  }
  EXPECT_EQ(FP_depth, 3);
  EXPECT_EQ(SEP_depth, 3);
  EXPECT_EQ(NMP_depth, 3);
  EXPECT_EQ(LMP_depth, 6);
  EXPECT_EQ(LMR_depth, 3);
  EXPECT_EQ(ProbCut_depth, 3);
  EXPECT_EQ(ProbCut_R, 3);
  EXPECT_EQ(ProbCut_margin, 100);
}

TEST_F(SearchParams, SelectivityScalesPruning) {
  struct Case {
    int selectivity;
    int bp_margin;
    int nonpv_10_10;
  };
  // Lower selectivity widens BP_margin (15 at 100, 40 at 50, 64 at 1), and it stays at 15 above
  // 100. lmr_nonpv[10][10] goes from 3 at 100, which matches row 10 of the default table, to 5 at
  // 200, and 300 adds nothing more.
  const Case cases[] = {{100, 15, 3}, {50, 40, 2}, {1, 64, 0}, {200, 15, 5}, {300, 15, 5}};
  for (const Case& c : cases) {
    Personality.Selectivity = static_cast<i16>(c.selectivity);
    SetSearchParams();
    EXPECT_EQ(BP_margin, c.bp_margin) << c.selectivity;
    EXPECT_EQ(lmr_nonpv[10][10], c.nonpv_10_10) << c.selectivity;
  }

  // Selectivity 0 turns pruning off: depths of 0 or 100 that no search reaches, a BP margin of
  // 5000, and no reductions in any row.
  Personality.Selectivity = 0;
  SetSearchParams();
  EXPECT_EQ(BP_margin, 5000);
  EXPECT_EQ(FP_depth, 0);
  EXPECT_EQ(SEP_depth, 0);
  EXPECT_EQ(LMP_depth, 0);
  EXPECT_EQ(NMP_depth, 100);
  EXPECT_EQ(ProbCut_depth, 100);
  EXPECT_EQ(LMR_depth, 100);
  for (int d = 0; d < kLmrSize; ++d)
    for (int m = 0; m < kLmrSize; ++m) ASSERT_EQ(lmr_pv[d][m] + lmr_nonpv[d][m], 0);
}

TEST_F(SearchParams, DepthLimitsNeverIndexPastTheTables) {
  Personality.FP_depth = 40;
  Personality.SEP_depth = 12;
  Personality.LMP_depth = 1000;
  SetSearchParams();
  // Depths asked for past the margin tables are clamped to their last index, so
  // FP_margin[FP_depth] and the others stay in range.
  EXPECT_EQ(FP_depth, kMarginDepths - 1);
  EXPECT_EQ(SEP_depth, kMarginDepths - 1);
  EXPECT_EQ(LMP_depth, kMarginDepths - 1);
}

TEST_F(SearchParams, StrengthLimitBlindnessAndThrottle) {
  struct Case {
    int limit, elo;
    double target_nps, calib_nps;
    u32 blindness;
    int throttle;
  };
  // Blindness appears only with the limit on and a weak enough Elo: 1500 gives 150 or 30 depending
  // on the target, and 2200 gives 0. The throttle needs the limit on, a nonzero target and a
  // target more than 20 below the calibrated speed.
  const Case cases[] = {
      {1, 1500, 19, 500000, 150, 1},     // 3000 / 20
      {1, 1500, 99, 500000, 30, 1},      // 3000 / 100
      {1, 2200, 5000, 500000, 0, 1},     // strong enough: no blindness
      {0, 0, 0, 500000, 0, 0},           // never asked to play weaker
      {0, 2900, 500000, 500000, 0, 0},   // full speed
      {0, 1800, 100000, 500000, 0, 0},   // a target without the limit does not throttle
      {1, 3000, 499990, 500000, 0, 0},   // target within 20 of full speed
      {1, 1500, 0, 500000, 150, 0},      // no target speed: nothing to wait for
  };
  for (const Case& c : cases) {
    Personality.UCI_LimitStrength = static_cast<i16>(c.limit);
    Personality.UCI_Elo = static_cast<i16>(c.elo);
    SearchData.target_nps = c.target_nps;
    SearchData.calib_nps = c.calib_nps;
    SetSearchParams();
    EXPECT_EQ(blindness, c.blindness) << c.elo << " " << c.target_nps;
    EXPECT_EQ(SearchData.nps_limit_on, c.throttle) << c.limit << " " << c.target_nps;
  }
}

}  // namespace
