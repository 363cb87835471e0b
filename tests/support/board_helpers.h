// Test helpers for board-level tests: a scratch thread record, a reference
// move-path counter and square names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/position.h"
#include "position_checks.h"
#include "search/records.h"

struct RecordDeleter {
  void operator()(ThreadRecord* r) const { FreeThreadRecord(r); }
};
using RecordPtr = std::unique_ptr<ThreadRecord, RecordDeleter>;

// A fresh record holding the position of `fen` (asserting it was accepted).
RecordPtr RecordFromFen(const std::string& fen);

inline int Sq(const char* name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

// Legal moves of the side to move, through GenerateAll + MoveIsLegal.
std::vector<Move> LegalMoves(Position* pos);
