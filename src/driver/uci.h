// The UCI interpreter.
//
// ProcessUCI carries out one command of the Universal Chess Interface as the
// input queue hands it over.  It answers the handshakes, applies options,
// sets the game position in the game record, and turns "go", "ponderhit",
// "stop" and "quit" into the mode byte, the stop byte and the limits of
// SearchData; it starts no search itself (the main loop does, and prints
// "bestmove").  Keywords inside a line are found anywhere in it, and a
// keyword at the very end of a line reads an empty value, never the text
// beyond the command.  Moves of a "position" line are matched against the
// legal moves: the first word that is no legal move ends the list.
#pragma once

#include "board/types.h"

inline constexpr char kEngineName[] = "Vrel 4.50";
inline constexpr char kEngineAuthor[] = "Dravenholt";

// 1 while received commands are copied to the log as "CMD: ..."; on from the start.
extern u8 uci_debug;

// Carries out one command (a whole input line at most, no line end).
void ProcessUCI(const char* command);

// A "position" line that could not be read (longer than any input line):
// any running search is abandoned, as for every "position", and the
// interface's position counts as refused, so the next "go" answers
// "bestmove 0000" until a position is accepted.
void RefuseUciPosition();
