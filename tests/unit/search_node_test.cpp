// The search as a whole on one thread: mates of several lengths found with
// the right move and distance, draws by repetition and by the fifty-move
// rule, repeatable node counts, the node limit, the mate-distance window and
// a game history that is nearly full.
#include <gtest/gtest.h>

#include "board/makemove.h"
#include "board/notation.h"
#include "board_helpers.h"
#include "search/node.h"
#include "search/records.h"
#include "search_fixture.h"

namespace {

using SearchNode = SearchTest;

TEST_F(SearchNode, FindsMatesWithTheirDistance) {
  struct Case {
    const char* what;
    const char* fen;
    int depth;
    const char* best;
    int score;
  };
  const Case cases[] = {
      {"mate in 1", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -", 3, "d1d8", 9998},
      {"mate in 2", "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq -", 5, "d5f6", 9996},
      {"mate in 3", "r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq -", 7, "f8c5", 9994},
      {"mated in 2", "r1b1k2r/pppp1ppp/5q2/2b1n3/3KP3/2N3PN/PPP4P/R1BQ1B1R w kq -", 7, "d4c5", -9995},
  };
  for (const Case& c : cases) {
    const SearchOutcome r = SearchToDepth(c.fen, c.depth);
    char text[16];
    EXPECT_STREQ(MoveToStr(r.best, text), c.best) << c.what;
    EXPECT_EQ(r.score, c.score) << c.what;
    EXPECT_EQ(r.stop, kStopReport) << c.what;
  }
}

TEST_F(SearchNode, RepetitionAndFiftyMoveDrawsScoreZero) {
  // White is a rook down but checks for ever from h6 and g6.
  SearchOutcome r = SearchToDepth("q4r1k/8/8/8/8/4Q3/6PP/7K w - -", 9);
  EXPECT_EQ(r.score, 0);

  // A queen up, but every quiet move passes the fifty-move limit.
  const char* kqk = "8/8/8/4k3/8/8/8/3QK3 w - -";
  r = SearchToDepth(kqk, 6);
  EXPECT_GT(r.score, 500);
  SetGamePosition(kqk);
  CTD->pos.cnt50 = 100;
  HashClear();
  r = RunPoolSearch();
  EXPECT_EQ(r.score, 0);
}

TEST_F(SearchNode, IdenticalSearchesVisitTheSameNodes) {
  const char* kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
  const SearchOutcome a = SearchToDepth(kiwipete, 8);
  const SearchOutcome b = SearchToDepth(kiwipete, 8);
  EXPECT_GT(a.nodes, 1000u);
  EXPECT_EQ(a.nodes, b.nodes);
  EXPECT_EQ(a.best, b.best);
  EXPECT_EQ(a.score, b.score);
}

TEST_F(SearchNode, NodeLimitEndsTheSearch) {
  SetGamePosition(fen_opn);
  SetDepthLimit(kMaxDepth, 20000);
  const SearchOutcome r = RunPoolSearch();
  EXPECT_EQ(r.stop, kStopReport);
  EXPECT_NE(r.best, 0);
  EXPECT_GE(r.nodes, 20000u);
  EXPECT_LT(r.nodes, 40000u);
}

TEST_F(SearchNode, MateDistanceCutsAtNodeEntry) {
  SetGamePosition(fen_opn);
  InitSearchThreads();
  ThreadRecord* rec = ThreadData[0];
  u16 pv[kMaxPly] = {};
  // At ply 5 nothing can beat a mate in 4 plies: the window closes at once.
  EXPECT_EQ(Search(&rec->pos, kWhite, 5, 3, 9994, 20000, kCutNode, pv), 9994);
  EXPECT_EQ(Search(&rec->pos, kWhite, 5, 3, -20000, -9995, kCutNode, pv), -9995);
  EXPECT_EQ(rec->nodes, 2u);
}

TEST_F(SearchNode, NearlyFullGameHistoryIsNeverOverrun) {
  SetGamePosition("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
  // A game record that has (nearly) used its history: the search must stop
  // descending instead of writing past it.
  for (int room : {8, 1, 0}) {
    CTD->game_ply = static_cast<i16>(kHistorySize - 1 - room);
    CTD->pos.cnt50 = 0;
    SetDepthLimit(12);
    const SearchOutcome r = RunPoolSearch();
    EXPECT_EQ(r.stop, kStopReport) << room;
  }
  CTD->game_ply = 0;
}

}  // namespace
