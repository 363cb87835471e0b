/*
 * Scales evaluation parameters in place by the personality option pairs. The table lists, in call
 * order, which pair scales the entries whose names contain each substring, and
 * ApplyPersonalityWeights walks it, calling pscale once per row. Each call multiplies the doubles
 * already stored, so the scaling compounds: running ApplyPersonalityWeights a second time applies
 * every percentage again.
 */
#include "eval/personality_weights.h"

#include <cmath>
#include <cstring>

#include "driver/options.h"
#include "eval/params.h"

namespace {

// One row of the table: `pair` indexes Personality.option_weights, and `substring` is matched
// anywhere in an entry's name with strstr.
struct WeightTarget {
  WeightPair pair;
  const char* substring;
};

// Call order of the scaling; no entry is reached by two different pairs.
constexpr WeightTarget kWeightTargets[] = {
    {kWMtlPawn, "mtl_pawn"},
    {kWMtlKnight, "mtl_knight"},
    {kWMtlBishop, "mtl_bishop"},
    {kWMtlRook, "mtl_rook"},
    {kWMtlQueen, "mtl_queen"},
    {kWActivityKnight, "knight_mobility"},
    {kWActivityKnight, "knight_outpost"},
    {kWActivityKnight, "knight_outpost_atk"},
    {kWActivityBishop, "bishop_mobility"},
    {kWActivityBishop, "bishop_mob2"},
    {kWActivityBishop, "bishop_outpost"},
    {kWActivityBishop, "bishop_outpost_atk"},
    {kWActivityRook, "rook_mobility"},
    {kWActivityRook, "rook_mob2"},
    {kWActivityQueen, "queen_mobility"},
    {kWActivityKnight, "PST_N1"},
    {kWActivityKnight, "PST_N2"},
    {kWActivityBishop, "PST_B1"},
    {kWActivityBishop, "PST_B2"},
    {kWActivityRook, "PST_R1"},
    {kWActivityRook, "PST_R2"},
    {kWActivityQueen, "PST_Q1"},
    {kWActivityQueen, "PST_Q2"},
    {kWPawnStructure, "PST_P1"},
    {kWPawnStructure, "PST_P2"},
    {kWPawnStructure, "PST_CP"},
    {kWPawnStructure, "PST_DP"},
    {kWPassedPawns, "ppawn"},
    {kWPassedPawns, "candidate_passer"},
    {kWKingSafety, "king_danger1"},
    {kWKingSafety, "king_danger2"},
    {kWKingSafety, "enemy_checks"},
    {kWThreats, "hung_pawn"},
    {kWThreats, "hung_minor"},
    {kWThreats, "hung_major"},
    {kWThreats, "attacked_pawn"},
    {kWThreats, "attacked_minor"},
    {kWThreats, "attacked_major"},
    {kWThreats, "knight_trapped"},
    {kWThreats, "bishop_trapped"},
    {kWThreats, "rook_trapped"},
    {kWThreats, "queen_trapped"},
    {kWThreats, "pinned_pawn"},
    {kWThreats, "pinned_piece"},
};
// Keeps the table at 44 rows, so adding or removing a row fails to compile until this count
// changes.
static_assert(sizeof kWeightTargets / sizeof kWeightTargets[0] == 44);

}  // namespace

void pscale(const char* substring, const i16* pair) {
  for (int i = 0; i < fcnt; ++i) {
    EvalParam& e = flist[i];
    if (!std::strstr(e.name, substring)) continue;
    // Example: pair {120, 80} on mg 50 and eg 40 gives m = 60 and g = 32. An entry that no
    // substring matches keeps its values.
    float m = static_cast<float>((pair[0] * 0.01) * e.mg);
    float g = static_cast<float>((pair[1] * 0.01) * e.eg);
    e.mg = m;
    e.eg = g;
    e.value = PackScore(ClampToHalf(std::lround(m)), ClampToHalf(std::lround(g)));
  }
}

void ApplyPersonalityWeights() {
  for (const WeightTarget& t : kWeightTargets) pscale(t.substring, Personality.option_weights[t.pair]);
}
