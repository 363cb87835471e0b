// Staged move picker: in full mode every legal move comes out exactly once
// (move-path counts through the picker equal the perft suite's), the hash
// move comes first and again in its stage, and the ordering scores follow
// the capture, promotion and quiet rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board_helpers.h"
#include "search/picker.h"
#include "search/records.h"
#include "test_support.h"

namespace {

void StartNode(ThreadRecord* rec, u16 stage, Move hash_move) {
  Position* pos = &rec->pos;
  PlyInfo* pi = &rec->ply[rec->cur_ply];
  const int side = pos->stm;
  pi->checker = static_cast<u8>(GetAtakr(pos, pos->ksq[side], side ^ 1, Occupancy(pos)));
  pi->in_check = pi->checker != kNoSquare;
  pi->hash_move = hash_move;
  pi->stage = stage;
}

u64 PickerPerft(ThreadRecord* rec, int depth) {
  Position* pos = &rec->pos;
  PlyInfo* pi = &rec->ply[rec->cur_ply];
  StartNode(rec, kPickFull, 0);
  u64 n = 0;
  while (MoveEntry* e = GetNextMove(pos)) {
    if (e->move == kNullMove || !MoveIsLegal(pos, pos->stm, e->move)) continue;
    pi->current = e;
    if (depth == 1) {
      ++n;
      continue;
    }
    MakeMove(pos, e->move);
    n += PickerPerft(rec, depth - 1);
    UnmakeMove(pos);
  }
  return n;
}

TEST(SearchPicker, MovePathsThroughThePickerMatchThePerftSuite) {
  REQUIRE_DATA(kPerftSuiteFile);
  int tested = 0;
  for (const PerftSuiteEntry& e : PerftSuiteEntries()) {
    auto rec = RecordFromFen(e.fen);
    ASSERT_GE(e.counts.size(), 3u) << e.fen;
    EXPECT_EQ(PickerPerft(rec.get(), 3), e.counts[2]) << e.fen;
    ++tested;
  }
  EXPECT_GT(tested, 100);
}

TEST(SearchPicker, HashMoveComesFirstAndAgainInItsStage) {
  auto rec = RecordFromFen("4k3/8/8/3p4/4P3/8/8/4K3 w - -");
  const Move capture = MakeMoveCode(Sq("e4"), Sq("d5"));
  StartNode(rec.get(), kPickHashMove | kPickFull, capture);
  std::vector<Move> order;
  while (MoveEntry* e = GetNextMove(&rec->pos)) order.push_back(e->move);
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order[0], capture);
  EXPECT_EQ(order[1], capture);  // handed out again among the captures
  EXPECT_EQ(std::count(order.begin(), order.end(), capture), 2);
}

struct OrderCase {
  const char* what;
  const char* fen;
  const char* from;
  const char* to;
  u16 flags;
  u16 stage;
  int score;
};

TEST(SearchPicker, CaptureAndPromotionScores) {
  const OrderCase cases[] = {
      {"knight takes a defended pawn", "4k3/8/8/3p4/2p5/8/1N6/4K3 w - -", "b2", "c4", 0, kPickFull, 5},
      {"queen takes an undefended rook", "4k3/8/8/7r/8/8/8/4K2Q w - -", "h1", "h5", 0, kPickFull, 235},
      {"bishop takes a bishop, even exchange", "4k3/8/5p2/4b3/8/8/1B6/4K3 w - -", "b2", "e5", 0, kPickFull, 221},
      {"queen promotion, safe", "4k3/P7/8/8/8/8/8/4K3 w - -", "a7", "a8", kPromoQueen, kPickFull, 203},
      {"knight promotion waits among quiets", "4k3/P7/8/8/8/8/8/4K3 w - -", "a7", "a8", kPromoKnight, kPickFull, 15},
      {"capture mode: queen promotion", "4k3/P7/8/8/8/8/8/4K3 w - -", "a7", "a8", kPromoQueen, kPickChecks, 209},
      {"capture mode: pawn takes queen", "4k3/8/8/3q4/4P3/8/8/4K3 w - -", "e4", "d5", 0, 0, 249},
  };
  for (const OrderCase& c : cases) {
    auto rec = RecordFromFen(c.fen);
    StartNode(rec.get(), c.stage, 0);
    const Move want = MakeMoveCode(Sq(c.from), Sq(c.to), c.flags);
    int score = -1000;
    while (MoveEntry* e = GetNextMove(&rec->pos))
      if (e->move == want) score = e->score;
    EXPECT_EQ(score, c.score) << c.what;
  }
}

