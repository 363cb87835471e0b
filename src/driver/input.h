// Input reading and the command queue.
//
// The engine never waits for its input.  UserInput is called every
// millisecond by the main loop (and now and then by offline jobs that should
// react to "quit"): when a whole line of standard input waits it takes it,
// appends it to a queue of pending text with an '@' after it, and takes at
// most one command from the front of the queue to the UCI or the console
// interpreter.  One line may carry several '@'-separated commands; they run
// one per call, so a single call never does more than one command's work and
// the main loop keeps its rhythm.
//
// Every buffer a line passes through (the read, the queue, the command, the
// "position" parser) holds a whole line of kInputLineMax (1 MiB) characters,
// so the move list of any game that can be played arrives whole.  A longer
// line is refused whole with one line: no part of it runs, and when it was
// a "position" line the interface's position is refused with it.  Text that
// would overflow the queue (only lines of many '@'-separated commands sent
// faster than they run) is dropped whole command by whole command, never
// written past the end.
#pragma once

#include <cstddef>

#include "platform/input_lines.h"

inline constexpr int kLineBufferSize = kInputLineMax + 1;  // one line and its terminator
inline constexpr int kQueueSize = kInputLineMax + 2;       // a whole line, its '@' and the terminator
inline constexpr int kCommandSize = kInputLineMax + 1;     // one command and its terminator
inline constexpr int kTokenSize = 128;                      // one word: at most 127 characters

// Reads at most one line (when data waits), queues it, and executes at most
// one queued command.
void UserInput();

// The first word of `text` (leading blanks and tabs skipped; ends at NUL,
// line feed, carriage return, blank or tab; at most 127 characters) in a
// static buffer that the next call overwrites.
const char* GetToken(const char* text);

// The queue, for UserInput and its tests.
// Queues one line as read: it ends at its first NUL, line feed or carriage
// return, where an '@' is put; a line that is only that end queues nothing.
// Tabs are queued as blanks.
void QueueInput(const char* line);
// Moves the command before the first '@' of the queue into cmd (kCommandSize
// bytes); 0 when the queue holds no complete command.
int TakeCommand(char* cmd);
// Empties the queue.
void ClearInputQueue();
// Hands one command to the interpreter of the current protocol.
void DispatchCommand(const char* cmd);
