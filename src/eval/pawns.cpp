// Pawn structure: the pawn sets every later term reads, the pawn-structure
// sum with its per-thread hash, blocked pawns and candidate passed pawns.
// All sets are whole-board shifts and fills; only the table look-ups walk
// single pawns.

#include "eval/terms.h"
#include "search/records.h"

namespace {

constexpr u64 kOutpostRanks[2] = {0x00007E7E00000000ULL, 0x000000007E7E0000ULL};
constexpr u64 kCandidateRanks[2] = {0x0000FFFFFF000000ULL, 0x000000FFFFFF0000ULL};
constexpr u64 kWhiteQueenWing = 0x5555555555555555ULL;
constexpr u64 kBlackQueenWing = 0xAAAAAAAAAAAAAAAAULL;

// Squares in front of colour c's pawns on their own files (pawns excluded).
u64 FrontSpan(int c, u64 pawns) { return c == kWhite ? FillNorth(pawns << 8) : FillSouth(pawns >> 8); }
// The front span moved one file to each side.
u64 AttackSpan(u64 front) { return ShiftWest(front) | ShiftEast(front); }

// Material, tables, defended and side-by-side pawns, isolated, weak and
// doubled pawns of colour c: everything that depends only on the pawns and
// the kings' wings.
void ScorePawnStructure(EvalWork& w, int c, bool same_wing) {
  const Position* pos = w.pos;
  const u64 own = pos->bb[c][kPawn];
  const u64 defended_by = w.pawn_attacks[c];
  EvalParam* const* table = same_wing ? PST_P1 : PST_P2;
  const int ahead = c == kWhite ? 8 : -8;

  for (u64 b = own; b;) {
    int sq = PopLsb(b);
    int s = w.sq_map[c][sq];
    AddParam(w, c, mtl_pawn);
    AddParam(w, c, table[s]);
    if (defended_by & SquareBit(sq)) AddParam(w, c, PST_DP[s]);
    if (defended_by & SquareBit(sq + ahead)) AddParam(w, c, PST_CP[s]);
  }

  const u64 files = FillNorth(own) | FillSouth(own);
  const u64 isolated = own & ~(ShiftWest(files) | ShiftEast(files));
  // A neighbour on the same rank or behind: squares on adjacent files at or
  // in front of some own pawn.
  const u64 behind_fill = c == kWhite ? FillNorth(own) : FillSouth(own);
  const u64 supported = ShiftWest(behind_fill) | ShiftEast(behind_fill);
  const u64 weak = own & ~isolated & ~supported;
  const u64 doubled = own & FrontSpan(c, own);
  AddParamN(w, c, pawn_isolated, PopCount(isolated));
  AddParamN(w, c, pawn_weak, PopCount(weak));
  AddParamN(w, c, pawn_doubled, PopCount(doubled));
}

}  // namespace

void EvalPawnSets(EvalWork& w) {
  const Position* pos = w.pos;
  const u64 wp = pos->bb[kWhite][kPawn], bp = pos->bb[kBlack][kPawn];

  const u64 w_left = (wp << 7) & ~kFileH, w_right = (wp << 9) & ~kFileA;
  const u64 b_left = (bp >> 9) & ~kFileH, b_right = (bp >> 7) & ~kFileA;
  const u64 pawn_att[2] = {w_left | w_right, b_left | b_right};
  const u64 two_pawns[2] = {w_left & w_right, b_left & b_right};
  for (int c = 0; c < 2; ++c) {
    w.attacks[c][1] = w.pawn_attacks[c] = pawn_att[c];
    w.double_attacks[c] = (pawn_att[c] & w.attacks[c][6]) | two_pawns[c];
    w.attacks[c][0] |= pawn_att[c];
  }

  w.all_pawns = wp | bp;
  const u64 front[2] = {FrontSpan(kWhite, wp), FrontSpan(kBlack, bp)};
  const u64 span[2] = {AttackSpan(front[0]), AttackSpan(front[1])};
  w.outposts[kWhite] = pawn_att[kWhite] & kOutpostRanks[kWhite] & ~span[kBlack];
  w.outposts[kBlack] = pawn_att[kBlack] & kOutpostRanks[kBlack] & ~span[kWhite];
  w.passed = (wp & ~(front[kBlack] | span[kBlack])) | (bp & ~(front[kWhite] | span[kWhite]));

  // Candidate passers: no enemy pawn in front, a safe square in front, and no
  // enemy pawn on an adjacent file three or more ranks ahead.
  const u64* dbl = w.double_attacks;
  u64 wc = wp & kCandidateRanks[kWhite] & ~front[kBlack];
  u64 w_unsafe = w.occupied | (pawn_att[kBlack] & ~pawn_att[kWhite]) | (dbl[kBlack] & ~dbl[kWhite]);
  wc &= ~(w_unsafe >> 8) & ~(span[kBlack] >> 16);
  u64 bc = bp & kCandidateRanks[kBlack] & ~front[kWhite];
  u64 b_unsafe = w.occupied | (pawn_att[kWhite] & ~pawn_att[kBlack]) | (dbl[kWhite] & ~dbl[kBlack]);
  bc &= ~(b_unsafe << 8) & ~(span[kWhite] << 16);
  w.candidates = (wc | bc) & ~w.passed;

  // Pawn storm: enemy pawns one rank short of the king zone.
  w.king_units[kWhite] = static_cast<i16>(3 * PopCount(bp & (w.king_zone[kWhite] << 8)));
  w.king_units[kBlack] = static_cast<i16>(3 * PopCount(wp & (w.king_zone[kBlack] >> 8)));
}

void EvalPawnStructure(EvalWork& w) {
  const Position* pos = w.pos;
  ThreadRecord* rec = w.rec;
  u64 k = pos->pawn_key;
  if (FileOf(pos->ksq[kWhite]) < 4) k ^= kWhiteQueenWing;
  if (FileOf(pos->ksq[kBlack]) < 4) k ^= kBlackQueenWing;
  ++rec->pawn_probes;
  PawnHashEntry& entry = rec->pawn_hash[k & 16383];
  if (entry.key == k && w.eval_ply >= 2) {
    ++rec->pawn_hits;
    w.sum[kWhite] = entry.pawn_score[kWhite];
    w.sum[kBlack] = entry.pawn_score[kBlack];
  } else {
    const bool same_wing = SameWing(w);
    ScorePawnStructure(w, kWhite, same_wing);
    ScorePawnStructure(w, kBlack, same_wing);
    entry.pawn_score[kWhite] = w.sum[kWhite];
    entry.pawn_score[kBlack] = w.sum[kBlack];
    entry.key = k;
  }

  // Blocked pawns depend on the pieces, so the hash does not hold them.
  const u64 wp = pos->bb[kWhite][kPawn], bp = pos->bb[kBlack][kPawn];
  AddParamN(w, kWhite, pawn_blocked, PopCount(wp & (w.occupied >> 8)));
  AddParamN(w, kBlack, pawn_blocked, PopCount(bp & (w.occupied << 8)));
  for (int c = 0; c < 2; ++c) w.sum_pawns[c] = w.sum[c];
}

void EvalCandidatePassers(EvalWork& w) {
  const Position* pos = w.pos;
  for (u64 b = w.candidates; b;) {
    int sq = PopLsb(b);
    int c = PieceColour(pos->board[sq]);
    int r = RelativeRank(c, sq);
    int front = c == kWhite ? sq + 8 : sq - 8;
    int t = Distance(pos->ksq[c ^ 1], front);
    float f = static_cast<float>((r - 1) * 0.15 + t * 0.1);
    AddScaled(w, c, f, candidate_passer);
  }
}
