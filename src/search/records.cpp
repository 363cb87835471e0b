/*
 * Defines the shared search globals and the life cycle of a ThreadRecord. A record is allocated
 * zeroed, then takes a copy of the game's position and history. SearchData can be reset to its
 * start-up values.
 */
#include "search/records.h"

#include <algorithm>
#include <new>

#include "search/locks.h"

SearchRecord SearchData;
ThreadRecord* ThreadData[128];
ThreadRecord* CTD;

Spinlock spinlock1;
Spinlock spinlock2;
Spinlock spinlock3;

ThreadRecord* NewThreadRecord(u8 thread_id) {
  // Value-initialisation zero-fills the whole record.
  ThreadRecord* r = new (std::nothrow) ThreadRecord{};
  if (!r) return nullptr;
  r->thread_id = thread_id;
  // The search reaches the thread's tables through pos->owner, so the position must point back to
  // its own record.
  r->pos.owner = r;
  // Zero-filling would leave the en-passant square at 0, which is a real square.
  r->pos.ep = kNoSquare;
  r->game_ply = 0;
  // Ply 1 is the root. Ply 0's list starts at the first entry and ply 1's list right after it.
  r->cur_ply = 1;
  r->ply[0].list_start = &r->moves[0];
  r->ply[1].list_start = &r->moves[1];
  return r;
}

void FreeThreadRecord(ThreadRecord* r) { delete r; }

int CopyGamePosition(const ThreadRecord* game, ThreadRecord* r) {
  r->pos = game->pos;
  // The copied position still points at the game record until this line.
  r->pos.owner = r;
  // A negative ply becomes 0 and one past the history becomes its last index, so the copy never
  // overruns undo.
  const int g = std::clamp<int>(game->game_ply, 0, kHistorySize - 1);
  std::copy(game->undo, game->undo + g, r->undo);
  r->game_ply = static_cast<i16>(g);
  r->last_move = game->last_move;
  return g;
}

void ResetSearchData() {
  SearchRecord& sd = SearchData;
  sd.n_threads = 1;
  sd.use_hash = 1;
  sd.hash_mb = 64;
  sd.hash_age = 0;
  sd.ponder = 0;
  sd.move_overhead = 0;
  sd.side = 0;
  sd.multipv = 0;
  sd.infinite = 0;
  sd.mode = kModeIdle;
  sd.node_limit = 0;
  sd.depth_limit = kMaxDepth;
  sd.tc_moves = 1;
  sd.tc_time = 5.0;
  sd.increment = 0;
  sd.time_left[0] = sd.time_left[1] = 5.0;
  sd.movestogo = 0;
  sd.target_time = 1.0;
  sd.elapsed = 0.0;
  sd.stop = kStopRun;
  sd.calib_nps = 0;
  sd.full_elo = 0;
  sd.target_nps = 0;
  sd.nps_limit_on = 0;
  sd.iter_depth = 0;
  sd.best_depth = 0;
  sd.best_score = 0;
  for (auto& m : sd.pv) m = 0;
  sd.root_eval = 0;
  sd.bestchange_depth = 0;
  sd.single_reply = 0;
  sd.last_depth = 0;
  for (auto& s : sd.score_by_depth) s = 0;
  for (auto& n : sd.nodes_by_depth) n = 0;
  for (auto& t : sd.totals) t = 0;
  sd.hashfull = 0;
  sd.root_wdl = -1;
  sd.root_tb_score[0] = sd.root_tb_score[1] = 0;
  sd.root_tb_move = 0;
}
