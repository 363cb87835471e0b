// The PGN scanner's comment reader: every score form (with blanks or tabs
// between its words), the mover's view, and scores that do not fit 16 bits.
#include <gtest/gtest.h>

#include <string>

#include "tools/pgn_scanner.h"

namespace {

TEST(PgnCommentScore, FormsTable) {
  struct Case {
    const char* comment;
    bool black_moved;
    int score;
  };
  const Case cases[] = {
      // Score/depth: pawns in the mover's view, truncated to centipawns.
      {"+0.35/14 1.2s", false, 35},
      {"+0.35/14 1.2s", true, 35},
      {"-1.27/9 0.1s", false, -127},
      {"+0.29/10", false, 29},  // exact decimal: 0.29 * 100 is 29, not 28
      {"-0.578/3", true, -57},
      {"12/30", false, 1200},
      {"depth +2.5/7", false, 250},  // the word before the first '/'
      {"depth\t+2.5/7", false, 250},  // a tab before it, as a blank
      {"+M5/20 0.3s", false, 9000},
      {"-M3/12", true, -9000},
      // "book" wins over everything else.
      {"book", false, 0},
      {"+0.50/1 book", true, 0},
      // "eval " is White's view: a move of Black gets it negated.
      {"eval 23, depth 12", false, 23},
      {"eval 23, depth 12", true, -23},
      {"eval\t23,\tdepth 12", true, -23},
      {"eval \t                                  \t 23, depth 12", false, 23},  // a long run is one blank
      {"eval  , nothing", false, kNoScore},
      {"evaluation eval 5", false, 5},  // "eval" as a word of its own
      {"eval -40", true, 40},
      {"eval , nothing", false, kNoScore},
      // A form without a number is no score, not 0.
      {"eval draw, depth 3", false, kNoScore},
      {"eval -, depth 3", true, kNoScore},
      {"n/a", false, kNoScore},
      {"/12", false, kNoScore},
      {"+./5", false, kNoScore},
      // Nor is a number that goes on with other text.
      {"eval 0.35, depth 9", false, kNoScore},
      {"eval 1e3, depth 9", false, kNoScore},
      {"eval 31 , depth 9", false, 31},
      {"+1.2e3/5", false, kNoScore},
      {"0.35s/5", false, kNoScore},
      {"+1.239/5", false, 123},
      {"+.5/5", false, 50},
      {"12./5", false, 1200},
      // Neither form.
      {"a nice move", false, kNoScore},
      {"", false, kNoScore},
      // Out of 16 bits: kept at the limits instead of wrapping.
      {"+400.00/3", false, 32767},
      {"-999999/3", false, -32768},
      {"eval 99999999999999999999", false, 32767},
      {"eval -32768", true, 32767},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CommentScore(c.comment, c.black_moved), c.score) << '"' << c.comment << "\" black=" << c.black_moved;
}

}  // namespace
