#include "driver/run_inputs.h"

#include <string>
#include <vector>

#include "driver/options.h"

namespace {

const char* job_input = nullptr;
// Each distinct name once, in the order loaded.
std::vector<std::string> configuration_files;

bool Matches(const char* input, InputKind kind, const char* file, SameFileTest same, unsigned kinds) {
  return (kinds & kind) != 0 && !IsEmptyPath(input) && same(input, file);
}

}  // namespace

void NameJobInput(const char* path) { job_input = path; }

void NoteConfigurationFile(const char* path) {
  for (const std::string& name : configuration_files)
    if (name == path) return;
  configuration_files.emplace_back(path);
}

RunInput FindRunInput(const char* file, SameFileTest same, unsigned kinds) {
  if (Matches(job_input, kJobInput, file, same, kinds)) return {job_input, kJobInput};
  if (Matches(Personality.ConfigFilePath, kConfigurationFile, file, same, kinds))
    return {Personality.ConfigFilePath, kConfigurationFile};
  for (const std::string& name : configuration_files)
    if (Matches(name.c_str(), kConfigurationFile, file, same, kinds)) return {name.c_str(), kConfigurationFile};
  for (const char* book : {Personality.OwnBook_File, Personality.OwnBook2_File})
    if (Matches(book, kBookFile, file, same, kinds)) return {book, kBookFile};
  return {};
}
