// The console's board editor ("edit").
//
// A small dialogue of its own: lines read straight from standard input
// until a line that begins with '.', each naming a colour and then pieces
// on squares ("w Ke1 Rh1", "b ke8"; "xa2" empties a2), and '#' clears the
// board.  The editing works on a copy of the game position; only when the
// editor ends is the result checked, completed (castling rights only where
// king and rook stand at home, keys computed from scratch) and made the
// game position with an empty history.  A placement the engine cannot play
// from (a missing king, a pawn on the first or last rank) is refused with a
// message and the game position stays as it was, so no search ever starts
// from it.
#pragma once

#include "board/position.h"

inline constexpr int kEditLineSize = 78;  // 77 characters and a terminator

struct BoardEdit {
  Position pos;     // the position being edited
  bool cleared;     // a '#' line emptied the board
};

// Carries out one editor line (its line end may still be attached); 0 when
// the line ends the editor ('.'), else 1.
int EditLine(BoardEdit* edit, const char* line);
// Keeps only the castling rights whose king and rook stand at home and
// computes both keys from the placement.
void FinishEdit(Position* pos);
// The command: prints the help lines, reads the dialogue, and makes the
// edited position the game position (or refuses it).
void EditBoard();
