// Threats: pawns and pieces attacked where the owner is outnumbered (hung) or
// merely attacked, safe pawn pushes that would attack a piece, and pieces
// pinned to their king or queen.  Hung pieces also raise their owner's threat
// value, so the search does not prune on a static score that a capture is
// about to change.

#include "eval/terms.h"

namespace {

constexpr int kThreatHungPawn = 64;
constexpr int kThreatHungPiece = 256;

inline void AddThreat(EvalWork& w, int c, int amount) { w.threat[c] = static_cast<u16>(w.threat[c] + amount); }

// Hung and attacked pawns and pieces of colour c.
void AttackedMaterial(EvalWork& w, int c) {
  const Position* pos = w.pos;
  const int e = c ^ 1;
  const u64 att_c = w.attacks[c][0], att_e = w.attacks[e][0];
  const u64 pa_c = w.attacks[c][kPawn], pa_e = w.attacks[e][kPawn];
  // Squares where c is outnumbered.
  const u64 weak = (att_e & ~att_c) | (w.double_attacks[e] & ~w.double_attacks[c] & ~pa_c);

  // Pawns: only those no pawn of either colour attacks.
  const u64 pawns = pos->bb[c][kPawn] & att_e & ~pa_c & ~pa_e;
  const u64 hung_pawns = pawns & weak;
  AddParamN(w, c, hung_pawn, PopCount(hung_pawns));
  AddParamN(w, c, attacked_pawn, PopCount(pawns & ~weak));
  AddThreat(w, c, kThreatHungPawn * PopCount(hung_pawns));

  // Knights and bishops: also hung when an enemy pawn attacks them.
  const u64 minors = (pos->bb[c][kKnight] | pos->bb[c][kBishop]) & att_e;
  const u64 hung_minors = minors & (weak | pa_e);
  AddParamN(w, c, hung_minor, PopCount(hung_minors));
  AddParamN(w, c, attacked_minor, PopCount(minors & ~hung_minors & ~pa_c));

  // Rooks and queens: also hung when an enemy pawn or minor attacks them.
  const u64 majors = (pos->bb[c][kRook] | pos->bb[c][kQueen]) & att_e;
  const u64 hung_majors = majors & (weak | w.attacks_pnb[e]);
  AddParamN(w, c, hung_major, PopCount(hung_majors));
  AddParamN(w, c, attacked_major, PopCount(majors & ~hung_majors & ~w.attacks_pnb[c]));

  AddThreat(w, c, kThreatHungPiece * PopCount(hung_minors | hung_majors));
  w.hung |= hung_pawns | hung_minors | hung_majors;
}

// Safe pushes of colour c's pawns that would attack an enemy piece not
// already hung; scored against the enemy.
void PawnPushThreats(EvalWork& w, int c) {
  const Position* pos = w.pos;
  const int e = c ^ 1;
  const u64 empty = ~w.occupied;
  const u64 pawns = pos->bb[c][kPawn];
  u64 single, target, attacked;
  if (c == kWhite) {
    single = (pawns << 8) & empty;
    target = single | ((single << 8) & empty & kRank4);
  } else {
    single = (pawns >> 8) & empty;
    target = single | ((single >> 8) & empty & kRank5);
  }
  target &= ~w.attacks[e][kPawn] & ~(w.attacks[e][0] & ~w.attacks[c][kPawn]);
  attacked = c == kWhite ? WhitePawnAttacks(target) : BlackPawnAttacks(target);
  const u64 victims = pos->bb[e][0] & ~pos->bb[e][kPawn] & ~w.hung;
  AddParamN(w, e, ppush_threat, PopCount(attacked & victims));
}

// Pieces standing alone between an enemy slider and `target`.
u64 PinnedTo(const EvalWork& w, int target, u64 diagonal_sliders, u64 line_sliders) {
  u64 pinned = 0;
  u64 sliders = (diagonal_sliders & BB_BishopRays[target]) | (line_sliders & BB_RookRays[target]);
  while (sliders) {
    const u64 between = BB_Between[PopLsb(sliders)][target] & w.occupied;
    if (between && !(between & (between - 1))) pinned |= between;
  }
  return pinned;
}

// Pins against colour c: to its king by any enemy slider, and to its queen on
// the lowest square by enemy bishops and rooks.
void Pins(EvalWork& w, int c) {
  const Position* pos = w.pos;
  const u64* enemy = pos->bb[c ^ 1];
  u64 x = PinnedTo(w, pos->ksq[c], enemy[kBishop] | enemy[kQueen], enemy[kRook] | enemy[kQueen]);
  if (pos->bb[c][kQueen]) x |= PinnedTo(w, Lsb(pos->bb[c][kQueen]), enemy[kBishop], enemy[kRook]);
  const u64 own_pawns = pos->bb[c][kPawn];
  AddParamN(w, c, pinned_piece, PopCount(x & pos->bb[c][0] & ~own_pawns));
  AddParamN(w, c, pinned_pawn, PopCount(x & own_pawns));
}

}  // namespace

void EvalThreats(EvalWork& w) {
  w.hung = 0;
  AttackedMaterial(w, kWhite);
  AttackedMaterial(w, kBlack);
  PawnPushThreats(w, kWhite);
  PawnPushThreats(w, kBlack);
  Pins(w, kWhite);
  Pins(w, kBlack);
}
