// Building a Polyglot book ("tmp_book.bin") from the games of a PGN file.
//
// Every game's opening is replayed on the game record, and each (position,
// move) pair gets a node that counts how often the side that played the move
// won, lost and drew.  The nodes hang in 16384 lists chosen by the key's top
// 14 bits, each list sorted by key, so the whole table can be written out in
// key order, as the format requires, without sorting it: only the few moves
// of one position are sorted, by weight.  Memory grows by one small node per
// distinct pair, and only the first kBookPlies plies of a game are replayed.
//
// A move goes into the book when score = 4 * wins - 2 * losses + draws is
// above 9 and it won at least 3 games; its weight is the score, scaled down
// for positions whose best score exceeds 60000 so that every weight fits in
// 16 bits.
//
// Layout is no content: the file is read as the lines of pgn_lines.h (tag
// pairs in any layout, a line inside a brace comment is comment text, a
// byte-order mark and CRLF line ends are layout), tokens are split at any
// run of blanks and tabs, and a ';' comment line is told by its first
// character after the white space that may indent it.
#pragma once

#include "board/types.h"

// Plies of each game that are replayed.
inline constexpr int kBookPlies = 36;
// Name of the book the builder writes in the working directory.
inline constexpr char kBookFileName[] = "tmp_book.bin";

struct BookEntry;

// Statistics of one (position, move) pair, from the view of the mover.
struct BookNode {
  u64 key;        // Polyglot key of the position before the move
  u32 wins;
  u32 losses;
  u32 draws;
  u16 move;       // Polyglot encoding (castling as king takes rook)
  BookNode* next;  // next node of the same list, keys ascending
};

// Sort order of one position's output entries: by key, then weight descending.
int key_compare(const BookEntry& a, const BookEntry& b);

// Builds the book from PBlock.pgn_file; returns the process exit code (0 when
// the book was written, 1 when the PGN file could not be opened or read or
// the book could not be written, each said on one line with the system's
// reason).
int PG_CreateBook();
