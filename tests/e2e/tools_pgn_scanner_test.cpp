// The PGN scanner run as "-scan_pgn1" to "-scan_pgn4": golden output for
// small hand-made games covering every comment form, skipped games and an
// unreadable move; tag lines as the listing copies them; bad-move marks and
// training positions of a longer game; the counts on the shared corpus; and
// inputs that are the job's outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "board/notation.h"
#include "board/position.h"
#include "search/records.h"
#include "test_support.h"
#include "tools/epd_record.h"
#include "tools_job.h"

namespace {

// Game 1: book, "eval ", score/depth, mate scores, a comment without a
// score, a move without a comment, a stray '}' and a score beyond 16 bits.
// Games 2 and 3 are skipped by their tags; game 4 has a "[%" command line
// (passed over: no tag, no moves) and a move that cannot be played.
constexpr char kForms[] = R"([Event "forms"]
[Site "?"]
[Round "1"]
[White "A"]
[Black "B"]
[Result "1-0"]

1. e4 {book} e5 {book} 2. Nf3 {eval 31, depth 9} Nc6 {eval 25, depth 9}
3. Bb5 {+0.35/14 1.2s} a6 {-0.29/10 0.5s} 4. Ba4 {+M5/20} Nf6 {-M3/12}
5. O-O {just a comment} Be7 6. Re1 } {+400.00/3} b5 {+0.20/4} 1-0

[Event "forfeit"]
[Round "2"]
[Result "0-1"]
[Termination "time forfeit"]

1. d4 {+0.10/5} d5 {+0.10/5} 0-1

[Event "abandoned"]
[Round "3"]
[Result "*"]
[Termination "abandoned"]

1. c4 {+0.10/5} c5 {+0.10/5} *

[Event "broken"]
[Round "4"]
[Result "1/2-1/2"]

1. d4 {+0.10/5}
[%clk 0:01:00]
d5 {-0.10/5} 2. Qxd5 {+0.50/1} Qxd5 1/2-1/2
)";

constexpr char kFormsListing[] = R"([Event "forms"]
[Site "?"]
[Round "1"]
[Tag "game_1"]
[White "A"]
[Black "B"]
[Result "1-0"]
  1.  e4      {  0.00}
      e5      {  0.00}
  2.  Nf3     {  0.31}
      Nc6     {  0.25}
  3.  Bb5     {  0.35}
      a6      {  0.29}
  4.  Ba4     { 90.00}
      Nf6     { 90.00}
  5.  O-O     {}
      Be7     {}
  6.  Re1     {327.67}
      b5      { -0.20}

[Event "forfeit"]
[Round "2"]
[Tag "game_2"]
[Result "0-1"]
[Termination "time forfeit"]
[Event "abandoned"]
[Round "3"]
[Tag "game_3"]
[Result "*"]
[Termination "abandoned"]
[Event "broken"]
[Round "4"]
[Tag "game_4"]
[Result "1/2-1/2"]
  1.  d4      {  0.10}
      d5      {  0.10}


)";

constexpr char kFormsScored[] = R"(rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm e4; ce 0;
rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 bm e5; ce 0;
rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 bm Nf3; ce 31;
rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - bm Nc6; ce -25;
r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - bm Bb5; ce 35;
r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - bm a6; ce -29;
r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - bm Ba4; ce 9000;
rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm d4; ce 10;
rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3 bm d5; ce -10;

)";

