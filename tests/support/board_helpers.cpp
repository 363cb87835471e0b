/*
 * Builds a fresh thread record from a FEN for tests, and filters the generator's pseudo-moves down
 * to the legal ones.
 */
#include "board_helpers.h"

#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/movegen.h"
#include "test_support.h"

RecordPtr RecordFromFen(const std::string& fen) {
  InitEngineForTests();
  RecordPtr r(NewThreadRecord(0));
  EXPECT_GE(SetPosition(&r->pos, fen.c_str()), -1) << fen;
  return r;
}

std::vector<Move> LegalMoves(Position* pos) {
  GenerateAll(pos);
  std::vector<Move> out;
  ThreadRecord* r = pos->owner;
  // Walks the list GenerateAll left at the owner's current ply, up to its kEndOfList mark.
  for (MoveEntry* e = r->ply[r->cur_ply].list_start; e->move != kEndOfList; ++e)
    if (MoveIsLegal(pos, pos->stm, e->move)) out.push_back(e->move);
  return out;
}
