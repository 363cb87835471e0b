// The root: positions without a legal move, the depth-0 answer, several
// principal-variation lines, searches that must wait for "stop" or
// "ponderhit" before they answer, and the publication of a tablebase move.
#include <gtest/gtest.h>

#include <string>

#include "board/notation.h"
#include "search/root.h"
#include "search_fixture.h"

namespace {

using SearchRoot = SearchTest;

// Waits, in 1 ms steps for at most 10 seconds, until thread 0 has published
// the score `score`; false when it never came.
bool AwaitPublishedScore(int score) {
  const double deadline = MonotonicSeconds() + 10.0;
  while (SearchData.best_score != score) {
    if (MonotonicSeconds() > deadline) return false;
    SleepMs(1);
  }
  return true;
}

TEST_F(SearchRoot, MateAndStalemateAtTheRoot) {
  struct Case {
    const char* fen;
    int score;
  };
  const Case cases[] = {
      {"R5k1/5ppp/8/8/8/8/5PPP/6K1 b - -", -9999},  // checkmated
      {"7k/5Q2/6K1/8/8/8/8/8 b - -", 0},            // stalemate
  };
  for (const Case& c : cases) {
    const SearchOutcome r = SearchToDepth(c.fen, 10);
    EXPECT_EQ(r.best, 0) << c.fen;
    EXPECT_EQ(r.score, c.score) << c.fen;
    EXPECT_EQ(r.depth, 1) << c.fen;
    EXPECT_EQ(r.stop, kStopReportNoMove) << c.fen;
  }
}

TEST_F(SearchRoot, DepthZeroAnswersWithTheQuiescenceSearch) {
  // The hanging queen is taken by the quiescence search.
  SearchOutcome r = SearchToDepth("4k3/8/8/3q4/4P3/8/8/R3K3 w - -", 0);
  char text[16];
  EXPECT_STREQ(MoveToStr(r.best, text), "e4d5");
  EXPECT_GT(r.score, 500);
  EXPECT_EQ(r.stop, kStopReport);

  // In check there is no quiescence answer.
  r = SearchToDepth("4k3/8/8/8/8/8/3q4/4K3 w - -", 0);
  EXPECT_EQ(r.best, 0);
  EXPECT_EQ(r.stop, kStopReport);
}

TEST_F(SearchRoot, SeveralLinesAreSearchedAndPrinted) {
  Personality.MultiPV = 3;
  PBlock.noise = 0;
  testing::internal::CaptureStdout();
  // Black has exactly two legal moves.
  const SearchOutcome r = SearchToDepth("7k/8/5K2/8/8/8/8/R7 b - -", 3);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(r.best, 0);
  EXPECT_NE(out.find("info multipv 1 depth 3 "), std::string::npos) << out;
  EXPECT_NE(out.find("info multipv 2 depth 3 "), std::string::npos) << out;
  EXPECT_EQ(out.find("multipv 3"), std::string::npos) << out;
}

TEST_F(SearchRoot, InfiniteAndPonderSearchesWaitBeforeAnswering) {
  const char* mate_in_1 = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -";
  SetGamePosition(mate_in_1);
  SetDepthLimit(kMaxDepth);

  // "go infinite": the mate is found at once, but the answer waits for "stop".
  SearchData.infinite = 1;
  PrepareNewSearch();
  SearchData.mode = kModeSearching;
  StartSearch();
  EXPECT_TRUE(AwaitPublishedScore(9998));
  EXPECT_EQ(ThreadsAreBusy(), 1);
  EXPECT_EQ(SearchData.stop, kStopRun);
  SearchData.stop = kStopReport;  // "stop"
  while (ThreadsAreBusy()) SleepMs(1);
  EXPECT_EQ(SearchData.best_score, 9998);

  // "go ponder": the answer waits for "ponderhit", then comes by itself.
  SearchData.infinite = 0;
  PrepareNewSearch();
  SearchData.mode = kModePondering;
  StartSearch();
  EXPECT_TRUE(AwaitPublishedScore(9998));
  EXPECT_EQ(ThreadsAreBusy(), 1);
  SearchData.mode = kModeSearching;  // "ponderhit"
  while (ThreadsAreBusy()) SleepMs(1);
  EXPECT_EQ(SearchData.stop, kStopReport);
  SearchData.mode = kModeIdle;
}

TEST_F(SearchRoot, TablebaseMovePublishesWithoutPerDepthEntry) {
  SetGamePosition("8/8/8/4k3/8/8/8/3QK3 w - -");
  PrepareNewSearch();
  InitSearchThreads();
  ThreadRecord* rec = ThreadData[0];
  rec->pv[1] = MakeMoveCode(4, 12);
  rec->pv[2] = 0;
  rec->completed_depth = 99;
  rec->best_score = 9799;
  NewBestMove(rec);
  EXPECT_EQ(SearchData.best_depth, 99);
  EXPECT_EQ(SearchData.best_score, 9799);
  EXPECT_EQ(SearchData.pv[1], rec->pv[1]);
  EXPECT_EQ(SearchData.bestchange_depth, 99);
  for (int d = 0; d < kMaxPly; ++d) EXPECT_EQ(SearchData.score_by_depth[d], -kInfinity);
}

}  // namespace
