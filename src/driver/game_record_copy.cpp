#include "driver/game_record_copy.h"

#include "search/records.h"

void ThreadRecordDeleter::operator()(ThreadRecord* r) const noexcept { FreeThreadRecord(r); }

ThreadRecordPtr CopyGameRecord() {
  ThreadRecordPtr copy(NewThreadRecord(0xff));
  if (!copy) return copy;
  const ThreadRecord* game = CTD;
  ThreadRecord* r = copy.get();
  const int g = CopyGamePosition(game, r);
  // The entry at the game ply holds the move a take-back left to replay.
  r->undo[g] = game->undo[g];
  r->cur_ply = 1;
  return copy;
}
