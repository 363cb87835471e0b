// The move-path counter behind "perft": counts through the staged picker on
// a thread record, added to the record's node counter.
#include <gtest/gtest.h>

#include "board_helpers.h"
#include "search/records.h"
#include "tools/perft.h"

namespace {

u64 Count(const char* fen, int depth) {
  auto rec = RecordFromFen(fen);
  rec->nodes = 0;
  Perft2(rec.get(), rec->pos.stm, 1, depth);
  return rec->nodes;
}

TEST(ConsolePerft, KnownCounts) {
  struct Case {
    const char* what;
    const char* fen;
    int depth;
    u64 paths;
  } const cases[] = {
      {"start, 1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 1, 20},
      {"start, 2", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 2, 400},
      {"start, 3", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 3, 8902},
      {"start, 4", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 4, 197281},
      // Black is mated: no path of any length.
      {"mated, 1", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -", 1, 0},
      {"mated, 3", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -", 3, 0},
      {"stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - -", 2, 0},
      // The rook on f8 covers f1: king-side castling is not counted; queen side is.
      // King: d1 d2 e2 and O-O-O; rooks: 10 and 9.
      {"castling through an attacked square", "4kr2/8/8/8/8/8/8/R3K2R w KQ -", 1, 23},
      {"depth 0 counts nothing", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Count(c.fen, c.depth), c.paths) << c.what;
}

TEST(ConsolePerft, CountsAddToTheNodeCounterAndLeaveThePositionAsItWas) {
  auto rec = RecordFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
  const Position before = rec->pos;
  rec->nodes = 100;
  Perft2(rec.get(), kWhite, 1, 2);
  EXPECT_EQ(rec->nodes, 100u + 2039u);
  EXPECT_TRUE(SamePosition(before, rec->pos));
  EXPECT_EQ(rec->game_ply, 0);
  EXPECT_EQ(rec->cur_ply, 1);
}

}  // namespace
