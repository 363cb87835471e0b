#include "tools/tool_files.h"

#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "driver/output.h"
#include "driver/run_inputs.h"
#include "platform/platform.h"

namespace {

constexpr char kNotRegularText[] = "not a regular file";

void ReportInputFailure(const char* verb, const char* kind, const char* path, int error) {
  char what[64];
  std::snprintf(what, sizeof what, "cannot %s %s file", verb, kind);
  ReportFileFailure(what, path, error);
}

}  // namespace

void ReportFileFailure(const char* what, const char* path, int error) {
  ShowMessageF("%s %s: %s", what, path, error == kErrorNotRegularFile ? kNotRegularText : std::strerror(error));
}

bool IsRegularFileOrSay(const char* path, const char* kind) {
  std::error_code error;
  const std::filesystem::file_type type = std::filesystem::status(path, error).type();
  if (type == std::filesystem::file_type::regular) return true;
  if (error)
    ShowStatus("cannot open %s file %s: %s", kind, path, error.message().c_str());
  else
    ShowStatus("cannot open %s file %s: %s", kind, path, kNotRegularText);
  return false;
}

FileHandle OpenInputFile(const char* path, const char* kind) {
  FileHandle f(std::fopen(path, "r"));
  if (!f) {
    ReportInputFailure("open", kind, path, errno);
    return f;
  }
  const int first = std::fgetc(f.get());
  if (first == EOF) {
    if (InputFailed(f.get(), path, kind)) f.reset();
  } else {
    std::ungetc(first, f.get());
  }
  return f;
}

bool InputFailed(std::FILE* f, const char* path, const char* kind) {
  if (!std::ferror(f)) return false;
  ReportInputFailure("read", kind, path, errno ? errno : EIO);
  return true;
}

void ReportLineTooLong(const char* path, const char* kind, long line) {
  ShowMessageF("cannot read %s file %s: line %ld is too long to hold in memory", kind, path, line);
}

OutputFile::OutputFile(const char* name, Writer writer) : name_(name) {
  const OpenedOutput opened = OpenToWrite(name, writer);
  file_.reset(opened.file);
  if (opened.input.kind != kNoInput)
    failed_ = true;  // said by its own line
  else if (!file_)
    Fail(opened.error);
}

bool OutputFile::Print(const char* fmt, ...) {
  if (!*this) return false;
  va_list ap;
  va_start(ap, fmt);
  const int n = std::vfprintf(file_.get(), fmt, ap);
  va_end(ap);
  if (n < 0) Fail(errno);
  return !failed_;
}

bool OutputFile::Close() {
  if (file_) {
    // A write of the caller's own may have failed; the close flushes what
    // the buffer holds, and its error, when it has one, is the latest.
    int error = std::ferror(file_.get()) ? (errno ? errno : EIO) : 0;
    if (std::fclose(file_.release()) != 0) error = errno ? errno : EIO;
    if (error) Fail(error);
  }
  return !failed_;
}

void OutputFile::Fail(int error) {
  if (failed_) return;
  failed_ = true;
  ReportFileFailure("cannot write", name_, error ? error : EIO);
}

bool ReadBoundedLine(std::FILE* f, char* buf, int size) {
  int n = 0;
  int seen = 0;  // characters of the line so far, kept or not
  bool any = false;
  for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
    any = true;
    // A CR right before the line feed is part of the line end (CRLF).
    if (c == '\n' && n > 0 && n == seen && buf[n - 1] == '\r') --n;
    if (n < size - 1) buf[n++] = static_cast<char>(c);
    ++seen;
    if (c == '\n') break;
  }
  buf[n] = '\0';
  return any;
}

void DropByteOrderMark(char* line) {
  constexpr std::size_t n = sizeof kUtf8ByteOrderMark - 1;
  if (std::strncmp(line, kUtf8ByteOrderMark, n) == 0) std::memmove(line, line + n, std::strlen(line + n) + 1);
}

void EchoLine(const char* line) {
  std::fputs(line, stdout);
  if (!std::strchr(line, '\n')) std::fputc('\n', stdout);
}

bool SameFile(const char* a, const char* b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

namespace {

namespace fs = std::filesystem;

// Links followed at the most before a name counts as reaching nothing (the
// system's own limit is of this size).
constexpr int kMostLinks = 40;

// The folder a name stands in, with every link on the way resolved.
fs::path FolderOf(const fs::path& name, std::error_code& ec) {
  return fs::canonical(fs::absolute(name, ec).parent_path(), ec);
}

}  // namespace

bool ReachesEntry(const char* path, const char* entry) {
  std::error_code ec;
  const fs::file_status entry_status = fs::symlink_status(entry, ec);
  if (ec || !fs::exists(entry_status)) return false;
  // A link at `entry` is that entry only under its own name in its folder.
  const bool entry_is_link = fs::is_symlink(entry_status);
  const fs::path entry_folder = entry_is_link ? FolderOf(entry, ec) : fs::path();
  if (ec) return false;

  fs::path at = path;
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    const fs::file_status status = fs::symlink_status(at, ec);
    if (ec || !fs::exists(status)) return false;
    // A file ends the walk: it is the entry when it is the same file (under
    // any of its names, hard links included).
    if (!fs::is_symlink(status)) return !entry_is_link && fs::equivalent(at, entry, ec) && !ec;
    if (entry_is_link && at.filename() == fs::path(entry).filename() && FolderOf(at, ec) == entry_folder && !ec)
      return true;
    const fs::path target = fs::read_symlink(at, ec);
    if (ec) return false;
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  return false;
}

bool InputIsOutput(const char* input, std::initializer_list<const char*> outputs, Writer writer) {
  RunInput named;
  for (const char* output : outputs) {
    if (SameFile(input, output))
      named = {input, kJobInput};
    else
      named = InputInPlaceOf(output, writer);
    if (named.kind != kNoInput) {
      SayInputInPlace(output, writer, named);
      return true;
    }
  }
  // With logging on, every job writes the log as well: the log file itself,
  // not what a link that the log will replace points to.
  if (const char* log = LogFileWhileOn(); log && ReachesEntry(input, log)) {
    SayInputInPlace(log, writer, {input, kJobInput});
    return true;
  }
  return false;
}
