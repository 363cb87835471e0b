// Command-line switches.
//
// The switches set options and limits before the engine starts and choose
// what the program does: play (the default) or one offline job.  They write
// Personality, SearchData and PBlock directly with their own limits, before
// the thread pool, the table, the log and the configuration file exist; the
// start-up then copies Personality into DefaultPersonality, so values given
// here become the defaults that "uci" reports.  Each argument is compared
// with every switch in table order; a switch that takes a value consumes the
// next argument, and the comparisons after it are made with that value.  A
// value switch given last changes nothing; unknown arguments are ignored.
#pragma once

// What the program does after start-up.
enum RunMode : int {
  kRunPlay = 1,
  kRunAnalyzeEpd = 2,
  kRunScanPgn1 = 3,  // to kRunScanPgn1 + 3 for "-scan_pgn4"
  kRunMatch = 7,
  kRunBench = 8,
  kRunBench2 = 9,
  kRunProfileBench = 10,
  kRunMakeBook = 11,
  kRunMakeConfig = 12,
  kRunMakeTune = 13,
};

// Applies the switches from left to right and returns the run mode.  "-tune"
// ends the program at once with exit code 1.
int ApplySwitches(int argc, char** argv);
