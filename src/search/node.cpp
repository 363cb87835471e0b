/*
 * Decides everything at a node below the root before its moves are tried, using the thread's
 * ThreadRecord. Search writes this ply's PlyInfo (eval, hash move, tablebase result, node type)
 * and clears the next ply's killers. It reads the entries one and two plies back for the parent's
 * tablebase result, eval and moves. Its counters (nodes, probes, hits) are the ones Collect sums.
 * Every path ends in a cutoff value, Q_Search or AB_Search, and AB_Search calls back into Search
 * for each child.
 */
#include "search/node.h"

#include <algorithm>
#include <cstdlib>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/see.h"
#include "eval/evaluate.h"
#include "platform/platform.h"
#include "search/moveloop.h"
#include "search/params.h"
#include "search/quiescence.h"
#include "search/records.h"
#include "search/root.h"
#include "search/scores.h"
#include "search/timecontrol.h"
#include "search/transposition.h"
#include "tablebase/tablebase.h"

namespace {

// The strength limit's speed throttle: while this thread runs faster than
// the target speed, it sleeps in 1 ms steps (and keeps the clock going).
void Throttle(const ThreadRecord* rec) {
  SearchRecord& sd = SearchData;
  // The throttle runs only after iteration 2 and until a stop. SearchTimecheck runs on each 1 ms
  // step so that a stop can still come while the thread is sleeping.
  while (sd.nps_limit_on && sd.target_nps > 0 && sd.iter_depth >= 2 && !sd.stop) {
    const double elapsed = sd.elapsed;
    if (elapsed > 0 && static_cast<double>(rec->nodes) / elapsed <= sd.target_nps) return;
    SleepMs(1);
    SearchTimecheck();
  }
}

// No further moves can be made below this node: the search stack, the game
// history or the move area is nearly exhausted.
inline bool OutOfRoom(const ThreadRecord* rec, const Position* pos, int ply) {
  // There must be room for at least 4 list entries past this ply's list start.
  return ply >= kMaxDepth || HistoryRoom(pos) < 1 || !ListHasRoom(rec, rec->ply[ply].list_start + 4);
}

}  // namespace

// Each non-king piece of `side` is tested by an exchange started by the opponent. Example: with
// eval 400 and beta 100, a gain of 300 leaves 100 <= 224, so the function returns 0.
int SNMP(Position* pos, int side, int eval, int beta) {
  u64 pieces = pos->bb[side][0] & ~pos->bb[side][kKing];
  while (pieces) {
    const int sq = PopLsb(pieces);
    const int g = swapoff(pos, side ^ 1, kNoSquare, sq);
    if (g >= 1 && eval - g <= beta + 124) return 0;
  }
  return 1;
}

