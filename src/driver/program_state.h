// The program-state block: run-wide switches that are neither options nor
// search control (quit flag, output gate, trace depth, offline-job files).
//
// They are kept apart from the option record on purpose: "uci" never lists
// them, neither "setoption" nor a configuration file can reach them, and the
// copies between Personality and DefaultPersonality never carry them.  The
// command line, the console commands and the offline jobs set them on the
// main thread; the search and the evaluation only read them (the progress
// line gate, the trace depth, the evaluation display, the names to tune).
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
