// "params.txt": evaluation parameter values in text, one entry per line as
//   fset("name",mg,eg);
// The file is positional like the built-in list: a "mtl_pawn" line restarts at
// entry 0 and every further line sets the next entry, its name only
// confirming the position (a mismatch prints an "error" line and loading goes
// on).  The reader splits a line at the characters ( ) , " and the line feed,
// so blanks before numbers and a carriage return at the end do no harm; lines
// with fewer than four fields are skipped, names and lines are copied with
// bounds, numbers saturate instead of overflowing and are kept within the
// 16-bit halves of a PackedScore.
#pragma once

#include <cstdio>

// Applies "params.txt" in the working directory to the parameter table, if
// it exists as a regular file; the last step of EvalInit.
void LoadEvalParams();

// Writes every registered entry in the file's format, in registration order
// (the trainer's output).
void WriteEvalParams(std::FILE* out);
