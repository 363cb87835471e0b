// The evaluation trainer: counting passes, the result forms and their
// targets, the error measure of mode 1, the parameter file, a gradient step,
// and "quit" read while it runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "eval/evaluate.h"
#include "eval/param_file.h"
#include "eval/params.h"
#include "search/records.h"
#include "tools/trainer.h"

namespace {

constexpr char kWhiteToMove[] = "rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq -";
constexpr char kBlackToMove[] = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3";
constexpr char kItalian[] = "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -";

class TrainerTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    EvalInit();
  }
  void TearDown() override {
    PBlock.quit = 0;
    EvalInit();
  }

  static std::vector<std::string> Run(const char* path, int mode, int maximum) {
    return Printed([&] { Train(path, mode, maximum, 0.001); });
  }

  ScratchWorkDir dir_;
};

TEST_F(TrainerTest, WinProbabilityIsTheLogisticCurve) {
  EXPECT_FLOAT_EQ(WinProbability(0), 0.5f);
  EXPECT_NEAR(WinProbability(100), 1.0 / (1.0 + std::exp(-0.7)), 1e-6);
  for (int s : {35, 250, 1200}) EXPECT_NEAR(WinProbability(s) + WinProbability(-s), 1.0f, 1e-6) << s;
}

TEST_F(TrainerTest, CountingModeReadsInPassesAndSkipsWhatItCannotUse) {
  const std::string illegal = "r3k2r/8/8/8/8/8/8/R3K3 w KQkq - ce 10; gr 1.0;";
  const std::string w = kWhiteToMove;
  // A byte-order mark before the comment of the first line; empty lines,
  // lines of blanks and tabs, and values that are no number ("gr 1/2" is
  // no win) are no records; a record without "ce" counts with 0.
  WriteFileText("tune.epd", "\xEF\xBB\xBF# comment\n" + w + " ce 12; gr 0.5;\n" + illegal + "\n" + kBlackToMove +
                                " ce 5001; gr 1.0;\n" + kBlackToMove + " ce -5000; gr 0.0;\n\n\t \n" + kItalian +
                                " ce 30; c9 \"1-0\";\n" + w + " ce x; gr 1.0;\n" + w + " ce ; gr 1.0;\n" + w +
                                " ce 10; gr draw;\n" + w + " ce 10; gr ;\n" + w + " ce 10; gr 1/2;\n" + w +
                                " ce 1e3; gr 1.0;\n" + kItalian + " ce 20;\n" + kItalian + " gr 1.0;\n\t\n");
  const auto out = Run("tune.epd", 5, 21);
  // Five usable lines a pass: 5 + 5 + 5 + 5 + 1 (four or six a pass would
  // make six or four passes).
  EXPECT_EQ(ntrainpos, 21);
  EXPECT_EQ(out.front().rfind("Training using tune.epd, ", 0), 0u) << out.front();
  EXPECT_EQ(CountPrefix(out, "avg err= 0.00000"), 4);
  EXPECT_TRUE(HasLine(out, "pass = 2, rewinding EPD file"));
  EXPECT_TRUE(HasLine(out, "pass = 5, rewinding EPD file"));
  EXPECT_FALSE(HasLine(out, "pass = 6, rewinding EPD file"));
  // The line whose castling rights do not fit is shown, with the position
  // it names, and passed over; no other line is refused.
  EXPECT_EQ(CountPrefix(out, illegal), 4);
  EXPECT_EQ(CountPrefix(out, "Illegal EPD - r3k2r/8/8/8/8/8/8/R3K3 w KQkq -"), 4);
  EXPECT_EQ(CountPrefix(out, "Illegal EPD"), 4);
  EXPECT_TRUE(HasLine(out, "done."));
  // What a run leaves behind.
  EXPECT_EQ(SearchData.depth_limit, 1);
  EXPECT_EQ(Personality.Hash, 0);
  EXPECT_EQ(PBlock.noise, 9999);
}

TEST_F(TrainerTest, RunEndsWhenAPassFindsNothingUsable) {
  WriteFileText("tune.epd", "; nothing\n" + std::string(kItalian) + " ce 6000; gr 1.0;\n\n");
  const auto out = Run("tune.epd", 1, 1000);
  EXPECT_EQ(ntrainpos, 0);
  EXPECT_EQ(CountPrefix(out, "avg err"), 0);
  EXPECT_EQ(CountPrefix(out, "pass = "), 0);
  EXPECT_TRUE(HasLine(out, "done."));

  WriteFileText("empty.epd", "");
  EXPECT_TRUE(HasLine(Run("empty.epd", 1, 1000), "done."));

  // A missing file: one line that says so, and nothing is counted.
  const auto none = Run("missing.epd", 1, 1000);
  EXPECT_EQ(none, std::vector<std::string>{"cannot open EPD file missing.epd: No such file or directory"});
}

