// Building a Polyglot book ("tmp_book.bin") from the games of a PGN file.
#pragma once

// Builds the book from PBlock.pgn_file; returns the process exit code.
int PG_CreateBook();
