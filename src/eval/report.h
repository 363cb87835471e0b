// The evaluation report: how the static score of a position comes about, for
// a person at the console.  A table of the terms by piece kind for both
// colours, the hung pieces, the final score with phase and scale factor, and
// on request every parameter and piece-square table.  It is written straight
// to standard output (not through the protocol output routine and not to the
// log), because it is meant for eyes, not for a user interface.
#pragma once

#include "eval/eval_types.h"

struct EvalParam;

// Prints the report of the evaluation just computed in `w`: `white_score`
// is the white-view score before contempt and `sf` the scale factor; a
// `mode` of 2 or more (as a signed 8-bit number) adds the parameter list and
// the piece-square tables.
void ShowEvalReport(const EvalWork& w, int white_score, float sf, int mode);

// Prints one piece-square table, rank 8 first: middlegame values, then
// endgame values of each rank; `first` is the table's entry for frame a1.
void ShowPieceSqTable(const char* title, const EvalParam* first);

// The last move of the game record CTD and the report of its position.
void ShowEvalInfo();
