// The option setter: one entry point that applies an option by name.
//
// UCI "setoption" and every line of a configuration file end here, so both
// get the same clamps and the same confirmation lines.  Numbers are read as
// strtol reads them (a text without digits is 0) and clamped to the option's
// range; flags are true when the value contains "true"; texts are cut to the
// field's 143 characters.  Most options only change Personality and take
// effect at the next search preparation (the caller sets the changed flag);
// "Hash", "Threads", "Log", "Clear_Hash", "SyzygyPath" and "ConfigFilePath"
// act at once.  Those that replace what a search reads (table, tablebases,
// a configuration file that may set them) first abandon any running search
// and wait for an idle pool.
#pragma once

#include "board/types.h"

// Names of the thirteen evaluation weight pairs, in the order of
// Personality.option_weights.
extern const char* const kWeightPairNames[13];

// Applies the option whose name equals `name` exactly; unknown and empty
// names do nothing and print nothing.
void UCI_SetOption(const char* name, const char* value);

// The integer in `value` clamped to [min, max]; prints
// "info string <name> set to <n>" and returns the clamped value.
int SetOptionInt(const char* name, const char* value, int min, int max);

// Sets a weight pair from "mg,eg" (a missing half keeps its value), clamps
// both halves to 20..200 and prints "info string <name> set to <mg>,<eg>".
void SetOptionIntPair(i16* pair, const char* name, const char* value);
