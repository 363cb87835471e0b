// Move text: coordinate output and the reader of typed or recorded moves.
//
// Input is matched against written forms of every legal move (coordinate,
// short algebraic, with from-file, with from-rank), so any common notation is
// accepted without a separate parser, and ambiguity falls out of counting
// matches.  The short form follows the usual rule (a from-rank when a twin
// shares the file, else a from-file when one shares the rank), which leaves
// some moves ambiguous; a saved game therefore writes the first of the
// forms that names its move alone, so the reader takes every move back.
#pragma once

#include "board/position.h"

extern const char* const tbl[64];

// Coordinate form ("e2e4", promotion suffix by protocol mode); "null" for 0.
char* MoveToStr(Move move, char* buf);
// Four written forms of one move of the side to move (buffers >= 16 chars).
void GenMoveStrings(Position* pos, Move move, char* s1, char* s2, char* s3, char* s4);
// 1 and *move when `text` names exactly one legal move of the game position (CTD).
int IsValidMove(const char* text, Move* move);
// A written form of a legal move of `pos` that IsValidMove reads as that
// move and no other (buffer >= 16 chars): the short form when it is enough;
// else the piece letter with the from-file, else with the from-rank, else
// the from- and to-square.  Two knights on g8 and d7 that both reach f6
// share neither file nor rank, so their short form "Nf6" names both.
void UnambiguousMoveText(Position* pos, Move move, char* out);
