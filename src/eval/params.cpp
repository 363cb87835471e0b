/*
 * Builds the parameter table and fills it. RegisterEvalParams and InitPieceSqTables append the
 * named groups and then the piece-square tables to flist in one fixed order, pointing each global
 * pointer at its slot, and MarkFrozenEntries uses the names to choose what the trainer may change.
 * fset and fskip walk the same order with a file-local cursor, so value lines are applied by
 * position and their names are only checked. EvalInit runs these steps after clearing every
 * thread's evaluation cache and pawn hash.
 */
#include "eval/params.h"

#include <cstdio>
#include <cstring>

#include "driver/program_state.h"
#include "eval/builtin_params.h"
#include "eval/evaluate.h"
#include "eval/param_file.h"
#include "eval/personality_weights.h"
#include "search/records.h"

EvalParam flist[kParamRoom];
i32 fcnt;

EvalParam *mtl_pawn, *mtl_knight, *mtl_bishop, *mtl_rook, *mtl_queen, *bishop_pair;
EvalParam *ppawn_fking_dist, *ppawn_eking_dist, *ppawn_connected, *candidate_passer;
EvalParam *pawn_isolated, *pawn_weak, *pawn_blocked, *pawn_doubled;
EvalParam *knight_mobility, *knight_outpost, *knight_outpost_atk, *knight_trapped;
EvalParam *bishop_mobility, *bishop_mob2, *bishop_outpost, *bishop_outpost_atk, *bishop_trapped;
EvalParam *rook_mobility, *rook_mob2, *rook_openfile, *rook_7th, *rook_trapped;
EvalParam *queen_mobility, *queen_trapped;
EvalParam *pawn_shield, *enemy_checks, *king_danger1, *king_danger2, *king_trapped, *king_pawn_prox;
EvalParam *hung_pawn, *hung_minor, *hung_major, *attacked_pawn, *attacked_minor, *attacked_major;
EvalParam *ppush_threat, *pinned_piece, *pinned_pawn, *mtl_RvB, *bishop_rampawns, *stm_bonus;
EvalParam *tmp0, *tmp1, *tmp2, *tmp3, *tmp4, *tmp5, *tmp6, *tmp7, *tmp8;
EvalParam *ppawn[8], *ppawn_mobile[8], *ppawn_free[8];
EvalParam *PST_P1[64], *PST_CP[64], *PST_DP[64], *PST_N1[64], *PST_B1[64], *PST_R1[64], *PST_Q1[64];
EvalParam *PST_K[64], *PST_P2[64], *PST_N2[64], *PST_B2[64], *PST_R2[64], *PST_Q2[64];

