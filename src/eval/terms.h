// What the evaluation's term groups share: the steps of Evaluate that live in
// their own files, the way a term is added to a colour's running sum, and the
// board masks and distances the terms use.
//
// A plain term adds a parameter's packed value (middlegame and endgame at
// once) to the colour's sum; a whole-number multiple multiplies the packed
// value.  A curve-scaled term multiplies the parameter's two doubles by a
// single-precision factor, truncates each product toward zero and packs the
// two results; only these terms touch floating point.
#pragma once

#include "board/bitboard.h"
#include "board/position.h"
#include "eval/eval_types.h"
#include "eval/params.h"

inline constexpr u64 kLightSquares = 0x55AA55AA55AA55AAULL;
inline constexpr u64 kDarkSquares = 0xAA55AA55AA55AA55ULL;

inline void AddParam(EvalWork& w, int c, const EvalParam* p) { w.sum[c] = AddScore(w.sum[c], p->value); }
inline void AddParamN(EvalWork& w, int c, const EvalParam* p, int n) {
  w.sum[c] = AddScore(w.sum[c], MulScore(p->value, n));
}
inline void AddScaled(EvalWork& w, int c, float f, const EvalParam* p) {
  int mg = static_cast<int>(static_cast<double>(f) * p->mg);
  int eg = static_cast<int>(static_cast<double>(f) * p->eg);
  w.sum[c] = AddScore(w.sum[c], PackScore(mg, eg));
}

// Blend of a packed pair by the game phase (0 middlegame, 1 endgame): the
// endgame product in single precision, the rest in double, truncated.
inline int TaperScore(PackedScore x, float phase) {
  return static_cast<int>(static_cast<double>(static_cast<float>(ScoreEg(x)) * phase) +
                          static_cast<double>(ScoreMg(x)) * (1.0 - phase));
}

inline int Distance(int a, int b) {
  int df = FileOf(a) - FileOf(b), dr = RankOf(a) - RankOf(b);
  df = df < 0 ? -df : df;
  dr = dr < 0 ? -dr : dr;
  return df > dr ? df : dr;
}

inline u64 FileMask(int sq) { return kFileA << FileOf(sq); }
inline u64 ShiftWest(u64 b) { return (b & ~kFileA) >> 1; }
inline u64 ShiftEast(u64 b) { return (b & ~kFileH) << 1; }
inline u64 FillNorth(u64 b) {
  b |= b << 8;
  b |= b << 16;
  return b | (b << 32);
}
inline u64 FillSouth(u64 b) {
  b |= b >> 8;
  b |= b >> 16;
  return b | (b >> 32);
}
inline u64 WhitePawnAttacks(u64 p) { return ((p << 7) & ~kFileH) | ((p << 9) & ~kFileA); }
inline u64 BlackPawnAttacks(u64 p) { return ((p >> 9) & ~kFileH) | ((p >> 7) & ~kFileA); }

// Kings on the same wing: both on files a-d or both on files e-h.
inline bool SameWing(const EvalWork& w) { return w.sq_map[0][0] == w.sq_map[1][56]; }

// Steps of Evaluate in their own files.
void EvalPawnSets(EvalWork& w);           // pawn attacks, spans, outposts, passers, candidates, storm
void EvalPawnStructure(EvalWork& w);      // pawn hash or pawn terms, blocked pawns
void EvalPieces(EvalWork& w);             // knights, bishops, rooks, queens
void EvaluateKingSafety(EvalWork* w, int c, int k);
void EvalCandidatePassers(EvalWork& w);
void EvalPassedPawns(EvalWork& w);
void EvalThreats(EvalWork& w);
void EvalClosingTerms(EvalWork& w);       // side to move, bishop pair, rammed pawns, rook against minor
