// Time allocation and the stop decision: the target-time formulas for each
// kind of time control, the strength limit's speed target, and the time
// check's extensions, shortenings and stop codes.
#include <gtest/gtest.h>

#include <cmath>

#include "search/timecontrol.h"
#include "search_fixture.h"

namespace {

// Pins the calibrated speed at 1,000,000 nodes per second, so the expectations of a 1000000 target
// speed below and the full strength derived from it hold for every test of this fixture.
class SearchTime : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    SearchData.calib_nps = 1000000;
    SearchData.full_elo = EloOfSpeed(1000000);  // about 3003
  }
};

// Each case sets every input that PrepareNewSearch reads for the target time, because SearchData
// and Personality keep their values from one case to the next.
TEST_F(SearchTime, TargetTimeFormulas) {
  struct Case {
    const char* what;
    int tc_moves, movestogo, game_ply, ponder, elo_below_2400, uci;
    double clock, increment, overhead_ms, target;
  };
  // Traced from the table: a whole game at 60 s gives 60/33 at ply 0 and 60/24 at ply 19, and an
  // increment adds increment × 10/12. A full_elo below 2400 scales the clock share by 0.85, and
  // pondering scales it by 1.3. With 10 moves to go the clock is divided by 11, and with 2 to go
  // it is divided by 3 and gets no ponder bonus. A 1 s clock caps the target at 0.4, an empty
  // clock yields 0.002, and a fixed time per move takes tc_time (2.5) whatever the other inputs
  // are.
  const Case cases[] = {
      {"whole game, ply 0", 0, 0, 0, 0, 0, 1, 60, 0, 50, 60.0 / 33},
      {"whole game, ply 19", 0, 0, 19, 0, 0, 1, 60, 0, 50, 60.0 / 24},
      {"whole game, ply 40, increment", 0, 0, 40, 0, 0, 1, 10, 1, 50, 10.0 / 24 + 1.0 * 10 / 12},
      {"whole game, below 2400 Elo", 0, 0, 40, 0, 1, 1, 10, 1, 50, 10.0 / 24 * 0.85 + 1.0 * 10 / 12},
      {"whole game, pondering", 0, 0, 0, 1, 0, 1, 60, 0, 50, 60.0 / 33 * 1.3},
      {"moves to go from the interface", 40, 10, 30, 1, 0, 1, 30, 0, 50, 30.0 / 11 * 1.3},
      {"two moves to go: no ponder bonus", 40, 2, 30, 1, 0, 1, 30, 0, 50, 30.0 / 3},
      {"console period", 40, 0, 20, 0, 0, 0, 62, 0, 50, 62.0 / 31},
      {"capped by the clock", 40, 1, 30, 0, 0, 1, 1, 0, 50, 0.65 - 0.25},
      {"empty clock", 0, 0, 10, 0, 0, 1, 0, 0, 50, 0.002},
      {"fixed time per move", 1, 0, 10, 1, 1, 1, 3, 2, 50, 2.5},
  };
  for (const Case& c : cases) {
    SetGamePosition(fen_opn);
    CTD->game_ply = static_cast<i16>(c.game_ply);
    SearchData.tc_moves = static_cast<u8>(c.tc_moves);
    SearchData.movestogo = static_cast<i16>(c.movestogo);
    SearchData.tc_time = 2.5;
    SearchData.time_left[kWhite] = c.clock;
    SearchData.increment = c.increment;
    Personality.Ponder = static_cast<i16>(c.ponder);
    Personality.MoveOverhead = static_cast<i16>(c.overhead_ms);
    // 2300.5 falls below 2400, which selects the 0.85 reduction; every other case uses the full
    // calibrated strength.
    SearchData.full_elo = c.elo_below_2400 ? 2300.5 : EloOfSpeed(1000000);
    PBlock.uci_mode = static_cast<i16>(c.uci);
    PrepareNewSearch();
    EXPECT_NEAR(SearchData.target_time, c.target, 1e-9) << c.what;
  }
  // This holds only because the fixed-time case comes last: PrepareNewSearch copied tc_time into
  // the clock for it.
  EXPECT_EQ(SearchData.time_left[kWhite], 2.5);  // a fixed time fills the clock
  // Puts back the ply that the loop changed.
  CTD->game_ply = 0;
}

