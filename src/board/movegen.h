// Pseudo-legal move generation.
//
// Moves obey the pieces' movement rules but may leave the own king attacked;
// MoveIsLegal filters them where it matters.  Generation is split into
// captures, promotions and quiet moves so the staged move picker produces each
// group only when needed, and a node in check can restrict generation to the
// checking piece and the squares between it and the king.  The emission order
// is fixed (pieces by kind, then by square; moves by to-square) because it is
// the order in which equal-scored moves reach the search.
#pragma once

#include "board/position.h"
#include "search/records.h"

// The generators append to the list at `end` and return the new end; they
// write no terminator.  `target` is a square, or 64 for none.
MoveEntry* GenerateCaptures(const Position* pos, int side, MoveEntry* end, int target);
MoveEntry* GeneratePromotions(const Position* pos, int side, int all, MoveEntry* end);
MoveEntry* GenerateQuiets(const Position* pos, int side, MoveEntry* end, int target);

// Every pseudo-legal move of the side to move into the current ply's list of
// the owner, terminated by 0xffff; sets the next two plies' list starts.
void GenerateAll(Position* pos);
// A list for the current ply holding only the null move.
void GenerateNullMove(Position* pos);

// Every legal move of the side to move into `buf` (room for kMaxPseudoMoves
// entries); returns the end.  Used outside the search (move input, draw test,
// tools), where the list must not disturb the owner's ply lists.
MoveEntry* GenerateLegalMoves(Position* pos, MoveEntry* buf);

// Whether `move` is one of the legal moves of the side to move (for moves
// from outside: the GUI, a book).
bool IsLegalMove(Position* pos, Move move);

// Ends a ply's list at `end` with 0xffff and places the next two plies'
// lists right behind it.
inline void EndPlyList(PlyInfo* info, MoveEntry* end) {
  end->move = kEndOfList;
  info[1].list_start = end + 1;
  info[2].list_start = end + 2;
}

// True when a list starting at `start` cannot run past the move area.
inline bool ListHasRoom(const ThreadRecord* r, const MoveEntry* start) {
  return start >= r->moves && start + kMaxPseudoMoves + 2 <= r->moves + kMoveArea;
}
