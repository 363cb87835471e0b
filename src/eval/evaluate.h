// The static evaluation entry points.
#pragma once

struct ThreadRecord;

// Static score of rec's position in centipawns from `side`'s view.  `ply`
// selects the PlyInfo entry that receives the per-colour threat values;
// in_check short-cuts the evaluation; mode 0 is the silent search call.
int Evaluate(ThreadRecord* rec, int side, int ply, int in_check, int mode);

// Rebuilds the parameter table (built-in values, personality weights,
// "params.txt") and clears every thread's evaluation cache and pawn hash.
void EvalInit();
