// The main loop: the engine's life in play mode.
//
// Loop runs on the main thread from the end of start-up until "quit".  Every
// millisecond it lets the time check stop a timed search, reads input when no
// search request is pending, turns a request into a prepared search (or a
// book move), starts the search threads, and once they have all stopped
// prints the result: "bestmove" in UCI mode, a summary in console mode.
// Commands only set the mode byte, the stop byte and the limits; this loop
// is the one place that starts searches and reports them, so every search
// gets exactly one answer (none when it was abandoned).
#pragma once

#include "board/types.h"

// Console self-play: the engine plays both sides until one has no move.
// Set by the console interpreter, cleared here.
extern u8 selfplay;

// Runs until PBlock.quit is set.
void Loop();
