// "params.txt": the parameter file that every evaluation set-up applies.
//
// After EvalInit with the input as "params.txt", the table must still hold
// exactly its registered entries, each entry's packed value must agree with
// its two doubles (within the rounding of a scaled value), and evaluating
// positions with the table must be free of undefined behaviour (the
// sanitizers watch).  While every value stays within the magnitudes the
// built-in table reaches at the largest personality weight, the evaluation
// must also be symmetric: a position and its colour-flipped twin get the
// same score for the side to move, with the two threat values exchanged.
// Far larger values can make a colour's packed sum leave the 16-bit range
// of its halves; the sum then wraps, and a half that lands on -32768 has no
// negation, so such tables are evaluated without the symmetry test.
#include <cmath>
#include <cstdint>

#include "board/attacks.h"
#include "eval/evaluate.h"
#include "eval/params.h"
#include "fuzz_support.h"
#include "platform/bitops.h"

namespace {

// Middlegames and endings that reach most terms; no side has two queens
// (the pin rule looks at one queen only, so such positions are not symmetric).
constexpr const char* kPositions[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/2KR1B1R b - -",
    "r1b2rk1/ppq2ppp/2n1p3/3pP1N1/3P2Q1/2PB4/P4PPP/R4RK1 w - -",
    "2r3k1/1P3ppp/8/8/8/8/5PPP/2R3K1 b - -",
    "3r2k1/8/8/8/1b6/3N4/3N4/3QK3 w - -",
    "4k3/5pp1/4b3/3p4/3P4/4B3/5PP1/4K3 w - -",
};

// The position with the board turned upside down and the colours exchanged.
Position Flipped(const Position& p) {
  Position f{};
  f.owner = p.owner;
  for (int sq = 0; sq < 64; ++sq)
    if (const int code = p.board[sq]) PutPiece(&f, code ^ 8, sq ^ 56);
  f.stm = static_cast<u8>(p.stm ^ 1);
  f.castle = static_cast<u8>(((p.castle & 3) << 2) | (p.castle >> 2));
  f.ep = p.ep == kNoSquare ? p.ep : static_cast<u8>(p.ep ^ 56);
  ComputeKeys(&f, &f.key, &f.pawn_key);
  return f;
}

// The largest built-in value (mtl_queen's endgame 1273) at the largest weight (200 %).
constexpr double kOrdinaryMagnitude = 2 * 1273;

// Checks the table; true when every value is of an ordinary magnitude.
bool CheckTable() {
  bool ordinary = true;
  FuzzCheck(fcnt == kParamCount, "the table holds %d entries, not %d", fcnt, kParamCount);
  for (int i = 0; i < fcnt; ++i) {
    const EvalParam& e = flist[i];
    FuzzCheck(std::fabs(ScoreMg(e.value) - e.mg) <= 0.5 && std::fabs(ScoreEg(e.value) - e.eg) <= 0.5,
              "entry %d (%s) packs %d/%d for %g/%g", i, e.name, ScoreMg(e.value), ScoreEg(e.value), e.mg, e.eg);
    ordinary &= std::fabs(e.mg) <= kOrdinaryMagnitude && std::fabs(e.eg) <= kOrdinaryMagnitude;
  }
  return ordinary;
}

void CheckSymmetry(const char* fen, bool ordinary) {
  ThreadRecord* r = CTD;
  SetPosition(&r->pos, fen);
  const int score = Evaluate(r, r->pos.stm, 1, 0, 0);
  const i16 threat[2] = {r->ply[1].threat[0], r->ply[1].threat[1]};
  r->pos = Flipped(r->pos);
  const int twin = Evaluate(r, r->pos.stm, 1, 0, 0);
  if (!ordinary) return;
  FuzzCheck(score == twin, "%s scores %d, its colour-flipped twin %d", fen, score, twin);
  FuzzCheck(threat[0] == r->ply[1].threat[1] && threat[1] == r->ply[1].threat[0],
            "%s: the threat values of the twins are not exchanged", fen);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzRun run;
  WriteScratchFile("params.txt", std::string_view(reinterpret_cast<const char*>(data), size));
  EvalInit();
  const bool ordinary = CheckTable();
  for (const char* fen : kPositions) CheckSymmetry(fen, ordinary);
  return 0;
}
