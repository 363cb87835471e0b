// Runs a program behind a Windows pipe, the way a chess GUI starts an engine.
//
// Under wine, a program started from a Linux shell gets Linux pipes, on which
// PeekNamedPipe is not supported; a GUI on Windows gives the engine a real
// Windows pipe.  This helper creates such a pipe, starts the program with the
// pipe as its standard input (standard output and error are shared), copies
// its own standard input into the pipe as it arrives, closes the pipe at the
// end of its input, and returns the program's exit code.
//
//   pipe_launcher PROGRAM [ARGUMENTS...]
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pipe_launcher PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  std::string command;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command += ' ';
    command += '"';
    command += argv[i];
    command += '"';
  }

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE pipe_read = nullptr, pipe_write = nullptr;
  if (!CreatePipe(&pipe_read, &pipe_write, &inherit, 0)) {
    std::fprintf(stderr, "pipe_launcher: CreatePipe failed (%lu)\n", GetLastError());
    return 2;
  }
  SetHandleInformation(pipe_write, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = pipe_read;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "pipe_launcher: cannot start %s (%lu)\n", argv[1], GetLastError());
    return 2;
  }
  CloseHandle(pipe_read);

  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(input, buf, sizeof buf, &got, nullptr) && got > 0) {
    DWORD put = 0;
    if (!WriteFile(pipe_write, buf, got, &put, nullptr)) break;
  }
  CloseHandle(pipe_write);

  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 2;
  GetExitCodeProcess(process.hProcess, &code);
  return static_cast<int>(code);
}
