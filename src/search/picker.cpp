/*
 * Hands out a node's moves one at a time. GetNextMove keeps the stage in the low four bits of
 * PlyInfo::stage and the cursor in PlyInfo::current. Each call steps past the entry it returned
 * last, generates the next batch into the thread's move area when the current one runs dry, and
 * lets SelectBest move the best-scored remaining entry to the cursor. Captures and promotions are
 * scored as they are generated. Quiet moves are scored from the ThreadRecord's history, killer,
 * countermove and follow-up tables through a QuietContext built from the previous one or two
 * plies. PrescoreAll gives a whole list comparable scores in one pass.
 */
#include "search/picker.h"

#include "board/bitboard.h"
#include "board/movegen.h"
#include "board/see.h"
#include "search/records.h"

namespace {

// Stages (low four bits of the stage word).
constexpr u16 kStageStart = 0;
constexpr u16 kStageCaptures = 1;
constexpr u16 kStageCapturesOnly = 2;
constexpr u16 kStageChecks = 3;
constexpr u16 kStageGoodCaptures = 4;
constexpr u16 kStageQuiets = 6;
constexpr u16 kStageTail = 7;

// Replaces only the stage: the mode bits above bit 3, set by the caller, survive every transition.
inline void SetStage(PlyInfo* pi, u16 stage) { pi->stage = static_cast<u16>((pi->stage & ~15u) | stage); }

// A quiet entry has no victim and a neutral score of 100. The quiet checks keep that score, since
// their stage hands them out unsorted.
inline MoveEntry* Add(MoveEntry* end, const Position* pos, int from, int to) {
  end->move = MakeMoveCode(from, to);
  end->piece = pos->board[from];
  end->captured = 0;
  end->score = 100;
  return end + 1;
}

// Quiet moves from every piece of `pieces` (all of `kind`) to the empty
// squares of `targets`.
inline MoveEntry* AddQuietTargets(MoveEntry* end, const Position* pos, int kind, u64 pieces, u64 targets, u64 occ) {
  while (pieces) {
    int from = PopLsb(pieces);
    // Attacks use the real occupancy, so a slider whose path is blocked gets no target behind the
    // blocker.
    u64 to_set = PieceAttacks(kind, from, occ) & targets;
    while (to_set) end = Add(end, pos, from, PopLsb(to_set));
  }
  return end;
}

// Quiet direct checks of `s` and pushes from the sixth to the seventh rank.
MoveEntry* GenerateQuietChecks(const Position* pos, int s, MoveEntry* end) {
  const int ek = pos->ksq[s ^ 1];
  const u64 occ = Occupancy(pos);
  const u64 empty = ~occ;
  const int dir = s == kWhite ? 8 : -8;
  const u64 pawns = pos->bb[s][kPawn];

  // Pawn pushes onto squares from which the pawn attacks the king.
  u64 pawn_checks = BB_PawnRays[s ^ 1][ek] & empty;
  // The opposite colour's pawn rays from the king square give the squares from which a pawn of s
  // attacks that king. A single push reaches each of them from one rank behind.
  for (u64 t = pawn_checks; t;) {
    int to = PopLsb(t);
    // For white (dir 8), check square 36 needs a white pawn on 28. The bounds test drops targets
    // whose source would lie off the board.
    int from = to - dir;
    if (from >= 0 && from < 64 && (pawns & SquareBit(from))) end = Add(end, pos, from, to);
  }
  const u64 second_rank = s == kWhite ? kRank2 : kRank7;
  // A double push needs the pawn on its start rank and the square in between empty; the target is
  // already known to be empty.
  for (u64 t = pawn_checks; t;) {
    int to = PopLsb(t);
    int mid = to - dir, from = to - 2 * dir;
    if (from >= 0 && from < 64 && (pawns & second_rank & SquareBit(from)) && !pos->board[mid])
      end = Add(end, pos, from, to);
  }

  // Knights onto the squares a knight checks from.
  const u64 knight_targets = BB_KnightRays[ek] & empty;
  // Only empty squares are targets, so captures that give check stay in the capture stage.
  end = AddQuietTargets(end, pos, kKnight, pos->bb[s][kKnight], knight_targets, occ);

  const u64 queens = pos->bb[s][kQueen];
  // A bishop or queen reaching an empty square on an open diagonal from the enemy king checks from
  // there; rook lines work the same way for rooks and queens. The diagonal and line target sets
  // never share a square, so each queen move is added once.
  if (pos->bb[s][kBishop] | queens) {
    const u64 diag = BishopAttacks(ek, occ) & empty;
    end = AddQuietTargets(end, pos, kBishop, pos->bb[s][kBishop], diag, occ);
    end = AddQuietTargets(end, pos, kQueen, queens, diag, occ);
  }
  if (pos->bb[s][kRook] | queens) {
    const u64 line = RookAttacks(ek, occ) & empty;
    end = AddQuietTargets(end, pos, kRook, pos->bb[s][kRook], line, occ);
    end = AddQuietTargets(end, pos, kQueen, queens, line, occ);
  }

  // Pawns stepping from the sixth to an empty seventh-rank square.
  for (u64 p = pawns & BB_r6[s]; p;) {
    int from = PopLsb(p);
    if (!pos->board[from + dir]) end = Add(end, pos, from, from + dir);
  }
  return end;
}

// Capture scores of the full mode: exchange-tested MVV/LVA.
void ScoreCapturesFull(const Position* pos, int s, MoveEntry* e) {
  for (; e->move != kEndOfList; ++e) {
    const int x = swapoff(pos, s, MoveFrom(e->move), MoveTo(e->move));
    // x is the capture's exchange balance. Below -49 the capture loses material and scores its
    // victim's kind + 4, under the 150 that GetNextMove requires of a good capture, so it waits
    // among the quiet moves.
    if (x < -49) {
      e->score = static_cast<i16>(PieceKind(e->captured) + 4);
    } else if (IsPromotion(e->move) && PromotionKind(e->move) != kQueen) {
      // Under-promotions are rarely best: they wait among the quiet moves.
      e->score = 15;
    } else {
      // From -49 to 49 the exchange is roughly even and loses 6 points, so a winning capture of
      // the same victim by the same attacker comes first.
      e->score = static_cast<i16>(MvvLva(e) - (x <= 49 ? 6 : 0));
    }
  }
}

// Capture-only ordering: plain MVV/LVA with no exchange test.
void ScoreCapturesMvvLva(MoveEntry* e) {
  for (; e->move != kEndOfList; ++e) e->score = static_cast<i16>(MvvLva(e));
}

// Ordering context of a node's quiet moves.
struct QuietContext {
  // History row of the previous move's piece kind; row 0 after a null move or with no previous
  // move.
  const u16 (*hist_k)[64];
  // Row 0 is always averaged in alongside hist_k.
  const u16 (*hist_0)[64];
  // Countermoves indexed by the previous move's piece and target, plus the follow-up of the move
  // two plies up. All are 0 when the previous move is missing or null.
  Move cm0, cm1, fu;
};

// Needs ply >= 1, since it reads the entry of ply - 1; the entry of ply - 2 is read only from ply
// 2 on.
QuietContext MakeQuietContext(const ThreadRecord* rec, int ply) {
  QuietContext q;
  q.hist_k = rec->history[PreviousKind(rec, ply)];
  q.hist_0 = rec->history[0];
  q.cm0 = q.cm1 = q.fu = 0;
  const MoveEntry* prev = rec->ply[ply - 1].current;
  if (prev && prev->move != kNullMove) {
    const int i = (prev->piece & 15) * 64 + MoveTo(prev->move);
    q.cm0 = rec->countermove[0][i];
    q.cm1 = rec->countermove[1][i];
    const MoveEntry* prev2 = ply >= 2 ? rec->ply[ply - 2].current : nullptr;
    if (prev2 && prev2->move != kNullMove) q.fu = rec->followup[(prev2->piece & 15) * 64 + MoveTo(prev2->move)];
  }
  return q;
}

inline int HistoryBase(const QuietContext& q, const MoveEntry* e) {
  const int piece = e->piece & 15, to = MoveTo(e->move);
  // Each row is divided by 256 before the two are averaged. With both at the reset value 2048 the
  // base is (8 + 8) / 2 = 8, and no base can exceed 255.
  return (q.hist_k[piece][to] / 256 + q.hist_0[piece][to] / 256) / 2;
}

void ScoreQuiets(const ThreadRecord* rec, const PlyInfo* pi, int ply, MoveEntry* e) {
  const QuietContext q = MakeQuietContext(rec, ply);
  const bool in_check = pi->in_check != 0;
  for (; e->move != kEndOfList; ++e) {
    const Move m = e->move;
    int bonus = 0;
    // Only the first matching slot counts, so a move that is both a killer and a countermove gets
    // 60. In check the ordinary killers are ignored and the evasion killer leads.
    if (!in_check) {
      if (m == pi->killer[0])
        bonus = 60;
      else if (m == pi->killer[1])
        bonus = 55;
      else if (m == q.cm0)
        bonus = 50;
      else if (m == q.cm1)
        bonus = 45;
      else if (m == q.fu)
        bonus = 40;
    } else {
      if (m == pi->evasion_killer)
        bonus = 60;
      else if (m == q.cm0)
        bonus = 55;
      else if (m == q.cm1)
        bonus = 50;
    }
    e->score = static_cast<i16>(HistoryBase(q, e) + bonus);
  }
}

}  // namespace

