// The printed evaluation report and the game-record wrapper around it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "eval/report.h"
#include "eval_test_helpers.h"
#include "test_support.h"

namespace {

// Evaluates from the side to move with print mode `mode` and returns whatever was printed; it
// returns an empty string when nothing is printed.
std::string Report(ThreadRecord* r, const char* fen, int mode) {
  SetPosition(&r->pos, fen);
  testing::internal::CaptureStdout();
  Evaluate(r, r->pos.stm, 1, 0, mode);
  return testing::internal::GetCapturedStdout();
}

using EvalReport = EvalTest;

TEST_F(EvalReport, StartPositionRowsBalanceAndShowTheMoveBonus) {
  for (const char* fen : {fen_opn, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -"}) {
    std::vector<std::string> lines = SplitLines(Report(CTD, fen, 1));
    // The 11 lines are the header, eight rows, the eval line and the empty string left after the
    // final newline.
    ASSERT_EQ(lines.size(), 11u) << fen;
    EXPECT_EQ(lines[0], "           white  black    pos    mtl");
    const char* labels[] = {"pawns:", "knights:", "bishops:", "rooks:", "queens:", "king:", "ppawns:", "other:"};
    for (int i = 0; i < 8; ++i) {
      char label[16];
      int white, black, pos, mtl;
      ASSERT_EQ(std::sscanf(lines[1 + i].c_str(), "%15s %d %d %d %d", label, &white, &black, &pos, &mtl), 5);
      char expected[64];
      // Rebuilding the row from its parsed numbers checks the exact column widths as well as the
      // values.
      std::snprintf(expected, sizeof expected, "%-10s  %4d   %4d   %4d   %4d", labels[i], white, black, pos, mtl);
      EXPECT_EQ(lines[1 + i], expected);
      EXPECT_EQ(mtl, 0);
      if (i < 7) {
        EXPECT_EQ(white, black) << labels[i];
        EXPECT_EQ(pos, 0) << labels[i];
      } else {
        // The eval line stays 14 for both sides to move because it is from the side to move's
        // view, while the "other" row flips sign because it is from white's view.
        EXPECT_EQ(pos, fen == fen_opn ? 14 : -14);  // the side-to-move bonus, white's view
      }
    }
    EXPECT_EQ(lines[9], "eval= 14,  phase= 0.00, sf= 1.00");
    EXPECT_EQ(lines[10], "");
  }
}

TEST_F(EvalReport, MaterialColumnAndHungPieces) {
  // White is a knight up and its bishop on b5 is attacked by the a6 pawn.
  std::vector<std::string> lines = SplitLines(Report(CTD, "r1bqkbnr/1ppp1ppp/p7/1B2p3/4P3/8/PPPP1PPP/RNBQK1NR w KQkq -", 1));
  ASSERT_GE(lines.size(), 11u);
  int white, black, pos, mtl;
  ASSERT_EQ(std::sscanf(lines[2].c_str(), "knights: %d %d %d %d", &white, &black, &pos, &mtl), 4);
  EXPECT_GT(mtl, 361);  // one knight, tapered between 361 and 413
  EXPECT_LE(mtl, 413);
  // The hung-pieces line comes before the eval line and pushes it down one line.
  EXPECT_EQ(lines[9], "hung pieces on:  b5");
  EXPECT_EQ(lines[10].rfind("eval= ", 0), 0u);
}

TEST_F(EvalReport, ModeTwoAddsParametersAndTables) {
  std::string one = Report(CTD, fen_opn, 1);
  EXPECT_EQ(Report(CTD, fen_opn, -1), one);    // a negative mode prints like 1
  EXPECT_EQ(Report(CTD, fen_opn, 0x101), one);  // the mode is read as 8 bits
  std::vector<std::string> lines = SplitLines(Report(CTD, fen_opn, 2));
  // Mode 2 adds one line for each of the 81 single parameters, then 13 tables of 10 lines each: a
  // title, eight rows and a blank line.
  ASSERT_EQ(lines.size(), 11u + 81u + 13u * 10u);
  EXPECT_EQ(lines[11], "mtl_pawn                 100 ,  100");
  EXPECT_EQ(lines[11 + 56], "king_danger1            -185 ,   25");
  EXPECT_EQ(lines[11 + 80], "tmp8                       0 ,    0");
  std::vector<std::string> titles;
  for (int t = 0; t < 13; ++t) titles.push_back(lines[11 + 81 + 10 * t]);
  EXPECT_EQ(titles, (std::vector<std::string>{"Pawn1", "Connected Pawn", "Defended Pawn", "Knight1", "Bishop1",
                                               "Rook1", "Queen1", "King", "Pawn2", "Knight2", "Bishop2", "Rook2",
                                               "Queen2"}));
  // The eighth table is the king's; its rank-1 row comes last.
  EXPECT_EQ(lines[11 + 81 + 70 + 8], "   0   0   0   0 -17 -34  15  10        0   0   0   0 -74 -59 -85 -112");
}

TEST_F(EvalReport, NothingPrintedForEndingsOrChecks) {
  // A recognised ending prints nothing, and a position in check returns -10001 without a report.
  EXPECT_EQ(Report(CTD, "4k3/8/4K3/4P3/8/8/8/8 w - -", 1), "");
  SetPosition(&CTD->pos, fen_opn);
  testing::internal::CaptureStdout();
  EXPECT_EQ(Evaluate(CTD, kWhite, 1, 1, 2), -10001);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(EvalReport, EvalInfoNamesTheLastMove) {
  SetPosition(&CTD->pos, fen_opn);
  testing::internal::CaptureStdout();
  ShowEvalInfo();
  EXPECT_EQ(SplitLines(testing::internal::GetCapturedStdout())[0], "           white  black    pos    mtl");

  MakeMove(&CTD->pos, MakeMoveCode(Sq("e2"), Sq("e4")));
  testing::internal::CaptureStdout();
  ShowEvalInfo();
  // After a white move the first line names it with "1.", after a black move with "1...".
  EXPECT_EQ(SplitLines(testing::internal::GetCapturedStdout())[0], "last move was 1. e2e4");

  MakeMove(&CTD->pos, MakeMoveCode(Sq("e7"), Sq("e5")));
  testing::internal::CaptureStdout();
  ShowEvalInfo();
  EXPECT_EQ(SplitLines(testing::internal::GetCapturedStdout())[0], "last move was 1... e7e5");
  // Restores the start position so the moves made here do not carry into later tests.
  SetPosition(&CTD->pos, fen_opn);
}

}  // namespace
