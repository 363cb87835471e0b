// The console's game files: "load" replays one game of a PGN file on the
// game position, "save" appends the game played so far to "tmp.pgn", and
// "get" sets a test position from "test.epd".
//
// The reader is deliberately small: it reads the file as the lines of
// pgn_lines.h (tag pairs in any layout and of any length, a line inside a
// brace comment is comment text), tag lines are skipped (except the FEN
// tag, which sets the start position), brace comments are left out even
// across lines, and every other word is read from its first letter on and
// matched against the legal moves (without a mate sign or '!' and '?'
// annotations), so move numbers, results and glyphs standing alone fall
// away without a grammar.  Words are split at any run of blanks, tabs and
// line ends (a CRLF one included).  Variations and ';' comments are not
// understood.  The writer produces the same plain form: an Event tag, SetUp
// and FEN tags when the game did not start from the standard position, and
// the moves in short algebraic form.  Nothing is saved into a file the run
// reads (a configuration file or a book named "tmp.pgn"): one line says so.
// A file that cannot be opened, read or written is said on one line; one
// that cannot be opened or read from its start leaves the position as it
// was.
#pragma once

inline constexpr char kSavedGamesFile[] = "tmp.pgn";

// Loads game `selector` of `file`: a number (1 to 1000, else the first
// game), empty (the first game) or a text (the game in which the first line
// containing it occurs).
void LoadGame(const char* file, const char* selector);
// Sets the position of the record of "test.epd" whose id is `id` (the
// record is printed; an empty line when there is none, and the position
// stays), then clears the transposition table.
void LoadTestPosition(const char* id);
// Appends the game from its first position to "tmp.pgn"; the game record
// is not changed.  A file that cannot be opened or written is said on one
// line ("cannot write tmp.pgn: <reason>").
void SaveGame();
