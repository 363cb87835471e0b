/*
 * Writes the formatted reason to standard error, flushes both streams, then ends the process at
 * once.
 */
#include "driver/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void FailAndExit(int code, const char* reason, ...) {
  std::fputs("vrel: ", stderr);
  va_list ap;
  va_start(ap, reason);
  std::vfprintf(stderr, reason, ap);
  va_end(ap);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::fflush(stdout);
  // _Exit skips atexit handlers and static destructors, hence the explicit flushes above.
  std::_Exit(code);
}
