// Per-thread evaluation storage: the evaluation cache, the pawn hash and the
// working area of one evaluation.  They live inside each ThreadRecord, so no
// evaluation state is shared between threads.
#pragma once

#include "board/types.h"

struct EvalCacheEntry {
  u64 key;
  i16 score;
  i16 threat[2];
};

struct PawnHashEntry {
  u64 key;
};

struct EvalWork {
  i32 phase;
};
