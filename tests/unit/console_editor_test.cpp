// The board editor's lines: colours and pieces, clearing, squares that name
// nothing, and the completion that trims castling rights and rebuilds keys.
#include <gtest/gtest.h>

#include <vector>

#include "board/attacks.h"
#include "board_helpers.h"
#include "driver/board_editor.h"

namespace {

struct EditCase {
  const char* what;
  const char* start;
  std::vector<const char*> lines;
  const char* result;  // EPD after the edit
};

TEST(ConsoleEditor, LinesEditThePosition) {
  const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
  const EditCase cases[] = {
      {"clear, pieces of both colours", kStart, {"#", "w Ke1 Rh1", "b ke8"}, "4k3/8/8/8/8/8/8/4K2R b K -"},
      {"a square that names nothing ends its line", kStart, {"#", "w Ke1 Ra1 Rh1 Pz9 Qd1", "b ke8 ra8"},
       "r3k3/8/8/8/8/8/8/R3K2R b KQq -"},
      {"upper and lower case place the line's colour", kStart, {"#", "b Ke8 qd8", "w ke1 Pa2 pb2"},
       "3qk3/8/8/8/8/8/PP6/4K3 w - -"},
      {"x empties a square, a piece replaces another", kStart, {"w xe2 Pe3 Nd2"},
       "rnbqkbnr/pppppppp/8/8/8/4P3/PPPN1PPP/RNBQKBNR w KQkq -"},
      {"a king leaving home drops both its rights", kStart, {"w xe1 Ke2"},
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPKPPP/RNBQ1BNR w kq -"},
      {"a captured rook drops one right", kStart, {"b xh8 xa1"}, "rnbqkbn1/pppppppp/8/8/8/8/PPPPPPPP/1NBQKBNR b Kq -"},
      {"lines of other colours, short words and empty lines are skipped", kStart,
       {"", "z Ke4", "white", "w K", "b"}, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -"},
      {"line ends are removed", kStart, {"#\n", "w Ke1\r\n", "b Ke8\n"}, "4k3/8/8/8/8/8/8/4K3 b - -"},
      {"tabs separate words as blanks do", kStart, {"#", "w\tKe1\t\tRh1", "\tb ke8"}, "4k3/8/8/8/8/8/8/4K2R b K -"},
      {"the en-passant square stays without a clear", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
       {"b xa7"}, "rnbqkbnr/1ppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3"},
  };
  for (const EditCase& c : cases) {
    auto rec = RecordFromFen(c.start);
    // The edit works on `edit.pos`, which starts from the record's position; every check below
    // reads that field, not `rec`.
    BoardEdit edit{rec->pos, false};
    // Each content line returns 1 from EditLine, including lines that are skipped, such as an
    // empty line or one with another colour letter.
    for (const char* line : c.lines) EXPECT_EQ(EditLine(&edit, line), 1) << c.what << ": " << line;
    // A line of "." ends the editing and is the only one here that returns 0, so the loop adds it
    // after the case's own lines.
    EXPECT_EQ(EditLine(&edit, ".\n"), 0) << c.what;
    // FinishEdit does the trimming the cases name: in the king case, "KQkq" loses both white
    // rights and becomes "kq".
    FinishEdit(&edit.pos);
    char epd[128];
    MakeEPD(&edit.pos, epd);
    EXPECT_STREQ(epd, c.result) << c.what;

    // The incremental counters and keys equal those of the same FEN read afresh.
    auto fresh = RecordFromFen(c.result);
    // An EPD carries neither of these two fields, so they are copied from the edited position; the
    // comparison then checks only the state built from the board.
    fresh->pos.owner = edit.pos.owner;
    fresh->pos.cnt50 = edit.pos.cnt50;
    EXPECT_TRUE(SamePosition(fresh->pos, edit.pos)) << c.what;
  }
}

TEST(ConsoleEditor, ClearingResetsTheCountersAndRights) {
  auto rec = RecordFromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
  rec->pos.cnt50 = 30;
  BoardEdit edit{rec->pos, false};
  EditLine(&edit, "#");
  EXPECT_TRUE(edit.cleared);
  // The clear sets castle to 15 and leaves dropping rights to FinishEdit: the first case ends with
  // only K, because just the e1 king and h1 rook stand at home.
  EXPECT_EQ(edit.pos.castle, 15);
  EXPECT_EQ(edit.pos.ep, kNoSquare);
  EXPECT_EQ(edit.pos.cnt50, 0);
  EXPECT_EQ(Occupancy(&edit.pos), 0u);
  EXPECT_EQ(edit.pos.mtl_sig[0] + edit.pos.mtl_sig[1], 0u);
  EXPECT_EQ(edit.pos.npm[0] + edit.pos.npm[1], 0);
}

TEST(ConsoleEditor, KingSquareFollowsTheKingThatStays) {
  auto rec = RecordFromFen("4k3/8/8/8/8/8/8/4K3 w - -");
  BoardEdit edit{rec->pos, false};
  // xe1 empties e1, Kd4 places the king, Ke2 adds a second white king and xe2 removes it, so d4
  // holds the only white king.
  EditLine(&edit, "w xe1 Kd4 Ke2 xe2");
  FinishEdit(&edit.pos);
  EXPECT_EQ(edit.pos.ksq[kWhite], Sq("d4"));
  EXPECT_TRUE(IsPlayable(&edit.pos));
  // e5 touches d4, so this holds only while the white king really stands on d4.
  EXPECT_EQ(SqAtakd(&edit.pos, Sq("e5"), kWhite), 1);

  // A second king of one colour, a king missing or a pawn on the last rank:
  // not playable, so the editor refuses the result.
  for (const char* line : {"w Ka1", "w xd4", "b Ph1"}) {
    // Each bad line edits its own copy of the good edit, so one failure does not carry into the
    // next line.
    BoardEdit bad = edit;
    EditLine(&bad, line);
    FinishEdit(&bad.pos);
    EXPECT_FALSE(IsPlayable(&bad.pos)) << line;
  }
}

}  // namespace
