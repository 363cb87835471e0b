// Placeholder until the PGN scanner lands: the job does nothing.
#include "tools/pgn_scanner.h"

void Scan_PGN_File(const char*, int) {}
