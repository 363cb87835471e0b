/*
 * Starts the engine binary as a child joined by two pipes and reads its output through a private
 * buffer. The constructor makes the scratch folder and writes any early input into the pipe. It
 * then forks, and the child redirects its standard streams, enters the folder, applies the limits
 * and drops privileges before exec. FillBuffer is the only reader of the pipe; ReadLine cuts lines
 * from buffer_, and ReadUntil and ReadFor loop over ReadLine against one deadline. WaitExit reaps
 * the child and records its exit code and processor time, and the destructor kills a child not yet
 * reaped.
 */
#include "engine_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "test_support.h"

#ifndef VREL_ENGINE
#error "VREL_ENGINE must name the engine binary"
#endif

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

EngineProcess::EngineProcess(const std::vector<std::string>& args, const std::string& dir,
                             unsigned long long address_space, long long file_size, uid_t user, gid_t group,
                             const std::string& input) {
  ::signal(SIGPIPE, SIG_IGN);  // a dead engine must fail a write, not end the test
  if (dir.empty()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vrel-e2e-XXXXXX").string();
    // When mkdtemp fails the constructor returns with pid_ at -1 and both descriptors closed, so
    // sends fail and WaitExit returns -1.
    if (!::mkdtemp(tmpl.data())) return;
    dir_ = tmpl;
    owns_dir_ = true;
  } else {
    dir_ = dir;
  }

  int in_pipe[2], out_pipe[2];
  if (::pipe(in_pipe) != 0) return;
  if (::pipe(out_pipe) != 0) {
    ::close(in_pipe[0]);
    ::close(in_pipe[1]);
    return;
  }
  // Written before the engine starts: the pipe holds it until read.
  if (!input.empty() && ::write(in_pipe[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    for (const int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1]}) ::close(fd);
    return;
  }
  const std::string err_path = dir_ + "/stderr.txt";
  // The first argument is the engine path itself, which execv runs directly, with no PATH search.
  std::vector<std::string> argv_store{VREL_ENGINE};
  argv_store.insert(argv_store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_store) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(in_pipe[0], STDIN_FILENO);
    ::dup2(out_pipe[1], STDOUT_FILENO);
    // Opened before the chdir, so a relative dir_ is resolved from the test's own working folder.
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) ::dup2(err, STDERR_FILENO);
    ::close(in_pipe[0]);
    ::close(in_pipe[1]);
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
    // The codes 126, 125 and 124 each mark a set-up step that failed in the child before the
    // engine ran.
    if (::chdir(dir_.c_str()) != 0) ::_exit(126);
    if (address_space) {
      const rlimit limit{address_space, address_space};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(125);
    }
    if (file_size >= 0) {
      ::signal(SIGXFSZ, SIG_IGN);  // ignored across exec: the write fails instead
      const rlimit limit{static_cast<rlim_t>(file_size), static_cast<rlim_t>(file_size)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
    }
    // setgid comes before setuid because once root is given up the process could no longer change
    // its group.
    if (user != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)) ::_exit(124);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  // The parent keeps the write end of stdin and the read end of stdout; closing the child's ends
  // lets a read see end of output once the engine exits.
  in_fd_ = in_pipe[1];
  out_fd_ = out_pipe[0];
  if (pid_ < 0) {
    ::close(in_fd_);
    ::close(out_fd_);
    in_fd_ = out_fd_ = -1;
  }
}

EngineProcess::~EngineProcess() {
  // An unreaped child is killed and reaped so it leaves no zombie behind.
  if (pid_ > 0 && !exited_) {
    ::kill(pid_, SIGKILL);
    int status;
    ::waitpid(pid_, &status, 0);
  }
  if (in_fd_ >= 0) ::close(in_fd_);
  if (out_fd_ >= 0) ::close(out_fd_);
  if (owns_dir_) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

bool EngineProcess::SendRaw(const std::string& bytes) {
  if (in_fd_ < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(in_fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool EngineProcess::Send(const std::string& line) { return SendRaw(line + "\n"); }

void EngineProcess::CloseInput() {
  if (in_fd_ >= 0) ::close(in_fd_);
  in_fd_ = -1;
}

bool EngineProcess::FillBuffer(double timeout) {
  if (out_fd_ < 0 || eof_) return false;
  pollfd p{out_fd_, POLLIN, 0};
  // Rounds the wait up by one millisecond so a short positive timeout still waits: 0.0004 s gives
  // 0 + 1 = 1 ms.
  const int ms = timeout <= 0 ? 0 : static_cast<int>(timeout * 1000) + 1;
  const int r = ::poll(&p, 1, ms);
  if (r <= 0) return false;
  char chunk[4096];
  const ssize_t n = ::read(out_fd_, chunk, sizeof chunk);
  // A read of 0 bytes is end of output; eof_ then makes every later fill return false at once.
  if (n <= 0) {
    if (n < 0 && errno == EINTR) return true;
    eof_ = true;
    return false;
  }
  buffer_.append(chunk, static_cast<std::size_t>(n));
  return true;
}

std::optional<std::string> EngineProcess::ReadLine(double timeout) {
  const double deadline = NowSeconds() + timeout;
  bool looked = false;
  for (;;) {
    const std::size_t nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    if (eof_) return std::nullopt;
    const double left = deadline - NowSeconds();
    if (left <= 0) {
      // At the deadline (at once for a timeout of 0): one look at what has
      // arrived, without waiting.
      if (looked || !FillBuffer(0)) return std::nullopt;
      looked = true;
      continue;
    }
    FillBuffer(left);
  }
}

std::vector<std::string> EngineProcess::ReadUntil(const std::string& prefix, double timeout, bool* found) {
  std::vector<std::string> lines;
  const double deadline = NowSeconds() + timeout;
  if (found) *found = false;
  for (;;) {
    auto line = ReadLine(deadline - NowSeconds());
    if (!line) return lines;
    lines.push_back(*line);
    // rfind from position 0 matches only a line that begins with prefix.
    if (line->rfind(prefix, 0) == 0) {
      if (found) *found = true;
      return lines;
    }
  }
}

std::vector<std::string> EngineProcess::ReadFor(double timeout) {
  std::vector<std::string> lines;
  const double deadline = NowSeconds() + timeout;
  while (auto line = ReadLine(deadline - NowSeconds())) lines.push_back(*line);
  return lines;
}

int EngineProcess::WaitExit(double timeout) {
  if (pid_ <= 0) return -1;
  if (exited_) return exit_code_;
  const double deadline = NowSeconds() + timeout;
  for (;;) {
    int status = 0;
    rusage usage{};
    const pid_t r = ::wait4(pid_, &status, WNOHANG, &usage);
    if (r == pid_) {
      exited_ = true;
      cpu_seconds_ = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
      // A death by signal becomes 128 plus the signal number, so SIGKILL (9) gives 137.
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return exit_code_;
    }
    if (NowSeconds() >= deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      exited_ = true;
      exit_code_ = -1;
      return -1;
    }
    // Keep the pipe drained so an engine that is still writing can finish.
    if (!FillBuffer(0.01)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Reads back the file the child's standard error went to, which is empty when the child could not
// open it.
std::string EngineProcess::Stderr() const { return ReadFileText(dir_ + "/stderr.txt"); }
