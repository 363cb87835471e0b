// Replays kept fuzz inputs without libFuzzer, so the ordinary test build
// (g++, and the sanitizer build of CI) runs every target over the inputs
// that once found a fault.
//
//   vrel_fuzz_replay TARGET FILE_OR_FOLDER...
//
// A failed check aborts as it does under libFuzzer.  A replay that finds no
// input (an empty folder, or one that does not exist) fails: it would check
// nothing, and every target keeps at least one input.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_targets.h"

int main(int argc, char** argv) {
  const FuzzTarget* target = argc >= 2 ? FindFuzzTarget(argv[1]) : nullptr;
  if (!target) {
    std::fprintf(stderr, "usage: %s TARGET FILE_OR_FOLDER...\n", argv[0]);
    return 2;
  }
  std::vector<std::filesystem::path> inputs;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path p = argv[i];
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::directory_iterator(p))
        if (e.is_regular_file()) inputs.push_back(std::filesystem::absolute(e.path()));
    } else if (std::filesystem::exists(p)) {
      inputs.push_back(std::filesystem::absolute(p));
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "%s: no kept inputs found, nothing replayed\n", argv[1]);
    return 1;
  }
  if (target->init) target->init(&argc, &argv);
  for (const auto& p : inputs) {
    std::ifstream in(p, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    target->entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::fprintf(stderr, "%s: %zu inputs replayed\n", argv[1], inputs.size());
  return 0;
}
