/*
 * Prints the lines a user interface reads to build its option dialog, with DefaultPersonality as
 * the source of every default. Spin, check and weight-pair options go through the three
 * formatters, while string and button lines are printed directly.
 */
#include "driver/option_listing.h"

#include <cmath>

#include "driver/option_setter.h"
#include "driver/options.h"
#include "driver/output.h"
#include "search/records.h"

void ShowOptionSpin(const char* name, int def, int min, int max) {
  ShowMessageF("option name %s type spin default %d min %d max %d", name, def, min, max);
}

void ShowOptionCheck(const char* name, int flag) {
  ShowMessageF("option name %s type check default %s", name, flag ? "true" : "false");
}

// Prints pair[0] before the comma and pair[1] after it, so {100,120} lists as "default 100,120".
void ShowOptionIntPair(const char* name, const i16* pair) {
  ShowMessageF("option name %s type string default %d,%d", name, pair[0], pair[1]);
}

void ShowOptionList() {
  PersonalityRecord& d = DefaultPersonality;
  // The calibrated Elo is truncated toward zero, so 2874.9 lists as 2874. While DefaultPersonality
  // holds 0 it is also stored there as the UCI_Elo default, and later listings print that same
  // stored value.
  const int full_elo = static_cast<int>(std::trunc(SearchData.full_elo));
  if (d.UCI_Elo == 0) d.UCI_Elo = static_cast<i16>(full_elo);

  ShowMessageF("option name ConfigFilePath type string default %s", d.ConfigFilePath);
  ShowOptionSpin("Hash", d.Hash, kHashMbMin, kHashMbMax);
  ShowOptionSpin("Threads", d.Threads, kThreadsMin, kThreadsMax);
  ShowMessage("option name Clear_Hash type button");
  ShowOptionCheck("OwnBook", d.OwnBook);
  ShowMessageF("option name OwnBook_File type string default %s", d.OwnBook_File);
  ShowOptionSpin("OwnBook_Depth", d.OwnBook_Depth, 0, 60);
  ShowMessageF("option name OwnBook2_File type string default %s", d.OwnBook2_File);
  ShowOptionSpin("OwnBook2_Depth", d.OwnBook2_Depth, 0, 60);
  ShowOptionSpin("OwnBook_Variety", d.OwnBook_Variety, 0, 100);
  ShowMessageF("option name SyzygyPath type string default %s", d.SyzygyPath);
  ShowOptionSpin("SyzygyProbeDepth5", d.SyzygyProbeDepth5, -5, 100);
  ShowOptionSpin("SyzygyProbeDepth6", d.SyzygyProbeDepth6, -5, 100);
  ShowOptionCheck("Log", d.Log);
  ShowOptionCheck("Ponder", d.Ponder);
  ShowOptionSpin("MultiPV", d.MultiPV, 1, 255);
  ShowOptionSpin("MoveOverhead", d.MoveOverhead, 0, 5000);
  ShowOptionCheck("UCI_LimitStrength", d.UCI_LimitStrength);
  // The maximum is the calibrated full-speed Elo, not a fixed bound.
  ShowOptionSpin("UCI_Elo", d.UCI_Elo, 1500, full_elo);
  ShowOptionSpin("Contempt", d.Contempt, -150, 150);
  ShowOptionSpin("Selectivity", d.Selectivity, 0, 200);
  // Prints one string option per weight pair, in kWeightPairNames order.
  for (int i = 0; i < kWeightPairs; ++i) ShowOptionIntPair(kWeightPairNames[i], d.option_weights[i]);
}
