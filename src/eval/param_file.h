// "params.txt": evaluation parameter values in text, one entry per line as
//   fset("name",mg,eg);
// The file is positional like the built-in list: a "mtl_pawn" line restarts at
// entry 0 and every further line sets the next entry, its name only
// confirming the position (a mismatch prints an "error" line and loading goes
// on).  The reader splits a line at the characters ( ) , " and the line feed;
// blanks, tabs and a CR around them are layout (a field of layout alone is
// no field), so fset ( "mtl_pawn" , 90 , 95 ) ; and fset( mtl_pawn , 90 ,
// 95 ); read as the plain line does; a blank inside the quotes is part of
// the name.
// A value field without a number sets nothing and prints the "error" line;
// lines with fewer than four fields are skipped, names and lines are copied
// with bounds, numbers saturate instead of overflowing and are kept within
// the 16-bit halves of a PackedScore.
#pragma once

#include <cstdio>

// Applies "params.txt" in the working directory to the parameter table, if
// it exists as a regular file; the last step of EvalInit.
void LoadEvalParams();

// Writes every registered entry in the file's format, in registration order
// (the trainer's output).
void WriteEvalParams(std::FILE* out);
