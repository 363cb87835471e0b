/*
 * Values an exchange on one square: swapoff makes the given first capture, then swapoff1 recurses,
 * each side taking with its least valuable attacker or stopping, with used attackers cleared from
 * the occupancy so sliders behind them join in.
 */
#include "board/see.h"

#include "board/attacks.h"
#include "board/bitboard.h"

int swapoff1(const Position* pos, int side, int sq, int victim_kind, u64 occ) {
  int a = WeakestAttacker(pos, sq, side, occ);
  if (a == kNoSquare) return 0;
  if (victim_kind == kKing) return 9999;
  occ &= ~SquareBit(a);
  int gain = see_value[victim_kind];
  int r = WeakestAttacker(pos, sq, side ^ 1, occ);
  if (r == kNoSquare) return gain;
  int attacker_kind = PieceKind(pos->board[a]);
  // A king cannot take onto a defended square, so the side declines: result 0.
  if (attacker_kind == kKing) return gain - 9999 > 0 ? gain - 9999 : 0;
  // The opponent's recapture with r wins our attacker, less what `side` regains by taking r in
  // turn.
  int reply = see_value[attacker_kind] -
              swapoff1(pos, side, sq, PieceKind(pos->board[r]), occ & ~SquareBit(r));
  int result = gain - (reply > 0 ? reply : 0);
  return result > 0 ? result : 0;
}

int swapoff(const Position* pos, int side, int from, int to) {
  to &= 63;
  u64 occ = Occupancy(pos);
  int v = PieceKind(pos->board[to]);
  if (from == kNoSquare) return swapoff1(pos, side, to, v, occ);
  from &= 63;
  occ &= ~SquareBit(from);
  int r = WeakestAttacker(pos, to, side ^ 1, occ);
  if (r == kNoSquare) return see_value[v];
  int kind = PieceKind(pos->board[from]);
  if (kind == kKing) return see_value[v] - 9999;
  // Pawn takes a knight, a pawn recaptures, nothing follows: rest = 100 - 0, result 335 - 100 =
  // 235.
  int rest = see_value[kind] - swapoff1(pos, side, to, PieceKind(pos->board[r]), occ & ~SquareBit(r));
  return see_value[v] - (rest > 0 ? rest : 0);
}
