// Input reading and the command queue.
//
// The engine never waits for its input.  UserInput is called every
// millisecond by the main loop (and now and then by offline jobs that should
// react to "quit"): when standard input has data it reads one line, appends
// it to a queue of pending text with an '@' after it, and takes at most one
// command from the front of the queue to the UCI or the console interpreter.
// One line may carry several '@'-separated commands; they run one per call,
// so a single call never does more than one command's work and the main
// loop keeps its rhythm.  Every buffer here has a fixed size: a line longer
// than a read keeps what one read holds and the rest of it is dropped (no
// piece of a line is ever a command of its own), and text that would
// overflow the queue is dropped whole command by whole command, never
// written past the end.
#pragma once

#include <cstddef>

inline constexpr int kLineBufferSize = 5000;  // one read: at most 4998 characters
inline constexpr int kLineReadSize = 4999;    // fgets size for 4998 characters
inline constexpr int kQueueSize = 5000;       // the queue holds at most 4999 characters
inline constexpr int kCommandSize = 5000;     // one command: at most 4999 characters
inline constexpr int kTokenSize = 128;        // one word: at most 127 characters

// Reads at most one line (when data waits), queues it, and executes at most
// one queued command.
void UserInput();

// The first word of `text` (leading blanks skipped; ends at NUL, line feed,
// carriage return or blank; at most 127 characters) in a static buffer that
// the next call overwrites.
const char* GetToken(const char* text);

// The queue, for UserInput and its tests.
// Queues one line as read: it ends at its first NUL, line feed or carriage
// return, where an '@' is put; a line that is only that end queues nothing.
void QueueInput(const char* line);
// Moves the command before the first '@' of the queue into cmd (kCommandSize
// bytes); 0 when the queue holds no complete command.
int TakeCommand(char* cmd);
// Empties the queue.
void ClearInputQueue();
// Hands one command to the interpreter of the current protocol.
void DispatchCommand(const char* cmd);
