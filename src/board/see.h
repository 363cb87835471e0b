// Static exchange evaluation.
//
// Values the sequence of captures on one square, each side capturing with its
// least valuable attacker and free to stop when continuing loses.  It works
// on occupancy boards only (no move list): removing a used attacker from the
// occupancy uncovers the sliders behind it.
#pragma once

#include "board/position.h"

// Exchange values by piece kind (king 10000).
inline constexpr i16 see_value[8] = {0, 100, 335, 335, 535, 1035, 10000, 0};

// Value for `side` of capturing on `to` with the piece on `from` (forced), or
// with its least valuable attacker when `from` is 64 (never negative then).
int swapoff(const Position* pos, int side, int from, int to);
// The recursive step: value of the exchange when `side` may decline; >= 0.
int swapoff1(const Position* pos, int side, int sq, int victim_kind, u64 occ);
