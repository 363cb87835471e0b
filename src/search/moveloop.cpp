/*
 * Runs the move loop of interior nodes and classifies each move for it. AB_Search pulls moves from
 * GetNextMove and skips a repeated hash move and illegal moves. It tags each move through
 * SetMoveFlags, which uses GivesCheck, and decides pruning and reduction with MoveIsSafe and
 * MoveThreatens. It then searches the child through Search with principal-variation windows. After
 * each move, UpdateOrdering adjusts the history, killer, countermove and follow-up tables. The
 * thread's PlyInfo stack is the shared state: this ply's current move, flags and reduction are
 * what child nodes read through rec->ply[ply - 1] and rec->ply[ply - 2].
 */
#include "search/moveloop.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/see.h"
#include "search/node.h"
#include "search/params.h"
#include "search/picker.h"
#include "search/pvline.h"
#include "search/records.h"
#include "search/transposition.h"

namespace {

// En passant has to be recognised by the pawn's target square, because that square is empty before
// the move.
inline bool IsEnPassant(const Position* pos, const MoveEntry* e) {
  return PieceKind(e->piece) == kPawn && MoveTo(e->move) == pos->ep;
}

// True when a late quiet move creates a threat worth searching: it attacks a
// valuable enemy piece or the squares around the enemy king.
bool MoveThreatens(Position* pos, int side, const MoveEntry* e) {
  // The tests read the board before the move is made.
  const int from = MoveFrom(e->move), to = MoveTo(e->move);
  const int enemy = side ^ 1;
  const u64* eb = pos->bb[enemy];
  const u64 zone = BB_KingRays[pos->ksq[enemy]];
  const u64 occ = Occupancy(pos);
  // Only targets that come onto a line from `to` and were not already on one from `from` count,
  // and a target counts only when nothing stands between it and `to`.
  auto new_line_target = [&](u64 rays_to, u64 rays_from, u64 targets) {
    for (u64 t = rays_to & ~rays_from & targets; t;) {
      int sq = PopLsb(t);
      if (!(BB_Between[to][sq] & occ)) return true;
    }
    return false;
  };
  switch (PieceKind(e->piece)) {
    case kPawn:
      // A pawn threatens when it attacks any minor or major piece, or any square in the king zone.
      return (BB_PawnRays[side][to] & (eb[kKnight] | eb[kBishop] | eb[kRook] | eb[kQueen] | zone)) != 0;
    case kKnight:
      return (BB_KnightRays[to] & (eb[kRook] | eb[kQueen] | zone)) != 0;
    case kBishop:
      return new_line_target(BB_BishopRays[to], BB_BishopRays[from], eb[kRook] | eb[kQueen]) ||
             MoveAttacksKingArea(pos, kBishop, from, to, zone);
    case kRook:
      return new_line_target(BB_RookRays[to], BB_RookRays[from], eb[kQueen]) ||
             MoveAttacksKingArea(pos, kRook, from, to, zone);
    case kQueen:
      return MoveAttacksKingArea(pos, kQueen, from, to, zone) != 0;
    default:
      return false;
  }
}

// The entry is stored unsigned but handled as a signed 16-bit value, and malus is negative, so the
// value shrinks toward zero. Example at depth 8 (malus -48): 1000 becomes 1000 - 23 = 977.
inline void HistoryMalus(u16& h, int malus) {
  int v = static_cast<i16>(h);
  h = static_cast<u16>(v + (v * malus) / 2048);
}

// This moves the value a share bonus/2048 of the way toward 16384. Example at depth 8 (bonus 128):
// 1000 + (15384 * 128) / 2048 = 1961.
inline void HistoryBonus(u16& h, int bonus) {
  int v = static_cast<i16>(h);
  h = static_cast<u16>(v + ((16384 - v) * bonus) / 2048);
}

// History, killer, countermove and follow-up update for a non-capture.
void UpdateOrdering(ThreadRecord* rec, PlyInfo* pi, int ply, const MoveEntry* e, bool raised, int in_check,
                    int bonus, int malus) {
  const int piece = e->piece & 15, to = MoveTo(e->move);
  const int k = PreviousKind(rec, ply);
  u16& h0 = rec->history[0][piece][to];
  u16& h1 = rec->history[k][piece][to];
  // A move that failed to raise alpha only loses history and never becomes a killer or
  // countermove.
  if (!raised) {
    HistoryMalus(h0, malus);
    if (k) HistoryMalus(h1, malus);
    return;
  }
  HistoryBonus(h0, bonus);
  if (k) HistoryBonus(h1, bonus);

  const Move m = e->move;
  // Evasions use their own killer slot. Killers shift only for a new move, so the two slots never
  // hold the same move.
  if (in_check) {
    pi->evasion_killer = m;
  } else if (m != pi->killer[0]) {
    pi->killer[1] = pi->killer[0];
    pi->killer[0] = m;
  }
  // This reads the entries for plies ply - 1 and ply - 2, so it needs ply >= 2. The countermove
  // has two slots and is keyed by the piece and target of the opponent's last move.
  const MoveEntry* p = rec->ply[ply - 1].current;
  if (!p || p->move == kNullMove) return;
  const int i = (p->piece & 15) * 64 + MoveTo(p->move);
  if (m != rec->countermove[0][i]) {
    rec->countermove[1][i] = rec->countermove[0][i];
    rec->countermove[0][i] = m;
  }
  const MoveEntry* q = rec->ply[ply - 2].current;
  // The follow-up is keyed by this side's own move two plies back and keeps only the latest reply.
  if (q && q->move != kNullMove) rec->followup[(q->piece & 15) * 64 + MoveTo(q->move)] = m;
}

}  // namespace

