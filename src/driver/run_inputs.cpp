#include "driver/run_inputs.h"

#include <cerrno>
#include <string>
#include <vector>

#include "driver/options.h"
#include "driver/output.h"
#include "platform/platform.h"
#include "tools/tool_files.h"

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

namespace {

// What each writer must leave alone, and how it tells that a file is an
// input.  The exceptions to "every input of the run" live here alone.
struct WriterRule {
  Writer writer;
  const char* doing;  // what stops, for the line that says why; nullptr: a job
  unsigned spares;    // the kinds of input the writer leaves alone
  SameFileTest same;
};

constexpr WriterRule kWriterRules[] = {
    // A job's output is opened through a link in its place: it spares every
    // input of the run, by the file its name reaches.
    {Writer::kJobOutput, nullptr, kAnyInput, SameFile},
    // "-mkbook" renews "tmp_book.bin" also when a book option names it: it
    // does not read that book, and renewing it is its job.
    {Writer::kBook, nullptr, kJobInput | kConfigurationFile, SameFile},
    // The log replaces a link in its place, never what the link points to:
    // only the log file itself can be an input.
    {Writer::kLog, "logging", kAnyInput, ReachesEntry},
    {Writer::kTrace, "tracing", kAnyInput, SameFile},
    // "tune" rewrites "params.txt", which every run reads (it is on no list:
    // that file is the trainer's own to write); it spares the inputs here.
    {Writer::kParameters, "training", kAnyInput, SameFile},
    // "save" appends to "tmp.pgn", which "load" may have read: appending
    // keeps every game there.  It spares the inputs here.
    {Writer::kSavedGames, "saving", kAnyInput, SameFile},
};

const WriterRule& RuleOf(Writer writer) {
  for (const WriterRule& rule : kWriterRules)
    if (rule.writer == writer) return rule;
  return kWriterRules[0];
}

const char* KindText(InputKind kind) {
  switch (kind) {
    case kConfigurationFile: return "the configuration file";
    case kBookFile: return "a book file";
    default: return "the input of this job";
  }
}

}  // namespace

RunInput InputInPlaceOf(const char* file, Writer writer) {
  const WriterRule& rule = RuleOf(writer);
  return FindRunInput(file, rule.same, rule.spares);
}

void SayInputInPlace(const char* file, Writer writer, const RunInput& input) {
  if (const char* doing = RuleOf(writer).doing)
    ShowStatus("not %s: %s is %s", doing, file, KindText(input.kind));
  else
    ShowMessageF("%s is also an output file of this job; nothing done", input.path);
}

OpenedOutput OpenToWrite(const char* file, Writer writer) {
  OpenedOutput out;
  out.input = InputInPlaceOf(file, writer);
  if (out.input.kind != kNoInput) {
    if (!(writer == Writer::kLog && out.input.kind == kJobInput)) SayInputInPlace(file, writer, out.input);
    return out;
  }
  errno = 0;
  switch (writer) {
    case Writer::kJobOutput:
    case Writer::kParameters:
      out.file = std::fopen(file, "w");
      break;
    case Writer::kSavedGames:
      out.file = std::fopen(file, "a");
      break;
    case Writer::kTrace:
      out.file = CreateFileNoFollow(file);
      break;
    case Writer::kLog:
    case Writer::kBook:
      // A folder in the way is never removed.  An old log that cannot be
      // removed is in use and stays; an old book is written over.
      out.remove_error = RemoveFileUnlessFolder(file);
      if (out.remove_error == EISDIR || (out.remove_error && writer == Writer::kLog)) {
        out.error = out.remove_error;
        return out;
      }
      out.file = CreateFileNoFollow(file);
      break;
  }
  if (!out.file) out.error = errno ? errno : EIO;
  return out;
}
