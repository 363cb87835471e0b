// The program-state block: run-wide switches that are neither options nor
// search control (quit flag, output gate, trace depth, offline-job files).
#pragma once

#include "board/types.h"
#include "search/relaxed.h"

struct ProgramBlock {
  Relaxed<i8> quit;
  double noise;             // seconds of search before progress lines; 9999 = never
  i8 tune_count;
  char tune_names[64][64];  // own copies of the names given to "tune"
  u8 trace_depth;
  u8 show_eval;
  char epd_file[140];
  char pgn_file[140];
  i16 uci_mode;             // 1 UCI, 0 console
};

extern ProgramBlock PBlock;

// Gives PBlock its start-up values (UCI mode, progress lines from the start).
void ResetProgramBlock();
