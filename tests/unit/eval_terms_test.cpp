// The evaluation frame and its terms: the start position, single terms
// isolated through the parameter file, the scale factor, contempt, the
// cache and its keying, and the bound on the result.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "eval_test_helpers.h"

namespace {

using EvalFrame = EvalTest;
using EvalTerms = EvalTest;

// White-view score of `fen` at the root.
int WhiteView(ThreadRecord* r, const std::string& fen) {
  int s = EvalFen(r, fen);
  return r->pos.stm == kWhite ? s : -s;
}

// trunc(f * v) with the single-precision factor widened, as curve-scaled terms add it.
int Curve(float f, int v) { return static_cast<int>(static_cast<double>(f) * v); }

// The scale factor the report prints for `fen`.
float PrintedScaleFactor(ThreadRecord* r, const std::string& fen) {
  SetPosition(&r->pos, fen.c_str());
  testing::internal::CaptureStdout();
  Evaluate(r, r->pos.stm, 1, 0, 1);
  std::string out = testing::internal::GetCapturedStdout();
  size_t at = out.find("sf= ");
  EXPECT_NE(at, std::string::npos) << fen;
  return at == std::string::npos ? -1.0f : std::stof(out.substr(at + 4));
}

TEST_F(EvalFrame, StartPositionIsTheSideToMoveBonus) {
  EXPECT_EQ(EvalFen(CTD, fen_opn), 14);
  EXPECT_EQ(EvalFen(CTD, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -"), 14);
  EXPECT_EQ(CTD->eval_work.phase, 0.0f);
}

TEST_F(EvalFrame, InCheckShortCutsEverything) {
  RecordPtr r = RecordFromFen("4k3/8/8/8/8/8/8/4K2R b - -");  // rook against bare king, black in check
  u64 probes = r->eval_probes;
  EXPECT_EQ(Evaluate(r.get(), kBlack, 2, 1, 0), -10001);
  EXPECT_EQ(r->eval_probes, probes + 1);
  for (const EvalCacheEntry& e : r->eval_cache) ASSERT_EQ(e.key, 0u);
}

TEST_F(EvalFrame, CacheAnswersOnlyBelowTheRootAndKeepsThreats) {
  const char* fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
  RecordPtr r = RecordFromFen(fen);
  int first = Evaluate(r.get(), r->pos.stm, 2, 0, 0);
  i16 t0 = r->ply[2].threat[0], t1 = r->ply[2].threat[1];
  EXPECT_EQ(r->eval_hits, 0u);
  r->ply[3].threat[0] = r->ply[3].threat[1] = -1;
  EXPECT_EQ(Evaluate(r.get(), r->pos.stm, 3, 0, 0), first);
  EXPECT_EQ(r->eval_hits, 1u);
  EXPECT_EQ(r->ply[3].threat[0], t0);
  EXPECT_EQ(r->ply[3].threat[1], t1);
  EXPECT_EQ(Evaluate(r.get(), r->pos.stm, 1, 0, 0), first);  // the root computes again
  EXPECT_EQ(r->eval_hits, 1u);
  EXPECT_EQ(r->eval_probes, 3u);
  // The pawn hash answers another position with the same pawns and kings' wings.
  u64 pawn_hits = r->pawn_hits;
  SetPosition(&r->pos, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N4p/PPPBBPPP/R3K2R w KQkq -");
  Evaluate(r.get(), r->pos.stm, 2, 0, 0);
  EXPECT_EQ(r->pawn_hits, pawn_hits + 1);
}

TEST_F(EvalFrame, KingsWingsSelectThePawnHashEntry) {
  RecordPtr r = RecordFromFen("4k3/pppp4/8/8/8/8/PPPP4/4K3 w - -");
  Evaluate(r.get(), kWhite, 2, 0, 0);
  SetPosition(&r->pos, "4k3/pppp4/8/8/8/8/PPPP4/3K4 w - -");
  u64 hits = r->pawn_hits;
  Evaluate(r.get(), kWhite, 2, 0, 0);
  EXPECT_EQ(r->pawn_hits, hits);  // king on d1: another entry, another frame
  Evaluate(r.get(), kWhite, 2, 0, 0);
  EXPECT_EQ(r->pawn_hits, hits);  // (the position itself is cached now)
}

TEST_F(EvalFrame, ContemptFavoursTheEngineUnlessTimeIsUnlimited) {
  Personality.Contempt = 150;
  SearchData.side = kWhite;
  EXPECT_EQ(EvalFen(CTD, fen_opn), 14 + 150);
  SearchData.side = kBlack;
  EXPECT_EQ(EvalFen(CTD, fen_opn), 14 - 150);
  SearchData.target_time = 90001.0;
  EXPECT_EQ(EvalFen(CTD, fen_opn), 14);
  SearchData.target_time = 1.0;
  Personality.Contempt = -82;  // negative contempt: the other side's material, half of it here
  SearchData.side = kWhite;
  EXPECT_EQ(EvalFen(CTD, fen_opn), 14 - 82);
}

TEST_F(EvalFrame, CachedScoresNeverCarryAnotherContempt) {
  RecordPtr r = RecordFromFen(fen_opn);
  EXPECT_EQ(Evaluate(r.get(), kWhite, 2, 0, 0), 14);
  Personality.Contempt = 150;
  SearchData.side = kWhite;
  EXPECT_EQ(Evaluate(r.get(), kWhite, 2, 0, 0), 164);
  EXPECT_EQ(Evaluate(r.get(), kWhite, 2, 0, 0), 164);
  SearchData.side = kBlack;  // the engine plays the other colour in the next search
  EXPECT_EQ(Evaluate(r.get(), kWhite, 2, 0, 0), -136);
  SearchData.target_time = 100000.0;  // contempt off for an unlimited search
  EXPECT_EQ(Evaluate(r.get(), kWhite, 2, 0, 0), 14);
  EXPECT_EQ(r->eval_hits, 1u);
}

TEST_F(EvalFrame, ScaleFactorForDrawishMaterial) {
  struct Case {
    const char* what;
    const char* fen;
    float sf;
  };
  const Case cases[] = {
      {"rook against rook, no pawns", "4k3/8/8/3r4/8/8/8/R3K3 w - -", 0.15f},
      {"two bishops against a knight", "4k3/8/3n4/8/8/8/8/2BBK3 w - -", 0.75f},
      {"wrong rook pawn", "6k1/8/8/7P/8/8/8/5BK1 w - -", 0.05f},
      {"right bishop for the rook pawn", "6k1/8/8/7P/8/8/8/2B3K1 w - -", 1.0f},
      {"opposite bishops alone", "4k3/5pp1/4b3/3p4/3P4/4B3/5PP1/4K3 w - -", 0.42f},
      {"opposite bishops and two pawns: few pawns too", "4k3/5p2/4b3/3p4/3P4/4B3/5P2/4K3 w - -", 0.36f},
      {"opposite bishops with rooks", "r3k3/5pp1/4b3/3p4/3P4/4B3/5PP1/R3K3 w - -", 0.65f},
      {"more than a rook and a minor each", "r2qk3/5p2/4b3/3p4/3P4/4B3/5P2/R2QK3 w - -", 1.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(PrintedScaleFactor(CTD, c.fen), c.sf, 0.001) << c.what;
}

TEST_F(EvalFrame, ResultStaysBelowTheDecidedRange) {
  const char* nine_queens = "k7/pp6/8/8/8/8/QQ6/KQQQQQQQ w - -";
  EXPECT_EQ(EvalFen(CTD, nine_queens), 9000);
  EXPECT_EQ(EvalFen(CTD, FlipFen(nine_queens)), 9000);
  EXPECT_EQ(EvalFen(CTD, "k7/pp6/8/8/8/8/QQ6/KQQQQQQQ b - -"), -9000);
  EXPECT_EQ(EvalFen(CTD, "k7/8/8/8/8/8/QQ6/KQQQQQQQ b - -"), -9000);  // the bare-king formula too
}

TEST_F(EvalFrame, ReportComesFromThreadZeroOnly) {
  RecordPtr helper = RecordFromFen(fen_opn);
  helper->thread_id = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(Evaluate(helper.get(), kWhite, 1, 0, 1), 14);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  helper->thread_id = 0;
  testing::internal::CaptureStdout();
  Evaluate(helper.get(), kWhite, 1, 0, 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("eval= 14,"), std::string::npos);
}

// With every parameter 0 but one, the score counts that parameter.
struct SingleTerm {
  const char* what;
  const char* fen;
  const char* name;
  int index;     // element of an array parameter, -1 for all entries of the name
  int mg, eg;
  int expected;  // white's view
};

TEST_F(EvalTerms, SingleTermsCountTheirOccurrences) {
  // Pawn endings have phase 1 (the endgame value counts), the full-material
  // positions phase 0 (the middlegame value counts).
  const SingleTerm cases[] = {
      {"three pawns on a file: two doubled", "4k3/ppp5/8/8/4P3/4P3/4P3/4K3 w - -", "pawn_doubled", -1, 0, -9, -18},
      {"isolated pawns", "4k3/pp6/8/8/8/8/P1P1P3/4K3 w - -", "pawn_isolated", -1, 0, -7, -21},
      {"weak pawn behind its neighbour", "4k3/8/8/8/3P4/4P3/8/4K3 b - -", "pawn_weak", -1, 0, 5, 5},
      {"blocked by either colour", "4k3/8/8/4p3/4P3/P7/P7/4K3 w - -", "pawn_blocked", -1, 0, -7, -7},
      {"defended pawn table", "4k3/8/8/8/3P4/4P3/8/4K3 w - -", "PST_DP", 8 * 3 + 3, 0, 10, 10},
      {"free passer on e5", "k7/p7/8/4P3/8/8/P7/4K3 w - -", "ppawn_free", 4, 0, 46, 46},
      {"passer whose stop square is lost", "8/p3k3/8/4P3/8/8/P7/4K3 w - -", "ppawn", 4, 0, 46, 46},
      {"enemy king distance of a free passer", "k7/p7/8/4P3/8/8/P7/4K3 w - -", "ppawn_eking_dist", -1, 0, 100,
       Curve(0.6f * 4, 100)},
      {"knight mobility after Nf3", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -", "knight_mobility", -1,
       100, 0, Curve(0.32f, 100) + Curve(-0.02f, 100) - 2 * Curve(-0.02f, 100)},
      {"shelter with the g-pawn on g3", "rnbq1rk1/ppppbppp/5n2/4p3/4P3/5NP1/PPPPBP1P/RNBQ1RK1 w - -", "pawn_shield",
       -1, 100, 0, Curve(static_cast<float>(-1 * 0.111), 100)},
      {"king six widening steps from the nearest pawn", "k7/p7/8/8/8/8/P7/7K w - -", "king_pawn_prox", -1, 0, -10,
       -60},
      {"knight attacked by a pawn is hung", "rnbqkbnr/p1pppppp/8/8/1p6/2N5/PPPPPPPP/R1BQKBNR w KQkq -", "hung_minor",
       -1, -50, 0, -50},
      {"knight pinned to its king", "rnbqk1nr/pppp1ppp/8/4p3/1b1P4/2N5/PPP1PPPP/R1BQKBNR w KQkq -", "pinned_piece",
       -1, -40, 0, -40},
      {"side to move", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -", "stm_bonus", -1, 20, 0, -20},
  };
  for (const SingleTerm& c : cases) {
    WriteParams(OnlyParam(c.name, c.mg, c.eg, c.index));
    EvalInit();
    EXPECT_EQ(WhiteView(CTD, c.fen), c.expected) << c.what;
  }
}

TEST_F(EvalTerms, EveryParameterZeroGivesZero) {
  WriteParams(OnlyParam("none", 0, 0));
  EvalInit();
  for (const char* fen : {fen_opn, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                          "8/5pk1/6p1/8/3P4/8/5PPP/6K1 b - -"})
    EXPECT_EQ(EvalFen(CTD, fen), 0) << fen;
}

}  // namespace
