#include "search/timecontrol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "driver/options.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "eval/evaluate.h"
#include "platform/platform.h"
#include "search/params.h"
#include "search/records.h"

double start;

double EloOfSpeed(double nps) { return 144.0 * std::log(nps) + 1014.0 - 3000.0 / (1.0 + nps); }

double SpeedForElo(double elo) {
  double lo = 10.0, hi = 10000000.0, x = lo;
  // The curve rises monotonically, so 100 halvings pin any reachable Elo far
  // below the 0.5 tolerance; an Elo outside the range ends at its bound.
  for (int step = 0; step < 100; ++step) {
    x = (lo + hi) * 0.5;
    const double e = EloOfSpeed(x);
    if (std::fabs(e - elo) < 0.5) break;
    if (e < elo)
      lo = x;
    else
      hi = x;
  }
  return x;
}

void GetElapsedTime() { SearchData.elapsed = MonotonicSeconds() - start; }

namespace {

// Full speed: no throttle, and "UCI_Elo" reports the calibrated strength.
void StrengthLimitOff() {
  SearchData.target_nps = SearchData.calib_nps;
  Personality.UCI_Elo = static_cast<i16>(std::trunc(SearchData.full_elo));
  SearchData.nps_limit_on = 0;
}

void ApplyStrengthLimit() {
  PersonalityRecord& p = Personality;
  if (!p.UCI_LimitStrength) {
    StrengthLimitOff();
    return;
  }
  if (p.UCI_Elo <= 0) return;
  const double x = SpeedForElo(p.UCI_Elo);
  SearchData.target_nps = x;
  if (x > SearchData.calib_nps - 30) {
    p.UCI_LimitStrength = 0;
    StrengthLimitOff();
  }
}

void AllotTime() {
  SearchRecord& sd = SearchData;
  const int side = sd.side;
  const double L = sd.time_left[side];
  const int g = CTD->game_ply;
  if (sd.tc_moves == 1) {
    sd.target_time = sd.tc_time;
    sd.time_left[side] = sd.tc_time;
    return;
  }
  double divisor;
  bool ponder_bonus;
  if (sd.tc_moves == 0) {
    if (g <= 19) {
      sd.movestogo = static_cast<i16>(32 - g / 2);
      divisor = 33 - g / 2;
    } else {
      sd.movestogo = 23;
      divisor = 24;
    }
    ponder_bonus = true;
  } else {
    if (!PBlock.uci_mode) sd.movestogo = static_cast<i16>(sd.tc_moves - ((g / 2) % sd.tc_moves));
    // "movestogo" comes from the interface; a value below 1 means the
    // control is now, not a negative share of the clock.
    divisor = std::max(sd.movestogo + 1, 1);
    ponder_bonus = sd.movestogo > 2;
  }
  double t = L / divisor;
  if (sd.ponder && ponder_bonus) t *= 1.3;
  if (Personality.UCI_Elo < 2400) t *= 0.85;
  if (sd.increment > 0) t += sd.increment * L / (2 * sd.increment + L);
  t = std::min(t, 0.65 * L - 5 * sd.move_overhead);
  if (t < 0.002) t = 0.002;
  sd.target_time = t;
}

void NoteSearchStart() {
  if (PBlock.noise >= 9999) return;
  char fen[128];
  MakeEPD(&CTD->pos, fen);
  char line[kMaxLine];
  const SearchRecord& sd = SearchData;
  if (PBlock.uci_mode) {
    if (!Personality.Log || !LogFileOpen()) return;
    std::snprintf(line, sizeof line, "info string fen %s", fen);
    LogLine(line);
    std::snprintf(line, sizeof line, "info string ply= %d, trg_time= %0.3f sec", CTD->game_ply, sd.target_time);
    LogLine(line);
  } else {
    ShowMessageF("fen %s", fen);
    ShowMessageF("Ply= %d, cnt50= %d, Clock= %0.2fs, Target time= %0.2fs", CTD->game_ply, CTD->pos.cnt50,
                 sd.time_left[sd.side], sd.target_time);
  }
}

}  // namespace

