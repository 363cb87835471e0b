#include "driver/config_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driver/option_setter.h"
#include "driver/options.h"
#include "driver/output.h"
#include "driver/run_inputs.h"
#include "driver/text.h"
#include "tools/tool_files.h"

namespace {

// The files being loaded right now, outermost first.
char loading[kMaxConfigNesting][kPathLen];
int nesting = 0;

// Whether `path` names a file that is being loaded already: the same name,
// or another name of the same file.
bool BeingLoaded(const char* path) {
  for (int i = 0; i < nesting; ++i) {
    if (std::strcmp(loading[i], path) == 0 || SameFile(loading[i], path)) return true;
  }
  return false;
}

// Opens the file for reading when it is a regular file; one that is not,
// or cannot be opened, is said on one line and not read.
FileHandle OpenConfigFile(const char* path) {
  if (!IsRegularFileOrSay(path, "configuration")) return nullptr;
  FileHandle file(std::fopen(path, "r"));
  if (!file) ShowStatus("cannot open configuration file %s: %s", path, std::strerror(errno));
  return file;
}

// Applies one line as read (at most 254 characters); skips what is no option.
void ApplyConfigLine(char* line) {
  std::size_t n = std::strlen(line);
  if (n <= 3) return;
  if (line[n - 1] == '\n') line[--n] = '\0';
  if (n > 0 && line[n - 1] == '\r') line[--n] = '\0';
  if (char* hash = std::strchr(line, '#')) *hash = '\0';
  char* eq = std::strchr(line, '=');
  if (!eq) return;

  // Blanks and tabs around the '=' are layout; white space at the end of
  // the value stays part of it.
  char* name_end = eq;
  while (name_end > line && IsBlank(name_end[-1])) --name_end;
  const char* value = eq + 1;
  while (IsBlank(*value)) ++value;

  char name[101];
  char val[201];
  CopySpan(name, sizeof name, line, static_cast<std::size_t>(name_end - line));
  CopyTruncated(val, value);
  UCI_SetOption(name, val);
}

}  // namespace

int LoadConfigFile() {
  if (nesting >= kMaxConfigNesting) {
    ShowStatus("configuration files nested too deeply: %s not loaded", Personality.ConfigFilePath);
    return 0;
  }
  // A file that loads itself (directly or through others) is read once: each
  // "ConfigFilePath" line naming it again would otherwise load it anew, and
  // the loads would multiply with every level.
  if (BeingLoaded(Personality.ConfigFilePath)) {
    ShowStatus("configuration file %s is being loaded already: not loaded again", Personality.ConfigFilePath);
    return 0;
  }
  if (IsEmptyPath(Personality.ConfigFilePath)) return 0;
  FileHandle file = OpenConfigFile(Personality.ConfigFilePath);
  if (!file) return 0;
  ShowMessageF("info string loading parameters from %s", Personality.ConfigFilePath);
  // An input of the run from now on: no log or job output may replace it.
  NoteConfigurationFile(Personality.ConfigFilePath);

  CopyTruncated(loading[nesting], Personality.ConfigFilePath);
  ++nesting;
  // A longer line is cut and its rest dropped: the tail of a long comment
  // must not pass for an option line of its own.
  char line[255];
  for (bool first = true; ReadBoundedLine(file.get(), line, sizeof line); first = false) {
    // A file saved with a byte-order mark: the mark is no part of the
    // first option's name.
    if (first) DropByteOrderMark(line);
    ApplyConfigLine(line);
  }
  --nesting;

  file.reset();
  Personality.params_changed = 1;
  DefaultPersonality = Personality;
  return 1;
}
