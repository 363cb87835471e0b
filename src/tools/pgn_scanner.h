// PGN scanner (switches "-scan_pgn1" to "-scan_pgn4"): replays the games of a
// PGN file whose move comments carry engine scores and writes them as EPD
// records or as an annotated PGN, by mode.
#pragma once

// Scans the PGN file at `path` in mode 1 to 4.
void Scan_PGN_File(const char* path, int mode);