TEST_F(SearchTime, StrengthLimitTargetsASpeed) {
  SetGamePosition(fen_opn);
  // Off: full speed, and "UCI_Elo" shows the calibrated strength.
  PrepareNewSearch();
  EXPECT_EQ(SearchData.target_nps, 1000000);
  // With the limit off, UCI_Elo reports the calibrated strength truncated to an int, about 3003
  // here.
  EXPECT_EQ(Personality.UCI_Elo, static_cast<int>(EloOfSpeed(1000000)));
  EXPECT_EQ(SearchData.nps_limit_on, 0);

  // On: the speed of the requested Elo.
  Personality.UCI_LimitStrength = 1;
  Personality.UCI_Elo = 2000;
  Personality.params_changed = 1;
  PrepareNewSearch();
  // The check is made through EloOfSpeed, so it needs no exact speed value, only that the chosen
  // speed maps back to within half a point of 2000.
  EXPECT_NEAR(EloOfSpeed(SearchData.target_nps), 2000, 0.5);
  EXPECT_EQ(SearchData.nps_limit_on, 1);
  EXPECT_EQ(Personality.UCI_LimitStrength, 1);

  // An Elo beyond the calibrated speed switches the limit off.
  Personality.UCI_Elo = 3300;
  PrepareNewSearch();
  EXPECT_EQ(Personality.UCI_LimitStrength, 0);
  EXPECT_EQ(SearchData.target_nps, 1000000);
  EXPECT_EQ(SearchData.nps_limit_on, 0);

  // On with no Elo: the target speed stays as it was.
  Personality.UCI_LimitStrength = 1;
  Personality.UCI_Elo = 0;
  // The odd value 12345 shows that PrepareNewSearch left the target untouched rather than
  // recomputing it.
  SearchData.target_nps = 12345;
  PrepareNewSearch();
  EXPECT_EQ(SearchData.target_nps, 12345);
}

TEST_F(SearchTime, EloBisectionEndsForAnyElo) {
  // The inputs run from far below to far above any reachable strength, including 1e9; each result
  // must stay within 10 to 10,000,000 nodes per second.
  for (double elo : {-5000.0, 0.0, 500.0, 1500.0, 2500.0, 3300.0, 4000.0, 1e9}) {
    const double x = SpeedForElo(elo);
    EXPECT_GE(x, 10.0) << elo;
    EXPECT_LE(x, 10000000.0) << elo;
  }
  EXPECT_NEAR(EloOfSpeed(SpeedForElo(1500)), 1500, 0.5);
}

