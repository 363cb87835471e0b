// Configuration files: LoadConfigFile on any file.
//
// After a whole file, every option the setter clamps must be within its
// range, the reported defaults must equal the options, and the "changed"
// flag must be set, so the next search re-derives its parameters.
//
// Lines the target leaves out of the file before loading it, for the
// reasons the command-line target gives: any line naming "Hash" (but not
// "Clear_Hash"), "Threads", "SyzygyPath" or "Log", and a "ConfigFilePath"
// line with a '/'.  Every other "ConfigFilePath" line stays: the only file
// it can name is this one, which is being loaded and must not be loaded
// again, so the work stays linear in the lines read (a slow input fails).
#include <cstdint>
#include <cstring>
#include <string>

#include "driver/config_file.h"
#include "driver/options.h"
#include "driver/text.h"
#include "fuzz_support.h"

namespace {

bool NamesHash(std::string_view line) {
  for (std::size_t at = line.find("Hash"); at != std::string_view::npos; at = line.find("Hash", at + 1))
    if (at < 6 || line.substr(at - 6, 6) != "Clear_") return true;
  return false;
}

std::string LoadableLines(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end + (end < text.size() ? 1 : 0));
    text.remove_prefix(line.size());
    bool keep = !NamesHash(line);
    for (const char* name : {"Threads", "SyzygyPath", "Log"}) keep &= line.find(name) == std::string_view::npos;
    if (line.find("ConfigFilePath") != std::string_view::npos) keep &= line.find('/') == std::string_view::npos;
    if (keep) out += line;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzRun run;
  WriteScratchFile("vrel.cfg", LoadableLines(std::string_view(reinterpret_cast<const char*>(data), size)));
  CopyTruncated(Personality.ConfigFilePath, "vrel.cfg");
  FuzzCheck(LoadConfigFile() == 1, "the configuration file was not loaded");
  CheckOptionRanges(Personality, "after the configuration file");
  FuzzCheck(std::memcmp(&Personality, &DefaultPersonality, sizeof Personality) == 0,
            "the reported defaults differ from the options after the file");
  FuzzCheck(Personality.params_changed == 1, "the configuration file left the changed flag clear");
  return 0;
}
