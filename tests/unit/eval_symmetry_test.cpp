// Colour symmetry and cache transparency of the evaluation.
//
// A position and its colour-flipped twin (board turned upside down, colours
// and side to move exchanged) must get the same score for the side to move,
// with the two threat values swapped.  One term is asymmetric by design: the
// pin rule looks only at the queen on the lowest-numbered square (and queens
// are walked in ascending order), so positions where a colour has two or more
// queens are left out of the move trees.
#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/makemove.h"
#include "platform/bitops.h"
#include "eval_test_helpers.h"

namespace {

const char* const kVariedPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",    // busy middlegame
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/2KR1B1R b - -",        // kings on opposite wings
    "r1b2rk1/ppq2ppp/2n1p3/3pP1N1/3P2Q1/2PB4/P4PPP/R4RK1 w - -",           // king attack
    "6k1/5ppp/8/1PP5/8/8/5PPP/6K1 w - -",                                  // connected passers
    "2r3k1/1P3ppp/8/8/8/8/5PPP/2R3K1 b - -",                               // passer on the seventh
    "3r2k1/8/8/8/1b6/3N4/3N4/3QK3 w - -",                                  // pins to king and queen
    "4k3/8/4K3/4P3/8/8/8/8 b - -",                                         // king and pawn against king
    "8/8/8/4k3/8/8/8/1BN1K3 w - -",                                        // bishop and knight against king
    "6k1/8/8/7P/8/8/8/5BK1 w - -",                                         // wrong rook pawn
    "4k3/5pp1/4b3/3p4/3P4/4B3/5PP1/4K3 w - -",                             // opposite bishops
    "4k3/8/8/3b4/8/8/1PP5/3RK3 b - -",                                     // rook against bishop
    "8/8/8/8/8/2k5/8/R3K3 w - -",                                          // rook against bare king
    "r4rk1/1pp2ppp/p1n5/4n3/2B1P1b1/2N2N2/PPP2PPP/R4RK1 w - e6",         // en-passant field, hung pieces
};

const char* const kTreeRoots[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/2KR1B1R b - -",
    "2r3k1/1P3ppp/3n4/3p4/8/5N2/5PPP/2R3K1 w - -",
};

Move Mirror(Move m) { return static_cast<Move>(m ^ ((56 << 8) | 56)); }

bool TwoQueensOnOneSide(const Position& p) {
  return PopCount(p.bb[kWhite][kQueen]) > 1 || PopCount(p.bb[kBlack][kQueen]) > 1;
}

// Evaluates both records at `ply` and checks the twin property.
void ExpectTwins(ThreadRecord* a, ThreadRecord* b, int ply, const char* where) {
  int sa = Evaluate(a, a->pos.stm, ply, 0, 0);
  int sb = Evaluate(b, b->pos.stm, ply, 0, 0);
  char fen[100];
  MakeEPD(&a->pos, fen);
  ASSERT_EQ(sa, sb) << fen << " (" << where << ")";
  ASSERT_EQ(a->ply[ply].threat[0], b->ply[ply].threat[1]) << fen;
  ASSERT_EQ(a->ply[ply].threat[1], b->ply[ply].threat[0]) << fen;
}

// Walks every legal line to `depth` plies, making the mirrored moves on the twin.
int WalkTwins(ThreadRecord* a, ThreadRecord* b, int depth, const char* root) {
  int checked = 0;
  if (!TwoQueensOnOneSide(a->pos) && !InCheck(&a->pos, a->pos.stm)) {
    ExpectTwins(a, b, 1, root);
    ++checked;
  }
  if (depth == 0) return checked;
  for (Move m : LegalMoves(&a->pos)) {
    MakeMove(&a->pos, m);
    MakeMove(&b->pos, Mirror(m));
    checked += WalkTwins(a, b, depth - 1, root);
    UnmakeMove(&b->pos);
    UnmakeMove(&a->pos);
    if (testing::Test::HasFatalFailure()) return checked;
  }
  return checked;
}

using EvalSymmetry = EvalTest;

TEST_F(EvalSymmetry, FlippedTwinsScoreAlikeWithThreatsSwapped) {
  for (const char* fen : kVariedPositions) {
    RecordPtr a = RecordFromFen(fen);
    RecordPtr b = RecordFromFen(FlipFen(fen));
    ExpectTwins(a.get(), b.get(), 1, "table");
  }
}

TEST_F(EvalSymmetry, FlippedTwinsAlongMoveTrees) {
  for (const char* fen : kTreeRoots) {
    RecordPtr a = RecordFromFen(fen);
    RecordPtr b = RecordFromFen(FlipFen(fen));
    int checked = WalkTwins(a.get(), b.get(), 3, fen);
    EXPECT_GT(checked, 1000) << fen;
    if (HasFatalFailure()) return;
  }
}

TEST_F(EvalSymmetry, CacheIsTransparent) {
  // Every position of a two-ply tree and the table, evaluated at ply 2 in a
  // warm record (so later ones meet cache and pawn-hash entries of earlier
  // ones, then hit their own) and in a cold record cleared before each call.
  RecordPtr warm = RecordFromFen(fen_opn);
  RecordPtr cold = RecordFromFen(fen_opn);
  std::vector<std::string> fens(std::begin(kVariedPositions), std::end(kVariedPositions));
  RecordPtr walker = RecordFromFen(kTreeRoots[0]);
  for (Move m : LegalMoves(&walker->pos)) {
    MakeMove(&walker->pos, m);
    for (Move n : LegalMoves(&walker->pos)) {
      MakeMove(&walker->pos, n);
      char fen[100];
      MakeEPD(&walker->pos, fen);
      fens.push_back(fen);
      UnmakeMove(&walker->pos);
    }
    UnmakeMove(&walker->pos);
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& fen : fens) {
      SetPosition(&warm->pos, fen.c_str());
      SetPosition(&cold->pos, fen.c_str());
      if (InCheck(&warm->pos, warm->pos.stm)) continue;
      int w = Evaluate(warm.get(), warm->pos.stm, 2, 0, 0);
      std::fill(std::begin(cold->eval_cache), std::end(cold->eval_cache), EvalCacheEntry{});
      std::fill(std::begin(cold->pawn_hash), std::end(cold->pawn_hash), PawnHashEntry{});
      int c = Evaluate(cold.get(), cold->pos.stm, 2, 0, 0);
      ASSERT_EQ(w, c) << fen;
      ASSERT_EQ(warm->ply[2].threat[0], cold->ply[2].threat[0]) << fen;
      ASSERT_EQ(warm->ply[2].threat[1], cold->ply[2].threat[1]) << fen;
    }
  }
  EXPECT_GT(warm->eval_hits, fens.size() / 2);
  EXPECT_GT(warm->pawn_hits, fens.size());
}

}  // namespace
