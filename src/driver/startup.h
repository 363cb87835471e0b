// Program start-up and shutdown.
//
// The engine comes up in a fixed order: unbuffered standard streams, the
// random seed, the game record, the board tables and the KPK bitbase, the
// records' start values, the command-line switches, the thread pool, the
// transposition table (which also creates the Zobrist keys), the log file,
// the switch values as the reported defaults, the configuration file, and
// the search and evaluation parameters.  A failure to allocate the game
// record, the pool or the table ends the program with exit code 1 and its
// reason on standard error.  Shutdown undoes it in reverse: pool, table,
// game record, log file.
#pragma once

// Runs the start-up and returns the run mode the command line chose.
int StartUp(int argc, char** argv);
// Releases everything StartUp set up.
void ShutDown();