TEST(PgnScanner, FormsGolden) {
  struct Case {
    int mode;
    const char* output;
    const char* text;
    int positions;
  };
  const Case cases[] = {
      {1, "tmp.pgn", kFormsListing, 0},
      {2, "tmp.epd", "\n", 0},  // no game is long enough
      {3, "tmp.epd", kFormsScored, 9},
      {4, "tmp.epd", "\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    ScratchDir dir;
    dir.Write("games.pgn", kForms);
    // Only the listing mode writes refutations: the others leave an earlier result alone.
    dir.Write("tmpX.epd", "earlier\n");
    const auto out = RunJob(dir, {"-scan_pgn" + std::to_string(c.mode), "games.pgn"});
    EXPECT_EQ(out.exit_code, 0);
    ASSERT_FALSE(out.lines.empty());
    EXPECT_EQ(out.lines.back(), "games= 4, positions= " + std::to_string(c.positions));
    EXPECT_EQ(dir.Read(c.output), c.text);
    EXPECT_EQ(dir.Read("tmpX.epd"), c.mode == 1 ? "" : "earlier\n");
  }
}

// The listing copies a tag line without its layout: the white space that
// indents or ends it goes, a run of blanks and tabs outside the value is one
// blank, and the value stays as written, escaped quotes included.
TEST(PgnScanner, ListingCopiesTagLinesWithoutTheirLayout) {
  struct Case {
    const char* line;
    const char* copied;
  };
  const Case cases[] = {
      {" \t[Event \t \"x  y\"]\t", "[Event \"x  y\"]"},
      // An escaped quote ends nothing: the blanks after it are still in the value.
      {R"([Event "The \"Big   One\" 2024"])", R"([Event "The \"Big   One\" 2024"])"},
      {"[Event \"x\"] ", "[Event \"x\"]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ScratchDir dir;
    dir.Write("games.pgn", std::string(c.line) + "\n[Result \"1-0\"]\n\n1. e4 {+0.20/9} e5 {-0.20/9} 1-0\n");
    const auto out = RunJob(dir, {"-scan_pgn1", "games.pgn"});
    EXPECT_EQ(out.exit_code, 0) << JoinLines(out.lines);
    const auto listing = SplitLines(dir.Read("tmp.pgn"));
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(listing[0], c.copied);
  }
}

// One game of 40 plies written on a single line of more than 600
// characters.  Black's scores jump after White's 11th move (ply 20), which
// makes it a bad move and Black's answer its refutation.
std::string LongGame() {
  const char* moves[] = {"e4", "e5",  "Nf3", "Nc6", "Bb5", "a6",   "Ba4", "Nf6", "O-O", "Be7",
                         "Re1", "b5", "Bb3", "d6",  "c3",  "O-O",  "h3",  "Nb8", "d4",  "Nbd7",
                         "Nbd2", "Bb7", "Bc2", "Re8", "Nf1", "Bf8", "Ng3", "g6",  "a4",  "c5",
                         "d5",  "c4",  "Bg5", "h6",  "Be3", "Nc5", "Qd2", "h5",  "Bg5", "Be7"};
  std::string line;
  for (int i = 0; i < 40; ++i) {
    if (i % 2 == 0) line += std::to_string(i / 2 + 1) + ". ";
    const bool jump = i == 21 || i == 23 || i == 25 || i == 27;
    line += std::string(moves[i]) + (i % 2 == 0 ? " {+0.20/9} " : jump ? " {+0.80/9} " : " {-0.20/9} ");
  }
  return "[Event \"long\"]\n[Round \"5\"]\n[Result \"0-1\"]\n\n" + line + "0-1\n";
}

TEST(PgnScanner, BadMoveMarksAndTrainingPositions) {
  {
    ScratchDir dir;
    dir.Write("long.pgn", LongGame());
    const auto out = RunJob(dir, {"-scan_pgn1", "long.pgn"});
    EXPECT_EQ(out.exit_code, 0);
    const auto listing = SplitLines(dir.Read("tmp.pgn"));
    ASSERT_EQ(listing.size(), 4u + 40u + 2u);
    // The test records are whole.
    EXPECT_EQ(listing[4 + 20],
              " 11.  Nbd2    {  0.20 ? r1bq1rk1/2pnbppp/p2p1n2/1p2p3/3PP3/1BP2N1P/PP3PP1/RNBQR1K1 w - - am Nbd2;}");
    EXPECT_EQ(listing[4 + 21],
              "      Bb7     { -0.80 ! r1bq1rk1/2pnbppp/p2p1n2/1p2p3/3PP3/1BP2N1P/PP1N1PP1/R1BQR1K1 b - - bm Bb7;}");
    int marked = 0;
    for (const auto& l : listing) marked += l.find(" ? ") != std::string::npos || l.find(" ! ") != std::string::npos;
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(dir.Read("tmpX.epd"), "r1bq1rk1/2pnbppp/p2p1n2/1p2p3/3PP3/1BP2N1P/PP1N1PP1/R1BQR1K1 b - - bm Bb7;\n");
  }
  {
    ScratchDir dir;
    dir.Write("long.pgn", LongGame());
    const auto out = RunJob(dir, {"-scan_pgn2", "long.pgn"});
    ASSERT_FALSE(out.lines.empty());
    // Plies 16 to 33: from ply 16 on, and not the last 6 moves of the game.
    EXPECT_EQ(out.lines.back(), "games= 1, positions= 18");
    const auto epd = SplitLines(dir.Read("tmp.epd"));
    ASSERT_EQ(epd.size(), 19u);
    EXPECT_EQ(epd[0], "r1bq1rk1/2p1bppp/p1np1n2/1p2p3/4P3/1BP2N2/PP1P1PPP/RNBQR1K1 w - - bm h3; ce 20; gr 0.0;");
    EXPECT_EQ(epd[5], "r1bq1rk1/2pnbppp/p2p1n2/1p2p3/3PP3/1BP2N1P/PP1N1PP1/R1BQR1K1 b - - bm Bb7; ce 80; gr 1.0;");
    EXPECT_EQ(epd[17],
              "r2qrbk1/1b1n1p1p/p2p1np1/1p1Pp1B1/P1p1P3/2P2NNP/1PB2PP1/R2QR1K1 b - - bm h6; ce -20; gr 1.0;");
    EXPECT_EQ(epd[18], "");
  }
}

// What PGN allows between the moves reads as the spaced game in every
// mode: a brace is a token of its own ("e4{+0.20/9}e5", and a stray '}'
// in "e4} e5" ends the move), an escape line (its first character '%') is
// passed over whatever it holds, and a mark such as "[#]" or "[1]" later
// on a line is movetext, not a tag that would end the game.  A '{' left
// open between two tag lines, before the game has a move, ends at the
// next tag line: the moves, their scores and the result (which labels the
// positions of mode 2) read as without it.
TEST(PgnScanner, BracesEscapeLinesAndMarksReadAsTheSpacedGame) {
  const std::string plain = LongGame();
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    return text;
  };
  const std::pair<const char*, std::string> variants[] = {
      {"braces without blanks", replaced(replaced(plain, " {", "{"), "} ", "}")},
      {"escape lines", "%exported by a tool {see\n" +
                           replaced(plain, "[Round \"5\"]\n", "%tags: [Event \"no\"]\n[Round \"5\"]\n") +
                           "\n%end {\n"},
      {"marks after comments", replaced(plain, "{-0.20/9} ", "{-0.20/9} [#] ")},
      {"stray closing braces after moves", replaced(plain, " {", "} {")},
      {"a comment left open before the Result tag", replaced(plain, "[Result", "{ a note never closed\n[Result")},
  };
  for (const int mode : {1, 2, 3}) {
    auto run = [mode](const std::string& text) {
      ScratchDir dir;
      dir.Write("games.pgn", text);
      const auto out = RunJob(dir, {"-scan_pgn" + std::to_string(mode), "games.pgn"});
      return JoinLines(out.lines) + dir.Read(mode == 1 ? "tmp.pgn" : "tmp.epd");
    };
    const std::string want = run(plain);
    for (const auto& [name, text] : variants) EXPECT_EQ(run(text), want) << name << ", mode " << mode << ":\n" << text;
  }
}

