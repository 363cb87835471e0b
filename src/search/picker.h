// The staged move picker and the move-ordering tables it reads.
//
// GetNextMove hands a node its moves one at a time and generates them in
// stages, so a cutoff by an early move saves the rest of the generation: the
// hash move (no generation at all), then captures and promotions by most
// valuable victim / least valuable attacker, then either the quiet moves
// ordered by history plus killer, countermove and follow-up bonuses (full
// mode) or the quiet checks and pushes to the seventh rank (capture mode of
// the quiescence search), and finally an unsorted tail.  Selection is a
// partial selection sort over the remaining entries: only as much sorting
// as the node actually consumes.  Moves are pseudo-legal; callers test
// legality.  The picker's state (stage word and cursor) lives in the ply's
// PlyInfo entry, its lists in the thread's move area.
#pragma once

#include "board/position.h"

// Ordering value of a victim by piece code (an empty square counts 210).
inline constexpr i16 v_value[16] = {210, 220, 230, 230, 240, 250, 0, 0, 210, 220, 230, 230, 240, 250, 0, 0};

// Most valuable victim, then least valuable attacker.
inline int MvvLva(const MoveEntry* e) { return v_value[e->captured] - PieceKind(e->piece); }

// Swaps the best-scored entry of [from, end marker) to `from` (the earliest
// of equal scores wins); nullptr when the range is empty.
inline MoveEntry* SelectBest(MoveEntry* from) {
  if (from->move == kEndOfList) return nullptr;
  MoveEntry* best = from;
  for (MoveEntry* e = from + 1; e->move != kEndOfList; ++e)
    if (e->score > best->score) best = e;
  if (best != from) {
    MoveEntry t = *from;
    *from = *best;
    *best = t;
  }
  return from;
}

// Mode bits of the stage word (the low four bits hold the stage).
inline constexpr u16 kPickHashMove = 0x10;  // hand out the hash move first
inline constexpr u16 kPickFull = 0x40;      // all promotions, exchange-tested captures, quiets
inline constexpr u16 kPickChecks = 0x80;    // capture mode: quiet checks and 7th-rank pushes

// The next move of the owner's current search ply, or nullptr when none is left.
MoveEntry* GetNextMove(Position* pos);
// Gives every entry of a 0xffff-terminated list its ordering score at once.
void PrescoreAll(Position* pos, MoveEntry* list);

// History row of the move that led to ply `ply` (0 after a null move).
int PreviousKind(const ThreadRecord* rec, int ply);
