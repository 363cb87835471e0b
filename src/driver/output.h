// Output lines and the log file.
//
// Every protocol and status line goes through ShowMessage, which writes the
// line under spinlock1, flushes, and copies it to "vrel.log" when logging is
// on, so lines of the main thread and of the searching thread never
// interleave and the log repeats exactly what was printed.  Lines meant only
// for a person at the console (and offline-job progress) may bypass it.
#pragma once

#include <cstdio>

struct Position;

// Longest line a caller formats: an "info ... pv" line of 66 moves fits.
inline constexpr int kMaxLine = 1024;

void ShowMessage(const char* text);
// printf-style convenience: formats into a kMaxLine buffer (truncating), then ShowMessage.
void ShowMessageF(const char* fmt, ...) __attribute__((format(gnu_printf, 1, 2)));
// A status or failure line of this engine's own making (not a reply the
// protocol defines), formatted as ShowMessageF formats.  In UCI mode it goes
// out as "info string <text>", the one form a GUI shows instead of dropping;
// at the console it is printed as it is.
void ShowStatus(const char* fmt, ...) __attribute__((format(gnu_printf, 1, 2)));
void ShowBoard(const Position* pos);
// The log file, in the working folder.
inline constexpr char kLogFileName[] = "vrel.log";
// Opens the log: deletes "vrel.log" and creates it anew, unless one of the
// run's inputs (run_inputs.h) is "vrel.log".  The offline job's input is
// left alone with logging still asked for, so that the job, which counts
// the log among its outputs, refuses that input while it is still whole; a
// configuration file or a book named "vrel.log" is left alone and logging
// is switched off, with one line that says why.  Only the log file itself
// counts, not what a link in its place points to (the link is replaced,
// never followed).
void OpenLogFile();
void CloseLogFile();
// The log's file name while logging is on (the option "Log"), else nullptr:
// a job's own output then.
const char* LogFileWhileOn();
// Writes text and a newline to the log when logging is on (used for "CMD: ..." notes).
void LogLine(const char* text);
bool LogFileOpen();
