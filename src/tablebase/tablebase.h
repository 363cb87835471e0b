// Endgame tablebase access: the engine's entry points into the Syzygy
// probing library.  Results are classes 0 loss, 1 blessed loss, 2 draw,
// 3 cursed win, 4 win, or -1 for no answer.
#pragma once

#include "board/position.h"

// WDL class of the position for the side to move, after the depth,
// piece-count and castling gates; -1 when not probed or no table answers.
int TB_Probe_WDL(Position* pos, int depth);
// Root probe: class of the root (or -1); on success also the distance to
// zeroing (absolute) and the chosen move in the engine's encoding.
int TB_Probe_DTZ(Position* pos, int* wdl, int* dtz, Move* move);
// Loads the tables found in the path list (':'-separated); "" or "<empty>"
// loads nothing.
void init_tablebases(const char* path);
// Most pieces of any loaded table (capped at 6); 0 when none.
int TB_Largest();
