// Operations that differ between operating systems: the monotonic clock,
// sleeping, standard input (testing whether data waits, reading a line) and
// file creation.  The engine never blocks on its input: the main loop asks
// InputAvailable every millisecond and reads a line only when data is known
// to wait, so a running search keeps its time checks.  The interface stays
// this small so that the Windows build replaces only the implementation
// file of this folder (it tells a console from a pipe itself).
#pragma once

// Seconds from a monotonic clock (arbitrary origin).
double MonotonicSeconds();
// Milliseconds since the epoch from the wall clock (random seeds).
long long WallClockMs();
// Sleeps about ms milliseconds.
void SleepMs(int ms);

// Makes standard input and output unbuffered (POSIX), so the readiness test
// sees exactly the bytes that no read has consumed and every line leaves at once.
void PrepareStandardStreams();
// 1 when standard input has data waiting; never blocks.  `console` (1) asks
// the way a terminal answers (bytes pending), 0 the way a pipe does.  A
// failed test counts as no data.
int InputAvailable(int console);
// Reads one line of at most size - 1 characters (with its line feed when it
// fits) into buf; 0 at end of input or on a read error.  Call only after
// InputAvailable reported data; a longer line arrives in several pieces.
int ReadInputLine(char* buf, int size);

#include <cstdio>

// Opens `name` for writing, created empty (truncated), never following a
// symbolic link; nullptr on failure.
std::FILE* CreateFileNoFollow(const char* name);
// 1 when a file of that name exists.
int FileExists(const char* name);
// Size in bytes of the regular file `name`; -1 when there is none.
long long RegularFileSize(const char* name);
// Separator between the directories of a path list such as "SyzygyPath".
char PathListSeparator();
