#include "tools/perft.h"

#include "board/attacks.h"
#include "board/makemove.h"
#include "search/picker.h"
#include "search/records.h"

void Perft2(ThreadRecord* rec, int side, int ply, int depth) {
  // The picker also prepares the list starts of the two plies below the deepest one.
  if (depth < 1 || ply < 1 || ply + depth + 1 >= kMaxPly) return;
  Position* pos = &rec->pos;
  PlyInfo* pi = &rec->ply[ply];
  SetCheckState(pi, pos, side);
  pi->hash_move = 0;
  // Full mode without a hash move: captures and every promotion, then quiets.
  pi->stage = kPickFull;
  while (MoveEntry* e = GetNextMove(pos)) {
    const Move move = e->move;
    if (move == kNullMove || !MoveIsLegal(pos, side, move)) continue;
    pi->current = e;
    if (depth == 1) {
      ++rec->nodes;
      continue;
    }
    MakeMove(pos, move);
    Perft2(rec, side ^ 1, ply + 1, depth - 1);
    UnmakeMove(pos);
  }
}
