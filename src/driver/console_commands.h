// The console's commands, shared by the interpreter and the files that
// carry them out.
//
// A console line is split once into at most ten blank-separated words of
// bounded length, and every command reads its arguments from that record:
// no command parses the raw line again (except "fen", which takes the rest
// of the line as the FEN text).  Commands that change the game position
// while a search may run first stop it and wait until every search thread
// is idle, so the threads never copy a position that is being changed;
// commands that only look at the position (the principal variation, the
// saved game) work on a private copy of the game record instead, so they
// may run during a search.
#pragma once

#include "board/types.h"

inline constexpr int kConsoleWords = 10;
inline constexpr int kConsoleWordSize = 128;  // 127 characters and a terminator
inline constexpr int kConsoleLineUsed = 255;  // characters of the line that are split

struct ConsoleLine {
  const char* text;  // the whole command as received
  char word[kConsoleWords][kConsoleWordSize];  // missing words are empty
  int side;  // side to move of the game position before the command
};

// Splits the first 255 characters of `text` into the words of `line`.
void SplitConsoleLine(const char* text, ConsoleLine* line);

// The board after a move or a take-back: the evaluation report first when
// "set debug" asked for it.
void BoardDisplay();
// Stops a running search so that it is reported (stop code 2), ends
// self-play, and waits until every search thread is idle.
void StopSearchForChange();
// Abandons a running search (stop code 3, no report), ends self-play, and
// waits until every search thread is idle; the mode byte returns to idle.
void AbandonConsoleSearch();

// Settings ("set").
void ConsoleSet(const ConsoleLine& line);
// Displays ("pv", "swap", "ev", "sp", "lmr", "book").
void ConsolePv(const ConsoleLine& line);
void ConsoleSwap(const ConsoleLine& line);
void ConsoleEval(const ConsoleLine& line);
void ConsoleStaticEval(const ConsoleLine& line);
void ConsoleSearchParams(const ConsoleLine& line);
void ConsoleBook(const ConsoleLine& line);
// Tools ("tune", "perft").
void ConsoleTune(const ConsoleLine& line);
void ConsolePerft(const ConsoleLine& line);
