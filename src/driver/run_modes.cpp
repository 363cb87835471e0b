/*
 * Dispatches a run mode to its work and names each offline job's input file. RunJob returns the
 * job's own exit code for the jobs that produce one, and 0 otherwise. Play mode sets the start
 * position, calibrates, sets the search parameters and loads the tablebases before entering the
 * main loop.
 */
#include "driver/run_modes.h"

#include "board/position.h"
#include "book/book_builder.h"
#include "driver/calibration.h"
#include "driver/main_loop.h"
#include "driver/options.h"
#include "driver/program_state.h"
#include "driver/switches.h"
#include "search/params.h"
#include "search/records.h"
#include "tablebase/tablebase.h"
#include "tools/benchmark.h"
#include "tools/epd_analysis.h"
#include "tools/epd_filter.h"
#include "tools/pgn_scanner.h"

namespace {

void Play() {
  SetPosition(&CTD->pos, fen_opn);
  Calibrate();
  SetSearchParams();
  init_tablebases(Personality.SyzygyPath);
  Loop();
}

}  // namespace

const char* JobInputFile(int mode) {
  switch (mode) {
    case kRunAnalyzeEpd:
    case kRunMakeTune:
      return PBlock.epd_file;
    case kRunScanPgn1:
    case kRunScanPgn1 + 1:
    case kRunScanPgn1 + 2:
    case kRunScanPgn1 + 3:
    case kRunMakeBook:
      return PBlock.pgn_file;
    default:
      return nullptr;
  }
}

int RunJob(int mode) {
  switch (mode) {
    case kRunPlay:
      Play();
      break;
    case kRunAnalyzeEpd:
      return Analyze_EPD_File();
    case kRunScanPgn1:
    case kRunScanPgn1 + 1:
    case kRunScanPgn1 + 2:
    case kRunScanPgn1 + 3:
      // The four scan modes are consecutive, so the second argument runs from 1 to 4: kRunScanPgn1
      // + 2 passes 3.
      return Scan_PGN_File(PBlock.pgn_file, mode - kRunScanPgn1 + 1);
    case kRunBench:
    case kRunBench2:
      Bench(20);
      break;
    case kRunProfileBench:
      profile = 1;
      Bench(10);
      break;
    case kRunMakeBook:
      return PG_CreateBook();
    case kRunMakeTune:
      // By default each position gets a quiescence search only.
      if (SearchData.depth_limit > 10) SearchData.depth_limit = 0;
      // Noise 9999 keeps progress lines off for the whole job.
      PBlock.noise = 9999;
      return Process_EPD_File(PBlock.epd_file);
    case kRunMatch:
    case kRunMakeConfig:
    default:
      break;
  }
  return 0;
}
