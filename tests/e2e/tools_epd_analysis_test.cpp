// The EPD test-suite analysis run as "-anepd": scoring of "bm", "am" (one
// move or a list) and "c0", the lines of "analysis.epd", the summary (also for a file without
// positions), records that cannot be used, overlong lines, an input that is
// the output, the Bratko-Kopec suite at a small depth, and "quit".
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test_support.h"
#include "tools_job.h"
#include "uci_session.h"

namespace {

// Mate by promotion, named twice in "bm" and with a points list; a move to
// avoid; a record whose castling rights do not fit (passed over); lines
// that are not records; a mate in one after the FEN move counters; "am"
// lists of two moves, split by a blank, a comma and a tab, that the mate
// Ra8 avoids, and one that holds the mate (not counted).
constexpr char kSuite[] =
    "# scoring cases\n"
    "k7/2P5/1K6/8/8/8/8/8 w - - bm c8=Q c8Q; c0 \"c8Q=10, c8R=5, Kc6=3\"; id \"promotion\";\n"
    "4k3/8/8/8/8/8/3q4/3QK3 w - - am Kf1; id \"avoid\";\n"
    "r3k2r/8/8/8/8/8/8/R3K3 w KQkq - bm Kd2; id \"rights that do not fit\";\n"
    ";short\n"
    " 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8; id \"indented\";\n"
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1 bm Rd8; c0 \"Rd8=4, Rd7=1\"; id \"mate in one\";\n"
    "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - am Rb1 Rc1; id \"avoid two\";\n"
    "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - am Rb1,Rc1; id \"avoid two, comma\";\n"
    "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - am Rb1\tRc1; id \"avoid two, tab\";\n"
    "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - am Rb1 Ra8; id \"avoid the mate\";\n";

TEST(EpdAnalysis, ScoresAnswersAndWritesTheEnginesMoves) {
  ScratchDir dir;
  dir.Write("suite.epd", kSuite);
  const auto out = RunJob(dir, {"-d", "4", "-anepd", "suite.epd"});
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_TRUE(HasLine(out.lines, "Analyzing suite.epd..."));
  EXPECT_EQ(CountPrefix(out.lines, "pos= "), 7);
  EXPECT_TRUE(HasLine(out.lines, "pos= 7"));
  // The refused record is named by its position.
  EXPECT_EQ(CountPrefix(out.lines, "Illegal EPD - "), 1);
  EXPECT_TRUE(HasLine(out.lines, "Illegal EPD - r3k2r/8/8/8/8/8/8/R3K3 w KQkq -"));
  EXPECT_EQ(CountPrefix(out.lines, "move= c7c8"), 1);
  EXPECT_EQ(CountPrefix(out.lines, "move= d1d8, time= "), 1);
  EXPECT_EQ(CountPrefix(out.lines, "move= a1a8, time= "), 4);
  // A move named twice counts once; an "am" list counts when it holds no
  // move played; c0 gives the points of the move played and the best
  // points of each list.
  EXPECT_TRUE(HasLine(out.lines, "6 / 7 correct best moves"));
  EXPECT_TRUE(HasLine(out.lines, "score= 14 / 14"));

  const auto lines = SplitLines(dir.Read("analysis.epd"));
  ASSERT_EQ(lines.size(), 7u);
  // The engine's move with its promotion letter, and the searched score.
  EXPECT_EQ(lines[0], "k7/2P5/1K6/8/8/8/8/8 w - - bm c7c8q; ce 9998;");
  // Either capture of the checking queen.
  char move[8];
  int ce;
  EXPECT_TRUE(ScanWhole(lines[1], "4k3/8/8/8/8/8/3q4/3QK3 w - - bm %7[a-h1-8]; ce %d;", move, &ce)) << lines[1];
  EXPECT_TRUE(std::string(move) == "e1d2" || std::string(move) == "d1d2") << lines[1];
  EXPECT_EQ(lines[2], "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm d1d8; ce 9998;");
  for (std::size_t i = 3; i < 7; ++i) EXPECT_EQ(lines[i], "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm a1a8; ce 9998;");
}

TEST(EpdAnalysis, SummaryOfAFileWithoutPositions) {
  // Lines of tabs alone are no records, also those long enough to pass for
  // one; a byte-order mark before the comment line leaves it a comment line.
  const std::string tabs = std::string(13, '\t') + "\n\t\t\t \t\t\t\t\t\t\t\t\t\t\t\n";
  const std::string comments = "# nothing here\n;\n\n";
  for (const std::string& text : {comments + tabs, "\xEF\xBB\xBF" + comments}) {
    ScratchDir dir;
    dir.Write("none.epd", text);
    const auto out = RunJob(dir, {"-d", "3", "-anepd", "none.epd"});
    EXPECT_EQ(out.exit_code, 0);
    EXPECT_EQ(CountPrefix(out.lines, "Illegal"), 0) << text;
    const std::vector<std::string> summary = {
        "0 / 0 correct best moves", "total nodes= 0", "total time= 0.00 seconds", "avg depth= 0.0",
        "avg nodes= 0.0",           "node_rate= 0",   "avg bf= 0.00",             "score= 0 / 0",
        ""};
    ASSERT_GE(out.lines.size(), summary.size()) << text;
    EXPECT_EQ(std::vector<std::string>(out.lines.end() - summary.size(), out.lines.end()), summary) << text;
    EXPECT_EQ(dir.Read("analysis.epd"), "") << text;
  }
}

TEST(EpdAnalysis, OverlongLineIsOneRecord) {
  // The first 511 characters are the record; what follows them looks like a
  // position of its own but is the rest of the same line.
  std::string line = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8; id \"";
  line += std::string(511 - line.size(), 'x');
  line += "k7/2P5/1K6/8/8/8/8/8 w - - bm c8=Q;\n";
  ScratchDir dir;
  dir.Write("long.epd", line);
  const auto out = RunJob(dir, {"-d", "3", "-anepd", "long.epd"});
  EXPECT_TRUE(HasLine(out.lines, "1 / 1 correct best moves"));
  EXPECT_EQ(SplitLines(dir.Read("analysis.epd")).size(), 1u);
}

TEST(EpdAnalysis, RefusesToAnalyseItsOwnOutput) {
  ScratchDir dir;
  dir.Write("analysis.epd", kSuite);
  const auto out = RunJob(dir, {"-d", "3", "-anepd", "./analysis.epd"});
  EXPECT_EQ(out.exit_code, 1);
  EXPECT_TRUE(HasLine(out.lines, "./analysis.epd is also an output file of this job; nothing done"));
  EXPECT_EQ(CountPrefix(out.lines, "Analyzing"), 0);
  EXPECT_EQ(dir.Read("analysis.epd"), kSuite);
}

TEST(EpdAnalysis, BratkoKopecAtASmallDepth) {
  REQUIRE_DATA("epd/bratko-kopec.epd");
  const std::string suite = DataPath("epd/bratko-kopec.epd");
  ScratchDir dir;
  const auto out = RunJob(dir, {"-d", "3", "-anepd", suite});
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_TRUE(HasLine(out.lines, "Analyzing " + suite + "..."));
  EXPECT_EQ(CountPrefix(out.lines, "pos= "), 24);
  EXPECT_TRUE(HasLine(out.lines, "pos= 24"));
  EXPECT_EQ(CountPrefix(out.lines, "move= "), 24);

  int correct = -1, positions = -1;
  for (const auto& l : out.lines) ScanWhole(l, "%d / %d correct best moves", &correct, &positions);
  EXPECT_EQ(positions, 24);
  // The suite has only "bm" (after a lone ';'): some are found even at depth 3.
  EXPECT_GT(correct, 0);
  EXPECT_TRUE(HasLine(out.lines, "score= 0 / 0"));
  EXPECT_EQ(CountPrefix(out.lines, "avg depth= "), 1);
  EXPECT_EQ(CountPrefix(out.lines, "avg bf= "), 1);

  const auto written = SplitLines(dir.Read("analysis.epd"));
  const auto records = SplitLines(ReadFileText(suite));
  ASSERT_EQ(written.size(), 24u);
  for (std::size_t i = 0; i < written.size(); ++i) {
    // "<the record's four FEN fields> bm <from><to>; ce <score>;"
    std::string fen, ops;
    ASSERT_TRUE(SplitEpd(written[i], &fen, &ops)) << written[i];
    EXPECT_EQ(records[i].rfind(fen + " ", 0), 0u) << records[i];
    char move[8];
    int ce;
    ASSERT_TRUE(ScanWhole(ops, "bm %7[a-h1-8qrbn]; ce %d;", move, &ce)) << written[i];
    EXPECT_EQ(ops, "bm " + std::string(move) + "; ce " + std::to_string(ce) + ";");
    EXPECT_TRUE(std::strlen(move) == 4 || std::strlen(move) == 5) << move;
  }
}

TEST(EpdAnalysis, QuitEndsTheRunAfterTheCurrentPosition) {
  // Deep searches run on the pool while the input is polled every 5 ms.
  ScratchDir dir;
  std::string suite;
  for (int i = 0; i < 3; ++i) suite += "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - bm Bb5;\n";
  dir.Write("deep.epd", suite);
  EngineProcess e({"-hash", "1", "-threads", "2", "-d", "40", "-anepd", "deep.epd"}, dir.Path());
  bool searching = false;
  e.ReadUntil("info depth 5", kJobTimeout, &searching);
  ASSERT_TRUE(searching);
  e.Send("quit");
  bool summary = false;
  const auto lines = e.ReadUntil("avg bf= ", kJobTimeout, &summary);
  EXPECT_TRUE(summary);
  EXPECT_EQ(e.WaitExit(kJobTimeout), 0);
  EXPECT_EQ(CountPrefix(lines, "pos= "), 0);
  int correct = -1, positions = -1;
  for (const auto& l : lines) ScanWhole(l, "%d / %d correct best moves", &correct, &positions);
  EXPECT_EQ(positions, 1);
}

}  // namespace