TEST(PgnScanner, RefusesAnInputThatIsItsOwnOutput) {
  struct Case {
    int mode;
    const char* input;
    int exit_code;
  };
  const Case cases[] = {
      {2, "tmp.epd", 1}, {3, "./tmp.epd", 1}, {1, "tmp.pgn", 1}, {1, "tmpX.epd", 1},
      // Mode 2 does not write "tmpX.epd", so reading it is harmless.
      {2, "tmpX.epd", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " mode " + std::to_string(c.mode));
    ScratchDir dir;
    dir.Write(c.input, kForms);
    const auto out = RunJob(dir, {"-scan_pgn" + std::to_string(c.mode), c.input});
    EXPECT_EQ(out.exit_code, c.exit_code);
    EXPECT_EQ(dir.Read(c.input), kForms);
    EXPECT_EQ(CountPrefix(out.lines, std::string(c.input) + " is also an output file"), c.exit_code);
  }
}

class PgnScannerCorpus : public ::testing::TestWithParam<int> {};

TEST_P(PgnScannerCorpus, CountsEveryGameAndEveryLineWritten) {
  REQUIRE_DATA("pgn/corpus.pgn");
  const int mode = GetParam();
  ScratchDir dir;
  const auto out = RunJob(dir, {"-scan_pgn" + std::to_string(mode), DataPath("pgn/corpus.pgn")});
  EXPECT_EQ(out.exit_code, 0);
  ASSERT_FALSE(out.lines.empty());
  int games = 0, positions = 0;
  ASSERT_TRUE(ScanWhole(out.lines.back(), "games= %d, positions= %d", &games, &positions)) << out.lines.back();
  EXPECT_EQ(games, 2100);
  EXPECT_EQ(CountPrefix(out.lines, "game "), 21);  // every 100th game

  if (mode == 1) {
    EXPECT_EQ(positions, 0);
    const std::string listing = dir.Read("tmp.pgn");
    EXPECT_NE(listing.find("[Tag \"game_2100\"]\n"), std::string::npos);
    EXPECT_NE(listing.find("  1.  "), std::string::npos);
    return;
  }
  const auto epd = SplitLines(dir.Read("tmp.epd"));
  ASSERT_EQ(static_cast<int>(epd.size()), positions + 1);
  EXPECT_GT(positions, mode == 4 ? 100 : 10000);
  EXPECT_EQ(epd.back(), "");
  for (int i = 0; i < positions; i += 97) {
    std::string fen, ops;
    ASSERT_TRUE(SplitEpd(epd[i], &fen, &ops)) << epd[i];
    char move[16];
    int ce;
    if (mode == 3) {
      EXPECT_TRUE(ScanWhole(ops, "bm %15[^;]; ce %d;", move, &ce)) << epd[i];
    } else {
      char result[16];
      ASSERT_TRUE(ScanWhole(ops, "bm %15[^;]; ce %d; tune %15[0-9.];", move, &ce, result)) << epd[i];
      const std::string r = result;
      EXPECT_TRUE(r == "0.00000" || r == "0.50000" || r == "1.00000") << epd[i];
      // Rook and pawn against rook: the placement holds exactly these men.
      std::string men;
      for (char c : fen.substr(0, fen.find(' ')))
        if (std::isalpha(static_cast<unsigned char>(c))) men += c;
      std::sort(men.begin(), men.end());
      EXPECT_TRUE(men == "KPRkr" || men == "KRkpr") << epd[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PgnScannerCorpus, ::testing::Values(1, 3, 4));

// `record` is one whole EPD record, "<fen> <opcode> <move>;", as the
// engine's own reader takes it: a position the board accepts and a legal
// move of it.
::testing::AssertionResult ReadsBack(const std::string& record, const char* opcode) {
  char fen[kEpdFen], bm[kEpdBm], am[kEpdAm], id[kEpdId], ce[kEpdCe], c0[kEpdC0];
  Parse_EPD(record.c_str(), fen, bm, am, id, ce, c0);
  const std::string move = std::string(opcode) == "bm" ? bm : am;
  if (record != std::string(fen) + " " + opcode + " " + move + ";")
    return ::testing::AssertionFailure() << "not read whole: " << record;
  if (SetPosition(&CTD->pos, fen) != 0) return ::testing::AssertionFailure() << "position refused: " << record;
  Move m;
  if (!IsValidMove(move.c_str(), &m)) return ::testing::AssertionFailure() << "no legal move: " << record;
  return ::testing::AssertionSuccess();
}

// Every refutation record of the corpus, in "tmpX.epd" and in the listing's
// comments, is a whole test position with its move.
TEST(PgnScanner, RefutationRecordsReadBackWhole) {
  REQUIRE_DATA("pgn/corpus.pgn");
  InitEngineForTests();
  ScratchDir dir;
  const auto out = RunJob(dir, {"-scan_pgn1", DataPath("pgn/corpus.pgn")});
  EXPECT_EQ(out.exit_code, 0);
  const auto tests = SplitLines(dir.Read("tmpX.epd"));
  EXPECT_GT(tests.size(), 1000u);
  for (const auto& line : tests) EXPECT_TRUE(ReadsBack(line, "bm"));

  // The records after " ! " in the listing are those of "tmpX.epd", in order.
  std::vector<std::string> refutations;
  int bad_moves = 0;
  for (const auto& line : SplitLines(dir.Read("tmp.pgn"))) {
    for (const char* mark : {" ! ", " ? "}) {
      const std::size_t at = line.find(mark);
      if (at == std::string::npos) continue;
      const std::string record = line.substr(at + 3, line.find(';', at) - at - 2);
      if (mark[1] == '!') {
        refutations.push_back(record);
      } else {
        ++bad_moves;
        EXPECT_TRUE(ReadsBack(record, "am"));
      }
    }
  }
  EXPECT_EQ(refutations, tests);
  EXPECT_GE(bad_moves, static_cast<int>(tests.size()));
}

}  // namespace
