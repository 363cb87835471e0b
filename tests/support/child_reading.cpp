/*
 * Runs work in a forked child and moves bytes through files: the child can send its output to a
 * file with StdoutTo, and the parent reads what it left with ReadWhole.
 */
#include "child_reading.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

std::string RunInChild(const std::string& folder, const std::function<bool()>& body) {
  // Flushing before the fork keeps buffered output from being written twice, once by each process.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return std::string("cannot fork: ") + std::strerror(errno);
  if (child == 0) {
    // Status 2 marks a folder the child could not enter, and 1 a body that returned false.
    if (chdir(folder.c_str()) != 0) _exit(2);
    const bool ok = body();
    std::fflush(nullptr);
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  pid_t waited;
  // A wait interrupted by a signal is retried.
  while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  if (waited != child) return std::string("lost the reading child: ") + std::strerror(errno);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the reading child failed (status " + std::to_string(status) + ")";
  return "";
}

bool StdoutTo(const char* name) {
  std::fflush(stdout);
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const bool redirected = dup2(fd, 1) == 1;
  close(fd);
  return redirected;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose runs even after a short write, so the handle is always released and a failed close also
  // counts as failure.
  return std::fclose(f) == 0 && written;
}
