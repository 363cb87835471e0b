// Shared set-up of the search tests: engine tables, default options, a small
// transposition table and a pool of search threads, plus a helper that runs
// one depth-limited search from a FEN the way the driver does.
#pragma once

#include <gtest/gtest.h>

#include "board/position.h"
#include "driver/options.h"
#include "driver/program_state.h"
#include "eval/evaluate.h"
#include "platform/platform.h"
#include "search/info.h"
#include "search/params.h"
#include "search/records.h"
#include "search/threads.h"
#include "search/timecontrol.h"
#include "search/transposition.h"
#include "test_support.h"

struct SearchOutcome {
  Move best;
  Move ponder;
  int score;
  int depth;
  u64 nodes;
  int stop;
};

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override { StartEngine(1, 4); }
  void TearDown() override { StopEngine(); }

  static void StartEngine(int threads, int hash_mb) {
    InitEngineForTests();
    ResetSearchData();
    Personality = PersonalityDefaults();
    DefaultPersonality = Personality;
    PBlock.noise = 9999;
    PBlock.uci_mode = 1;
    PBlock.trace_depth = 0;
    SearchData.n_threads = static_cast<u8>(threads);
    ASSERT_EQ(CreateThreadPool(threads), 0);
    SearchData.hash_mb = static_cast<i16>(hash_mb);
    ASSERT_EQ(HashInit(), 1);
    SetSearchParams();
    EvalInit();
    Personality.params_changed = 0;
  }

  static void StopEngine() {
    KillThreadPool(SearchData.n_threads);
    HashFree();
  }

  static void ResizePool(int threads) {
    KillThreadPool(SearchData.n_threads);
    SearchData.n_threads = static_cast<u8>(threads);
    ASSERT_EQ(CreateThreadPool(threads), 0);
  }

  static void SetGamePosition(const char* fen) { ASSERT_GE(SetPosition(&CTD->pos, fen), -1) << fen; }

  // Prepares and runs one search of the game position on the pool, polling
  // like the main loop, and returns the published result.
  static SearchOutcome RunPoolSearch() {
    PrepareNewSearch();
    StartSearch();
    while (ThreadsAreBusy()) {
      SleepMs(1);
      SearchTimecheck();
    }
    return Outcome();
  }

  // Limits of a search that only its depth (or a node limit) ends.
  static void SetDepthLimit(int depth, u64 nodes = 0) {
    SearchData.depth_limit = static_cast<i8>(depth);
    SearchData.tc_moves = 1;
    SearchData.tc_time = 10000000;
    SearchData.node_limit = nodes;
    SearchData.mode = kModeIdle;
  }

  // A fixed-depth search of `fen` from a cleared table.
  static SearchOutcome SearchToDepth(const char* fen, int depth) {
    SetGamePosition(fen);
    SetDepthLimit(depth);
    HashClear();
    return RunPoolSearch();
  }

  static SearchOutcome Outcome() {
    Collect();
    return SearchOutcome{SearchData.pv[1], SearchData.pv[2], SearchData.best_score, SearchData.best_depth,
                         SearchData.totals[0], SearchData.stop};
  }
};
