// The EPD filter run as "-mktune": the rules that drop positions, the
// position written at the end of the principal variation with its labels
// turned, the record that ends the job, "quit", an input that is the output,
// and the pipeline from the shared corpus through "-scan_pgn2".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "test_support.h"
#include "tools_job.h"
#include "uci_session.h"

namespace {

constexpr char kQuiet[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
// White to move wins a knight that attacks its queen: a capture sequence of one move.
constexpr char kHanging[] = "rnbqkb1r/pppppppp/8/8/8/4n3/PPPPPPPP/RNBQKBNR w KQkq -";
// Black to move is in check.
constexpr char kCheck[] = "rnbqkbnr/ppp1pppp/8/1B1p4/4P3/8/PPPP1PPP/RNBQK1NR b KQkq -";
// White is far ahead: the search score is beyond 1200.
constexpr char kCrushing[] = "4k3/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ -";

TEST(EpdFilter, DropsWhatItsRulesDropAndWritesTheQuietEnd) {
  const std::string q = kQuiet;
  const std::string input = "# comment\n; comment\n " + q + " ce 0; gr 0.5;\n" +  // not records
                            q + " ce 150; gr 0.0;\n" +                            // loss with ce > 100
                            q + " ce 150; gr 1.0;\n" +                            // kept
                            q + " ce 300; gr 0.5;\n" +                            // draw with |ce| > 250
                            q + " ce 1201; gr 1.0;\n" +                           // |ce| > 1200
                            q + " ce -101; gr 1.0;\n" +                           // win with ce < -100
                            q + " ce 100; gr 0.0;\n" +                            // kept
                            q + " ce -250; gr 0.5;\n" +                           // kept
                            q + " ce 120;\tgr\t  \t              1.0;\n" +        // kept: a run of white space is one blank
                            q + " ce 10; gr 1.5;\n" +                             // result out of 0..1
                            q + " ce 10;\n" +                                     // no result
                            q + " bm e4; gr 1.0;\n" +                             // no evaluation
                            kHanging + " ce 100; gr 1.0;\n" +                     // kept after the capture
                            kCheck + " ce 0; gr 0.5;\n" +                         // in check
                            kCrushing + " ce 100; gr 1.0;\n" +                    // search score too high
                            "r3k2r/8/8/8/8/8/8/R3K3 w KQkq - ce 0; gr 0.5;\n" +   // ends the job
                            q + " ce 0; gr 0.5;\n";
  ScratchDir dir;
  dir.Write("in.epd", input);
  const auto out = RunJob(dir, {"-mktune", "in.epd"});
  EXPECT_TRUE(HasLine(out.lines, "Creating file tune_new.epd"));
  EXPECT_EQ(CountPrefix(out.lines, " n= "), 1);
  EXPECT_TRUE(HasLine(out.lines, " n= 0"));
  // The record that ends the job is shown, and the job says where it
  // stopped: its output is short, so it does not end as a success.
  EXPECT_TRUE(HasLine(out.lines, "r3k2r/8/8/8/8/8/8/R3K3 w KQkq - ce 0; gr 0.5;"));
  EXPECT_EQ(out.lines.back(), "stopped at line 18 of in.epd; positions written to tune_new.epd: 5");
  EXPECT_EQ(out.exit_code, 1);

  const auto written = SplitLines(dir.Read("tune_new.epd"));
  ASSERT_EQ(written.size(), 5u);
  EXPECT_EQ(written[0], q + " ce 150; gr 1.0;");
  EXPECT_EQ(written[1], q + " ce 100; gr 0.0;");
  EXPECT_EQ(written[2], q + " ce -250; gr 0.5;");
  EXPECT_EQ(written[3], q + " ce 120; gr 1.0;");
  // The position after the capture, Black to move: both labels turned.
  std::string fen, ops;
  ASSERT_TRUE(SplitEpd(written[4], &fen, &ops));
  EXPECT_EQ(fen.rfind("rnbqkb1r/pppppppp/8/8/8/4P3/PPP", 0), 0u) << fen;
  EXPECT_EQ(fen.substr(fen.find(' ')), " b KQkq -");
  EXPECT_EQ(ops, "ce -100; gr 0.0;");
}

// A record without a result ends the job too when the board refuses it,
// though it would never be written; a CRLF file counts its lines alike.
TEST(EpdFilter, AnUnreadableRecordEndsTheJobAndSaysWhere) {
  for (const char* line_end : {"\n", "\r\n"}) {
    const std::string q = kQuiet;
    ScratchDir dir;
    dir.Write("in.epd", q + " ce 10; gr 1.0;" + line_end + "r3k2r/8/8/8/8/8/8/R3K3 w KQkq - ce 0;" + line_end + q +
                            " ce 20; gr 1.0;" + line_end);
    const auto out = RunJob(dir, {"-mktune", "in.epd"});
    EXPECT_EQ(out.exit_code, 1);
    EXPECT_TRUE(HasLine(out.lines, "Illegal EPD - r3k2r/8/8/8/8/8/8/R3K3 w KQkq -")) << JoinLines(out.lines);
    EXPECT_TRUE(HasLine(out.lines, "r3k2r/8/8/8/8/8/8/R3K3 w KQkq - ce 0;"));
    EXPECT_TRUE(HasLine(out.lines, "stopped at line 2 of in.epd; positions written to tune_new.epd: 1"));
    EXPECT_EQ(dir.Read("tune_new.epd"), q + " ce 10; gr 1.0;\n");
  }
}

// An evaluation or a result that is no number is no value, not 0 and not
// the digits it begins with ("gr 1/2" is no win): the record is passed
// over as one without it, and its line is named once.  A record without
// "ce" is passed over silently.  Empty lines and lines of blanks and tabs
// are no records; a byte-order mark and a tab before the first record are
// layout.
TEST(EpdFilter, ValuesThatAreNoNumberArePassedOverAndNamed) {
  const std::string q = kQuiet;
  ScratchDir dir;
  dir.Write("in.epd", "\xEF\xBB\xBF\t" + q + " ce 30; gr 1.0;\n" + q + " ce 40; gr draw;\n" + q + " ce 40; gr ;\n" + q +
                          " ce x; gr 1.0;\n" + q + " ce ; gr 1.0;\n" + q + " ce x; gr draw;\n" + q +
                          " ce 40; gr 1/2;\n" + q + " ce 40; gr 1-0;\n" + q + " ce 1e3; gr 0.5;\n" + q +
                          " ce 12abc; gr 1.0;\n" + q + " bm e4; gr 1.0;\n\n \t\n\t\n" + q + " ce 40; gr 1.0;\n");
  const auto out = RunJob(dir, {"-mktune", "in.epd"});
  EXPECT_EQ(out.exit_code, 0);
  const std::vector<std::string> named = {
      "passed over line 2 of in.epd: its \"gr\" holds no number",
      "passed over line 3 of in.epd: its \"gr\" holds no number",
      "passed over line 4 of in.epd: its \"ce\" holds no number",
      "passed over line 5 of in.epd: its \"ce\" holds no number",
      "passed over line 6 of in.epd: its \"ce\" holds no number",
      "passed over line 7 of in.epd: its \"gr\" holds no number",
      "passed over line 8 of in.epd: its \"gr\" holds no number",
      "passed over line 9 of in.epd: its \"ce\" holds no number",
      "passed over line 10 of in.epd: its \"ce\" holds no number",
  };
  for (const std::string& line : named) EXPECT_TRUE(HasLine(out.lines, line)) << JoinLines(out.lines);
  EXPECT_EQ(CountPrefix(out.lines, "passed over"), 9) << JoinLines(out.lines);
  EXPECT_EQ(CountPrefix(out.lines, "Illegal"), 0);
  EXPECT_EQ(dir.Read("tune_new.epd"), q + " ce 30; gr 1.0;\n" + q + " ce 40; gr 1.0;\n");
}

// The filter looks at its input once every 256 positions searched, first
// after the 255th.  The "quit" waits on the engine's input before the job
// starts, so that first look reads it however busy the machine is: the
// 255 positions are written (the 255th too) and no more is searched.
TEST(EpdFilter, QuitIsReadEvery256Positions) {
  const std::string record = std::string(kQuiet) + " ce 10; gr 1.0;";
  std::string input;
  for (int i = 0; i < 600; ++i) input += record + "\n";
  ScratchDir dir;
  dir.Write("in.epd", input);
  const auto out = RunJob(dir, {"-mktune", "in.epd"}, -1, "quit\n");
  EXPECT_EQ(out.exit_code, 0) << JoinLines(out.lines);
  EXPECT_EQ(CountPrefix(out.lines, " n= "), 1);
  const auto written = SplitLines(dir.Read("tune_new.epd"));
  EXPECT_EQ(written.size(), 255u);
  EXPECT_EQ(std::count(written.begin(), written.end(), record), 255);
}

TEST(EpdFilter, RefusesToFilterItsOwnOutput) {
  ScratchDir dir;
  const std::string input = std::string(kQuiet) + " ce 10; gr 1.0;\n";
  dir.Write("tune_new.epd", input);
  const auto out = RunJob(dir, {"-mktune", "tune_new.epd"});
  EXPECT_EQ(out.exit_code, 1);
  EXPECT_TRUE(HasLine(out.lines, "tune_new.epd is also an output file of this job; nothing done"));
  EXPECT_EQ(dir.Read("tune_new.epd"), input);
}

TEST(EpdFilter, PipelineFromTheCorpus) {
  REQUIRE_DATA("pgn/corpus.pgn");
  ScratchDir dir;
  const auto scan = RunJob(dir, {"-scan_pgn2", DataPath("pgn/corpus.pgn")});
  EXPECT_EQ(scan.exit_code, 0);
  ASSERT_FALSE(scan.lines.empty());
  EXPECT_EQ(scan.lines.back().rfind("games= 2100, positions= ", 0), 0u) << scan.lines.back();

  // The first 20000 training positions keep the filter's run short.
  const auto all = SplitLines(dir.Read("tmp.epd"));
  ASSERT_GT(all.size(), 20000u);
  std::string head;
  for (std::size_t i = 0; i < 20000; ++i) head += all[i] + "\n";
  dir.Write("train.epd", head);

  const auto out = RunJob(dir, {"-mktune", "train.epd"});
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_TRUE(HasLine(out.lines, " n= 0"));
  const auto written = SplitLines(dir.Read("tune_new.epd"));
  EXPECT_GT(written.size(), 10000u);
  EXPECT_LT(written.size(), 20000u);
  EXPECT_EQ(CountPrefix(out.lines, " n= "), static_cast<int>((written.size() + 4095) / 4096));

  for (const auto& line : written) {
    std::string fen, ops;
    ASSERT_TRUE(SplitEpd(line, &fen, &ops)) << line;
    int ce;
    char result[8];
    ASSERT_TRUE(ScanWhole(ops, "ce %d; gr %3[0-9.];", &ce, result)) << line;
    const std::string gr = result;
    ASSERT_TRUE(gr == "0.0" || gr == "0.5" || gr == "1.0") << line;
    EXPECT_EQ(ops, "ce " + std::to_string(ce) + "; gr " + gr + ";");
    // Turning both labels keeps them within the rules.
    EXPECT_LE(std::abs(ce), 1200) << line;
    if (gr == "1.0") {
      EXPECT_GE(ce, -100) << line;
    } else if (gr == "0.0") {
      EXPECT_LE(ce, 100) << line;
    } else {
      EXPECT_LE(std::abs(ce), 250) << line;
    }
  }
}

}  // namespace
