// The engine's own evaluation weights: the middlegame and endgame value of
// every entry of the parameter table, applied by EvalInit in registration
// order before the personality weights and the parameter file act on them.
#pragma once

// Writes the built-in value of every registered entry with fset, starting at
// "mtl_pawn" (entry 0) and ending with the cursor behind the last entry.
void ApplyBuiltinParams();
