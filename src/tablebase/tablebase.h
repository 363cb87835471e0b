// Endgame tablebase access: the engine's entry points into the Syzygy
// probing library (libfathom).
//
// The library finds, maps and decodes the table files; this layer decides
// whether a probe is worth making and translates positions, results and moves
// between the engine and the library.  TB_Probe_WDL is the in-search probe.
// It is gated by the remaining depth (a probe in the last plies of the tree
// costs more than it saves), by the piece count (nothing beyond the largest
// loaded table, and never more than six pieces) and by castling rights, which
// no table covers.  TB_Probe_DTZ is the root probe: the library scores every
// root move by its distance to zeroing and returns the fastest win, the
// slowest loss, or one of the drawing moves picked by the position's material
// key.  Both probes first check that the position is one the tables can hold
// (one king per colour, consistent piece sets, no pawn on a back rank, the
// side not to move not in check): the library aborts on anything else.
//
// Results are classes: 0 loss, 1 blessed loss (lost, but the fifty-move rule
// saves it), 2 draw, 3 cursed win (won, but the fifty-move rule spoils it),
// 4 win; -1 means no answer.
//
// Threads: TB_Probe_WDL may run in every search thread at once.  The library
// maps each table on its first use without a lock of its own, so the first
// probe of a material maps every table such a probe can reach under a lock;
// later probes of that material run without it.  TB_Probe_DTZ is meant for
// search thread 0, once per search; it runs under the same lock.
// init_tablebases replaces the tables and must run while no probe runs.
#pragma once

#include "board/position.h"

// Most pieces of a table this engine uses: six-piece tables and smaller.
inline constexpr int kTbMaxPieces = 6;

// The depth and piece-count gates of the in-search probe.  depth5 and depth6
// are the options "SyzygyProbeDepth5" and "SyzygyProbeDepth6"; largest is the
// most pieces of any loaded table.
constexpr bool WdlProbeGateOpen(int pieces, int depth, int largest, int depth5, int depth6) {
  if (depth5 > depth) return false;
  if (pieces > largest) return false;
  if (pieces == 6 && depth6 > depth) return false;
  if (pieces >= 7 && depth < 100) return false;
  return true;
}

// WDL class of the position for the side to move (the fifty-move counter is
// taken as 0), after the gates; -1 when not probed or no table answers.
int TB_Probe_WDL(Position* pos, int depth);
// Root probe: class of the root (using its fifty-move counter), or -1.  On
// success also writes the class, the distance to zeroing (absolute, 0 for a
// draw) and the chosen move in the engine's encoding.
int TB_Probe_DTZ(Position* pos, int* wdl, int* dtz, Move* move);
// Forgets the loaded tables and loads the ones found in the path list
// (directories separated by PathListSeparator()).  "" or "<empty>" loads
// nothing and prints nothing; otherwise prints
// "info string found %d tablebases" straight to standard output.
void init_tablebases(const char* path);
// Most pieces of any loaded table (at most kTbMaxPieces); 0 when none.
int TB_Largest();
