// Files of the offline jobs, and the closing file handle that the book and
// the driver's file readers use as well.
//
// The jobs read text records line by line into fixed buffers and write their
// results to fixed names in the working directory.  Two rules keep that
// safe.  A line longer than its buffer is cut, and the rest of it is read
// and dropped, so the tail of an overlong line never passes for a record of
// its own.  And a job refuses to start when its input is one of the files it
// is about to create: creating the output would empty the input before a
// single record was read.  The comparison asks the file system whether two
// names reach the same file, so "./tmp.epd" or a link to it are caught too;
// an output that does not exist yet cannot be the input.
#pragma once

#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
// An open file, closed when the handle goes (on every return path, so no
// early exit leaks a file).
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` for reading; when that fails, prints "cannot open <kind>
// file <path>: <reason>" (the system's error text) and returns no file.
FileHandle OpenInputFile(const char* path, const char* kind);
// Opens `name` for writing ("w") or appending ("a"); when that fails, prints
// "cannot write <name>: <reason>" and returns no file.
FileHandle OpenOutputFile(const char* name, const char* mode = "w");
// Prints "<what> <path>: <reason>" with the system's text for the error
// number (by default errno as the call finds it): the one line a file that
// cannot be used is reported with.
void ReportFileFailure(const char* what, const char* path, int error = errno);

// Reads the next line into buf (`size` bytes): at most size - 1 characters,
// its line feed included when it fits; the rest of a longer line is read and
// dropped.  false at the end of the file.
bool ReadBoundedLine(std::FILE* f, char* buf, int size);

// Writes a line as read to standard output, with a line feed when it was
// cut before its own.
void EchoLine(const char* line);

// Reads the next line whole, however long, with its line feed; false at the
// end of the file.
bool ReadWholeLine(std::FILE* f, std::string& line);

// true, after printing one line that says so, when `input` is the same file
// as one of `outputs`.
bool InputIsOutput(const char* input, std::initializer_list<const char*> outputs);
