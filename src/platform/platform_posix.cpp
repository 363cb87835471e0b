// POSIX implementation of the platform operations.
#include "platform/platform.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include "platform/input_lines.h"
#include "platform/large_pages.h"

double MonotonicSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

long long WallClockMs() {
  timeval tv;
  gettimeofday(&tv, nullptr);
  return static_cast<long long>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

void SleepMs(int ms) {
  timeval tv;
  tv.tv_sec = ms / 1000;
  tv.tv_usec = (ms % 1000) * 1000;
  select(0, nullptr, nullptr, nullptr, &tv);
}

namespace {

std::FILE* RefuseNotRegular(int fd) {
  if (fd >= 0) close(fd);
  errno = kErrorNotRegularFile;
  return nullptr;
}

}  // namespace

std::FILE* CreateFileNoFollow(const char* name) {
  // What stands there and is no regular file is not even opened: opening a
  // device may act on it.  A link goes on to the open, which refuses it.
  struct stat st;
  if (lstat(name, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return RefuseNotRegular(-1);
  // Without waiting, and emptied only once it is known to be a regular file,
  // should a pipe or a device have taken the name since.
  const int fd = open(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return nullptr;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return RefuseNotRegular(fd);
  const int flags = fcntl(fd, F_GETFL);
  std::FILE* f = nullptr;
  if (ftruncate(fd, 0) == 0 && flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) f = fdopen(fd, "w");
  if (!f) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return f;
}

void* AlignedAlloc(std::size_t alignment, std::size_t bytes) { return std::aligned_alloc(alignment, bytes); }
void AlignedFree(void* block) { std::free(block); }

// Linux backs memory with huge pages on its own ("transparent huge pages")
// where a mapping allows it: 2 MB-aligned, 2 MB-sized stretches of a mapping
// marked with madvise(MADV_HUGEPAGE), or of any mapping when the system is
// set to "always".  The mapping is made 2 MB larger than needed, and the
// unaligned head and the tail are handed back.  A kernel without the feature
// answers the madvise with an error; the caller then takes ordinary memory.
namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}

LargeBlock SystemLargePages(std::size_t bytes, bool refused) {
#ifdef MADV_HUGEPAGE
  if (bytes < kHugePage || bytes > SIZE_MAX - 2 * kHugePage) return {};
  const std::size_t size = (bytes + kHugePage - 1) & ~(kHugePage - 1);
  void* map = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) return {};
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(map);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~static_cast<std::uintptr_t>(kHugePage - 1);
  if (aligned > start) munmap(map, aligned - start);
  if (const std::size_t tail = start + kHugePage - aligned) munmap(reinterpret_cast<void*>(aligned + size), tail);
  void* base = reinterpret_cast<void*>(aligned);
  if (refused || madvise(base, size, MADV_HUGEPAGE) != 0) {
    munmap(base, size);
    return {};
  }
  return LargeBlock{base, size, true};
#else
  (void)bytes;
  (void)refused;
  return {};
#endif
}

void ReleaseSystemLargePages(const LargeBlock& block) { munmap(block.base, block.bytes); }

int FileExists(const char* name) { return access(name, F_OK) == 0 ? 1 : 0; }

int RemoveFileUnlessFolder(const char* name) {
  struct stat st;
  if (lstat(name, &st) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  return unlink(name) == 0 || errno == ENOENT ? 0 : errno;
}

long long RegularFileSize(const char* name) {
  struct stat st;
  if (stat(name, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_size);
}

char PathListSeparator() { return ':'; }

void PrepareStandardStreams() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stdin, nullptr, _IONBF, 0);
}

// Standard input is read in blocks into one line assembler; the readiness
// test reads only when bytes are known to wait, so it never blocks.
namespace {

LineAssembler input_lines;

// Reads one block into the assembler, waiting for bytes when none wait.
// End of input (or a read error) finishes an unfinished last line and gives
// false; it is not final for a terminal (the user may type on after Ctrl-D),
// and for a pipe the next read simply ends again.
bool ReadBlock() {
  static char block[kInputReadMax];
  ssize_t got;
  do {
    got = read(STDIN_FILENO, block, sizeof block);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    input_lines.Finish();
    return false;
  }
  input_lines.Feed(block, static_cast<int>(got));
  return true;
}

// A terminal is asked how many bytes wait; a pipe or a file whose bytes
// have all been read into the assembler counts none there, yet its end must
// still be read to finish a last line without a line feed, so the test for
// a descriptor that can be read without waiting (which the end of input
// is) follows.
bool BytesWaiting(int console) {
  if (console) {
    int waiting = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0) return true;
  }
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(STDIN_FILENO, &readable);
  timeval none{0, 0};
  return select(STDIN_FILENO + 1, &readable, nullptr, nullptr, &none) > 0;
}

}  // namespace

int InputAvailable(int console) {
  if (!input_lines.HasLine() && BytesWaiting(console)) ReadBlock();
  return input_lines.HasLine() ? 1 : 0;
}

int ReadInputLine(char* buf, int size) {
  while (!input_lines.HasLine() && ReadBlock()) {
  }
  const int got = input_lines.TakeLine(buf, size);
  if (got == kNoLine && size > 0) buf[0] = '\0';
  return got;
}

const char* BeginTimerResolution() { return nullptr; }
void EndTimerResolution() {}

// Linux leaves thread placement to the scheduler.
void BindThreadToNumaNode(int, int) {}