// The king of the side not to move is never attacked before the move, so
// only two things can check it afterwards: the moved (or promoted) piece
// from its new square, and a slider of the mover uncovered on the vacated
// square.  Testing just those is much cheaper than a full attacker search
// and gives the same answer.
int GivesCheck(Position* pos, int side, const MoveEntry* e) {
  const int from = MoveFrom(e->move), to = MoveTo(e->move);
  // A promotion checks as the promoted piece. A king move can only check by discovery.
  const int kind = IsPromotion(e->move) ? PromotionKind(e->move) : PieceKind(e->piece);
  const int ek = pos->ksq[side ^ 1];
  const u64 king = SquareBit(ek);
  // This is the occupancy after the move, so the moved piece can block or open lines from its new
  // square.
  const u64 occ = (Occupancy(pos) & ~SquareBit(from)) | SquareBit(to);
  switch (kind) {
    case kPawn:
      if (BB_PawnRays[side][to] & king) return 1;
      break;
    case kKnight:
      if (BB_KnightRays[to] & king) return 1;
      break;
    case kBishop:
      // The cheap empty-board ray test comes first; the occupancy-aware attack runs only when the
      // king lies on such a ray.
      if ((BB_BishopRays[to] & king) && (BishopAttacks(to, occ) & king)) return 1;
      break;
    case kRook:
      if ((BB_RookRays[to] & king) && (RookAttacks(to, occ) & king)) return 1;
      break;
    case kQueen:
      if (((BB_BishopRays[to] | BB_RookRays[to]) & king) && ((BishopAttacks(to, occ) | RookAttacks(to, occ)) & king))
        return 1;
      break;
    default:
      break;
  }
  const u64 vacated = SquareBit(from);
  const u64* own = pos->bb[side];
  // The side's bitboards still show the mover on `from`, so ~vacated keeps the moved piece from
  // counting as its own discovered attacker.
  if ((BB_BishopRays[ek] & vacated) && (BishopAttacks(ek, occ) & (own[kBishop] | own[kQueen]) & ~vacated)) return 1;
  if ((BB_RookRays[ek] & vacated) && (RookAttacks(ek, occ) & (own[kRook] | own[kQueen]) & ~vacated)) return 1;
  return 0;
}

int SetMoveFlags(Position* pos, int side, const MoveEntry* e) {
  int flags = 0;
  // captured alone does not cover en passant, so that capture is added by its target square.
  if (e->captured || IsEnPassant(pos, e)) flags |= kFlagCapture;
  if (GivesCheck(pos, side, e)) flags |= kFlagCheck;
  if (PieceKind(e->piece) == kPawn) {
    const int to = MoveTo(e->move);
    // Queen promotion is tested first. Rank 6 adds the seventh flag; ranks 4 and 5 count as
    // advanced only with no enemy pawn in the span of `to`.
    const int r = RelativeRank(side, to);
    if (e->move & kPromoQueen)
      flags |= kFlagQueenPromo | kFlagAdvancedPawn;
    else if (r == 6)
      flags |= kFlagSeventh | kFlagAdvancedPawn;
    else if (r == 7)
      flags |= kFlagAdvancedPawn;
    else if ((r == 4 || r == 5) && !(BB_PawnSpan[side][to] & pos->bb[side ^ 1][kPawn]))
      flags |= kFlagAdvancedPawn;
  }
  return flags;
}

int MoveIsSafe(Position* pos, Move move) {
  const int from = MoveFrom(move), to = MoveTo(move);
  const int mover = pos->board[from];
  // A capture of equal or greater unit value counts as safe, for example a knight (3) taking a
  // bishop (3).
  if (v_units[PieceKind(mover)] <= v_units[PieceKind(pos->board[to])]) return 1;
  if (PieceKind(mover) == kPawn && to == pos->ep) return 1;
  // Otherwise the full exchange decides, and a result below -70 is unsafe.
  return swapoff(pos, pos->stm, from, to) < -70 ? 0 : 1;
}

