// Recognised endings and the KPK bitbase, the latter checked against the
// Syzygy KPvK table.
#include <gtest/gtest.h>
#include <tbprobe.h>

#include <cstdio>

#include "board/bitboard.h"
#include "eval/kpk.h"
#include "eval_test_helpers.h"

namespace {

using EvalEndgames = EvalTest;

TEST_F(EvalEndgames, RecognisedScores) {
  struct Case {
    const char* what;
    const char* fen;
    int score;  // side to move's view
  };
  const Case cases[] = {
      {"bare kings", "4k3/8/8/8/8/8/8/4K3 w - -", 0},
      {"king and knight", "4k3/8/8/8/8/8/8/2N1K3 b - -", 0},
      {"king and two knights", "4k3/8/8/8/8/8/8/1NN1K3 w - -", 0},
      {"bishop against knight", "4k1n1/8/8/8/8/8/8/2B1K3 w - -", 0},
      {"KPK, win either way (white)", "4k3/8/4K3/4P3/8/8/8/8 w - -", 814},
      {"KPK, win either way (black)", "4k3/8/4K3/4P3/8/8/8/8 b - -", -814},
      {"KPK, draw with white to move", "8/3k4/8/3K4/3P4/8/8/8 w - -", 10},
      {"KPK, win with black to move", "8/3k4/8/3K4/3P4/8/8/8 b - -", -810},
      {"rook pawn, king in the corner (white)", "k7/8/1K6/P7/8/8/8/8 w - -", 0 - 2 + 16},
      {"rook pawn, king in the corner (black)", "k7/8/1K6/P7/8/8/8/8 b - -", -(0 - 2 + 16)},
      {"h-pawn read as an a-pawn", "7k/8/6K1/7P/8/8/8/8 w - -", 0 - 2 + 16},
      {"black pawn on a7", "8/p7/8/8/8/8/1k6/7K b - -", 7 - 1 + 4 + 800},
      {"bishop and knight, light bishop, king in a8", "k7/8/8/4K3/8/8/8/1BN5 w - -", 740 + 20 + 56 - 24},
      {"bishop and knight, light bishop, king in a1", "8/8/8/4K3/8/8/8/kBN5 w - -", 740 + 20 + 0 - 24},
      {"bishop and knight, dark bishop, king in a1", "8/8/8/4K3/8/8/8/k1N1B3 b - -", -(740 + 20 + 56 - 24)},
      {"rook and pawn against bare king", "4k3/8/8/8/8/8/P7/R3K3 w - -", 500 + 2 * 30 - 16 * 7 + 200},
      {"queen for black", "8/8/8/3q4/8/8/8/K1k5 w - -", -(1000 + 2 * 60 - 16 * 2 + 200)},
  };
  for (const Case& c : cases) EXPECT_EQ(EvalFen(CTD, c.fen), c.score) << c.what;
}

TEST_F(EvalEndgames, EverythingElseGoesThroughTheGeneralEvaluation) {
  // Two bishops, a bishop and pawns, and both sides with material are not
  // recognised: their scores come from the terms, and the cache stores them.
  for (const char* fen : {"4k3/8/8/8/8/8/8/2BBK3 w - -", "4k3/8/8/8/8/8/PP6/2B1K3 w - -", "4k3/p7/8/8/8/8/P7/4K3 w - -"}) {
    RecordPtr r = RecordFromFen(fen);
    Evaluate(r.get(), r->pos.stm, 2, 0, 0);
    EXPECT_EQ(r->eval_cache[r->pos.key & 32767].key, r->pos.key) << fen;
  }
  // A recognised ending is never cached, and in check it is not scored at all.
  RecordPtr r = RecordFromFen("4k3/8/4K3/4P3/8/8/8/8 w - -");
  Evaluate(r.get(), kWhite, 2, 0, 0);
  EXPECT_EQ(r->eval_cache[r->pos.key & 32767].key, 0u);
  SetPosition(&r->pos, "4k3/8/8/8/8/8/8/4K2R b - -");
  EXPECT_EQ(Evaluate(r.get(), kBlack, 2, 1, 0), -10001);
}

TEST(KpkBitbase, EveryEntryDecidedAfterBuilding) {
  InitEngineForTests();
  for (int m = 0; m < 2; ++m)
    for (int p = 8; p < 56; ++p) {
      if ((p & 7) >= 4) continue;
      for (int s = 0; s < 64; ++s)
        for (int w = 0; w < 64; ++w) {
          u8 v = kpk_db[m][KpkPawnIndex(p)][s][w];
          ASSERT_TRUE(v == 1 || v == 2) << m << " " << p << " " << s << " " << w;
        }
    }
}

// Every legal position of king and pawn against king, both colours with the
// pawn and both sides to move: the bitbase's win/draw answer (a win adds 800
// to a base of at most 31) must match the Syzygy table.
TEST(KpkBitbase, AgreesWithTheSyzygyTable) {
  REQUIRE_DATA("syzygy/KPvK.rtbw");
  InitEngineForTests();
  ASSERT_TRUE(tb_init(DataPath("syzygy").c_str()));
  ASSERT_GE(TB_LARGEST, 3u);
  RecordPtr r = RecordFromFen("4k3/8/8/8/8/8/8/4K3 w - -");
  Position& pos = r->pos;
  int checked = 0, wins = 0;
  for (int strong = 0; strong < 2; ++strong) {
    for (int pawn = 8; pawn < 56; ++pawn) {
      for (int ks = 0; ks < 64; ++ks) {
        for (int kw = 0; kw < 64; ++kw) {
          if (ks == pawn || kw == pawn || ks == kw) continue;
          if (BB_KingRays[ks] & SquareBit(kw)) continue;
          for (int stm = 0; stm < 2; ++stm) {
            // The lone king may not stand in check with the pawn's side to move.
            if (stm == strong && (BB_PawnRays[strong][pawn] & SquareBit(kw))) continue;
            char fen[100];
            char board[64] = {};
            board[pawn] = strong == kWhite ? 'P' : 'p';
            board[ks] = strong == kWhite ? 'K' : 'k';
            board[kw] = strong == kWhite ? 'k' : 'K';
            std::string placement;
            for (int rank = 7; rank >= 0; --rank) {
              int empty = 0;
              for (int file = 0; file < 8; ++file) {
                char c = board[rank * 8 + file];
                if (!c) {
                  ++empty;
                  continue;
                }
                if (empty) placement += static_cast<char>('0' + empty);
                empty = 0;
                placement += c;
              }
              if (empty) placement += static_cast<char>('0' + empty);
              if (rank) placement += '/';
            }
            std::snprintf(fen, sizeof fen, "%s %c - -", placement.c_str(), stm ? 'b' : 'w');
            ASSERT_EQ(SetPosition(&pos, fen), 0) << fen;
            int score = Evaluate(r.get(), stm, 1, 0, 0);
            bool bitbase_win = (stm == strong ? score : -score) > 400;

            u64 white = pos.bb[kWhite][0], black = pos.bb[kBlack][0];
            unsigned wdl = tb_probe_wdl(white, black, pos.bb[0][kKing] | pos.bb[1][kKing], 0, 0, 0, 0,
                                        pos.bb[0][kPawn] | pos.bb[1][kPawn], 0, 0, 0, stm == kWhite);
            ASSERT_NE(wdl, TB_RESULT_FAILED) << fen;
            bool table_win = stm == strong ? wdl >= TB_CURSED_WIN : wdl <= TB_BLESSED_LOSS;
            ASSERT_EQ(bitbase_win, table_win) << fen;
            ++checked;
            wins += table_win;
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 300000);
  EXPECT_GT(wins, 100000);
}

}  // namespace
