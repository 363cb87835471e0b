// Move text: coordinate output and the reader of typed or recorded moves.
//
// Input is matched against written forms of every legal move (coordinate,
// short algebraic, with from-file, with from-rank), so any common notation is
// accepted without a separate parser, and ambiguity falls out of counting
// matches.
#pragma once

#include "board/position.h"

extern const char* const tbl[64];

// Coordinate form ("e2e4", promotion suffix by protocol mode); "null" for 0.
char* MoveToStr(Move move, char* buf);
// Four written forms of one move of the side to move (buffers >= 16 chars).
void GenMoveStrings(Position* pos, Move move, char* s1, char* s2, char* s3, char* s4);
// 1 and *move when `text` names exactly one legal move of the game position (CTD).
int IsValidMove(const char* text, Move* move);
