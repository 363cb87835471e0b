// The console interpreter: the commands of a person at a text terminal
// (switch "-c").  UserInput hands it every non-empty command read while the
// program is in console mode, except "uci", which switches to the UCI
// interpreter for good.  It changes the game record and the search limits
// and requests searches through the mode byte; the main loop runs and
// reports them.
#pragma once

// Carries out one console command (a whole input line at most, no line end).
void ProcessConsole(const char* command);
