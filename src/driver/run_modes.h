// The run modes: what the program does once it has started.
//
// Play calibrates the engine's speed, loads the tablebases and runs the main
// loop until "quit".  Every other mode runs one offline job (EPD analysis,
// PGN scan, benchmark, book builder, EPD filter) without calibration and
// returns; "-match" and "-mkconfig" run nothing.
#pragma once

// Runs the job of `mode` (a RunMode) and returns the program's exit code.
int RunJob(int mode);
// The file the job of `mode` reads (the EPD or PGN file of its switch), or
// nullptr for a mode that reads none.
const char* JobInputFile(int mode);
