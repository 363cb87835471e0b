// Personality weights: the thirteen "Mtl_..." / "Activity_..." / ... option
// pairs scale groups of evaluation parameters by a middlegame and an endgame
// percentage.  A group is chosen by a substring of the entry names, so one
// call reaches whole arrays and piece-square tables; an entry whose name
// contains two of the substrings of its pair is scaled twice, which is how
// the "..._outpost_atk" entries come to follow the square of their weight.
#pragma once

#include "board/types.h"

// Scales every entry whose name contains `substring` by pair[0] percent in
// the middlegame and pair[1] percent in the endgame.  The doubles keep the
// single-precision scaled values; the packed value rounds them half away
// from zero.
void pscale(const char* substring, const i16* pair);

// Applies the thirteen weight pairs of Personality (44 pscale calls).
void ApplyPersonalityWeights();
