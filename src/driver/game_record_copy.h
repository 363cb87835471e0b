// A private copy of the game record.
//
// Console commands that walk through moves only to look at them (the
// table's principal variation, the game written to a PGN file) make and
// take back those moves on a copy of the game position and its history.
// The game record itself stays untouched, so such a command may run while
// a search is starting and its threads are copying the game position.  The
// copy is a whole thread record (position, history, ply stack, move
// lists), allocated per command and freed with it.
#pragma once

#include <memory>

struct ThreadRecord;

struct ThreadRecordDeleter {
  void operator()(ThreadRecord* r) const noexcept;
};
using ThreadRecordPtr = std::unique_ptr<ThreadRecord, ThreadRecordDeleter>;

// A copy of CTD's position and game history, its search ply at the root
// (1); empty when memory is short.
ThreadRecordPtr CopyGameRecord();
