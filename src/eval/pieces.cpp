// Piece activity: material, piece-square value, mobility, outposts, file and
// rank terms of knights, bishops, rooks and queens, built together with the
// attack maps, double attacks and king-attack units that king safety and
// threats read; and the small closing terms (side to move, bishop pair,
// bishops against rammed pawns, rook against a minor piece).
//
// The kinds are processed in the order knights, bishops, rooks, queens, so
// that a rook's mobility can exclude squares covered by enemy minors and a
// queen's those covered by enemy rooks too.  Within one kind the colours do
// not read each other's maps, so each colour's pieces are walked on their own
// in ascending square order.

#include "eval/terms.h"

namespace {

// Mobility curves by the number of safe squares.
constexpr float nmsf[9] = {-0.40f, -0.17f, -0.02f, 0.10f, 0.22f, 0.32f, 0.42f, 0.51f, 0.60f};
constexpr float bmsf[14] = {-0.40f, -0.23f, -0.13f, -0.04f, 0.04f, 0.11f, 0.18f,
                            0.25f,  0.31f,  0.37f,  0.43f,  0.49f, 0.55f, 0.60f};
constexpr float rmsf[15] = {-0.40f, -0.24f, -0.14f, -0.06f, 0.02f, 0.09f, 0.15f, 0.22f,
                            0.28f,  0.33f,  0.39f,  0.44f,  0.50f, 0.55f, 0.60f};
constexpr float qmsf[28] = {-0.40f, -0.25f, -0.17f, -0.10f, -0.04f, 0.02f, 0.07f, 0.12f, 0.17f, 0.22f,
                            0.26f,  0.30f,  0.34f,  0.38f,  0.42f,  0.46f, 0.49f, 0.52f, 0.55f, 0.58f,
                            0.60f,  0.60f,  0.60f,  0.60f,  0.60f,  0.60f, 0.60f, 0.60f};

constexpr u64 kCentre = 0x00003C3C3C3C0000ULL;                             // c3-f6
constexpr u64 BBHB[2] = {0x00000000FFFFFFFFULL, 0xFFFFFFFF00000000ULL};    // own half
constexpr u64 BBR78[2] = {0xFFFF000000000000ULL, 0x000000000000FFFFULL};   // enemy's last two ranks
constexpr u64 kRamMask = 0x007E7E7E7E7E7E00ULL;                            // files b-g, ranks 2-7
constexpr int kThreatTrappedMinor = 250;

// Attack units a piece adds against the enemy king when it bears on the zone.
constexpr int kKingUnits[8] = {0, 0, 4, 3, 4, 5, 0, 0};

// What every piece does: records its attacks in the maps and king units
// (`ax` is the set for double attacks and units, `a` the one recorded), adds
// material, table value and mobility (the squares of `a` neither own nor in
// `unsafe`), and the trapped penalty with no such square.  Returns the
// mobility count.
inline int ScorePiece(EvalWork& w, int c, int kind, u64 a, u64 ax, u64 unsafe, const float* curve,
               const EvalParam* material, const EvalParam* table_entry, const EvalParam* mobility,
               const EvalParam* trapped) {
  w.double_attacks[c] |= w.attacks[c][0] & ax;
  w.attacks[c][kind] |= a;
  w.attacks[c][0] |= a;
  if (ax & w.king_zone[c ^ 1]) w.king_units[c ^ 1] = static_cast<i16>(w.king_units[c ^ 1] + kKingUnits[kind]);
  AddParam(w, c, material);
  AddParam(w, c, table_entry);
  const int n = PopCount(a & ~unsafe);
  AddScaled(w, c, curve[n], mobility);
  if (n == 0) AddParam(w, c, trapped);
  return n;
}

// Knights and bishops: a trapped one deep in enemy land raises the threat
// value (it may be lost), and outposts count.
inline void MinorExtras(EvalWork& w, int c, int q, u64 a, int n, const EvalParam* outpost, const EvalParam* outpost_atk) {
  if (n == 0 && RelativeRank(c, q) >= 6) w.threat[c] = static_cast<u16>(w.threat[c] + kThreatTrappedMinor);
  if (w.outposts[c] & SquareBit(q)) AddParam(w, c, outpost);
  if (w.outposts[c] & a) AddParam(w, c, outpost_atk);
}

void Knights(EvalWork& w, int c, EvalParam* const* table) {
  const Position* pos = w.pos;
  const u64 unsafe = pos->bb[c][0] | w.attacks[c ^ 1][1];
  for (u64 b = pos->bb[c][kKnight]; b;) {
    const int q = PopLsb(b);
    const u64 a = BB_KnightRays[q];
    const int n = ScorePiece(w, c, kKnight, a, a, unsafe, nmsf, mtl_knight, table[w.sq_map[c][q]],
                             knight_mobility, knight_trapped);
    MinorExtras(w, c, q, a, n, knight_outpost, knight_outpost_atk);
  }
}

void Bishops(EvalWork& w, int c, EvalParam* const* table) {
  const Position* pos = w.pos;
  const u64 unsafe = pos->bb[c][0] | w.attacks[c ^ 1][1];
  const u64 blockers = w.occupied & ~pos->bb[c][kQueen];  // sees through its own queens
  for (u64 b = pos->bb[c][kBishop]; b;) {
    const int q = PopLsb(b);
    const u64 a = BishopAttacks(q, blockers);
    const int n = ScorePiece(w, c, kBishop, a, a, unsafe, bmsf, mtl_bishop, table[w.sq_map[c][q]],
                             bishop_mobility, bishop_trapped);
    AddParamN(w, c, bishop_mob2, PopCount(a & kCentre));
    MinorExtras(w, c, q, a, n, bishop_outpost, bishop_outpost_atk);
  }
}

void Rooks(EvalWork& w, int c, EvalParam* const* table) {
  const Position* pos = w.pos;
  const int e = c ^ 1;
  const u64 unsafe = pos->bb[c][0] | w.attacks_pnb[e];
  const u64 blockers = w.occupied & ~(pos->bb[c][kRook] | pos->bb[c][kQueen]);
  const bool enemy_king_back = (BBR78[c] & SquareBit(pos->ksq[e])) != 0;
  for (u64 b = pos->bb[c][kRook]; b;) {
    const int q = PopLsb(b);
    const u64 a = RookAttacks(q, blockers);
    ScorePiece(w, c, kRook, a, a, unsafe, rmsf, mtl_rook, table[w.sq_map[c][q]], rook_mobility, rook_trapped);
    const u64 file = FileMask(q);
    AddParamN(w, c, rook_mob2, PopCount(a & file & BBHB[e]));
    if (!(w.all_pawns & file)) AddParam(w, c, rook_openfile);
    if (RelativeRank(c, q) == 6 && enemy_king_back) AddParam(w, c, rook_7th);
  }
}

void Queens(EvalWork& w, int c, EvalParam* const* table) {
  const Position* pos = w.pos;
  const u64 unsafe = pos->bb[c][0] | w.attacks_pnbr[c ^ 1];
  const u64 own_bishops = pos->bb[c][kBishop], own_rooks = pos->bb[c][kRook];
  for (u64 b = pos->bb[c][kQueen]; b;) {
    const int q = PopLsb(b);
    const u64 diag = BishopAttacks(q, w.occupied), line = RookAttacks(q, w.occupied);
    const u64 a = diag | line;
    // Batteries: the queen also bears on what lies behind its own bishop or rook.
    u64 ax = a;
    if (diag & own_bishops) ax |= BishopAttacks(q, w.occupied & ~own_bishops);
    if (line & own_rooks) ax |= RookAttacks(q, w.occupied & ~own_rooks);
    ScorePiece(w, c, kQueen, a, ax, unsafe, qmsf, mtl_queen, table[w.sq_map[c][q]], queen_mobility,
               queen_trapped);
  }
}

inline void Snapshot(const EvalWork& w, PackedScore* out) {
  out[0] = w.sum[0];
  out[1] = w.sum[1];
}

}  // namespace

