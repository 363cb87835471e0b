#include "search/records.h"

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
  r->pos.owner = r;
  r->pos.ep = kNoSquare;
  r->game_ply = 0;
  r->cur_ply = 1;
  r->ply[0].list_start = &r->moves[0];
  r->ply[1].list_start = &r->moves[1];
  return r;
}

void FreeThreadRecord(ThreadRecord* r) { delete r; }
