// The evaluation parameter table.
//
// Every weight of the evaluation (material, pawn structure, mobility, king
// safety, threats and thirteen piece-square tables) is one entry of the global
// table `flist`.  The evaluation reads each weight at every use through a
// pointer to its entry, so the built-in values, the personality weights, the
// parameter file and the trainer all act on the same storage, and rebuilding
// the table never invalidates a pointer.  An entry keeps its value twice: as a
// PackedScore for the integer terms (one load, one addition) and as two
// doubles for the terms scaled by a fraction (mobility curves, king danger,
// shield, candidate and passed-pawn distances), where the unrounded scaled
// value matters.
//
// Entries are registered in a fixed order (the order of "params.txt" and of the
// report); names are compared only while the table is built or loaded.
#pragma once

#include "board/types.h"
#include "eval/packed_score.h"

struct EvalParam {
  PackedScore value;  // what the integer terms read
  double mg;          // middlegame value, for scaling and training
  double eg;          // endgame value, likewise
  float grad;         // the trainer's gradient
  u16 frozen;         // 1: the trainer leaves this entry alone
  char name[26];      // at most 25 characters; arrays share one name
};

inline constexpr int kParamRoom = 1000;        // entries of flist
inline constexpr int kNamedParams = 81;        // entries 0..80
inline constexpr int kPieceSqTables = 13;
inline constexpr int kParamCount = kNamedParams + kPieceSqTables * 64;  // 913

extern EvalParam flist[kParamRoom];
extern i32 fcnt;

// Single parameters.
extern EvalParam *mtl_pawn, *mtl_knight, *mtl_bishop, *mtl_rook, *mtl_queen, *bishop_pair;
extern EvalParam *ppawn_fking_dist, *ppawn_eking_dist, *ppawn_connected, *candidate_passer;
extern EvalParam *pawn_isolated, *pawn_weak, *pawn_blocked, *pawn_doubled;
extern EvalParam *knight_mobility, *knight_outpost, *knight_outpost_atk, *knight_trapped;
extern EvalParam *bishop_mobility, *bishop_mob2, *bishop_outpost, *bishop_outpost_atk, *bishop_trapped;
extern EvalParam *rook_mobility, *rook_mob2, *rook_openfile, *rook_7th, *rook_trapped;
extern EvalParam *queen_mobility, *queen_trapped;
extern EvalParam *pawn_shield, *enemy_checks, *king_danger1, *king_danger2, *king_trapped, *king_pawn_prox;
extern EvalParam *hung_pawn, *hung_minor, *hung_major, *attacked_pawn, *attacked_minor, *attacked_major;
extern EvalParam *ppush_threat, *pinned_piece, *pinned_pawn, *mtl_RvB, *bishop_rampawns, *stm_bonus;
extern EvalParam *tmp0, *tmp1, *tmp2, *tmp3, *tmp4, *tmp5, *tmp6, *tmp7, *tmp8;

// Arrays by the pawn's relative rank (0 = its own first rank).
extern EvalParam *ppawn[8], *ppawn_mobile[8], *ppawn_free[8];

// Piece-square tables, indexed by frame square (file + 8 * relative rank,
// files mirrored when the own king stands on files a-d).
extern EvalParam *PST_P1[64], *PST_CP[64], *PST_DP[64], *PST_N1[64], *PST_B1[64], *PST_R1[64], *PST_Q1[64];
extern EvalParam *PST_K[64], *PST_P2[64], *PST_N2[64], *PST_B2[64], *PST_R2[64], *PST_Q2[64];

// Sets the entry at the shared cursor to (mg, eg) and advances the cursor.
// "mtl_pawn" restarts the cursor at entry 0; a name that differs from the
// entry's prints an "error" line, and the values are stored all the same.
// Values are kept within the 16-bit halves of a PackedScore; the cursor never
// moves past the registered entries (a value for a position beyond them is
// reported and dropped).
void fset(const char* name, int mg, int eg);
// A line for the entry at the cursor whose values cannot be read: prints the
// "error" line with both names, leaves the entry as it is and advances the
// cursor as fset does, so the lines after it keep their places.
void fskip(const char* name);

// Appends the thirteen piece-square tables at fcnt and sets their pointers.
void InitPieceSqTables();

// Registers the 81 named entries (fcnt = 81); used by EvalInit.
void RegisterEvalParams();
