// Move generation, legality and make/unmake checked by move-path counts over
// the perft suite; along the trees the incremental keys must equal keys of
// the position rebuilt from its FEN, and unmake must restore every field.
#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board_helpers.h"
#include "test_support.h"

namespace {

// Counts legal move paths; with `verify` it also rebuilds every node from its
// FEN to compare the keys and checks that each unmake restores the position.
u64 Perft(Position* pos, int depth, ThreadRecord* scratch, bool verify) {
  if (verify) {
    u64 key, pawn_key;
    ComputeKeys(pos, &key, &pawn_key);
    EXPECT_EQ(pos->key, key);
    EXPECT_EQ(pos->pawn_key, pawn_key);
    char fen[128];
    MakeEPD(pos, fen);
    EXPECT_GE(SetPosition(&scratch->pos, fen), 0) << fen;
    EXPECT_EQ(scratch->pos.key, pos->key) << fen;
    EXPECT_EQ(scratch->pos.pawn_key, pos->pawn_key) << fen;
  }
  if (depth == 0) return 1;
  ThreadRecord* r = pos->owner;
  GenerateAll(pos);
  u64 total = 0;
  for (MoveEntry* e = r->ply[r->cur_ply].list_start; e->move != kEndOfList; ++e) {
    if (!MoveIsLegal(pos, pos->stm, e->move)) continue;
    if (depth == 1 && !verify) {
      ++total;
      continue;
    }
    Position before = pos->owner->pos;
    MakeMove(pos, e->move);
    total += Perft(pos, depth - 1, scratch, verify);
    UnmakeMove(pos);
    if (verify) {
      EXPECT_TRUE(SamePosition(before, *pos)) << "unmake of move " << e->move;
    }
  }
  return total;
}

class PerftSuite : public ::testing::TestWithParam<int> {};

TEST_P(PerftSuite, CountsToDepthFourAndKeysAlongTheTree) {
  REQUIRE_DATA(kPerftSuiteFile);
  ASSERT_LT(GetParam(), static_cast<int>(PerftSuiteEntries().size()));
  const PerftSuiteEntry& e = PerftSuiteEntries()[GetParam()];
  RecordPtr rec = RecordFromFen(e.fen);
  RecordPtr scratch = RecordFromFen(e.fen);
  ASSERT_GE(e.counts.size(), 4u);
  EXPECT_EQ(Perft(&rec->pos, 4, scratch.get(), false), e.counts[3]) << e.fen;
  EXPECT_EQ(Perft(&rec->pos, 3, scratch.get(), true), e.counts[2]) << e.fen;
}

INSTANTIATE_TEST_SUITE_P(AllPositions, PerftSuite, ::testing::Range(0, 126));

TEST(Perft, StartPositionDepthFive) {
  RecordPtr rec = RecordFromFen(fen_opn);
  EXPECT_EQ(Perft(&rec->pos, 5, nullptr, false), 4865609u);
}

TEST(Perft, KeysAndRestoreThreePliesDeepFromTacticalPositions) {
  // Castling, en passant and promotions with and without capture.
  for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                          "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - -",
                          "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -"}) {
    RecordPtr rec = RecordFromFen(fen);
    RecordPtr scratch = RecordFromFen(fen);
    Perft(&rec->pos, 3, scratch.get(), true);
  }
}

}  // namespace
