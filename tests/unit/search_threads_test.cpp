// The pool of search threads: rebuilt with different sizes it answers every
// search exactly once, helpers never outlive a search that ends early, a
// shutdown ends a running search, and a multi-thread search runs clean (this
// test also runs under ThreadSanitizer in CI).
#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/movegen.h"
#include "search/info.h"
#include "search_fixture.h"

namespace {

using SearchThreads = SearchTest;

TEST_F(SearchThreads, PoolOfAnySizeAnswersEachSearchOnce) {
  const char* kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
  for (int n : {1, 4, 128, 3, 1}) {
    ResizePool(n);
    const SearchOutcome r = SearchToDepth(kiwipete, 5);
    EXPECT_EQ(r.stop, kStopReport) << n;
    EXPECT_TRUE(IsLegalMove(&CTD->pos, r.best)) << n;
    EXPECT_EQ(ThreadsAreBusy(), 0) << n;
    EXPECT_EQ(SearchData.best_depth, 5) << n;
    for (int i = 0; i < n; ++i) EXPECT_EQ(ThreadData[i]->thread_state.load(), kThreadIdle) << n;
  }
}

TEST_F(SearchThreads, FourThreadSearch) {
  ResizePool(4);
  const SearchOutcome r = SearchToDepth("r1bqkb1r/pp1ppppp/2n2n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R b KQkq -", 9);
  EXPECT_EQ(r.stop, kStopReport);
  EXPECT_TRUE(IsLegalMove(&CTD->pos, r.best));
  EXPECT_EQ(r.depth, 9);
  // The helpers searched too: the summed count exceeds thread 0's.
  EXPECT_GT(r.nodes, ThreadData[0]->nodes.load());
  EXPECT_GT(SearchData.nodes_by_depth[9], 0u);
}

TEST_F(SearchThreads, HelpersReturnWhenTheSearchEndsInItsFirstIteration) {
  ResizePool(4);
  const SearchOutcome r = SearchToDepth("R5k1/5ppp/8/8/8/8/5PPP/6K1 b - -", 10);  // mated
  EXPECT_EQ(r.stop, kStopReportNoMove);
  EXPECT_EQ(ThreadsAreBusy(), 0);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(ThreadData[i]->nodes.load(), 0u);
}

TEST_F(SearchThreads, ShutdownEndsARunningSearch) {
  ResizePool(2);
  SetGamePosition(fen_opn);
  SetDepthLimit(kMaxDepth);
  PrepareNewSearch();
  StartSearch();
  SleepMs(30);
  EXPECT_GT(ThreadsAreBusy(), 0);
  KillThreadPool(2);
  EXPECT_EQ(SearchData.stop, kStopShutdown);
  ASSERT_EQ(CreateThreadPool(2), 0);  // the fixture shuts this one down
}

}  // namespace
