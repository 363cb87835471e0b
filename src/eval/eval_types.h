// Per-thread evaluation storage: the evaluation cache, the pawn hash and the
// working area of one evaluation.  They live inside each ThreadRecord, so no
// evaluation state is shared between threads and nothing here needs a lock.
//
// Evaluation cache: 32768 direct-mapped entries indexed by the low bits of the
// position key; a new position simply overwrites its slot (the next search
// node is far more likely to need the fresh entry than the old one).  The
// full key is stored and compared, so a collision of the index never returns
// a wrong score.  Pawn hash: 16384 entries of the same kind, keyed by the pawn
// key mixed with the two kings' wings, holding the pawn-structure sums.
//
// EvalWork is the scratch area every term of one evaluation reads and writes:
// attack maps built once per call, king zones, running sums, threat values
// and, for the printed report, snapshots of the sums after each group.
#pragma once

#include "board/types.h"
#include "eval/packed_score.h"

struct Position;
struct ThreadRecord;

struct EvalCacheEntry {
  u64 key;        // position key (mixed with the contempt in force); 0 = never written
  u16 threat[2];  // threat values of white and black that went with the score
  i16 score;      // result of the evaluation, side to move's view
};

struct PawnHashEntry {
  u64 key;                    // pawn key mixed with the kings' wings; 0 = never written
  PackedScore pawn_score[2];  // pawn-structure sums of white and black
};

struct EvalWork {
  Position* pos;
  ThreadRecord* rec;
  u64 occupied;
  u64 outposts[2];
  u64 all_pawns;
  u64 passed;
  u64 candidates;
  u64 hung;
  u64 free_passers;
  u64 king_zone[2];
  // Per colour: [0] every attacked square, [1]..[6] by pawns, knights,
  // bishops, rooks, queens, king; [7] unused.
  u64 attacks[2][8];
  u64 double_attacks[2];
  u64 pawn_attacks[2];
  u64 attacks_pnb[2];
  u64 attacks_pnbr[2];
  u64 attacks_pnbrq[2];
  i16 king_units[2];
  PackedScore sum[2];
  u16 threat[2];
  const u8* sq_map[2];
  u8 eval_ply;
  u8 eval_mode;
  float phase;  // 0 with (nearly) all pieces on the board, 1 with none
  PackedScore sum_pawns[2];
  PackedScore sum_passers[2];
  PackedScore sum_knights[2];
  PackedScore sum_bishops[2];
  PackedScore sum_rooks[2];
  PackedScore sum_queens[2];
  PackedScore sum_king[2];
};