// Mode 1 on one position: train_err is |WinProbability(eval) - target|,
// which shows the target the line's result form gave.
TEST_F(TrainerTest, ResultFormsGiveTheirTargets) {
  const float p0 = WinProbability(0), p100 = WinProbability(100), p200 = WinProbability(200);
  struct Case {
    std::string line;
    float target;
  };
  auto blend = [](float p, double r) { return static_cast<float>(0.1 * p + 0.9 * r); };
  const std::string w = kWhiteToMove;
  const std::string b = kBlackToMove;
  const Case cases[] = {
      {w + " ce 100; gr 1.0;", blend(p100, 1.0)},
      {w + " ce 100; gr 0.5;", blend(p100, 0.5)},
      {w + " ce 100;\tgr\t1.0;", blend(p100, 1.0)},  // tabs serve as blanks
      // " c9 " is White's view: turned for Black to move.
      {b + " ce 0; c9 \"1-0\";", blend(p0, 0.0)},
      {b + " ce 0; c9 \"0-1\";", blend(p0, 1.0)},
      {b + " ce 0;\tc9\t\"0-1\";", blend(p0, 1.0)},
      {w + " ce 0; c9 \"1/2-1/2\";", blend(p0, 0.5)},
      {b + " ce 0; c9 \"1/2-1/2\";", blend(p0, 0.5)},
      // A bracketed result is both result and prediction.
      {w + " ce 300; c0 [0.0];", 0.0f},
      {b + " ce 300; c0 [1.0];", 0.0f},
      {w + " ce 300; c0 [draw];", 0.5f},
      // No result: the prediction from "ce" alone, also when " c9 " names none.
      {w + " ce 200;", p200},
      {b + " ce 200; c9 \"*\";", p200},
      {w + " ce -5000; gr 0.0;", blend(WinProbability(-5000), 0.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteFileText("one.epd", c.line + "\n");
    Run("one.epd", 1, 1);
    ASSERT_EQ(ntrainpos, 1);
    const int s = Evaluate(CTD, CTD->pos.stm, 1, 0, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(train_err), std::fabs(WinProbability(s) - c.target));
  }
}

TEST_F(TrainerTest, MeasuringRunsChangeNothingAndRepeatThemselves) {
  std::string text;
  for (const char* fen : {kWhiteToMove, kBlackToMove, kItalian})
    for (int ce : {-80, 0, 45}) text += std::string(fen) + " ce " + std::to_string(ce) + "; gr 0.5;\n";
  WriteFileText("tune.epd", text);

  std::vector<EvalParam> before(flist, flist + fcnt);
  const auto first = Run("tune.epd", 1, 27);
  const auto second = Run("tune.epd", 1, 27);
  std::vector<std::string> errors;
  for (const auto& l : first)
    if (l.rfind("avg err= ", 0) == 0) errors.push_back(l);
  ASSERT_EQ(errors.size(), 2u);
  // No gradient is set: every pass measures the same error, in every run.
  EXPECT_EQ(errors[0], errors[1]);
  EXPECT_NE(errors[0], "avg err= 0.00000");
  EXPECT_EQ(first, second);
  for (int i = 0; i < fcnt; ++i) {
    EXPECT_EQ(flist[i].value, before[i].value) << flist[i].name;
    EXPECT_EQ(flist[i].mg, before[i].mg) << flist[i].name;
  }
}

TEST_F(TrainerTest, ParameterFileHoldsTheValuesInForce) {
  // The file is written after 300000 positions; counting mode gets there fast.
  std::string text;
  for (int i = 0; i < 500; ++i) text += std::string(i % 2 ? kWhiteToMove : kItalian) + " ce 10; gr 1.0;\n";
  WriteFileText("tune.epd", text);
  fset("mtl_pawn", 91, 123);  // a value that differs from the built-in one
  Run("tune.epd", 5, 300000);
  EXPECT_EQ(ntrainpos, 300000);

  std::ifstream in("params.txt");
  ASSERT_TRUE(in) << "params.txt not written";
  std::stringstream written;
  written << in.rdbuf();
  char* buf = nullptr;
  std::size_t size = 0;
  std::FILE* expected = open_memstream(&buf, &size);
  WriteEvalParams(expected);
  std::fclose(expected);
  EXPECT_EQ(written.str(), std::string(buf, size));
  std::free(buf);
  EXPECT_EQ(written.str().rfind("fset(\"mtl_pawn\",91,123);\n", 0), 0u);
}

TEST_F(TrainerTest, StepMovesOnlyFreeEntriesThatCarryAGradient) {
  SetPosition(&CTD->pos, kItalian);
  EvalParam& free_entry = flist[1];
  EvalParam& frozen_entry = flist[2];
  const EvalParam before0 = flist[0], before1 = flist[1], before2 = flist[2];
  flist[0].grad = 1.0f;
  free_entry.grad = 1000.0f;
  frozen_entry.grad = 1000.0f;
  frozen_entry.frozen = 1;

  // Target 0 for a position White (to move) evaluates above 0: the error is
  // positive, so a positive gradient pulls the free entry down.
  const int s = TrainEval(&CTD->pos, 0.0f, 1.0f);
  EXPECT_EQ(s, Evaluate(CTD, kWhite, 1, 0, 0));
  EXPECT_LT(free_entry.mg + free_entry.eg, before1.mg + before1.eg);
  EXPECT_EQ(ScoreMg(free_entry.value), std::lround(free_entry.mg));
  EXPECT_EQ(ScoreEg(free_entry.value), std::lround(free_entry.eg));
  EXPECT_EQ(free_entry.grad, 0.0f);
  EXPECT_EQ(flist[0].value, before0.value);
  EXPECT_EQ(frozen_entry.value, before2.value);
  EXPECT_EQ(frozen_entry.mg, before2.mg);

  // The gradient is used up: a second call changes nothing.
  const EvalParam after = free_entry;
  TrainEval(&CTD->pos, 0.0f, 1.0f);
  EXPECT_EQ(free_entry.value, after.value);
}

TEST_F(TrainerTest, QuitEndsTheRunAtTheNextInputPoll) {
  WriteFileText("tune.epd", std::string(kItalian) + " ce 10; gr 1.0;\n");
  QueueInput("quit\n");
  Run("tune.epd", 5, 1000000);
  // The input is looked at every 8000 positions.
  EXPECT_EQ(ntrainpos, 7999);
  EXPECT_TRUE(PBlock.quit);
}

}  // namespace