TEST(SearchPicker, CaptureModeSkipsUnderPromotionsAndAddsQuietChecks) {
  // White: queen d1 can check on d7/d8 lines, knight f5 can check from d6/g7,
  // pawn b6 steps to b7; the a7 pawn promotes.
  auto rec = RecordFromFen("4k3/P7/1P6/5N2/8/8/8/3QK3 w - -");
  StartNode(rec.get(), kPickChecks, 0);
  std::vector<Move> moves;
  while (MoveEntry* e = GetNextMove(&rec->pos)) moves.push_back(e->move);
  auto has = [&](const char* f, const char* t, u16 flags = 0) {
    return std::count(moves.begin(), moves.end(), MakeMoveCode(Sq(f), Sq(t), flags)) > 0;
  };
  EXPECT_TRUE(has("a7", "a8", kPromoQueen));
  EXPECT_FALSE(has("a7", "a8", kPromoKnight));
  EXPECT_TRUE(has("f5", "d6"));  // knight check
  EXPECT_TRUE(has("f5", "g7"));
  EXPECT_TRUE(has("d1", "d8"));  // queen check along the eighth rank
  EXPECT_TRUE(has("d1", "d7"));  // and on the diagonal
  EXPECT_TRUE(has("b6", "b7"));  // sixth to seventh rank
  EXPECT_FALSE(has("f5", "h4"));  // quiet non-check

  // Without the checks bit the quiescence picker stops after the captures.
  StartNode(rec.get(), 0, 0);
  int n = 0;
  while (GetNextMove(&rec->pos)) ++n;
  EXPECT_EQ(n, 1);  // a8=Q only
}

TEST(SearchPicker, QuietScoresFromHistoryAndKillers) {
  auto rec = RecordFromFen("4k3/8/8/8/8/8/8/R3K3 w - -");
  // Search ply 2, reached by a black knight move (kind 2).
  rec->cur_ply = 2;
  rec->ply[2].list_start = &rec->moves[40];
  rec->moves[10] = MoveEntry{MakeMoveCode(Sq("b8"), Sq("c6")), 0, 10, 0};
  rec->ply[1].current = &rec->moves[10];
  rec->moves[0] = MoveEntry{kEndOfList, 0, 0, 0};
  rec->ply[0].current = &rec->moves[0];
  const Move a1a5 = MakeMoveCode(Sq("a1"), Sq("a5")), a1a6 = MakeMoveCode(Sq("a1"), Sq("a6"));
  rec->history[kKnight][PieceCode(kWhite, kRook)][Sq("a5")] = 4096;
  rec->history[0][PieceCode(kWhite, kRook)][Sq("a5")] = 2048;
  rec->history[kKnight][PieceCode(kWhite, kRook)][Sq("a6")] = 4096;
  rec->history[0][PieceCode(kWhite, kRook)][Sq("a6")] = 2048;
  rec->ply[2].killer[0] = a1a6;
  StartNode(rec.get(), kPickFull, 0);
  int s5 = -1, s6 = -1;
  std::vector<Move> order;
  while (MoveEntry* e = GetNextMove(&rec->pos)) {
    order.push_back(e->move);
    if (e->move == a1a5) s5 = e->score;
    if (e->move == a1a6) s6 = e->score;
  }
  EXPECT_EQ(s5, 12);
  EXPECT_EQ(s6, 72);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order[0], a1a6);
  EXPECT_EQ(order[1], a1a5);
}

TEST(SearchPicker, PrescoreAllScoresEveryKind) {
  auto rec = RecordFromFen("3rk3/P6P/8/8/3p4/8/8/4K3 w - -");
  rec->moves[0] = MoveEntry{kEndOfList, 0, 0, 0};
  rec->ply[0].current = &rec->moves[0];
  rec->ply[1].hash_move = MakeMoveCode(Sq("e1"), Sq("f1"));
  rec->ply[1].killer[0] = MakeMoveCode(Sq("e1"), Sq("d1"));
  GenerateAll(&rec->pos);
  PrescoreAll(&rec->pos, rec->ply[1].list_start);
  auto score_of = [&](Move m) {
    for (MoveEntry* e = rec->ply[1].list_start; e->move != kEndOfList; ++e)
      if (e->move == m) return static_cast<int>(e->score);
    return -1000;
  };
  // History is 0 everywhere in a fresh record, so quiet moves score their bonus.
  EXPECT_EQ(score_of(MakeMoveCode(Sq("e1"), Sq("f1"))), 255);               // hash move
  EXPECT_EQ(score_of(MakeMoveCode(Sq("e1"), Sq("d1"))), 60);                // first killer
  EXPECT_EQ(score_of(MakeMoveCode(Sq("e1"), Sq("d2"))), 0);
  EXPECT_EQ(score_of(MakeMoveCode(Sq("a7"), Sq("a8"), kPromoRook)), 0);     // quiet score
  EXPECT_EQ(score_of(MakeMoveCode(Sq("h7"), Sq("h8"), kPromoQueen)), 209);  // safe queening
  EXPECT_EQ(score_of(MakeMoveCode(Sq("a7"), Sq("a8"), kPromoQueen)), 4);    // the rook takes it
  EXPECT_EQ(score_of(MakeMoveCode(Sq("d4"), Sq("d3"))), -1000);             // not white's
}

}  // namespace
