/*
 * Defines the live and default option records. PersonalityDefaults starts from a value-initialized
 * record, so every path is an empty string and every field not set below is 0, then fills in the
 * start values.
 */
#include "driver/options.h"

PersonalityRecord Personality;
PersonalityRecord DefaultPersonality;

PersonalityRecord PersonalityDefaults() {
  PersonalityRecord p{};
  p.params_changed = 1;
  p.Hash = 64;
  p.Threads = 1;
  p.MoveOverhead = 50;
  p.Ponder = 1;
  p.MultiPV = 1;
  p.UCI_LimitStrength = 0;
  p.UCI_Elo = 0;
  p.Log = 0;
  p.OwnBook = 0;
  p.OwnBook_Variety = 25;
  p.OwnBook_Depth = 24;
  p.OwnBook2_Depth = 0;
  p.SyzygyProbeDepth5 = 0;
  p.SyzygyProbeDepth6 = 1;
  p.Contempt = 0;
  p.Selectivity = 100;
  p.SEP_depth = 3;
  p.SEP_step = 75;
  p.NMP_depth = 3;
  p.FP_depth = 3;
  p.FP_step = 125;
  p.ProbCut_depth = 3;
  p.ProbCut_R = 3;
  p.ProbCut_margin = 100;
  p.LMP_depth = 6;
  p.LMP_step = 2;
  p.LMR_depth = 3;
  // Each of the thirteen weight pairs starts at 100 percent for both middlegame and endgame.
  for (auto& w : p.option_weights) w[0] = w[1] = 100;
  return p;
}
