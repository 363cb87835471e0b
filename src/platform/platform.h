// Operations that differ between operating systems: the monotonic clock,
// sleeping, standard input, file creation, the system timer resolution and
// the binding of search threads to NUMA nodes.  The engine never blocks on
// its input: the main loop asks InputAvailable every millisecond and reads a
// line only when one is known to wait, so a running search keeps its time
// checks.  The interface stays this small so that the Windows build replaces
// only the implementation file of this folder: platform_posix.cpp for Linux,
// platform_windows.cpp for Windows.  What the Windows file needs that can be
// written portably (the line assembler, the NUMA plan, the 32-bit bit
// operations) lives in its own files and is built and tested everywhere.
#pragma once

// Seconds from a monotonic clock (arbitrary origin).
double MonotonicSeconds();
// Milliseconds since the epoch from the wall clock (random seeds).
long long WallClockMs();
// Sleeps about ms milliseconds.
void SleepMs(int ms);

// Makes standard output unbuffered (POSIX), so every line leaves at once.
// Standard input is read below in blocks straight from its descriptor, never
// through the C library's stream.  The Windows build keeps the runtime's
// buffering and relies on the flush after every protocol line.
void PrepareStandardStreams();

// 1 when a whole line of standard input waits; never blocks.  It reads
// only bytes that are known to wait (into the line assembler,
// platform/input_lines.h), so a line that has not arrived whole yet waits
// for the next call.  `console` (1) asks the way a terminal answers (bytes
// pending), 0 the way a pipe does; Windows tells a console from a pipe
// itself.  A failed test counts as no data.
int InputAvailable(int console);
// Takes one line, without its line feed, into buf (at most size - 1
// characters and a terminator; a NUL byte of the line is kept as it came).
// Waits for a line when none is waiting (the main loop asks InputAvailable
// first; the console board editor waits on purpose).  kWholeLine, kCutLine
// when the line was longer than kInputLineMax or than size - 1 (buf holds
// its head, the rest of the line is dropped), or kNoLine (0) at end of input.
int ReadInputLine(char* buf, int size);

// The system timer resolution for the program's lifetime (Windows; nothing
// elsewhere).  Begin returns nullptr, or the line to print when the
// resolution could not be set (the program then runs with the default).
const char* BeginTimerResolution();
void EndTimerResolution();

// Called by every search thread as it starts: binds the calling thread to
// the NUMA node planned for its index when the pool has more than 32
// threads (Windows; nothing elsewhere).  Failures are silent.
void BindThreadToNumaNode(int index, int pool_size);

#include <cstddef>
#include <cstdio>

// A block of `bytes` aligned to `alignment` (a power of two that divides
// `bytes`); nullptr on failure.  Free it with AlignedFree only.
void* AlignedAlloc(std::size_t alignment, std::size_t bytes);
void AlignedFree(void* block);

// A block of many megabytes (the transposition table) that the system is
// asked to back with large pages: touching it the first time then costs one
// page fault per large page instead of one per 4 KB, and random probes miss
// the address-translation cache far less often.  Linux: a mapping aligned to
// 2 MB and marked for transparent huge pages (madvise); Windows: large pages
// when the process holds the lock-memory privilege.  When the system says no
// (or the block is smaller than one large page) the block comes quietly from
// AlignedAlloc with 64-byte alignment, as any other block would.  Either way
// its contents are undefined until the owner clears it.
struct LargeBlock {
  void* base = nullptr;      // nullptr: nothing could be allocated
  std::size_t bytes = 0;     // what the block holds: at least what was asked
  bool large_pages = false;  // the system accepted the large-page request
};
LargeBlock AllocateLargeBlock(std::size_t bytes);
// Returns a block of AllocateLargeBlock (an empty one is ignored).
void FreeLargeBlock(const LargeBlock& block);
// While on, every large-page request is answered as a system that refuses
// them answers, so that tests take the fall-back path on any machine.
void RefuseLargePages(bool refuse);

// Opens `name` for writing, created empty (truncated), never following a
// symbolic link; nullptr on failure.  The stream is binary on every system
// (what is written is what the file holds: a book stays a book on Windows).
// Only a regular file is written: anything else under that name (a pipe, a
// device) is refused with kErrorNotRegularFile in errno.  On POSIX systems
// it is not even opened when it stands there already, and the open never
// waits (a pipe without a reader would hold it for ever).  The Windows
// build opens the name first (a device name such as "NUL" opens the
// device) and refuses what is no disk file before anything is written.
std::FILE* CreateFileNoFollow(const char* name);
// The error number for a name that stands for no regular file: beyond the
// system's own numbers; file reports say it as "not a regular file".
inline constexpr int kErrorNotRegularFile = 0x4e52;
// 1 when a file of that name exists.
int FileExists(const char* name);
// Clears the way for a file that is about to be created under `name`: a
// file or a link standing there is removed (a link itself, never what it
// points to); a folder is never removed.  0 when nothing stands there any
// more; EISDIR for a folder; otherwise the error of the failed removal.
int RemoveFileUnlessFolder(const char* name);
// Size in bytes of the regular file `name`; -1 when there is none.
long long RegularFileSize(const char* name);
// Separator between the directories of a path list such as "SyzygyPath".
char PathListSeparator();
