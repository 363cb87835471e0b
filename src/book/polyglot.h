// Polyglot opening books: probing a book file for the game position.
#pragma once

#include "board/position.h"

// A book move for the position from the book at `path`, or 0 (no file, no
// entry, or an empty path).
Move PG_GetBookMove(Position* pos, const char* path);
// The Polyglot key of the position.
u64 GetHashKey(const Position* pos);
