// Attack tests and legality.
//
// Every line test uses BB_Between with an occupancy argument, so a caller can
// see through pieces that have (virtually) left: that is how the exchange
// evaluation finds x-ray attackers and how MoveIsLegal tests the position
// after a move without making it.
#pragma once

#include "board/bitboard.h"
#include "board/position.h"

// True when a piece of `side` among the given boards attacks `sq` (0..63)
// through `occ`.  The boards need not come from a Position: callers pass
// them with pieces left out (a capture's victim) or from another layout (the
// tablebase library's).
inline bool Attacked(int sq, u64 occ, u64 pawns, u64 knights, u64 diag_sliders, u64 line_sliders, u64 king,
                     int side) {
  return (BB_PawnRays[side ^ 1][sq] & pawns) || (BB_KnightRays[sq] & knights) || (BB_KingRays[sq] & king) ||
         (BishopAttacks(sq, occ) & diag_sliders) || (RookAttacks(sq, occ) & line_sliders);
}

// 1 when a piece of `side` attacks `sq` on the current board.
int SqAtakd(const Position* pos, int sq, int side);
// One attacker of `side` on `sq` (lines tested through `occ`), or 64.
int GetAtakr(const Position* pos, int sq, int side, u64 occ);
// The least valuable attacker of `side` inside `occ`, or 64.
int WeakestAttacker(const Position* pos, int sq, int side, u64 occ);
// 1 when the pseudo-legal move does not leave side's king attacked; 0 for the null move.
int MoveIsLegal(Position* pos, int side, Move move);
// 1 when a quiet slider move brings new pressure on a square of `mask`
// already attacked by another piece of the side to move.
int MoveAttacksKingArea(Position* pos, int kind, int from, int to, u64 mask);

inline bool InCheck(const Position* pos, int side) {
  return SqAtakd(pos, pos->ksq[side], side ^ 1) != 0;
}