void PrepareNewSearch() {
  SearchRecord& sd = SearchData;
  start = MonotonicSeconds();
  sd.elapsed = 0.0;
  CTD->cur_ply = 1;
  CTD->pv[1] = 0;
  sd.side = CTD->pos.stm;

  ApplyStrengthLimit();

  sd.stop = kStopRun;
  sd.best_score = static_cast<i16>(CTD->pos.cnt50 > 100 ? 0 : -10000);
  sd.best_depth = 0;
  sd.iter_depth = 0;
  sd.last_depth = 0;
  sd.bestchange_depth = 0;
  sd.single_reply = 0;
  sd.pv[1] = 0;
  sd.first_root_move = 0;
  // A search that ends before its root probe must not show the previous
  // search's tablebase result.
  sd.root_wdl = -1;

  sd.ponder = static_cast<u16>(Personality.Ponder);
  sd.multipv = static_cast<u8>(Personality.MultiPV);
  sd.move_overhead = Personality.MoveOverhead * 0.001;

  sd.hash_age = static_cast<u16>(sd.hash_age + 1 > 15 ? 1 : sd.hash_age + 1);
  if (sd.hash_mb < 1) sd.use_hash = 0;

  for (int d = 0; d < kMaxPly; ++d) {
    sd.score_by_depth[d] = -kInfinity;
    sd.nodes_by_depth[d] = 0;
  }

  if (Personality.params_changed) {
    ShowMessage("info string setting search and eval params...");
    SetSearchParams();
    EvalInit();
    Personality.params_changed = 0;
  }

  AllotTime();
  NoteSearchStart();
}

namespace {

// The normal rules stop no search before this much time has passed (and not
// before thread 0 has begun its second iteration).
constexpr double kStopFloor = 0.015;
// The engine's own lag that `elapsed` does not see: the wait for the "go"
// line and for the preparation, the check's 1 ms period, the threads' and
// the loop's reaction to the stop, and printing the answer.
constexpr double kEngineLag = 0.005;

// Seconds after the start by which a timed search must have stopped: the
// clock the interface sent already holds this move's increment.
double HardTimeLimit() {
  const SearchRecord& sd = SearchData;
  return sd.time_left[CTD->pos.stm] - sd.move_overhead - kEngineLag;
}

}  // namespace

bool LowClock() { return SearchData.tc_moves != 1 && SearchData.target_time < kStopFloor; }

bool TimeIsUp(double elapsed) {
  const SearchRecord& sd = SearchData;
  // An infinite search answers only after "stop": no rule of the clock, the
  // single reply's early end included, may end it.
  if (sd.stop != kStopRun || sd.mode != kModeSearching || sd.infinite) return false;
  // A timed search with a move to play never runs past the hard bound, and
  // at a low clock it may stop before the floor, in its first iteration.
  const bool has_move = sd.tc_moves != 1 && sd.pv[1] != 0;
  if (has_move && elapsed >= HardTimeLimit()) return true;
  const int d = sd.iter_depth;
  if (!(has_move && LowClock()) && (d <= 1 || elapsed < kStopFloor)) return false;

  const double T = sd.target_time;
  const double R = std::max(0.0, sd.time_left[CTD->pos.stm] - elapsed);
  double o = 0, e = 0;
  if (sd.tc_moves != 1) {
    o = std::min(sd.move_overhead, 0.025);
    const int best = sd.best_score;
    const int drop = std::abs(best) >= 336 ? std::abs(best) >> 4 : 20;
    const ThreadRecord* lead = sd.n_threads ? ThreadData[0] : nullptr;
    const int root_fail = lead ? lead->root_fail.load() : 0;
    if (root_fail == 1) {
      e = 0.25 * R;
    } else if (root_fail == 2) {
      e = 0.1 * R;
    } else if (d > 3) {
      if (best <= sd.score_by_depth[d - 1] - drop) e += 0.03 * R;
      if (best <= sd.score_by_depth[d - 2] - drop) e += 0.03 * R;
      if (d - sd.bestchange_depth > 4) e -= 0.25 * T;
    }
  }
  return (sd.single_reply && d > 5) || 5 * o > R || elapsed >= T + e - o;
}

void SearchTimecheck() {
  SearchRecord& sd = SearchData;
  const double elapsed = MonotonicSeconds() - start;
  sd.elapsed = elapsed;
  if (TimeIsUp(elapsed)) RequestStop(sd.mode == kModeSearching ? kStopReport : kStopReportNoMove);
}
