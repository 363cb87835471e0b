// Readings in a child process.
//
// The engine's readers of files change its global records (the game
// record, the options, the thread records a search leaves history in), so
// a test that reads many files reads each in a child forked from its
// set-up engine: every reading starts from the same state, and nothing it
// does reaches the parent but the files it leaves in its folder, which the
// parent reads back.  A child that fails ends alone, with a status the
// parent reports.
#pragma once

#include <functional>
#include <string>

// Runs `body` in a child forked from this process, in `folder` (which must
// exist) as its working folder; the child ends when `body` returns, with
// status 0 when it returned true.  "" when the child so ended, otherwise
// what went wrong.
std::string RunInChild(const std::string& folder, const std::function<bool()>& body);

// Sends standard output (flushed first) to the file `name`, created anew;
// false when that cannot be done.
bool StdoutTo(const char* name);

// The file at `path` whole ("" when it cannot be read).
std::string ReadWhole(const std::string& path);
// Writes `bytes` as the whole of the file `path`; false when that fails.
bool WriteWhole(const std::string& path, const std::string& bytes);
