// The files this run reads because its settings name them, and the one
// way the program opens a file to write.
//
// A run reads its job's input (the file named by the job's switch), its
// configuration files (every one it has loaded, those still being loaded
// among them, and the one "ConfigFilePath" names now) and the two opening
// books the options name.  Every file the program creates, replaces or
// appends to (a job's outputs, the book "-mkbook" builds, the log, the
// search trace, "params.txt" and the saved games) is opened through
// OpenToWrite, which first asks this list: a writer that finds one of the
// run's inputs in its place writes nothing there, and one line says why.
// The writers differ only in what they may write over, and in what counts
// as "the same file" for them (the log replaces a link in its place, the
// others open through one); both are stated in one table, beside the
// writers' own exceptions.  The list lives on the main thread: switches,
// configuration files and "setoption" all run there, and the trace, the
// one writer that opens from a search thread, only reads it while no
// option can change.
#pragma once

#include <cstdio>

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

// The program's writers.
enum class Writer {
  kJobOutput,    // a job's output, created anew ("analysis.epd", "tune_new.epd", "tmp.epd" ...)
  kBook,         // "tmp_book.bin", renewed by "-mkbook"
  kLog,          // "vrel.log"
  kTrace,        // "trace.txt", the console's search trace
  kParameters,   // "params.txt", written by the console's "tune"
  kSavedGames,   // "tmp.pgn", appended to by the console's "save"
};

// The input of the run that stands where `writer` would write `file`, by
// that writer's rules; kind kNoInput when there is none.
RunInput InputInPlaceOf(const char* file, Writer writer);

// Prints the one line that says why `writer` leaves `file` alone: for a job
// "<input> is also an output file of this job; nothing done"; for the
// others "not <logging|tracing|training|saving>: <file> is the
// configuration file" (or "a book file").
void SayInputInPlace(const char* file, Writer writer, const RunInput& input);

struct OpenedOutput {
  std::FILE* file = nullptr;  // open for writing; nullptr when not
  RunInput input;             // the input that stands there (said already)
  int remove_error = 0;       // a renewed file (book, log) that could not be removed
  int error = 0;              // why the open failed (errno, or kErrorNotRegularFile)
};
// Opens `file` for `writer`, unless an input of the run stands in its place
// (then nothing is opened and the line is printed, except for the log when
// it is the job's input: the job itself refuses that input, with its own
// line).  How each writer opens: a job's output and "params.txt" are
// created anew, the saved games appended to; the log and the book are
// renewed (a file or a link in their place removed, never a folder) and,
// like the trace, created without following a link.
OpenedOutput OpenToWrite(const char* file, Writer writer);
