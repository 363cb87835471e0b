// Zobrist key table.
//
// 1024 random 64-bit keys indexed by piece code * 64 + square (codes 0..15).
// Row 0 (the empty code) doubles as the keys of the castling-rights value
// (entries 0..15) and of the en-passant square (entry = square).  The keys
// come from a fixed pair of multiply-with-carry generators, so every run and
// every build has the same keys (transposition entries, books of positions
// and test expectations stay comparable).  Keys with fewer than 24 set bits
// are rejected to keep them well mixed.
#pragma once

#include "board/types.h"

extern u64 rtable[1024];

// Fills rtable on the first call; later calls do nothing.
void InitZobristKeys();

inline u64 ZobristKey(int code, int sq) { return rtable[code * 64 + sq]; }
