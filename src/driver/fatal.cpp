#include "driver/fatal.h"

#include <cstdio>
#include <cstdlib>

void FailAndExit(int code, const char* reason) {
  std::fprintf(stderr, "vrel: %s\n", reason);
  std::fflush(stderr);
  std::fflush(stdout);
  std::_Exit(code);
}
