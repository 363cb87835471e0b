// Search speed: nodes per second of fixed-depth searches over a fixed set of
// middlegame positions, with 1, 2 and 4 threads sharing one table.  Each
// position is searched from a cleared table, as the engine's own benchmark
// does.  Run: build with -DVREL_BENCH=ON, then build/bench/bench_search.
#include <benchmark/benchmark.h>

#include "board/bitboard.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "driver/options.h"
#include "driver/program_state.h"
#include "eval/evaluate.h"
#include "eval/kpk.h"
#include "platform/platform.h"
#include "search/info.h"
#include "search/params.h"
#include "search/records.h"
#include "search/threads.h"
#include "search/timecontrol.h"
#include "search/transposition.h"

namespace {

constexpr const char* kPositions[] = {
    "r1bqkb1r/pp1ppppp/2n2n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R b KQkq -",
    "1n5k/3q3p/pp1p2pB/5r2/1PP1Qp2/P6P/6P1/2R3K1 w - -",
    "1r1qbr1k/4bp1p/p3p2Q/3pP3/2pP4/P1N1PN2/1PR2RP1/6K1 b - -",
    "r2r2k1/5pp1/2bPp3/p1N4p/1qQ5/2P2P2/BP4PP/1K1R4 b - -",
    "5r1k/5rp1/p1n1p1qp/2P1p3/P7/4QN1P/5PP1/2R1R2K w - -",
    "2r3k1/1pq1b1p1/p1b1pr1p/8/PP2pP2/2P1B3/4B1PP/RQR4K w - -",
    "r1b2rk1/1p1nbppp/pq1p4/3B4/P2NP3/2N1p3/1PP3PP/R2Q1R1K w - -",
    "r7/5pk1/5p2/2p5/pp6/1P1B1KPN/P6P/8 b - -",
};
constexpr int kDepth = 12;

// Sets up an engine for `threads` threads. The static flag runs the table and CTD setup only once
// across the thread counts, while the pool, the 64 MB table and the search parameters are rebuilt
// on every call, so each call must follow StopEngine of the one before. n_threads is set before
// CreateThreadPool and hash_mb before HashInit.
void StartEngine(int threads) {
  static bool tables = false;
  if (!tables) {
    InitBoardTables();
    InitKPKBitbase();
    InitZobristKeys();
    CTD = NewThreadRecord(0xff);
    tables = true;
  }
  ResetSearchData();
  Personality = PersonalityDefaults();
  DefaultPersonality = Personality;
  PBlock.noise = 9999;
  PBlock.uci_mode = 1;
  SearchData.n_threads = static_cast<u8>(threads);
  CreateThreadPool(threads);
  SearchData.hash_mb = 64;
  HashInit();
  SetSearchParams();
  EvalInit();
  Personality.params_changed = 0;
}

// Kills as many threads as SearchData.n_threads holds, so it must run before that count changes.
void StopEngine() {
  KillThreadPool(SearchData.n_threads);
  HashFree();
}

void BM_FixedDepthSearch(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  StartEngine(threads);
  double nodes = 0, seconds = 0;
  for (auto _ : state) {
    // Each position gets a cleared table and fresh limits. Only the span from StartSearch until no
    // thread is busy is timed, so HashClear and PrepareNewSearch stay out of the figure.
    for (const char* fen : kPositions) {
      SetPosition(&CTD->pos, fen);
      SearchData.depth_limit = kDepth;
      SearchData.tc_moves = 1;
      SearchData.tc_time = 10000;
      SearchData.node_limit = 0;
      HashClear();
      PrepareNewSearch();
      const double t0 = MonotonicSeconds();
      StartSearch();
      while (ThreadsAreBusy()) SleepMs(1);
      seconds += MonotonicSeconds() - t0;
      Collect();
      nodes += static_cast<double>(SearchData.totals[0]);
    }
  }
  // nodes is the mean per pass over the eight positions. nps divides the node total by the summed
  // search time, and the 1 ms polling can add up to about a millisecond to each search.
  state.counters["nodes"] = benchmark::Counter(nodes / static_cast<double>(state.iterations()));
  state.counters["nps"] = benchmark::Counter(nodes / seconds);
  StopEngine();
}

}  // namespace

// UseRealTime reports wall-clock time, because the search runs on the pool's threads rather than
// on the benchmark thread; each thread count gets three iterations.
BENCHMARK(BM_FixedDepthSearch)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
