// Polyglot opening books: the key of a position and the probe of a book file.
//
// A probe opens the book, finds the position's entries by binary search over
// the sorted 16-byte records (about log2(entries) reads, no index, nothing
// cached, the file closed again before returning), chooses one of them by
// weight (book/book_choice.h), reports the candidates, and returns the move
// only when it is one of the legal moves of the position, so a corrupt or
// foreign book can never make the engine play an illegal move.  The reader
// keeps no state between calls; the caller decides which book is asked for
// which position.
#pragma once

#include "board/position.h"

// Says on one line when the book at `path` cannot be opened or its size is
// not a whole number of entries; nothing for an empty path or "<empty>" (no
// book) or a readable book.  Called when a book option is set; the probes
// themselves stay silent.
void PG_CheckBookFile(const char* path);
// A book move for the position from the book at `path`, or 0 (empty path, no
// readable file, no usable entry, or a move that is not legal here).
Move PG_GetBookMove(Position* pos, const char* path);
// The Polyglot key of the position.
u64 GetHashKey(const Position* pos);
