// The Polyglot book file: its entries and its move encoding.
//
// A book is a flat file of 16-byte entries sorted by key, lowest first, with
// every integer stored highest byte first: key (8 bytes), move (2), weight
// (2), learn (4).  Fixed-size sorted records need no index: a reader finds a
// position by binary search over the file itself, and a writer only has to
// emit the entries in key order.  Entries are read and written one byte at a
// time, so the byte order of the machine never matters.
//
// A Polyglot move keeps to-square in bits 0-5 and from-square in bits 6-11
// (a1 = 0 ... h8 = 63, the engine's own numbering) and a promotion piece in
// bits 12-14 (1 knight, 2 bishop, 3 rook, 4 queen).  Castling is written as
// the king taking its own rook (e1h1, e1a1, e8h8, e8a8).  Those four moves
// can also be ordinary moves of another piece, so both directions of the
// translation look at the piece: only a king on its start square castles.
#pragma once

#include <cstdio>

#include "board/position.h"

struct BookEntry {
  u64 key;
  u16 move;    // Polyglot encoding
  u16 weight;
  u32 learn;
};

inline constexpr long kBookEntrySize = 16;

// Reads a big-endian unsigned integer of `bytes` bytes; returns 1 when the
// file ends first (the value then holds the bytes read so far), else 0.
int ReadInt(std::FILE* file, int bytes, u64* value);
// Reads one entry; returns 0 when all 16 bytes were read, 1 otherwise.
int ReadEntry(std::FILE* file, BookEntry* entry);
// Writes one entry; false on a write error.
bool WriteEntry(std::FILE* file, const BookEntry& entry);

// The engine move of a Polyglot move in `pos`: the king-takes-rook form
// becomes the king's two-square move when the king stands on e1 (e8), and
// the promotion piece becomes the engine's flag (codes 5 to 7 add none).
Move TranslateMove1(const Position* pos, u16 pg_move);
// The Polyglot move of an engine move made by `piece` (its piece code): a
// king's two-square move from e1 or e8 is written as king takes rook.
u16 PolyglotMove(Move move, int piece);
