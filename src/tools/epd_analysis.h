// EPD test-suite analysis (switch "-anepd").
//
// Every position of an EPD file is searched with the engine's current
// settings ("-d", "-n", "-threads"), one after another from a cleared
// table.  The engine's move is scored against the record's "bm" (any move
// named counts), else its "am" (when it names a legal move, any move it does
// not name counts; both lists split at blanks, tabs, commas, semicolons and
// quotes), and against a "c0" points list (move=points items); each
// position is written with the engine's move and score to "analysis.epd",
// and a summary follows.  Deep searches run on the thread pool while this
// thread polls the input every 5 ms, so "quit" ends the run after the
// current position; shallow ones run in the calling thread, where the input
// is looked at only every 256 positions.  The search mode stays idle, so
// only the depth or node limit ends a search.
#pragma once

// Analyses the EPD file named by PBlock.epd_file.  Returns the program's
// exit code: 1 when the file cannot be opened or read, when "analysis.epd"
// cannot be written (each said on one line; a failed write ends the run
// after the current position, with the summary), or when the file is also
// that output (nothing is done then); else 0.
int Analyze_EPD_File();
