// A middlegame and an endgame value packed into one 32-bit word.
//
// PackedScore = eg * 65536 + mg: the middlegame value is the signed low half,
// the endgame value is read back as (x + 32768) >> 16, where the added 32768
// undoes the borrow a negative middlegame value takes from the high half.  As
// long as both halves stay within -32768..32767, adding two packed scores adds
// both halves at once and multiplying by a small integer multiplies both, so
// the evaluation accumulates every term with one integer addition instead of
// two.  All arithmetic here runs in unsigned 32-bit words, whose wrap-around
// is defined, and is converted back at the end; the results are those of
// two's-complement arithmetic on every target.
#pragma once

#include "board/types.h"

using PackedScore = i32;

inline constexpr int kScoreHalfMin = -32768;
inline constexpr int kScoreHalfMax = 32767;

constexpr PackedScore ToPacked(u32 bits) { return static_cast<PackedScore>(bits); }
constexpr u32 ToBits(PackedScore s) { return static_cast<u32>(s); }

constexpr PackedScore PackScore(i32 mg, i32 eg) {
  return ToPacked(static_cast<u32>(eg) * 65536u + static_cast<u32>(mg));
}
constexpr int ScoreMg(PackedScore s) { return static_cast<i16>(static_cast<u16>(ToBits(s))); }
constexpr int ScoreEg(PackedScore s) { return ToPacked(ToBits(s) + 32768u) >> 16; }

constexpr PackedScore AddScore(PackedScore a, PackedScore b) { return ToPacked(ToBits(a) + ToBits(b)); }
constexpr PackedScore SubScore(PackedScore a, PackedScore b) { return ToPacked(ToBits(a) - ToBits(b)); }
constexpr PackedScore MulScore(PackedScore a, int n) { return ToPacked(ToBits(a) * static_cast<u32>(n)); }

// Keeps a value inside the range one half can hold.
constexpr int ClampToHalf(long long v) {
  return v < kScoreHalfMin ? kScoreHalfMin : v > kScoreHalfMax ? kScoreHalfMax : static_cast<int>(v);
}
