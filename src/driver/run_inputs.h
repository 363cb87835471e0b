// The files this run reads because its settings name them.
//
// A run reads its job's input (the file named by the job's switch), its
// configuration files (every one it has loaded, those still being loaded
// among them, and the one "ConfigFilePath" names now) and the two opening
// books the options name.  The log and the jobs' outputs are created anew:
// a file in their place is deleted or emptied, so an input there would be
// lost.  Each of those writers asks this one list before it creates its
// file and keeps clear of what it finds: the log stays off, a job refuses
// to start.  What counts as "the same file" depends on the writer (the log
// replaces a link in its place, a job's output is opened through one), so
// the caller passes the test that fits.  The list lives on the main thread:
// switches, configuration files and "setoption" all run there.
#pragma once

// The kinds of input, as bits, so that a writer may look through some of
// them only (the book builder renews the book that an option names: it
// does not read it).
enum InputKind : unsigned {
  kNoInput = 0,
  kJobInput = 1u << 0,
  kConfigurationFile = 1u << 1,
  kBookFile = 1u << 2,
  kAnyInput = kJobInput | kConfigurationFile | kBookFile,
};

struct RunInput {
  const char* path = nullptr;  // as the setting names it
  InputKind kind = kNoInput;
};

// Names the input of the offline job this run performs (nullptr: none); the
// text must live as long as the run.
void NameJobInput(const char* path);
// Notes a configuration file as it is opened for loading; it stays on the
// list for the rest of the run.
void NoteConfigurationFile(const char* path);

// Whether `input` and `file` are one file, as a writer of `file` sees it.
using SameFileTest = bool (*)(const char* input, const char* file);
// The first input of the kinds in `kinds` (the job's input, then the
// configuration files, then the books) for which same(input, file) holds;
// kind kNoInput when there is none.  Empty names are passed over.
RunInput FindRunInput(const char* file, SameFileTest same, unsigned kinds = kAnyInput);
