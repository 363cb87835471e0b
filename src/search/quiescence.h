// Quiescence search and ProbCut.
//
// Q_Search settles the position below the nominal depth: the static
// evaluation stands pat, and captures and queen promotions (plus, at the
// first level, quiet checks and pushes to the seventh rank) try to improve on
// it.  Moves that cannot reach alpha even with an optimistic gain (delta
// pruning) or that lose material by exchange are skipped; below depth -3 only
// recaptures are searched, which keeps the tree small.  Children go through
// the node search, so draws, checks and tablebases are seen here too.
//
// ProbCut tries, at non-PV nodes, the captures that win material by exchange
// with a shallow null-window search against beta plus a margin: one that
// holds cuts the node.
#pragma once

#include "board/position.h"

int Q_Search(Position* pos, int side, int ply, int depth, int alpha, int beta, int node_type, u16* pv);
int ProbCut(Position* pos, int ply, int depth, int beta);