namespace {

// Index of the entry the next fset fills.
i32 cursor = 0;

// Consecutive entries registered under one name: count slots are appended and pointers[i] is set
// to the i-th of them, so an array like ppawn takes eight entries named alike.
struct NamedGroup {
  const char* name;
  EvalParam** pointers;
  int count;
};

// Registration order of the named entries 0..80.
const NamedGroup kNamedGroups[] = {
    {"mtl_pawn", &mtl_pawn, 1},
    {"mtl_knight", &mtl_knight, 1},
    {"mtl_bishop", &mtl_bishop, 1},
    {"mtl_rook", &mtl_rook, 1},
    {"mtl_queen", &mtl_queen, 1},
    {"bishop_pair", &bishop_pair, 1},
    {"ppawn", ppawn, 8},
    {"ppawn_mobile", ppawn_mobile, 8},
    {"ppawn_free", ppawn_free, 8},
    {"ppawn_fking_dist", &ppawn_fking_dist, 1},
    {"ppawn_eking_dist", &ppawn_eking_dist, 1},
    {"ppawn_connected", &ppawn_connected, 1},
    {"candidate_passer", &candidate_passer, 1},
    {"pawn_isolated", &pawn_isolated, 1},
    {"pawn_weak", &pawn_weak, 1},
    {"pawn_blocked", &pawn_blocked, 1},
    {"pawn_doubled", &pawn_doubled, 1},
    {"knight_mobility", &knight_mobility, 1},
    {"knight_outpost", &knight_outpost, 1},
    {"knight_outpost_atk", &knight_outpost_atk, 1},
    {"knight_trapped", &knight_trapped, 1},
    {"bishop_mobility", &bishop_mobility, 1},
    {"bishop_mob2", &bishop_mob2, 1},
    {"bishop_outpost", &bishop_outpost, 1},
    {"bishop_outpost_atk", &bishop_outpost_atk, 1},
    {"bishop_trapped", &bishop_trapped, 1},
    {"rook_mobility", &rook_mobility, 1},
    {"rook_mob2", &rook_mob2, 1},
    {"rook_openfile", &rook_openfile, 1},
    {"rook_7th", &rook_7th, 1},
    {"rook_trapped", &rook_trapped, 1},
    {"queen_mobility", &queen_mobility, 1},
    {"queen_trapped", &queen_trapped, 1},
    {"pawn_shield", &pawn_shield, 1},
    {"enemy_checks", &enemy_checks, 1},
    {"king_danger1", &king_danger1, 1},
    {"king_danger2", &king_danger2, 1},
    {"king_trapped", &king_trapped, 1},
    {"king_pawn_prox", &king_pawn_prox, 1},
    {"hung_pawn", &hung_pawn, 1},
    {"hung_minor", &hung_minor, 1},
    {"hung_major", &hung_major, 1},
    {"attacked_pawn", &attacked_pawn, 1},
    {"attacked_minor", &attacked_minor, 1},
    {"attacked_major", &attacked_major, 1},
    {"ppush_threat", &ppush_threat, 1},
    {"pinned_piece", &pinned_piece, 1},
    {"pinned_pawn", &pinned_pawn, 1},
    {"mtl_RvB", &mtl_RvB, 1},
    {"bishop_rampawns", &bishop_rampawns, 1},
    {"stm_bonus", &stm_bonus, 1},
    {"tmp0", &tmp0, 1},
    {"tmp1", &tmp1, 1},
    {"tmp2", &tmp2, 1},
    {"tmp3", &tmp3, 1},
    {"tmp4", &tmp4, 1},
    {"tmp5", &tmp5, 1},
    {"tmp6", &tmp6, 1},
    {"tmp7", &tmp7, 1},
    {"tmp8", &tmp8, 1},
};

// The piece-square tables in registration order.
const NamedGroup kPieceSqGroups[kPieceSqTables] = {
    {"PST_P1", PST_P1, 64}, {"PST_CP", PST_CP, 64}, {"PST_DP", PST_DP, 64}, {"PST_N1", PST_N1, 64},
    {"PST_B1", PST_B1, 64}, {"PST_R1", PST_R1, 64}, {"PST_Q1", PST_Q1, 64}, {"PST_K", PST_K, 64},
    {"PST_P2", PST_P2, 64}, {"PST_N2", PST_N2, 64}, {"PST_B2", PST_B2, 64}, {"PST_R2", PST_R2, 64},
    {"PST_Q2", PST_Q2, 64},
};

// Appends the entries of one group at fcnt: name set, values, gradient and
// frozen mark cleared (EvalInit sets the values and marks afterwards).
void AppendGroup(const NamedGroup& g) {
  // Stops at kParamRoom; the 81 named and 832 table entries, 913 in all, fit below it.
  for (int i = 0; i < g.count && fcnt < kParamRoom; ++i) {
    EvalParam& e = flist[fcnt];
    // Zeroing clears value, grad and the frozen mark, so a rebuild drops the marks of the previous
    // one.
    e = EvalParam{};
    std::snprintf(e.name, sizeof e.name, "%s", g.name);
    // flist is a fixed array, so the pointer stays valid; a rebuild from fcnt 0 puts each group
    // back in the same slots.
    g.pointers[i] = &e;
    ++fcnt;
  }
}

// Clears the evaluation cache and pawn hash of one thread record.
void ClearEvalCaches(ThreadRecord* r) {
  if (!r) return;
  for (auto& e : r->eval_cache) e = EvalCacheEntry{};
  for (auto& e : r->pawn_hash) e = PawnHashEntry{};
}

// With tune names given, only entries bearing one of those names stay free.
void MarkFrozenEntries() {
  // Without tune names every entry stays free, as AppendGroup left it; at most 64 names are
  // compared.
  int count = PBlock.tune_count;
  if (count <= 0) return;
  if (count > 64) count = 64;
  for (int i = 0; i < fcnt; ++i) {
    // Frozen unless a tune name matches; since arrays share one name, naming "PST_K" frees all 64
    // of its entries.
    flist[i].frozen = 1;
    for (int t = 0; t < count; ++t) {
      if (std::strncmp(flist[i].name, PBlock.tune_names[t], sizeof PBlock.tune_names[t]) == 0) {
        flist[i].frozen = 0;
        break;
      }
    }
  }
}

}  // namespace

void RegisterEvalParams() {
  fcnt = 0;
  for (const NamedGroup& g : kNamedGroups) AppendGroup(g);
}

void InitPieceSqTables() {
  // Must follow RegisterEvalParams: the tables append from entry 81, so PST_P1 takes 81 to 144 and
  // PST_K, the eighth table, takes 529 to 592.
  for (const NamedGroup& g : kPieceSqGroups) AppendGroup(g);
}

namespace {

// The entry that a value line named `name` is for: "mtl_pawn" restarts the
// cursor at entry 0; nullptr beyond the registered entries.
EvalParam* EntryAtCursor(const char* name) {
  // The cursor changes nowhere else but here and by advancing, so a later list of lines that does
  // not start with mtl_pawn continues where the last one stopped.
  if (std::strcmp(name, "mtl_pawn") == 0) cursor = 0;
  return cursor < fcnt ? &flist[cursor] : nullptr;
}

void ReportLine(const char* name, const EvalParam* e) { std::printf("error %s  %s\n", name, e ? e->name : ""); }

}  // namespace

void fset(const char* name, int mg, int eg) {
  EvalParam* e = EntryAtCursor(name);
  // Beyond the registered entries: report like any mismatch, store nothing.
  if (!e || std::strcmp(name, e->name) != 0) ReportLine(name, e);
  if (!e) return;
  // Clamping keeps both halves within what PackScore can hold, so each reads back unchanged.
  mg = ClampToHalf(mg);
  eg = ClampToHalf(eg);
  e->value = PackScore(mg, eg);
  e->mg = mg;
  e->eg = eg;
  ++cursor;
}

void fskip(const char* name) {
  EvalParam* e = EntryAtCursor(name);
  ReportLine(name, e);
  if (e) ++cursor;
}

void EvalInit() {
  // Cached scores were made with the old weights; null slots among the 128 thread records are
  // skipped.
  for (int i = 0; i < 128; ++i) ClearEvalCaches(ThreadData[i]);
  ClearEvalCaches(CTD);
  RegisterEvalParams();
  InitPieceSqTables();
  // Needs the names set by registration and must come after it, since AppendGroup clears the
  // marks; fset never touches frozen, so the value loads that follow keep them.
  MarkFrozenEntries();
  ApplyBuiltinParams();
  ApplyPersonalityWeights();
  // Last step, so entries set from params.txt override those set before.
  LoadEvalParams();
}