TEST_F(SearchTime, TimeCheckStopsAtTheRightMoment) {
  struct Case {
    const char* what;
    int mode, iter, tc_moves, single_reply, root_fail, best, prev1, prev2, bestchange;
    double target, clock, elapsed;
    int stop;  // expected stop code
  };
  // A short name keeps the table rows readable.
  const int kMode = kModeSearching;
  // Read against a target of 1.0 and a clock of 10: a fixed time stops at 1.0 but not at 0.98. A
  // root fail low allows time between 2.6 and 2.8, and a fail high allows between 1.7 and 1.85. A
  // best move unchanged since iteration 2 stops at 10 already by 0.73. A clock of 0.12 is under
  // five overheads (5 × 0.05 = 0.25), so the search stops at 0.02 despite a target of 100.
  const Case cases[] = {
      {"fixed time used up", kMode, 2, 1, 0, 0, 0, 0, 0, 2, 1.0, 10, 1.0, kStopReport},
      {"fixed time left", kMode, 2, 1, 0, 0, 0, 0, 0, 2, 1.0, 10, 0.98, kStopRun},
      {"first iteration is never cut", kMode, 1, 1, 0, 0, 0, 0, 0, 1, 1.0, 10, 5.0, kStopRun},
      {"pondering is never cut", kModePondering, 4, 1, 0, 0, 0, 0, 0, 2, 1.0, 10, 5.0, kStopRun},
      {"single reply at iteration 6", kMode, 6, 1, 1, 0, 0, 0, 0, 2, 100, 100, 0.1, kStopReport},
      {"single reply at iteration 5", kMode, 5, 1, 1, 0, 0, 0, 0, 2, 100, 100, 0.1, kStopRun},
      {"fail low stretches by a quarter of the clock", kMode, 4, 0, 0, 1, 0, 0, 0, 2, 1.0, 10, 2.6, kStopRun},
      {"fail low stretch used up", kMode, 4, 0, 0, 1, 0, 0, 0, 2, 1.0, 10, 2.8, kStopReport},
      {"fail high stretches by a tenth", kMode, 4, 0, 0, 2, 0, 0, 0, 2, 1.0, 10, 1.7, kStopRun},
      {"fail high stretch used up", kMode, 4, 0, 0, 2, 0, 0, 0, 2, 1.0, 10, 1.85, kStopReport},
      {"falling score stretches", kMode, 5, 0, 0, 0, -40, 0, 0, 4, 1.0, 10, 1.3, kStopRun},
      {"steady score does not", kMode, 5, 0, 0, 0, 0, 0, 0, 4, 1.0, 10, 1.3, kStopReport},
      {"stable best move shortens", kMode, 10, 0, 0, 0, 0, 0, 0, 2, 1.0, 10, 0.73, kStopReport},
      {"clock below five overheads", kMode, 2, 0, 0, 0, 0, 0, 0, 2, 100, 0.12, 0.02, kStopReport},
      {"not searching when it stops", kModeIdle, 2, 1, 0, 0, 0, 0, 0, 2, 1.0, 10, 1.0, kStopRun},
  };
  SetGamePosition(fen_opn);
  for (const Case& c : cases) {
    PrepareNewSearch();
    SearchData.mode = c.mode;
    SearchData.iter_depth = static_cast<i8>(c.iter);
    SearchData.tc_moves = static_cast<u8>(c.tc_moves);
    SearchData.single_reply = static_cast<u8>(c.single_reply);
    // 1 marks a fail low at the root and 2 a fail high, as the case names show.
    ThreadData[0]->root_fail = static_cast<u8>(c.root_fail);
    SearchData.best_score = static_cast<i16>(c.best);
    // The guards keep the index at 1 or above. In the falling case the score moves from 0 at depth
    // 4 to -40 now.
    if (c.iter >= 2) SearchData.score_by_depth[c.iter - 1] = static_cast<i16>(c.prev1);
    if (c.iter >= 3) SearchData.score_by_depth[c.iter - 2] = static_cast<i16>(c.prev2);
    SearchData.bestchange_depth = static_cast<i8>(c.bestchange);
    SearchData.target_time = c.target;
    SearchData.time_left[kWhite] = c.clock;
    // Set after PrepareNewSearch so that this value, rather than the one derived from Personality,
    // is what the time check sees.
    SearchData.move_overhead = 0.05;
    // The decision at exactly `elapsed`, free of the real clock (the time
    // check stops a running search with kStopReport when it is true).
    EXPECT_EQ(TimeIsUp(c.elapsed) ? kStopReport : kStopRun, c.stop) << c.what;
  }
  // ThreadData[0] outlives the test, so its fail flag is cleared for the tests after it.
  ThreadData[0]->root_fail = 0;
  SearchData.mode = kModeIdle;
}

