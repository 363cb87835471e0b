// POSIX implementation of the platform operations.
#include "platform/platform.h"

#include <cstdlib>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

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

std::FILE* CreateFileNoFollow(const char* name) {
  int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "w");
  if (!f) close(fd);
  return f;
}

void* AlignedAlloc(std::size_t alignment, std::size_t bytes) { return std::aligned_alloc(alignment, bytes); }
void AlignedFree(void* block) { std::free(block); }

int FileExists(const char* name) { return access(name, F_OK) == 0 ? 1 : 0; }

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

int InputAvailable(int console) {
  if (console) {
    int waiting = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0) return 0;
    return waiting > 0 ? 1 : 0;
  }
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(STDIN_FILENO, &readable);
  timeval none{0, 0};
  return select(STDIN_FILENO + 1, &readable, nullptr, nullptr, &none) > 0 ? 1 : 0;
}

int ReadInputLine(char* buf, int size) {
  if (size < 2) return 0;
  if (std::fgets(buf, size, stdin)) return 1;
  // End of input is not final for a terminal (the user may type on after
  // Ctrl-D); for a pipe the next read simply ends again.
  std::clearerr(stdin);
  buf[0] = '\0';
  return 0;
}

const char* BeginTimerResolution() { return nullptr; }
void EndTimerResolution() {}

// Linux leaves thread placement to the scheduler.
void BindThreadToNumaNode(int, int) {}
