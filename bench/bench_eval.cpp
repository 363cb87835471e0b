// Evaluation speed over a fixed set of positions: every position two plies
// deep from a few middlegame and endgame roots.  Three figures:
//   Full      - ply 1, where neither cache is read: every term computed;
//   PawnHash  - ply 2 with the evaluation cache emptied before each pass, so
//               only the pawn hash answers (what most search nodes see);
//   Cached    - ply 2 with both caches warm: the evaluation cache answers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/zobrist.h"
#include "driver/options.h"
#include "eval/evaluate.h"
#include "eval/kpk.h"
#include "search/records.h"

namespace {

const char* const kRoots[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/2KR1B1R b - -",
    "r1b2rk1/ppq2ppp/2n1p3/3pP1N1/3P2Q1/2PB4/P4PPP/R4RK1 w - -",
    "2r3k1/1P3ppp/3n4/3p4/8/5N2/5PPP/2R3K1 w - -",
    "8/5pk1/6p1/1p1r4/3P4/1R4P1/5PKP/8 w - -",
};

struct Fixture {
  ThreadRecord* rec = nullptr;
  std::vector<std::string> fens;
  Fixture() {
    InitBoardTables();
    InitKPKBitbase();
    InitZobristKeys();
    CTD = NewThreadRecord(0xff);
    Personality = PersonalityDefaults();
    EvalInit();
    rec = NewThreadRecord(0);
    for (const char* root : kRoots) Collect(root, 2);
  }
  void Collect(const char* root, int depth) {
    SetPosition(&rec->pos, root);
    Walk(depth);
  }
  void Walk(int depth) {
    Position* pos = &rec->pos;
    if (!InCheck(pos, pos->stm)) {
      char fen[100];
      MakeEPD(pos, fen);
      fens.push_back(fen);
    }
    if (depth == 0) return;
    MoveEntry list[kMaxPseudoMoves];
    const MoveEntry* end = GenerateLegalMoves(pos, list);
    for (const MoveEntry* e = list; e < end; ++e) {
      MakeMove(pos, e->move);
      Walk(depth - 1);
      UnmakeMove(pos);
    }
  }
};

Fixture& Positions() {
  static Fixture f;
  return f;
}

// The positions, set up once as whole Position records.
std::vector<Position> Prepared() {
  Fixture& f = Positions();
  std::vector<Position> out;
  for (const std::string& fen : f.fens) {
    SetPosition(&f.rec->pos, fen.c_str());
    out.push_back(f.rec->pos);
  }
  return out;
}

void Run(benchmark::State& state, int ply, bool clear_eval_cache) {
  Fixture& f = Positions();
  std::vector<Position> positions = Prepared();
  ThreadRecord* r = f.rec;
  long long sum = 0;
  size_t evals = 0;
  for (auto _ : state) {
    if (clear_eval_cache) {
      state.PauseTiming();
      std::fill(std::begin(r->eval_cache), std::end(r->eval_cache), EvalCacheEntry{});
      state.ResumeTiming();
    }
    for (const Position& p : positions) {
      r->pos = p;
      sum += Evaluate(r, p.stm, ply, 0, 0);
    }
    evals += positions.size();
  }
  benchmark::DoNotOptimize(sum);
  state.counters["positions"] = static_cast<double>(positions.size());
  state.counters["evals/s"] = benchmark::Counter(static_cast<double>(evals), benchmark::Counter::kIsRate);
}

void BM_EvalFull(benchmark::State& s) { Run(s, 1, false); }
void BM_EvalPawnHash(benchmark::State& s) { Run(s, 2, true); }
void BM_EvalCached(benchmark::State& s) { Run(s, 2, false); }
BENCHMARK(BM_EvalFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvalPawnHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvalCached)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
