// King safety of one colour: the king's table value, its pawn shelter, the
// danger from the enemy's attack on the king zone and its safe checks, a
// trapped king and the king's distance from the pawns.  Shelter, attack
// units and danger count only while the enemy keeps more than a rook and a
// minor piece; with less, an attack on the king is no longer the main story.
//
// Attack units start from the pawn storm and the pieces bearing on the zone
// (gathered while the attack maps were built) and grow with attacked zone
// squares the defender does not cover, and with safe checks.  The danger
// grows with the square of the units, capped so a hopeless king does not
// swamp everything else.

#include "eval/terms.h"

namespace {

constexpr int kThreatQueenContact = 800;
constexpr int kMaxShelter = 9;
constexpr int kMaxDangerUnits = 39;

// Steps the king needs to widen a box around itself until it holds a pawn.
int PawnDistanceSteps(int k, u64 pawns) {
  u64 box = BB_KingRays[k] | SquareBit(k);
  box |= (box << 8) | (box >> 8);
  int n = 0;
  while (!(box & pawns)) {
    ++n;
    box |= ShiftWest(box) | ShiftEast(box);
    box |= (box << 8) | (box >> 8);
  }
  return n;
}

}  // namespace

void EvaluateKingSafety(EvalWork* work, int c, int k) {
  EvalWork& w = *work;
  const Position* pos = w.pos;
  const int e = c ^ 1;
  const u64 zone = w.king_zone[c];
  const u64* att_e = w.attacks[e];

  AddParam(w, c, PST_K[w.sq_map[c][k]]);

  if (pos->npm[e] > 8) {
    // Shelter: own pawns, and the two squares in front of each, one rank
    // ahead of the zone.
    const u64 pawns = pos->bb[c][kPawn];
    const u64 zone_ahead = c == kWhite ? zone << 8 : zone >> 8;
    const u64 cover = c == kWhite ? pawns | (pawns << 8) | (pawns << 16) : pawns | (pawns >> 8) | (pawns >> 16);
    int s = PopCount(zone_ahead & cover);
    if (s > kMaxShelter) s = kMaxShelter;
    AddScaled(w, c, static_cast<float>((s - kMaxShelter) * 0.111), pawn_shield);

    // Squares where an enemy piece could stand and check without being taken.
    const u64 safe = ~pos->bb[e][0] & ~w.attacks_pnbr[c] & ~w.double_attacks[c] &
                     ~(w.attacks[c][0] & ~w.double_attacks[e]);
    const u64 diag = BishopAttacks(k, w.occupied) & safe;
    const u64 orth = RookAttacks(k, w.occupied) & safe;
    const u64 knight_checks = BB_KnightRays[k] & att_e[kKnight] & safe;

    if (att_e[kQueen] & zone & (diag | orth)) w.threat[c] = static_cast<u16>(w.threat[c] + kThreatQueenContact);

    const bool queen_diag = (diag & att_e[kQueen]) != 0;
    const bool queen_orth = (orth & att_e[kQueen]) != 0;
    int u = w.king_units[c];
    u -= s < 8 ? s : 8;
    u += 4 * PopCount(zone & att_e[kPawn] & w.double_attacks[e]);
    u += 4 * PopCount((zone & att_e[kKnight] & ~w.attacks_pnb[c]) | knight_checks);
    u += 3 * PopCount(att_e[kBishop] & (diag | (zone & ~w.attacks_pnb[c])));
    u += 4 * PopCount(att_e[kRook] & (orth | (zone & ~w.attacks_pnbr[c])));
    u += 4 * PopCount(zone & att_e[kQueen] & ~w.attacks_pnbrq[c]);
    u += 4 * queen_diag + 4 * queen_orth;

    const int checks = queen_diag + queen_orth + PopCount(diag & att_e[kBishop]) + PopCount(orth & att_e[kRook]) +
                       PopCount(knight_checks);
    if (checks > 0) {
      u += checks;
      AddParamN(w, c, enemy_checks, checks);
    }

    if (u > 1) {
      const int units = u < kMaxDangerUnits ? u : kMaxDangerUnits;
      const float g = static_cast<float>(0.0018 * units * units);
      const bool enemy_queen = (pos->mtl_sig[e] & 0xF0000) != 0;
      AddScaled(w, c, g, enemy_queen ? king_danger1 : king_danger2);
    }
  }

  if (!(BB_KingRays[k] & ~pos->bb[c][0] & ~att_e[0])) AddParam(w, c, king_trapped);

  if (w.all_pawns) {
    const int n = PawnDistanceSteps(k, w.all_pawns);
    if (n) AddParamN(w, c, king_pawn_prox, n);
  }

  w.sum_king[c] = w.sum[c];
}