int Search(Position* pos, int side, int ply, int depth, int alpha, int beta, int node_type, u16* pv) {
  ThreadRecord* rec = pos->owner;
  SearchRecord& sd = SearchData;

  ++rec->nodes;
  if (sd.nps_limit_on) Throttle(rec);
  // The node limit can stop the search only after two iterations have completed.
  if (rec->nodes > rec->node_limit && rec->completed_depth >= 2) RequestStop(kStopReport);
  if (sd.stop) return 0;
  if (ply > rec->seldepth) rec->seldepth = static_cast<u8>(ply);

  // Mate-distance window.
  alpha = std::max(alpha, ply - kMateScore);
  // Example: at ply 5, alpha rises to at least 5 - kMateScore. A window emptied this way returns
  // alpha.
  beta = std::min(beta, kMateScore - 1 - ply);
  if (alpha >= beta) return alpha;

  // The prefetch is issued early so that the probe further on finds the entry in cache.
  if (depth >= 0) HashPrefetch(pos->key);

  PlyInfo* pi = &rec->ply[ply];
  pi->node_type = static_cast<i16>(node_type);
  pi->eval = 0;
  pi->threat[0] = pi->threat[1] = 0;
  pi->iid = 0;
  pi->moves_searched = 0;
  pi->hash_move = 0;
  pi->tb_wdl = -1;
  // The child ply's killers are cleared each time a node is entered, so they are shared only among
  // this node's children.
  pi[1].killer[0] = pi[1].killer[1] = 0;
  pi[1].evasion_killer = 0;
  pv[ply] = 0;
  pv[ply + 1] = 0;

  const int in_check = SetCheckState(pi, pos, side);

  if (IsDraw(pos, ply)) return 0;

  // Checks are extended only up to 7 plies beyond the iteration depth.
  if (in_check && ply <= rec->iter_depth + 7) ++depth;
  pi->depth = static_cast<i16>(depth);

  // Transposition table.
  int hd = 0;
  bool upper_hit = false, lower_hit = false;
  if (depth >= 0) {
    ++rec->hash_probes;
    if (sd.use_hash) {
      HashEntry e;
      e.depth = kHashAbsent;
      HashProbe(pos, &e);
      // An entry counts as a hit when its depth is -9 or more; the preset kHashAbsent marks a
      // miss.
      if (e.depth >= -9) {
        ++rec->hash_hits;
        hd = e.depth;
        pi->hash_move = e.move;
        int s = e.score;
        // Mate-range scores are adjusted by ply so that they count distance from this node.
        if (s >= kDecided)
          s -= ply;
        else if (s < -kDecided)
          s += ply;
        // These bounds are set at any stored depth, because razoring and static pruning use them
        // later.
        upper_hit = e.bound != kBoundLower && s <= alpha;
        lower_hit = e.bound != kBoundUpper && s >= beta;
        if (depth <= hd) {
          // Exact mate-range scores are returned from ply 8 on, even at PV nodes.
          if (e.bound == kBoundExact && ply >= 8 && std::abs(s) > 9000) return s;
          if (node_type != kPVNode) {
            // At cutoffs the window bound is returned rather than s.
            if (upper_hit) return alpha;
            if (lower_hit) return beta;
          }
        }
      }
    }
  }

  // Tablebases: probed after every zeroing move and below a node that had a result.
  const int parent_wdl = rec->ply[ply - 1].tb_wdl;
  // The tablebases are probed after a capture or pawn move (cnt50 0), or below a node that already
  // had a result.
  if (pos->cnt50 == 0 || parent_wdl != -1) {
    const int r = TB_Probe_WDL(pos, depth);
    pi->tb_wdl = r;
    if (r != -1) {
      ++rec->tbhits;
      // The first result in a line is final, raised to at least alpha. Below a result, only a
      // combined r + parent_wdl of 6 or more, such as 4 and 2, cuts off at beta.
      if (parent_wdl == -1) return std::max(alpha, TablebaseScore(r, ply));
      if (r + parent_wdl >= 6) return beta;
    }
  }

  const int eval = Evaluate(rec, side, ply, in_check, 0);
  pi->eval = static_cast<i16>(eval);

  // When out of room, the static eval is returned, or 0 in check.
  if (OutOfRoom(rec, pos, ply)) return in_check ? 0 : eval;

  // Strength limit: a pseudo-random share of the non-PV nodes is searched
  // much shallower.
  if (!in_check && blindness > 0 && node_type != kPVNode && alpha >= -kDecided && beta <= kDecided - 1 &&
      ((static_cast<u32>(pos->key) ^ brnd) & 511) < ((3 * blindness) >> 1)) {
    // The key bits are compared with 1.5 times blindness, so at 150, 225 of the 512 values hit.
    // The new depth is half the depth when that is larger than depth - 2, otherwise depth - 3: 10
    // gives 5, 6 gives 3 and 4 gives 1.
    depth = depth - 2 > depth / 2 ? depth / 2 : depth - 3;
  }

  // In-check nodes skip all pruning and the quiescence search, and go straight to the move loop at
  // any depth.
  if (in_check) return AB_Search(pos, side, ply, depth, alpha, beta, 1, node_type, pv);
  if (depth < 1) return Q_Search(pos, side, ply, depth, alpha, beta, node_type, pv);

  // Razoring: hopeless nodes near the leaves go to the quiescence search.
  if (node_type != kPVNode && depth <= FP_depth && eval <= alpha - FP_margin[depth] && !lower_hit &&
      alpha < kDecided)
    return Q_Search(pos, side, ply, depth, alpha, beta, node_type, pv);

  // Pruning from here on needs a cut node whose eval beats beta by BP_margin and is no more than
  // 75 below its own eval two plies back. It also needs no upper hash bound, and both non-pawn
  // material and pawns for the side.
  if (node_type == kCutNode && eval >= beta + BP_margin && eval >= rec->ply[ply - 2].eval - 75 && !upper_hit &&
      pos->npm[side] > 0 && pos->bb[side][kPawn] && beta >= -kDecided) {
    // Static-evaluation pruning.
    if (eval >= beta + pi->threat[side]) {
      if (depth <= SEP_depth && eval >= beta + SEP_margin[depth]) return beta;
      if (depth < 3 && SNMP(pos, side, eval, beta)) return beta;
    }
    if (depth >= ProbCut_depth && ply >= 4 && ProbCut(pos, ply, depth, beta)) return beta;
    // Null move.
    if (depth >= NMP_depth && rec->null_on_path <= rec->iter_depth / 10 &&
        rec->ply[ply - 1].current->move != kNullMove && rec->ply[ply - 2].current->move != kNullMove) {
      // A null move needs no null in either of the last two plies, and the count of null moves on
      // the path must stay within iter_depth / 10. R is 4 above depth 9 with npm over 3, and 3
      // otherwise.
      const int R = (depth > 9 && pos->npm[side] > 3) ? 4 : 3;
      ++rec->null_on_path;
      pi->moves_searched = 0;
      GenerateNullMove(pos);
      MakeNullMove(pos);
      // The child depth is max(depth - R, 1) - 1, so it is never negative: depth 6 with R 3 gives
      // 2.
      const int s = -Search(pos, side ^ 1, ply + 1, std::max(depth - R, 1) - 1, -beta, -alpha, kCutNode, pv);
      UnmakeNullMove(pos);
      --rec->null_on_path;
      if (s >= beta) {
        // A deeper fail-high does not return. It cuts depth instead, so depth 8 with R 3 goes on
        // at 4.
        if (depth <= 4) return beta;
        depth = depth - R - 1;  // verified by the reduced search below
      }
    }
  }

  // Internal iterative deepening: find a first move when the table has none
  // deep enough.
  const int t = node_type == kPVNode ? depth - 3 : (depth > 8 ? depth - 5 : depth - 4);
  // The IID depth is depth - 3 at PV nodes, otherwise depth - 5 above depth 8 and depth - 4 below
  // that. It runs only when deeper than the stored depth and when eval is within 199 of alpha.
  if (t > std::max(hd, 0) && eval >= alpha - 199) {
    pi->iid = 1;
    AB_Search(pos, side, ply, t, alpha, beta, 0, node_type, pv);
    pi->iid = 0;
    // The shallower search leaves its best move in pv[ply], which then becomes the move tried
    // first.
    pi->hash_move = pv[ply];
  }

  return AB_Search(pos, side, ply, depth, alpha, beta, 0, node_type, pv);
}
