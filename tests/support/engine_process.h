// The engine as a child process, driven over its standard input and output
// the way a chess GUI drives it.
//
// Each EngineProcess starts the real binary (VREL_ENGINE) with the given
// arguments in a fresh scratch directory (so "vrel.log" and other files it
// writes stay apart from other tests), writes command lines to its standard
// input, reads its standard output line by line with timeouts, and collects
// its exit code.  Standard error goes to "stderr.txt" in the scratch
// directory.  Nothing here blocks without a timeout, so a hung engine fails
// its test instead of hanging the suite; the destructor kills a child that
// is still running and removes the scratch directory.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

class EngineProcess {
 public:
  // Starts the engine; `dir` empty creates a scratch directory.  A non-zero
  // `address_space` caps the engine's address space at that many bytes (as
  // "prlimit --as" does), so a large allocation really fails.  A
  // non-negative `file_size` caps every file the engine writes at that many
  // bytes (as "ulimit -f" does): a write beyond it fails with "File too
  // large", as a write to a full disk fails, instead of ending the engine.
  // A non-zero `user` (with its `group`) runs the engine as that user, for a
  // test run as root that needs the file permissions an ordinary user meets;
  // the exit code is 124 when the switch fails, 127 when that user cannot
  // run the binary.  A non-empty `input` (less than a pipe holds) already
  // waits on the engine's standard input when it starts, so its first look
  // at its input finds it however late the test or the engine gets to run.
  explicit EngineProcess(const std::vector<std::string>& args = {}, const std::string& dir = "",
                         unsigned long long address_space = 0, long long file_size = -1, uid_t user = 0,
                         gid_t group = 0, const std::string& input = "");
  ~EngineProcess();
  EngineProcess(const EngineProcess&) = delete;
  EngineProcess& operator=(const EngineProcess&) = delete;

  bool Running() const { return pid_ > 0 && !exited_; }
  // The engine's process id (to look at it from outside, in /proc).
  pid_t Pid() const { return pid_; }
  // Working directory of the engine.
  const std::string& Dir() const { return dir_; }

  // Writes `line` and a line feed; false when the engine no longer reads.
  bool Send(const std::string& line);
  // Writes bytes as they are.
  bool SendRaw(const std::string& bytes);
  // Closes the engine's standard input (end of input).
  void CloseInput();

  // The next output line (without its line feed), or nothing after
  // `timeout` seconds or at end of output; a timeout of 0 takes only what
  // has arrived, without waiting.
  std::optional<std::string> ReadLine(double timeout);
  // Reads lines until one starts with `prefix` (that line included); the
  // lines read, and *found whether the prefix came within `timeout` seconds.
  std::vector<std::string> ReadUntil(const std::string& prefix, double timeout, bool* found = nullptr);
  // Every line that arrives within `timeout` seconds (or until output ends).
  std::vector<std::string> ReadFor(double timeout);

  // Waits for the exit; the exit code, 128 + signal for a crash, or -1 when
  // it did not end within `timeout` seconds (the process is then killed).
  int WaitExit(double timeout);
  // The processor time (user and system, in seconds) the engine used, once
  // WaitExit() has seen it end: unlike the time it took, it holds however
  // busy the machine is.
  double CpuSeconds() const { return cpu_seconds_; }
  // Text the engine wrote to standard error.
  std::string Stderr() const;

 private:
  bool FillBuffer(double timeout);

  pid_t pid_ = -1;
  int in_fd_ = -1;
  int out_fd_ = -1;
  bool exited_ = false;
  bool owns_dir_ = false;
  int exit_code_ = -1;
  double cpu_seconds_ = 0;
  std::string dir_;
  std::string buffer_;
  bool eof_ = false;
};

// Seconds from a monotonic clock.
double NowSeconds();