int AB_Search(Position* pos, int side, int ply, int depth, int alpha, int beta, int in_check, int node_type,
              u16* pv) {
  ThreadRecord* rec = pos->owner;
  PlyInfo* pi = &rec->ply[ply];
  pv[ply] = 0;
  // Move-count pruning is limited to non-PV nodes not in check, outside internal iterative
  // deepening, at depths 1 to LMP_depth.
  const bool lmp = depth <= LMP_depth && !in_check && pi->iid == 0 && depth >= 1 && node_type != kPVNode;

  int best = -kInfinity;
  Move bestmove = 0;
  int a = alpha;
  int searched = 0;
  bool hash_move_seen = false;
  pi->moves_searched = 0;
  pi->stage = kPickHashMove | kPickFull;
  // Both scale with depth up to 8, where they reach 128 and -48.
  const int bonus = 16 * std::min(depth, 8);
  const int malus = -6 * std::min(depth, 8);
  // The move that led here was reduced by this much, and heavy parent reductions soften this
  // node's own reductions.
  const int parent_reduction = rec->ply[ply - 1].reduction;
  u16 local[kMaxPly];

  while (MoveEntry* e = GetNextMove(pos)) {
    pi->current = e;
    const Move m = e->move;
    // The picker can return the hash move a second time, and the repeat is skipped.
    if (m == pi->hash_move) {
      if (hash_move_seen) continue;
      hash_move_seen = true;
    }
    if (m == kNullMove || !MoveIsLegal(pos, side, m)) continue;

    const int f = SetMoveFlags(pos, side, e);
    pi->move_flags = static_cast<u16>(f);
    pi->reduction = 0;
    int R = 0;
    const bool quiet = (f & kFlagsNotQuiet) == 0;
    bool safe = false;  // MoveIsSafe has already answered yes for this move

    // best starts at -kInfinity, so the first move that gets searched is never pruned or reduced.
    // After that, pruning goes on only while the best score is above -kDecided.
    if (best >= -kDecided) {
      if (lmp) {
        if (quiet) {
          // Better-ordered quiet moves get a larger allowance. With LMP_count 7 and score 8,
          // pruning starts once 9 moves have been searched, unless the move threatens.
          if (searched >= LMP_count[depth] + e->score / 4 && !MoveThreatens(pos, side, e)) continue;
          if (!MoveIsSafe(pos, m)) continue;
          safe = true;
        } else if (depth <= 1 && e->score <= 40 && (f & 3) != 3) {
          if (!MoveIsSafe(pos, m)) continue;
          safe = true;
        }
      }
      if (depth >= LMR_depth) {
        const int mm = std::min(searched, 31), d = std::min(depth, 31);
        // Both table indices are capped at 31.
        R = node_type == kPVNode ? lmr_pv[d][mm] : lmr_nonpv[d][mm];
        if (R > 0) {
          // A non-quiet move is reduced by at most 1. A high ordering score caps R at 3 and then
          // takes 1 off: R 4 becomes 2 and R 1 becomes 0.
          if (!quiet) R = std::min(R, 1);
          if (e->score > 31) R = std::min(R, 3) - 1;
          if (R >= 1 && parent_reduction > 2) --R;
        }
        // This adds 1 even when R was 0, so a losing exchange is still searched one ply shallower.
        if (!safe && !MoveIsSafe(pos, m)) ++R;  // loses material by exchange
        // This keeps depth - R - 1 at 0 or more for depths up to 31.
        if (R >= d) R = d - 1;
        // Stored for the child, which reads it as its parent_reduction.
        pi->reduction = static_cast<u8>(R);
      }
    }

    local[ply + 1] = 0;  // a child that returns early leaves no line
    MakeMove(pos, m);
    int s;
    // Negating node_type swaps cut (1) and all (-1) nodes and leaves PV (0) as it is.
    if (searched == 0 || depth <= 1) {
      s = -Search(pos, side ^ 1, ply + 1, depth - 1, -beta, -a, -node_type, local);
    } else {
      s = -Search(pos, side ^ 1, ply + 1, depth - R - 1, -a - 1, -a, kCutNode, local);
      if (s > a) {
        // The re-search runs at full depth, so the reduction shown to the child is cleared.
        pi->reduction = 0;
        s = -Search(pos, side ^ 1, ply + 1, depth - 1, -beta, -a, node_type == kPVNode ? kPVNode : kAllNode, local);
      }
    }
    UnmakeMove(pos);
    // A stopping search returns at once without storing anything.
    if (SearchData.stop) return 0;

    ++searched;
    pi->moves_searched = static_cast<i16>(searched);
    // Captures do not touch the ordering tables, and neither does anything below depth 1.
    if (e->captured == 0 && depth >= 1) UpdateOrdering(rec, pi, ply, e, s > a, in_check, bonus, malus);

    if (s > best) {
      best = s;
      bestmove = m;
      pv[ply] = m;
      pv[ply + 1] = 0;
      if (s > a) {
        // On a fail-high the loop ends before the child's line is copied, so pv keeps only m.
        if (s >= beta) break;
        CopyChildLine(pv, local, ply);
        a = s;
      }
    }
  }

  // bestmove stays 0 only when no move was searched at all. In check that means mate, scored ply -
  // kMateScore so that nearer mates score lower; otherwise it is stalemate at 0. The infinite
  // window makes HashStore treat the score as exact.
  if (bestmove == 0) {
    best = in_check ? ply - kMateScore : 0;
    alpha = -kInfinity;
    beta = kInfinity;
  }
  // In-check nodes reach this loop at any depth, and only results at depth 0 or more are stored.
  if (depth >= 0) HashStore(pos, ply, depth, bestmove, best, alpha, beta);
  return best;
}