// Late in a long game at 1 s + 10 ms the clock drained by the floor of the
// normal rules (second iteration and 15 ms) until the game was lost on time.
// At a low clock any move in hand may be played at once, and no timed search
// runs past clock - overhead - 5 ms: the clock an interface sends already
// holds this move's increment, so the increment never widens the bound.
// Elsewhere nothing changes.
TEST_F(SearchTime, StopDecisionAtLowClocks) {
  struct Case {
    const char* what;
    int tc_moves;  // 0 whole game, 1 fixed time per move (the clock is the move time)
    double clock, increment, overhead_ms, elapsed;
    int iter;
    bool has_move, pondering, stop;
  };
  // Worked bounds: 0.600 − 0.050 − 0.005 = 0.545, so the search runs at 0.544 and stops at 0.546.
  // With a 2 s clock it is 1.945, or 1.985 with a 10 ms overhead. A 1 s increment still stops at
  // 1.946, because the clock already includes it. Without a move in hand nothing stops, not even
  // past the bound.
  const Case cases[] = {
      {"100 ms + 10 ms left: first iteration, 2 ms in", 0, 0.100, 0.01, 50, 0.002, 1, true, false, true},
      {"20 ms + 10 ms left: 1 ms in", 0, 0.020, 0.01, 50, 0.001, 1, true, false, true},
      {"20 ms + 10 ms left, but no move yet", 0, 0.020, 0.01, 50, 0.001, 1, false, false, false},
      {"300 ms + 10 ms left: second iteration, 5 ms in", 0, 0.300, 0.01, 50, 0.005, 2, true, false, true},
      {"clock gone, no increment", 0, 0, 0, 50, 0.0005, 1, true, false, true},
      {"no overhead, 100 ms + 10 ms: before the 12.5 ms target", 0, 0.100, 0.01, 0, 0.011, 1, true, false, false},
      {"no overhead, 100 ms + 10 ms: at the target", 0, 0.100, 0.01, 0, 0.013, 1, true, false, true},
      {"600 ms + 10 ms: time to spare, the floor holds", 0, 0.600, 0.01, 50, 0.010, 5, true, false, false},
      {"600 ms + 10 ms: stops at the floor", 0, 0.600, 0.01, 50, 0.015, 2, true, false, true},
      {"600 ms + 10 ms: first iteration, bound not reached", 0, 0.600, 0.01, 50, 0.544, 1, true, false, false},
      {"600 ms + 10 ms: first iteration at the bound", 0, 0.600, 0.01, 50, 0.546, 1, true, false, true},
      {"2 s + 100 ms: first iteration below the bound", 0, 2.0, 0.1, 50, 1.944, 1, true, false, false},
      {"2 s + 100 ms: first iteration at the bound", 0, 2.0, 0.1, 50, 1.946, 1, true, false, true},
      {"2 s + 100 ms: within clock + increment, past the bound", 0, 2.0, 0.1, 50, 2.040, 1, true, false, true},
      {"2 s + 1 s: the increment is inside the clock", 0, 2.0, 1.0, 50, 1.946, 1, true, false, true},
      {"2 s + 100 ms, 10 ms overhead: below the bound", 0, 2.0, 0.1, 10, 1.984, 1, true, false, false},
      {"2 s + 100 ms, 10 ms overhead: at the bound", 0, 2.0, 0.1, 10, 1.986, 1, true, false, true},
      {"2 s + 100 ms: past the bound without a move", 0, 2.0, 0.1, 50, 1.990, 1, false, false, false},
      {"fixed 5 ms a move: first iteration is never cut", 1, 0.005, 0, 50, 0.020, 1, true, false, false},
      {"fixed 5 ms a move: the floor holds", 1, 0.005, 0, 50, 0.010, 3, true, false, false},
      {"fixed 5 ms a move: stops at the floor", 1, 0.005, 0, 50, 0.015, 3, true, false, true},
      {"pondering at a low clock", 0, 0.020, 0.01, 50, 0.050, 3, true, true, false},
  };
  SetGamePosition(fen_opn);
  // A late ply, as in the game the comment above the test describes.
  CTD->game_ply = 170;
  Personality.Ponder = 0;
  for (const Case& c : cases) {
    SearchData.tc_moves = static_cast<u8>(c.tc_moves);
    // tc_time equals the clock, so in the fixed cases the clock is the move time.
    SearchData.tc_time = c.clock;
    SearchData.time_left[kWhite] = c.clock;
    SearchData.increment = c.increment;
    Personality.MoveOverhead = static_cast<i16>(c.overhead_ms);
    PrepareNewSearch();
    SearchData.mode = c.pondering ? kModePondering : kModeSearching;
    SearchData.iter_depth = static_cast<i8>(c.iter);
    // pv[1] is what TimeIsUp takes as the move in hand; zero means none has been found yet.
    SearchData.pv[1] = c.has_move ? MakeMoveCode(12, 28, 0) : 0;
    EXPECT_EQ(TimeIsUp(c.elapsed), c.stop) << c.what;
  }
  SearchData.mode = kModeIdle;
  CTD->game_ply = 0;
}

// RequestStop replaces only kStopRun. Abandon, shutdown and no-move codes survive a later report
// request, so a plain stop cannot hide them.
TEST_F(SearchTime, StopCodesOnlyLeaveRunning) {
  for (u8 code : {kStopAbandon, kStopShutdown, kStopReportNoMove}) {
    SearchData.stop = code;
    RequestStop(kStopReport);
    EXPECT_EQ(SearchData.stop, code);
  }
  // Back to running, where the request does take effect.
  SearchData.stop = kStopRun;
  RequestStop(kStopReport);
  EXPECT_EQ(SearchData.stop, kStopReport);
}

}  // namespace
