// The move loop of interior nodes (and of every node in check).
//
// AB_Search takes the moves from the staged picker, classifies each one,
// prunes late quiet moves and losing exchanges near the leaves, reduces late
// moves by the tables of the search parameters, and searches the children by
// principal-variation search: the first move with the full window, the rest
// with a null window and a re-search when one beats alpha.  It keeps the best
// move and line, updates the history, killer, countermove and follow-up
// tables, scores mate and stalemate, and stores the result in the
// transposition table.  The result is fail-soft.
#pragma once

#include "board/position.h"

// Move flag bits.
inline constexpr int kFlagCapture = 1;
inline constexpr int kFlagCheck = 2;
inline constexpr int kFlagSeventh = 8;
inline constexpr int kFlagQueenPromo = 0x10;
inline constexpr int kFlagAdvancedPawn = 0x20;
inline constexpr int kFlagsNotQuiet = 0x3f;

// Exchange unit values by piece kind.
inline constexpr int v_units[8] = {0, 1, 3, 3, 5, 10, 99, 0};

int AB_Search(Position* pos, int side, int ply, int depth, int alpha, int beta, int in_check, int node_type,
              u16* pv);

// Capture, check and advanced-pawn flags of a move of `side`.
int SetMoveFlags(Position* pos, int side, const MoveEntry* e);
// 1 when the move (of `side`) gives check, directly or by discovery.
int GivesCheck(Position* pos, int side, const MoveEntry* e);
// 0 when a more valuable piece moves onto a square where it loses material.
int MoveIsSafe(Position* pos, Move move);
