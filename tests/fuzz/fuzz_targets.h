// The table of fuzz targets.  Every target's source defines the libFuzzer
// entry point LLVMFuzzerTestOneInput, and may define LLVMFuzzerInitialize
// for a set-up that no input's time should include; the build compiles
// them under names of their own (VrelFuzz_NAME, VrelFuzzInit_NAME) and
// generates this table from the list in targets.cmake, so one program holds
// every target: the fuzzer, which libFuzzer drives, and the replay program
// of the ordinary test build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct FuzzTarget {
  const char* name;
  int (*entry)(const std::uint8_t* data, std::size_t size);
  int (*init)(int* argc, char*** argv);  // nullptr for a target without a set-up
};

extern const FuzzTarget kFuzzTargets[];
extern const int kFuzzTargetCount;

// The target of that name, or nullptr.
inline const FuzzTarget* FindFuzzTarget(const char* name) {
  for (int i = 0; i < kFuzzTargetCount; ++i)
    if (std::strcmp(kFuzzTargets[i].name, name) == 0) return &kFuzzTargets[i];
  return nullptr;
}
