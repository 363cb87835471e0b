// The fuzzer's choice of target: libFuzzer leaves arguments that begin with
// "--" to the program, so
//   vrel_fuzz --target=NAME [libFuzzer options] [corpus folders or inputs]
// fuzzes (or replays) the target NAME.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_targets.h"

namespace {

const FuzzTarget* target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  constexpr char kOption[] = "--target=";
  for (int i = 1; i < *argc; ++i)
    if (std::strncmp((*argv)[i], kOption, sizeof kOption - 1) == 0)
      target = FindFuzzTarget((*argv)[i] + sizeof kOption - 1);
  if (target) return target->init ? target->init(argc, argv) : 0;
  std::fprintf(stderr, "usage: %s --target=NAME [libFuzzer options] [corpus...]; the targets:", (*argv)[0]);
  for (int i = 0; i < kFuzzTargetCount; ++i) std::fprintf(stderr, " %s", kFuzzTargets[i].name);
  std::fputc('\n', stderr);
  std::exit(2);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return target->entry(data, size); }
