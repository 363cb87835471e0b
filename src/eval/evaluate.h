// The static evaluation entry points.
//
// Evaluate sums packed middlegame/endgame terms per colour and blends them
// by the game phase, so every term costs one integer addition; recognised
// endings are scored by rule instead, and below the root a per-thread cache
// answers positions seen before.  Besides the score it leaves per-colour
// threat margins in the ply's search-stack entry, which the search's
// pruning reads.  EvalInit rebuilds the parameter table every term reads and
// clears every thread's caches, so it runs only while no search does.
#pragma once

struct ThreadRecord;

// Static score of rec's position in centipawns from `side`'s view.  `ply`
// selects the PlyInfo entry that receives the per-colour threat values;
// in_check short-cuts the evaluation; mode 0 is the silent search call.
int Evaluate(ThreadRecord* rec, int side, int ply, int in_check, int mode);

// Rebuilds the parameter table (built-in values, personality weights,
// "params.txt") and clears every thread's evaluation cache and pawn hash.
void EvalInit();
