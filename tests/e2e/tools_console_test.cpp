// The offline tools as the console reaches them: "get" reads a record of
// "test.epd" through the EPD reader, and "tune" runs the trainer in its
// counting mode on "tune.epd" until "quit".
#include <gtest/gtest.h>

#include <string>

#include "console_session.h"
#include "tools_job.h"

namespace {

TEST(ConsoleTools, GetSetsThePositionOfTheRecordNamed) {
  ScratchDir dir;
  dir.Write("test.epd",
            "; a comment that names id \"two\"\n"
            "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - bm Bb5; id \"one\";\n"
            "8/8/8/3pP3/8/8/8/4K2k w - d6 5 40 bm exd6; id \"two\";\n"
            "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8;\tid\t\"three\";\n");
  auto e = StartConsole({}, dir.Path());
  auto lines = Console(*e, {"get two"});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "8/8/8/3pP3/8/8/8/4K2k w - d6 5 40 bm exd6; id \"two\";");
  // The move counters after the FEN are not part of the position.
  EXPECT_EQ(LastBoardEpd(lines), "8/8/8/3pP3/8/8/8/4K2k w - d6");
  lines = Console(*e, {"get one"});
  EXPECT_EQ(LastBoardEpd(lines), "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -");
  // A tab between "id" and its quoted text, as between any opcode and its operand.
  lines = Console(*e, {"get three"});
  EXPECT_EQ(LastBoardEpd(lines), "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -");
  QuitConsole(*e);
}

// A byte-order mark (a file saved on Windows) and tabs before the first
// record are layout: "get" finds that record and sets its board.
TEST(ConsoleTools, GetReadsTheFirstRecordAfterAByteOrderMarkAndTabs) {
  const std::string record = "8/8/8/3pP3/8/8/8/4K2k w - d6 5 40 bm exd6; id \"first\";";
  for (const char* lead : {"\xEF\xBB\xBF", "\xEF\xBB\xBF\t", "\xEF\xBB\xBF\t\t", "\t"}) {
    SCOPED_TRACE(testing::PrintToString(lead));
    ScratchDir dir;
    dir.Write("test.epd", std::string(lead) + record + "\n");
    auto e = StartConsole({}, dir.Path());
    const auto lines = Console(*e, {"get first"});
    EXPECT_EQ(CountPrefix(lines, "Illegal"), 0) << JoinLines(lines);
    EXPECT_EQ(LastBoardEpd(lines), "8/8/8/3pP3/8/8/8/4K2k w - d6");
    QuitConsole(*e);
  }
}

TEST(ConsoleTools, TuneCountsThePositionsOfTuneEpdUntilQuit) {
  ScratchDir dir;
  // Five usable positions a pass; the comment and the evaluation beyond
  // 5000 are not counted.
  const std::string fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -";
  std::string text = "# training positions\n";
  for (int ce : {-40, 0, 12, 5001, 90, 300}) text += fen + " ce " + std::to_string(ce) + "; gr 0.5;\n";
  dir.Write("tune.epd", text);
  const TuneRun run = RunTuneUntilQuit(dir.Path(), kJobTimeout);
  const auto& lines = run.lines;
  ASSERT_TRUE(run.done);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(CountPrefix(lines, "Training using tune.epd, " + std::to_string(text.size()) + " bytes ..."), 1);
  // Five a pass: by the first look, after 7999 positions, 1599 passes
  // (each with its error) and the 1600th running; by a later look (a
  // "quit" read late) as many as five a pass give by then.
  EXPECT_TRUE(PassesFitSomeLook(run, 5)) << CountPrefix(lines, "pass = ") << " passes";
  EXPECT_EQ(TunePasses(run, "0.00000"), "passes in order, avg err= 0.00000 every pass");
  EXPECT_TRUE(HasLine(lines, "done."));
}

}  // namespace
