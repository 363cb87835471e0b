/*
 * Implements the quiescence search and the ProbCut test on top of the staged picker and the node
 * search. Q_Search stands pat on the ply's stored evaluation and walks the picker's capture mode.
 * Each move passes cheap depth and delta tests before the exchange and legality tests. ProbCut
 * builds and sorts its own capture list instead. Both recurse through Search with a local PV array
 * and return 0 as soon as the stop byte is set.
 */
#include "search/quiescence.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/see.h"
#include "search/moveloop.h"
#include "search/node.h"
#include "search/params.h"
#include "search/picker.h"
#include "search/pvline.h"
#include "search/records.h"
#include "search/transposition.h"

namespace {

// Optimistic gain of a quiescence move for delta pruning.
int DeltaGain(Position* pos, int side, const MoveEntry* e) {
  // A checking move is never delta-pruned. A capture that leaves the enemy no pawns and a non-pawn
  // material count below 4 may decide the game, so it is kept almost always.
  if (GivesCheck(pos, side, e)) return 20000;
  const int victim = PieceKind(e->captured);
  if (victim) {
    const int enemy = side ^ 1;
    const int pawns_left = PopCount(pos->bb[enemy][kPawn]) - (victim == kPawn ? 1 : 0);
    const int units_left = pos->npm[enemy] - npv[victim];
    if (pawns_left == 0 && units_left < 4) return 5000;
  }
  if (PieceKind(e->piece) == kPawn) {
    if (RelativeRank(side, MoveTo(e->move)) >= 6) return 1500;
  }
  return see_value[victim];
}

}  // namespace

int Q_Search(Position* pos, int side, int ply, int depth, int alpha, int beta, int node_type, u16* pv) {
  ThreadRecord* rec = pos->owner;
  PlyInfo* pi = &rec->ply[ply];
  // pi->eval must already hold the static evaluation. A stand-pat at or above beta returns beta
  // itself.
  const int stand = pi->eval;
  if (stand >= beta) return beta;

  pi->moves_searched = 0;
  int a = std::max(alpha, stand);
  Move bestmove = 0;
  const int margin = depth >= 1 ? 450 : 150;
  // Stage 0 without kPickHashMove makes the picker start at the captures; quiet checks are added
  // only at depth 0 and above.
  pi->stage = depth >= 0 ? kPickChecks : 0;
  const int recapture_sq = MoveTo(rec->last_move);
  u16 local[kMaxPly];

  while (MoveEntry* e = GetNextMove(pos)) {
    pi->current = e;
    const Move m = e->move;
    // Below depth -3 only moves onto the square the last move reached are searched.
    if (depth < -3 && MoveTo(m) != recapture_sq) continue;
    // Delta pruning example: at depth 0 with stand 100 and alpha 500, a move whose optimistic gain
    // is 200 gives 300 <= 500 - 150 and is skipped.
    if (stand + DeltaGain(pos, side, e) <= a - margin) continue;
    if (!MoveIsSafe(pos, m)) continue;
    if (m == kNullMove || !MoveIsLegal(pos, side, m)) continue;

    local[ply + 1] = 0;
    MakeMove(pos, m);
    const int s = -Search(pos, side ^ 1, ply + 1, depth - 1, -beta, -a, -node_type, local);
    UnmakeMove(pos);
    if (SearchData.stop) return 0;
    ++pi->moves_searched;

    if (s > a) {
      bestmove = m;
      pv[ply] = m;
      pv[ply + 1] = 0;
      if (s >= beta) {
        a = s;
        break;
      }
      CopyChildLine(pv, local, ply);
      a = s;
    }
  }

  // Only fail-highs at depth 0 or more reach the hash table.
  if (depth >= 0 && a >= beta) HashStore(pos, ply, depth, bestmove, a, std::max(alpha, stand), beta);
  return a;
}

int ProbCut(Position* pos, int ply, int depth, int beta) {
  if (beta > 9000) return 0;
  ThreadRecord* rec = pos->owner;
  PlyInfo* pi = &rec->ply[ply];
  const int side = pos->stm;
  const int rbeta = beta + ProbCut_margin;
  // The shallow search must beat beta by ProbCut_margin. For example, depth 10 with ProbCut_R 4
  // gives rdepth 6 and searches the children at depth 5.
  const int rdepth = std::max(depth - ProbCut_R, 1);

  // The list is built at list_start, overwriting whatever the ply held there.
  MoveEntry* list = pi->list_start;
  MoveEntry* end = GenerateCaptures(pos, side, list, kNoSquare);
  end = GeneratePromotions(pos, side, 1, end);
  EndPlyList(pi, end);
  for (MoveEntry* e = list; e != end; ++e) e->score = static_cast<i16>(MvvLva(e));
  pi->moves_searched = 0;
  u16 local[kMaxPly];

  for (MoveEntry* cur = list; cur != end; ++cur) {
    SelectBest(cur);
    pi->current = cur;
    const Move m = cur->move;
    if (m == kNullMove || !MoveIsLegal(pos, side, m)) continue;
    // Only captures whose exchange balance exceeds 74 are tried.
    if (swapoff(pos, side, MoveFrom(m), MoveTo(m)) <= 74) continue;
    local[ply + 1] = 0;
    MakeMove(pos, m);
    const int s = -Search(pos, side ^ 1, ply + 1, rdepth - 1, -rbeta, -rbeta + 1, kAllNode, local);
    UnmakeMove(pos);
    if (SearchData.stop) return 0;
    if (s >= rbeta) return 1;
  }
  return 0;
}
