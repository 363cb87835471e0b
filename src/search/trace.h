// The search trace "trace.txt".
//
// When the console has set a trace depth, every move search thread 0 makes
// near the root is written to the trace: each row is one path from the root,
// a deeper move continuing the row and a move at the same or a shallower ply
// starting a new row indented to its ply.  Only thread 0 writes, so the
// rows of one tree never interleave with another thread's.  A file the run
// reads in the trace's place (a configuration file or a book named
// "trace.txt") is left whole: one line says so, and nothing is traced.
#pragma once

#include "board/position.h"

// Called by MakeMove and MakeNullMove (move 0) before the ply counters move.
void TraceMove(Position* pos, Move move);
