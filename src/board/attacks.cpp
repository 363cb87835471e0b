/*
 * Answers attack questions on a Position: whether a side attacks a square, which of its pieces
 * attacks first in pawn-to-king order, whether a pseudo-legal move leaves its own king attacked,
 * and whether a quiet slider move adds pressure to a set of squares. Each test goes through
 * Attacked or the slider functions with an occupancy the caller picks, so MoveIsLegal can judge
 * the board after a move without making it. MoveAttacksKingArea is the one function here that
 * writes to the Position: around each test it lifts the mover off its boards and then puts it
 * back.
 */
#include "board/attacks.h"

#include "board/bitboard.h"

namespace {

// Attackers of `side` on `sq` in the fixed search order (pawns, knights,
// bishops, rooks, queens, king), restricted to `pieces`, lines through `occ`.
// Returns the lowest square of the first kind that attacks, or 64.
inline int FirstAttacker(const Position* pos, int sq, int side, u64 occ, u64 pieces) {
  const u64* b = pos->bb[side];
  // A pawn of `side` attacks sq from the squares a pawn of the other colour on sq would attack:
  // white pawns hitting d5 stand on c4 or e4, which is what BB_PawnRays[black][d5] holds.
  u64 a = BB_PawnRays[side ^ 1][sq] & b[kPawn] & pieces;
  if (a) return Lsb(a);
  a = BB_KnightRays[sq] & b[kKnight] & pieces;
  if (a) return Lsb(a);
  u64 diag = BishopAttacks(sq, occ);
  a = diag & b[kBishop] & pieces;
  if (a) return Lsb(a);
  u64 line = RookAttacks(sq, occ);
  a = line & b[kRook] & pieces;
  if (a) return Lsb(a);
  a = (diag | line) & b[kQueen] & pieces;
  if (a) return Lsb(a);
  a = BB_KingRays[sq] & b[kKing] & pieces;
  if (a) return Lsb(a);
  return kNoSquare;
}

}  // namespace

int SqAtakd(const Position* pos, int sq, int side) {
  const u64* b = pos->bb[side];
  return Attacked(sq & 63, Occupancy(pos), b[kPawn], b[kKnight], b[kBishop] | b[kQueen], b[kRook] | b[kQueen],
                  b[kKing], side)
             ? 1
             : 0;
}

int GetAtakr(const Position* pos, int sq, int side, u64 occ) {
  return FirstAttacker(pos, sq & 63, side, occ, ~0ULL);
}

int WeakestAttacker(const Position* pos, int sq, int side, u64 occ) {
  return FirstAttacker(pos, sq & 63, side, occ, occ);
}

int MoveIsLegal(Position* pos, int side, Move move) {
  if (move == kNullMove) return 0;
  int from = MoveFrom(move), to = MoveTo(move);
  int other = side ^ 1;
  int kind = PieceKind(pos->board[from]);
  // Castling: from, the square crossed and to must all be safe. For e1 to g1 that is e1, f1 ((4 +
  // 6) / 2 = 5) and g1.
  if (kind == kKing && (to == from + 2 || to == from - 2)) {
    int mid = (from + to) / 2;
    return SqAtakd(pos, from, other) || SqAtakd(pos, mid, other) || SqAtakd(pos, to, other) ? 0 : 1;
  }
  int test = kind == kKing ? to : pos->ksq[side];
  // The mover leaves `from` in this occupancy, so a king stepping back along a checking line is
  // still seen as attacked.
  u64 occ = (Occupancy(pos) & ~SquareBit(from)) | SquareBit(to);
  u64 removed = SquareBit(to);  // a captured piece no longer attacks
  if (kind == kPawn && to == pos->ep) {
    u64 cap = SquareBit(side == kWhite ? to - 8 : to + 8);
    occ &= ~cap;
    removed |= cap;
  }
  const u64* b = pos->bb[other];
  u64 keep = ~removed;
  return Attacked(test, occ, b[kPawn] & keep, b[kKnight] & keep, (b[kBishop] | b[kQueen]) & keep,
                  (b[kRook] | b[kQueen]) & keep, b[kKing] & keep, other)
             ? 0
             : 1;
}

int MoveAttacksKingArea(Position* pos, int kind, int from, int to, u64 mask) {
  int s = pos->stm;
  u64 occ = Occupancy(pos);
  auto scan = [&](const u64* rays, u64 own_sliders) {
    u64 blockers = occ & ~own_sliders;
    u64 cand = mask & rays[to] & ~rays[from] & ~SquareBit(from);
    while (cand) {
      int c = PopLsb(cand);
      if (BB_Between[to][c] & blockers) continue;
      // Does another piece of the mover already attack that square?
      u64 bit = SquareBit(from);
      pos->bb[s][kind] ^= bit;
      pos->bb[s][0] ^= bit;
      int hit = SqAtakd(pos, c, s);
      pos->bb[s][kind] ^= bit;
      pos->bb[s][0] ^= bit;
      if (hit) return true;
    }
    return false;
  };
  if ((kind == kRook || kind == kQueen) && scan(BB_RookRays, pos->bb[s][kRook] | pos->bb[s][kQueen])) return 1;
  if ((kind == kBishop || kind == kQueen) && scan(BB_BishopRays, pos->bb[s][kBishop] | pos->bb[s][kQueen]))
    return 1;
  return 0;
}
