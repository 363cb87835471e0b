// Making and unmaking moves, and the draw test.
//
// Moves are made in place with every board, counter and key updated
// incrementally; the previous state goes into the owner's game history, which
// also serves the repetition test (keys only) and the fifty-move rule.
// Unmake restores the keys by copying them from the history.
#pragma once

#include "board/position.h"

// The rook's squares of a castling move of the king from `from` to `to`
// (two files to the right: king side, else queen side).
inline int CastlingRookFrom(int from, int to) { return to == from + 2 ? from + 3 : from - 4; }
inline int CastlingRookTo(int from, int to) { return to == from + 2 ? from + 1 : from - 1; }

void MakeMove(Position* pos, Move move);
void UnmakeMove(Position* pos);
void MakeNullMove(Position* pos);
void UnmakeNullMove(Position* pos);

// 1 when the position is drawn by the fifty-move rule or by repetition.
// `ply` is the caller's search ply; callers outside the search pass 0.
int IsDraw(Position* pos, int ply);

// Room left in the owner's game history before it is full.
int HistoryRoom(const Position* pos);

// Game history kept free for a search from the game position (its plies and
// null moves); game moves beyond that are refused.
inline constexpr int kSearchReserve = kMaxPly + 2;

// Makes a move of the game (driver, console, tools).  When the history is
// too full to leave room for a search its oldest entries are dropped first,
// so a game of any length goes on; should that not make room, one line is
// printed and 0 returned.
int MakeGameMove(Position* pos, Move move);

// Makes a new move of the game, as MakeGameMove does, and forgets the moves
// that were taken back from here: they belong to another line, so "]" and
// "jump" must not replay them after this move.
int MakeNewGameMove(Position* pos, Move move);
