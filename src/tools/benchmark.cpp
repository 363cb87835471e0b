#include "tools/benchmark.h"

#include <iterator>

#include "board/position.h"
#include "driver/input.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "driver/uci.h"
#include "platform/platform.h"
#include "search/info.h"
#include "search/records.h"
#include "search/root.h"
#include "search/threads.h"
#include "search/timecontrol.h"
#include "search/transposition.h"

int profile = 0;

namespace {

// The fixed benchmark positions (placement, side, castling, en passant).
// Entries 3 and 9 are the same position; the table is cleared before each
// search, so both are searched from scratch.
constexpr const char* kBenchPositions[] = {
    "r1bqkb1r/pp1ppppp/2n2n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R b KQkq -",
    "1n5k/3q3p/pp1p2pB/5r2/1PP1Qp2/P6P/6P1/2R3K1 w - -",
    "1r1qbr1k/4bp1p/p3p2Q/3pP3/2pP4/P1N1PN2/1PR2RP1/6K1 b - -",
    "2r1q2k/7p/p1np1P1P/8/1pP2R2/8/PP1Q4/R1KN2r1 b - -",
    "r2r2k1/5pp1/2bPp3/p1N4p/1qQ5/2P2P2/BP4PP/1K1R4 b - -",
    "5r1k/5rp1/p1n1p1qp/2P1p3/P7/4QN1P/5PP1/2R1R2K w - -",
    "2r3k1/1pq1b1p1/p1b1pr1p/8/PP2pP2/2P1B3/4B1PP/RQR4K w - -",
    "1r3b2/3R2pk/6q1/3Q1p2/p6P/4B2P/1P3P1K/8 w - -",
    "r2r2k1/6bp/1P2q1p1/4pp2/p1N5/2Q5/PPR3PP/4R2K b - -",
    "2r1q2k/7p/p1np1P1P/8/1pP2R2/8/PP1Q4/R1KN2r1 b - -",
    "r1bq1r1k/p1pnbpp1/1p2p3/6p1/3PB3/5N2/PPPQ1PPP/2KR3R w - - ",
    "r1b2rk1/1p1nbppp/pq1p4/3B4/P2NP3/2N1p3/1PP3PP/R2Q1R1K w - -",
    "r3r1kb/1npb1p1p/2q2np1/4p1B1/ppP1P2Q/1P2RNNP/P1B2PP1/3R2K1 w - -",
    "2rr3k/2qnbppp/p1n1p3/1p1pP3/3P1N2/1Q1BBP2/PP3P1P/1KR3R1 w - -",
    "3q1r1k/1b3ppp/p1n5/1p1pPB2/2rP4/P6N/1P2Q1PP/R4RK1 w - -",
    "r1b1k2r/1p1pppb1/p5pp/3P4/q2p1B2/3P1Q2/PPP2PPP/R3R1K1 w kq -",
    "R4bk1/2Bbp2p/2p2pp1/1rPp4/3P4/4P2P/4BPPK/1q1Q4 w - -",
    "r2q1rk1/5ppp/3b4/1nnP2P1/1Q3BbP/Pp4N1/1P4B1/1KN2R1R b - -",
    "r7/5pk1/5p2/2p5/pp6/1P1B1KPN/P6P/8 b - -",
    "r2q3r/1p1bbQ2/4p1Bk/3pP3/1n1P1P1p/pP6/Pn4PP/R1B1R1K1 w - -",
};
constexpr int kBenchCount = static_cast<int>(std::size(kBenchPositions));

// Default depth of a benchmark search; a "-d" limit up to kMaxBenchDepth stays.
constexpr int kBenchDepth = 17;
constexpr int kMaxBenchDepth = 40;

// Searches the game position on the pool, polling the clock and the input
// every millisecond like the main loop ("quit" or "stop" end only this search).
void SearchOnPool() {
  StartSearch();
  while (ThreadsAreBusy()) {
    SearchTimecheck();
    UserInput();
    SleepMs(1);
  }
}

}  // namespace

void Bench(int count) {
  SearchRecord& sd = SearchData;
  sd.tc_time = 99;
  PBlock.noise = 9999;
  if (sd.depth_limit > kMaxBenchDepth) sd.depth_limit = kBenchDepth;
  if (count > kBenchCount) count = kBenchCount;
  ShowMessageF("%s running benchmark using %d threads", kEngineName, static_cast<int>(sd.n_threads));

  double total_nodes = 0;
  double total_time = 0.01;
  for (int i = 0; i < count; ++i) {
    SetPosition(&CTD->pos, kBenchPositions[i]);
    HashClear();
    PrepareNewSearch();
    if (profile) {
      sd.depth_limit = kBenchDepth;
      SearchIterations();
    } else {
      SearchOnPool();
    }
    GetElapsedTime();
    const double elapsed = sd.elapsed;
    Collect();
    total_nodes += static_cast<double>(sd.totals[0]);
    total_time += elapsed;
    ShowMessageF("pos %2d: %6.2f seconds", i, elapsed);
  }
  ShowMessageF("total time= %0.2f seconds, nodes= %.0f, nps= %.0f", total_time, total_nodes,
               total_nodes / total_time);
  PBlock.quit = 1;
}
