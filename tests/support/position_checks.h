// Checks of a position record that tests and fuzz targets share, free of
// any test framework so the fuzz targets can use them too.
//
// A Position holds its placement several times over (piece codes, bitboards,
// material counters, king squares, keys) and make and unmake update each of
// them incrementally.  PositionFault rebuilds everything that follows from
// the piece codes and the state bytes and names the first field that
// disagrees, so a fault shows where it lies and not only that the keys
// differ.
#pragma once

#include "board/position.h"

// Field-by-field equality of two positions.
bool SamePosition(const Position& a, const Position& b);

// nullptr when every field agrees with the placement; else a short text
// naming the first field that does not.  Also checked: each castling right
// has its king and rook at home, and an en-passant square is one a pawn has
// just passed.
const char* PositionFault(const Position* pos);
