// EPD filter for tuning data (switch "-mktune").
//
// Turns EPD positions that carry an evaluation ("ce", side to move's view)
// and a game result ("gr" 0..1, side to move's view) into training
// positions for the evaluation trainer.  Positions whose evaluation
// contradicts their result are dropped at once; each remaining one gets a
// short search in the calling thread (by default a single quiescence search,
// see the run mode), and is kept only when it is not a check and the search
// does not see a decisive swing.  What is written is the quiet position at
// the end of the principal variation, with the input's evaluation and result
// turned to the side to move there: the search only selects positions and
// supplies the line, it never changes the labels.  The input is polled every
// 256 searched positions, so "quit" ends the job at the next such point.
#pragma once

// Filters the EPD file at `path` into "tune_new.epd".  Returns the program's
// exit code: 1 when `path` cannot be opened or read, when "tune_new.epd"
// cannot be written (each said on one line; a failed write ends the job),
// or when `path` is "tune_new.epd" itself (nothing is done then); else 0.
int Process_EPD_File(const char* path);
