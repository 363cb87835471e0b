// Move-path counting speed: legal moves from the full generator plus the
// legality test, made and unmade, as the board-level tests count them.
#include <benchmark/benchmark.h>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/zobrist.h"
#include "search/records.h"

namespace {

// Counts leaf move paths, so depth must be at least 1. Moves are read from the owner's list for
// its current ply, and MakeMove advances cur_ply, so the child generates into the next ply's list
// and leaves this loop's list intact. At depth 1 legal moves are counted without being made.
u64 Perft(Position* pos, int depth) {
  ThreadRecord* r = pos->owner;
  GenerateAll(pos);
  u64 total = 0;
  for (MoveEntry* e = r->ply[r->cur_ply].list_start; e->move != kEndOfList; ++e) {
    if (!MoveIsLegal(pos, pos->stm, e->move)) continue;
    if (depth == 1) {
      ++total;
      continue;
    }
    MakeMove(pos, e->move);
    total += Perft(pos, depth - 1);
    UnmakeMove(pos);
  }
  return total;
}

void RunPerft(benchmark::State& state, const char* fen, int depth) {
  InitBoardTables();
  InitZobristKeys();
  ThreadRecord* r = NewThreadRecord(0);
  SetPosition(&r->pos, fen);
  u64 nodes = 0;
  // Nodes add up over every iteration, and the rate counter divides that total by the elapsed
  // time; Iterations(1) makes the run one full count.
  for (auto _ : state) nodes += Perft(&r->pos, depth);
  state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  FreeThreadRecord(r);
}

void BM_PerftStart6(benchmark::State& s) { RunPerft(s, fen_opn, 6); }
void BM_PerftKiwipete5(benchmark::State& s) {
  RunPerft(s, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 5);
}
BENCHMARK(BM_PerftStart6)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_PerftKiwipete5)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
