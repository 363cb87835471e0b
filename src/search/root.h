// Iterative deepening and the root search.
//
// A searching thread sets up the root (ordering tables, root evaluation,
// legal move list, the special roots: no legal move, depth limit 0, a single
// reply, a root in the tablebases), then deepens one iteration at a time
// with aspiration windows around the last score, for one or several
// principal-variation lines.  Thread 0 leads: it publishes each new best move
// into SearchData and prints the progress lines.  The other threads (lazy
// SMP) search the same root with slightly disturbed move order and skip
// iterations that most threads already search; they help only through the
// shared transposition table.
#pragma once

#include "board/position.h"

struct ThreadRecord;

extern u32 brnd;  // random seed of the current search (strength-limit blindness)

// Ply 1 of the record as a fresh root node (its move list aside) and the
// killers of ply 2 cleared.
void ResetRootPly(ThreadRecord* rec);
// One complete search as thread 0 in the calling thread, on thread 0's record.
void SearchIterations();
// The search of one pool thread on its own record (after InitSearchThreads).
void ThreadSearch(ThreadRecord* rec);
// Searches root line k (from root entry k on) of one iteration with the
// window (alpha, beta); the best score, or 0 when stopping.
int SearchRoot(Position* pos, int side, int depth, int alpha, int beta, int k);
// Publishes the record's best move, score, depth and line into SearchData.
void NewBestMove(ThreadRecord* rec);