void EvalPieces(EvalWork& w) {
  const bool same = SameWing(w);
  for (int c = 0; c < 2; ++c) Knights(w, c, same ? PST_N1 : PST_N2);
  Snapshot(w, w.sum_knights);
  for (int c = 0; c < 2; ++c) Bishops(w, c, same ? PST_B1 : PST_B2);
  for (int c = 0; c < 2; ++c) w.attacks_pnb[c] = w.attacks[c][1] | w.attacks[c][2] | w.attacks[c][3];
  Snapshot(w, w.sum_bishops);
  for (int c = 0; c < 2; ++c) Rooks(w, c, same ? PST_R1 : PST_R2);
  for (int c = 0; c < 2; ++c) w.attacks_pnbr[c] = w.attacks_pnb[c] | w.attacks[c][4];
  Snapshot(w, w.sum_rooks);
  for (int c = 0; c < 2; ++c) Queens(w, c, same ? PST_Q1 : PST_Q2);
  for (int c = 0; c < 2; ++c) w.attacks_pnbrq[c] = w.attacks_pnbr[c] | w.attacks[c][5];
  Snapshot(w, w.sum_queens);
}

void EvalClosingTerms(EvalWork& w) {
  const Position* pos = w.pos;
  AddParam(w, pos->stm, stm_bonus);
  for (int c = 0; c < 2; ++c)
    if (((pos->mtl_sig[c] >> 8) & 15) >= 2) AddParam(w, c, bishop_pair);

  // Bishops against pawns fixed on their own colour.
  const u64 wp = pos->bb[kWhite][kPawn], bp = pos->bb[kBlack][kPawn];
  const u64 rammed_white = wp & (bp >> 8) & kRamMask;
  const u64 rammed[2] = {rammed_white, rammed_white << 8};  // black: the pawns in front of them
  for (int c = 0; c < 2; ++c) {
    const u64 bishops = pos->bb[c][kBishop];
    if (!bishops) continue;
    int n = 0;
    if (bishops & kLightSquares) n += PopCount(rammed[c] & kLightSquares);
    if (bishops & kDarkSquares) n += PopCount(rammed[c] & kDarkSquares);
    AddParamN(w, c, bishop_rampawns, n);
  }

  // A rook alone against a minor piece alone, with two or more pawns for the rook.
  const int pw = pos->mtl_sig[kWhite] & 15, pb = pos->mtl_sig[kBlack] & 15;
  if (pos->npm[kWhite] == 5 && pos->npm[kBlack] == 3 && pw >= 2)
    AddParam(w, kWhite, mtl_RvB);
  else if (pos->npm[kWhite] == 3 && pos->npm[kBlack] == 5 && pb >= 2)
    AddParam(w, kBlack, mtl_RvB);
}
