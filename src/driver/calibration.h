// The start-up speed measurement.
//
// For 0.3 seconds the main thread repeats one small unit of search work on
// search thread 0's record (a check test, an evaluation, a move generation
// and up to ten make/unmake pairs) and counts the passes.  The rate gives
// calib_nps, the engine's speed on this machine, and from it full_elo, the
// strength at full speed: the default and the top of "UCI_Elo" and the
// reference of the strength limit.  The figure only scales the strength
// limit; the search itself does not depend on it.
#pragma once

// Measures calib_nps and full_elo and prints one "info string" line.  Play
// mode only, with the pool idle and the game position set.
void Calibrate();
