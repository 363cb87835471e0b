#include "board_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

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
  for (MoveEntry* e = r->ply[r->cur_ply].list_start; e->move != kEndOfList; ++e)
    if (MoveIsLegal(pos, pos->stm, e->move)) out.push_back(e->move);
  return out;
}

bool SamePosition(const Position& a, const Position& b) {
  return a.owner == b.owner && std::memcmp(a.board, b.board, sizeof a.board) == 0 &&
         std::memcmp(a.bb, b.bb, sizeof a.bb) == 0 && a.key == b.key && a.pawn_key == b.pawn_key &&
         a.mtl_sig[0] == b.mtl_sig[0] && a.mtl_sig[1] == b.mtl_sig[1] && a.npm[0] == b.npm[0] &&
         a.npm[1] == b.npm[1] && a.stm == b.stm && a.cnt50 == b.cnt50 && a.castle == b.castle && a.ep == b.ep &&
         a.ksq[0] == b.ksq[0] && a.ksq[1] == b.ksq[1];
}
