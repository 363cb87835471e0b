// The node search: everything a node decides before it tries moves.
//
// Search is the entry of every node below the root.  It counts the node,
// applies the strength limit's speed throttle and the node limit, narrows the
// window by mate distance, detects draws, extends checks, probes the
// transposition table and the tablebases, evaluates, and then prunes in
// order of cost: razoring into the quiescence search, static-evaluation
// pruning, ProbCut and the null move, all only at nodes not expected to lie
// on the principal variation.  Internal iterative deepening finds a move to
// try first when the table has none; then the move loop takes over (or the
// quiescence search at depth below 1).  Each decision uses only values at
// hand before any move is generated.
#pragma once

#include "board/position.h"

// Node types.
inline constexpr int kPVNode = 0;
inline constexpr int kCutNode = 1;
inline constexpr int kAllNode = -1;

// Score of the node from `side`'s view (side = side to move, ply >= 2).  pv
// receives this node's line from index ply on.  0 when the search is stopping.
int Search(Position* pos, int side, int ply, int depth, int alpha, int beta, int node_type, u16* pv);

// 1 when the opponent cannot win any of side's pieces or pawns for a gain that
// takes eval below beta + 124.
int SNMP(Position* pos, int side, int eval, int beta);
