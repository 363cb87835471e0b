// Files of the offline jobs, and the closing file handle that the book and
// the driver's file readers use as well.
//
// The jobs read text records line by line into fixed buffers and write their
// results to fixed names in the working directory.  Two rules keep that
// safe.  A line longer than its buffer is cut, and the rest of it is read
// and dropped, so the tail of an overlong line never passes for a record of
// its own.  And a job refuses to start when its input, or another file the
// run reads (a configuration file, a book), is one of the files it is about
// to create: creating the output would empty that file before a single
// record was read.  The comparison asks the file system whether two
// names reach the same file, so "./tmp.epd" or a link to it are caught too;
// an output that does not exist yet cannot be the input.
//
// A file that fails is never passed over.  An input is tried with a first
// read as it is opened, so a folder (which the C library opens on Linux,
// and then fails to read) is said before any output is created; a read
// error later on is looked for when the reading ends.  Every write to an
// output is checked, and so is the close: a short file's only write happens
// there, when the buffer is flushed.  Each failure is said on one line that
// names the file and gives the system's reason, and the job that meets it
// ends with exit code 1 (a console command just returns).
#pragma once

#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

#include "driver/run_inputs.h"

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
// An open file, closed when the handle goes (on every return path, so no
// early exit leaks a file).
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` for reading; when that fails, prints "cannot open <kind>
// file <path>: <reason>" (the system's error text) and returns no file.
// When its first read fails (a folder: "Is a directory"), prints "cannot
// read <kind> file <path>: <reason>" and returns no file either.
FileHandle OpenInputFile(const char* path, const char* kind);
// true, after printing "cannot read <kind> file <path>: <reason>", when a
// read of `f` has failed; called when the reading ends.
bool InputFailed(std::FILE* f, const char* path, const char* kind);
// Prints "cannot read <kind> file <path>: line <n> is too long to hold in
// memory" for a line whose text could not be held.
void ReportLineTooLong(const char* path, const char* kind, long line);

// An output file whose writes and close are checked.  The first failure is
// said at once ("cannot write <name>: <reason>"), and every later Print is
// skipped; false from Print or Close tells the caller to end its job.
class OutputFile {
 public:
  // Opens `name` as `writer` opens it (run_inputs.h).  An input of the run
  // in its place is left alone, and said by its own line: the file is
  // then not open, and no write failure is reported.
  OutputFile(const char* name, Writer writer);
  ~OutputFile() { Close(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Open, and nothing has failed so far.
  explicit operator bool() const { return file_ && !failed_; }
  // The stream, for writers of their own (checked again at Close).
  std::FILE* get() const { return file_.get(); }
  // printf to the file; false when this or an earlier write failed.
  bool Print(const char* fmt, ...) __attribute__((format(gnu_printf, 2, 3)));
  // Flushes and closes the file; true when every write and the close
  // succeeded.  Closing again changes nothing.
  bool Close();

 private:
  void Fail(int error);

  const char* name_;
  FileHandle file_;
  bool failed_ = false;
};

// Whether `path` names a regular file, looked at without opening it (a pipe
// without a writer would hold an open; a device such as /dev/zero would be
// read without end).  Otherwise prints one status line ("info string" in
// UCI mode): "cannot open <kind> file <path>: <reason>", the system's
// reason or "not a regular file".  For the files an option names: a
// configuration file, a book.
bool IsRegularFileOrSay(const char* path, const char* kind);

// Prints "<what> <path>: <reason>" with the system's text for the error
// number (by default errno as the call finds it): the one line a file that
// cannot be used is reported with.
void ReportFileFailure(const char* what, const char* path, int error = errno);

// Line ends: files saved on Windows end their lines with CR LF.  The
// readers below take a CR right before the line feed as part of the line
// end and give the line with its line feed alone, so no reader sees a CR
// at the end of a record's last word.

// The UTF-8 byte-order mark that Windows editors often write at the start
// of a text file: layout, no part of the file's first line.
inline constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// Drops the byte-order mark from the start of `line`, a file's first line,
// when the line begins with it.
void DropByteOrderMark(char* line);

// Reads the next line into buf (`size` bytes): at most size - 1 characters,
// its line feed included when it fits; the rest of a longer line is read and
// dropped.  false at the end of the file.
bool ReadBoundedLine(std::FILE* f, char* buf, int size);

// Writes a line as read to standard output, with a line feed when it was
// cut before its own.
void EchoLine(const char* line);

// Whether the two names reach one existing file (through a link, or as
// "./name"), as the file system tells.
bool SameFile(const char* a, const char* b);

// Whether `path`, followed link by link, reaches the folder entry `entry`
// itself: the same file (a path to it or a hard link counts), or a link
// that stands at `entry`.  What a link standing at `entry` points to is not
// `entry`: a writer that replaces such a link never touches it.
bool ReachesEntry(const char* path, const char* entry);

// Asked by a job before it creates any output: true, after printing one
// line that says so, when `input` is the same file as one of `outputs`, or
// reaches the log while logging is on (every job's output then), or when
// one of `outputs` stands where another input of the run is, by the rules
// of `writer` (run_inputs.h: a job's outputs spare every input, the book
// builder's book spares all but the books the options name).
bool InputIsOutput(const char* input, std::initializer_list<const char*> outputs,
                   Writer writer = Writer::kJobOutput);
