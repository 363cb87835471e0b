#include "driver/game_record_copy.h"

#include <algorithm>

#include "search/records.h"

void ThreadRecordDeleter::operator()(ThreadRecord* r) const noexcept { FreeThreadRecord(r); }

ThreadRecordPtr CopyGameRecord() {
  ThreadRecordPtr copy(NewThreadRecord(0xff));
  if (!copy) return copy;
  const ThreadRecord* game = CTD;
  ThreadRecord* r = copy.get();
  r->pos = game->pos;
  r->pos.owner = r;
  const int g = std::clamp<int>(game->game_ply, 0, kHistorySize - 1);
  // The entry at the game ply holds the move a take-back left to replay.
  std::copy(game->undo, game->undo + g + 1, r->undo);
  r->game_ply = static_cast<i16>(g);
  r->cur_ply = 1;
  r->last_move = game->last_move;
  return copy;
}
