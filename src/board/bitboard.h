// Board tables and slider attacks.
//
// Every attack, move and pawn-structure test works on 64-bit boards (bit n =
// square n) and a handful of tables built once by InitBoardTables and read-only
// afterwards, so all threads (and the tablebase library) share them without
// locks.  Sliders use no magic or rotated boards: each of the four rays of a
// bishop or rook is cut at its nearest blocker by XOR-ing away the same
// direction's ray taken from the blocker.  A sentinel bit (h8 for the upward
// directions, a1 for the downward ones) makes every ray have a "blocker", and
// since the upward rays of h8 and downward rays of a1 are empty the sentinel
// removes nothing: four lookups, four scans, no branches.
#pragma once

#include "board/types.h"
#include "platform/bitops.h"

extern u64 BB_KingRays[64];
extern u64 BB_KnightRays[64];
extern u64 BB_PawnRays[2][64];
extern u64 BB_RayN[64], BB_RayS[64], BB_RayE[64], BB_RayW[64];
extern u64 BB_RayNE[64], BB_RayNW[64], BB_RaySE[64], BB_RaySW[64];
extern u64 BB_RookRays[64];
extern u64 BB_BishopRays[64];
extern u64 BB_Between[64][64];
extern u64 BB_PawnSpan[2][64];

// Edge files, and the ranks where pawns start, land after a double step and
// promote from.
inline constexpr u64 kFileA = 0x0101010101010101ULL;
inline constexpr u64 kFileH = kFileA << 7;
inline constexpr u64 kRank2 = 0x000000000000ff00ULL;
inline constexpr u64 kRank4 = 0x00000000ff000000ULL;
inline constexpr u64 kRank5 = 0x000000ff00000000ULL;
inline constexpr u64 kRank7 = 0x00ff000000000000ULL;
// The first and last ranks together: no pawn can stand there.
inline constexpr u64 kBackRanks = 0xff000000000000ffULL;

// Rank from which each colour promotes (white rank 7, black rank 2).
inline constexpr u64 BB_r7[2] = {kRank7, kRank2};
// Sixth rank as each colour sees it (white rank 6, black rank 3).
inline constexpr u64 BB_r6[2] = {0x0000ff0000000000ULL, 0x0000000000ff0000ULL};

inline constexpr u64 SquareBit(int sq) { return 1ULL << sq; }

void InitBoardTables();

inline u64 BishopAttacks(int sq, u64 occ) {
  sq &= 63;  // squares are 0..63; never index past the tables
  u64 a = BB_BishopRays[sq];
  a ^= BB_RayNE[Lsb((BB_RayNE[sq] & occ) | 0x8000000000000000ULL)];
  a ^= BB_RayNW[Lsb((BB_RayNW[sq] & occ) | 0x8000000000000000ULL)];
  a ^= BB_RaySE[Msb((BB_RaySE[sq] & occ) | 1ULL)];
  a ^= BB_RaySW[Msb((BB_RaySW[sq] & occ) | 1ULL)];
  return a;
}

inline u64 RookAttacks(int sq, u64 occ) {
  sq &= 63;  // squares are 0..63; never index past the tables
  u64 a = BB_RookRays[sq];
  a ^= BB_RayN[Lsb((BB_RayN[sq] & occ) | 0x8000000000000000ULL)];
  a ^= BB_RayE[Lsb((BB_RayE[sq] & occ) | 0x8000000000000000ULL)];
  a ^= BB_RayS[Msb((BB_RayS[sq] & occ) | 1ULL)];
  a ^= BB_RayW[Msb((BB_RayW[sq] & occ) | 1ULL)];
  return a;
}

// Squares a knight, bishop, rook or queen (`kind`, nothing else) on `sq`
// attacks, lines through `occ`.  The queen is the fall-through case: the
// generators call this for every piece, and a switch without a range check
// is the cheapest there.
inline u64 PieceAttacks(int kind, int sq, u64 occ) {
  switch (kind) {
    case kKnight: return BB_KnightRays[sq];
    case kBishop: return BishopAttacks(sq, occ);
    case kRook: return RookAttacks(sq, occ);
    default: return BishopAttacks(sq, occ) | RookAttacks(sq, occ);
  }
}