// Gives the kind of the piece that moved into this node, which selects the history row.
int PreviousKind(const ThreadRecord* rec, int ply) {
  const MoveEntry* prev = rec->ply[ply - 1].current;
  if (!prev || prev->move == kNullMove) return 0;
  return PieceKind(prev->piece);
}

MoveEntry* GetNextMove(Position* pos) {
  ThreadRecord* rec = pos->owner;
  const int ply = rec->cur_ply;
  PlyInfo* pi = &rec->ply[ply];
  const int s = pos->stm;
  const u16 mode = pi->stage;
  u16 stage = mode & 15;

  // At a fresh node, when the mode asks for it, the hash move is handed out alone before anything
  // is generated. The list is closed right behind it, so the next call generates the captures
  // after it.
  if (stage == kStageStart) {
    pi->current = pi->list_start;
    if (pi->hash_move && (mode & kPickHashMove)) {
      MoveEntry* e = pi->current;
      e->move = pi->hash_move;
      e->score = 255;
      e->piece = pos->board[MoveFrom(pi->hash_move)];
      e->captured = pos->board[MoveTo(pi->hash_move)];
      EndPlyList(pi, e + 1);
      SetStage(pi, kStageCaptures);
      return e;
    }
    stage = kStageCaptures;
  } else {
    // pi->current is the entry returned last, so stepping past it reaches the first unconsumed
    // entry. A caller must stop at the first nullptr, because another call would step past the end
    // marker.
    ++pi->current;
  }

  MoveEntry* cur = pi->current;
  for (;;) {
    switch (stage) {
      case kStageCaptures: {
        MoveEntry* end = GenerateCaptures(pos, s, cur, pi->checker);
        end = GeneratePromotions(pos, s, (mode & kPickFull) ? 1 : 0, end);
        EndPlyList(pi, end);
        if (mode & kPickFull) {
          ScoreCapturesFull(pos, s, cur);
          stage = kStageGoodCaptures;
        } else {
          ScoreCapturesMvvLva(cur);
          stage = kStageCapturesOnly;
        }
        continue;
      }
      case kStageCapturesOnly: {
        // Capture mode hands out captures in MVV/LVA order until none is left.
        if (MoveEntry* e = SelectBest(cur)) {
          SetStage(pi, kStageCapturesOnly);
          return e;
        }
        stage = kStageChecks;
        continue;
      }
      case kStageChecks: {
        // The stage becomes tail before returning, so later calls only walk the unsorted checks.
        // Without kPickChecks the node ends after its captures.
        SetStage(pi, kStageTail);
        if (!(mode & kPickChecks)) return nullptr;
        EndPlyList(pi, GenerateQuietChecks(pos, s, cur));
        return cur->move == kEndOfList ? nullptr : cur;
      }
      case kStageGoodCaptures: {
        MoveEntry* e = SelectBest(cur);
        // A score above 150 marks a capture or queen promotion that does not lose by exchange,
        // since those score 210 or more minus the attacker's kind, less 6. Losing captures (kind +
        // 4) and under-promotions (15) fail this test.
        if (e && e->score > 150) {
          SetStage(pi, kStageGoodCaptures);
          return e;
        }
        // The captures left wait where they are; the quiet moves follow them.
        MoveEntry* marker = cur;
        while (marker->move != kEndOfList) ++marker;
        MoveEntry* end = GenerateQuiets(pos, s, marker, pi->checker);
        EndPlyList(pi, end);
        // The quiets are generated behind the remaining captures, so both compete in one
        // selection. At ply 1 the quiets keep the generator's scores.
        if (end != marker && ply > 1) ScoreQuiets(rec, pi, ply, marker);
        stage = kStageQuiets;
        continue;
      }
      case kStageQuiets: {
        MoveEntry* e = SelectBest(cur);
        if (!e) {
          SetStage(pi, kStageTail);
          return nullptr;
        }
        // Once the best remaining score is 2 or less, nothing left scores higher, so the rest goes
        // out unsorted. For example, history rows of 512 and 767 give (2 + 2) / 2 = 2.
        SetStage(pi, e->score > 2 ? kStageQuiets : kStageTail);
        return e;
      }
      case kStageTail:
      default:
        return cur->move == kEndOfList ? nullptr : cur;
    }
  }
}

void PrescoreAll(Position* pos, MoveEntry* list) {
  ThreadRecord* rec = pos->owner;
  const int ply = rec->cur_ply;
  const PlyInfo* pi = &rec->ply[ply];
  const QuietContext q = MakeQuietContext(rec, ply);
  const int s = pos->stm;
  for (MoveEntry* e = list; e->move != kEndOfList; ++e) {
    const Move m = e->move;
    // The m != 0 test keeps an empty hash slot from matching any move. The hash move gets 255, the
    // same as the picker's hash entry.
    if (m == pi->hash_move && m != 0) {
      e->score = 255;
    } else if (e->captured == 0 && !(m & kPromoQueen)) {
      int score = HistoryBase(q, e);
      if (m == pi->killer[0])
        score += 60;
      else if (m == pi->killer[1])
        score += 50;
      e->score = static_cast<i16>(score);
    } else {
      e->score = static_cast<i16>(MvvLva(e));
      // A capture that loses more than 50 by exchange drops from MVV/LVA to its victim's kind + 4.
      if (swapoff(pos, s, MoveFrom(m), MoveTo(m)) < -50) e->score = static_cast<i16>(PieceKind(e->captured) + 4);
    }
  }
}
