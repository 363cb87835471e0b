/*
 * Checks the precomputed bitboard tables. Rook and bishop attacks are compared with hand-listed
 * sets and with a square-by-square ray walk over pseudo-random occupancies. The between, pawn,
 * king and knight tables are checked by spot values and counts, and the Zobrist table by fixed
 * values that a second initialisation must reproduce.
 */
#include <gtest/gtest.h>

#include "board/bitboard.h"
#include "board/zobrist.h"
#include "board_helpers.h"
#include "test_support.h"

namespace {

// ORs the bit of each named square into one bitboard, so expected sets can be written by square
// name; an empty list gives 0.
u64 Squares(std::initializer_list<const char*> names) {
  u64 b = 0;
  for (auto n : names) b |= SquareBit(Sq(n));
  return b;
}

class BoardTables : public ::testing::Test {
 protected:
  void SetUp() override { InitEngineForTests(); }
};

TEST_F(BoardTables, SliderAttacksOnEmptyBoardAndWithBlockers) {
  EXPECT_EQ(PopCount(RookAttacks(Sq("a1"), 0)), 14);
  EXPECT_EQ(BishopAttacks(Sq("h8"), 0), Squares({"a1", "b2", "c3", "d4", "e5", "f6", "g7"}));
  u64 occ = Squares({"e4", "e6", "b4"});
  // Each ray includes its first blocker (e6, b4) and stops there; e4 is in the occupancy too but
  // is not in its own attack set.
  EXPECT_EQ(RookAttacks(Sq("e4"), occ),
            Squares({"e5", "e6", "d4", "c4", "b4", "e1", "e2", "e3", "f4", "g4", "h4"}));
}

TEST_F(BoardTables, SliderAttacksMatchARayWalk) {
  // Compare against a plain walk for pseudo-random occupancies.
  u64 seed = 0x9e3779b97f4a7c15ULL;
  const int dirs[8][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  for (int iter = 0; iter < 2000; ++iter) {
    // Three xorshift steps advance the seed; ANDing it with a shifted copy leaves roughly a
    // quarter of the squares occupied, so rays often pass several squares before a blocker.
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    u64 occ = seed & (seed >> 3);
    int sq = iter & 63;
    u64 expect[2] = {0, 0};
    // The first four directions are rook steps and the last four bishop steps, so expect[d >= 4]
    // sorts each ray into the right set; the walk adds the blocked square before breaking, as the
    // tables must.
    for (int d = 0; d < 8; ++d) {
      int f = FileOf(sq) + dirs[d][0], r = RankOf(sq) + dirs[d][1];
      while (f >= 0 && f < 8 && r >= 0 && r < 8) {
        expect[d >= 4] |= SquareBit(r * 8 + f);
        if (occ & SquareBit(r * 8 + f)) break;
        f += dirs[d][0], r += dirs[d][1];
      }
    }
    ASSERT_EQ(RookAttacks(sq, occ), expect[0]) << sq;
    ASSERT_EQ(BishopAttacks(sq, occ), expect[1]) << sq;
  }
}

TEST_F(BoardTables, BetweenPawnAndLeaperTables) {
  EXPECT_EQ(BB_Between[Sq("a1")][Sq("h8")], Squares({"b2", "c3", "d4", "e5", "f6", "g7"}));
  EXPECT_EQ(BB_Between[Sq("a1")][Sq("b3")], 0u);
  EXPECT_EQ(BB_Between[Sq("e4")][Sq("e5")], 0u);
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b) ASSERT_EQ(BB_Between[a][b], BB_Between[b][a]);
  EXPECT_EQ(BB_PawnRays[kWhite][Sq("h2")], Squares({"g3"}));
  EXPECT_EQ(BB_PawnRays[kBlack][Sq("a7")], Squares({"b6"}));
  EXPECT_EQ(PopCount(BB_PawnSpan[kWhite][Sq("e2")]), 18);
  EXPECT_EQ(PopCount(BB_PawnSpan[kBlack][Sq("a7")]), 12);
  EXPECT_EQ(PopCount(BB_KingRays[Sq("a1")]), 3);
  EXPECT_EQ(BB_KnightRays[Sq("a1")], Squares({"b3", "c2"}));
  EXPECT_EQ(PopCount(BB_KnightRays[Sq("d4")]), 8);
}

TEST_F(BoardTables, ZobristKeysAreTheFixedSequence) {
  // Spot values at indexes 0, 1 and 1023 pin the table; re-initialising must leave entry 512
  // unchanged, so key setup draws nothing fresh.
  EXPECT_EQ(rtable[0], 0xE708E34F294DDE49ULL);
  EXPECT_EQ(rtable[1], 0x6338AB3E8B29B46DULL);
  EXPECT_EQ(rtable[1023], 0x03F2B2C0F6AFA13CULL);
  u64 before = rtable[512];
  InitZobristKeys();
  EXPECT_EQ(rtable[512], before);
}

}  // namespace
