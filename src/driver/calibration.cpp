#include "driver/calibration.h"

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "driver/output.h"
#include "eval/evaluate.h"
#include "platform/platform.h"
#include "search/records.h"
#include "search/root.h"
#include "search/threads.h"
#include "search/timecontrol.h"

namespace {

// The 32-bit ARM builds scale the measured rate by a further 1.25, so their
// Elo figure lines up with the x86-64 builds.
#if defined(__arm__)
constexpr double kSpeedFactor = 1.17 * 1.25;
#else
constexpr double kSpeedFactor = 1.17;
#endif

constexpr double kCalibrationSeconds = 0.3;
constexpr int kMovesPerPass = 10;

// One pass: check test, evaluation, generation, up to ten legal moves made and unmade.
void CalibrationPass(ThreadRecord* rec) {
  Position* pos = &rec->pos;
  PlyInfo& root = rec->ply[1];
  const int side = pos->stm;
  rec->nodes = rec->nodes + 1;
  SetCheckState(&root, pos, side);
  Evaluate(rec, side, 1, root.in_check, 0);
  GenerateAll(pos);
  int legal = 0;
  for (MoveEntry* e = root.list_start; e->move != kEndOfList && legal < kMovesPerPass; ++e) {
    if (e->move == 0 || !MoveIsLegal(pos, side, e->move)) continue;
    MakeMove(pos, e->move);
    UnmakeMove(pos);
    ++legal;
  }
  GetElapsedTime();
}

}  // namespace

void Calibrate() {
  ThreadRecord* rec = ThreadData[0];
  start = MonotonicSeconds();
  SearchData.elapsed = 0;
  InitSearchThreads();  // the game position, ply 1 as a PV node and its move list
  ResetRootPly(rec);
  while (SearchData.elapsed < kCalibrationSeconds) CalibrationPass(rec);
  GetElapsedTime();

  const double elapsed = SearchData.elapsed;
  SearchData.calib_nps = static_cast<double>(rec->nodes) * kSpeedFactor / (elapsed + 0.001);
  SearchData.full_elo = EloOfSpeed(SearchData.calib_nps);
  ShowMessageF("info string et= %.3f, calibration nps= %0.0f", elapsed, SearchData.calib_nps);
}
