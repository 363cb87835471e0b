/*
 * Holds the single program-state block; ResetProgramBlock gives its start values and empties each
 * tune name by its first byte.
 */
#include "driver/program_state.h"

ProgramBlock PBlock;

void ResetProgramBlock() {
  PBlock.quit = 0;
  PBlock.noise = 0.0;
  PBlock.tune_count = 0;
  for (auto& name : PBlock.tune_names) name[0] = '\0';
  PBlock.trace_depth = 0;
  PBlock.show_eval = 0;
  PBlock.epd_file[0] = '\0';
  PBlock.pgn_file[0] = '\0';
  PBlock.uci_mode = 1;
}
