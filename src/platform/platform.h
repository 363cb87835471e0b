// Operations that differ between operating systems: the monotonic clock,
// sleeping, and testing whether standard input has a line waiting.  The
// Windows build replaces only the implementation file of this folder.
#pragma once

// Seconds from a monotonic clock (arbitrary origin).
double MonotonicSeconds();
// Milliseconds since the epoch from the wall clock (random seeds).
long long WallClockMs();
// Sleeps about ms milliseconds.
void SleepMs(int ms);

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
