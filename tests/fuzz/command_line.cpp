// One command line through the input queue and the interpreters, once in UCI
// mode and once in console mode.
//
// The input's first line is the line as one read delivers it (at most
// kInputLineMax characters; it may hold several '@'-separated commands); what follows it
// is standard input for the commands that read it themselves (the console
// board editor).  The commands are taken from the queue one by one, as the
// main loop's UserInput takes them, and handed to the interpreter of the
// current mode.  The main loop itself does not run, so a "go" only requests
// a search and nothing is ever searched, and "quit" only sets the flag the
// main loop would read.
//
// Afterwards the game record must be consistent and playable with a history
// of legal moves (CheckGameRecord), every option the setter clamps must be
// within its range, the depth limit within what the search can use, and in
// UCI mode both clocks must be numbers of 0 seconds or more.
//
// A few commands are not run, because their effect reaches beyond one input
// or beyond this process, not because the engine mishandles them:
//  - "setoption" for "Hash", "Threads", "SyzygyPath" or "Log": they allocate
//    up to 16 GB, start search threads, map tablebase files, or open a log
//    file that every later input would write to;
//  - a file name with a '/' (in a "setoption" of a file option, or a console
//    "load"): the engine may read any file it is given, and /dev/zero or a
//    terminal never ends a read; without a '/' only the scratch directory
//    is reached.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "board/notation.h"
#include "driver/console_commands.h"
#include "driver/input.h"
#include "driver/program_state.h"
#include "fuzz_support.h"
#include "platform/platform.h"

namespace {

constexpr int kMaxRead = kInputLineMax;          // what one read of a line delivers
constexpr std::size_t kMaxStandardInput = 60000;  // fits a pipe without blocking

// Makes `text` the whole of standard input.
void FeedStandardInput(std::string_view text) {
  int fds[2];
  FuzzCheck(pipe(fds) == 0, "no pipe for standard input");
  const std::size_t n = std::min(text.size(), kMaxStandardInput);
  FuzzCheck(write(fds[1], text.data(), n) == static_cast<ssize_t>(n), "cannot fill standard input");
  close(fds[1]);
  FuzzCheck(dup2(fds[0], STDIN_FILENO) == STDIN_FILENO, "cannot replace standard input");
  close(fds[0]);
  std::clearerr(stdin);
}

// "Hash" as an option of its own, not as part of "Clear_Hash".
bool NamesHash(const char* cmd) {
  constexpr char kClear[] = "Clear_";
  constexpr std::size_t kClearLen = sizeof kClear - 1;
  for (const char* at = std::strstr(cmd, "Hash"); at; at = std::strstr(at + 1, "Hash"))
    if (at - cmd < static_cast<std::ptrdiff_t>(kClearLen) || std::strncmp(at - kClearLen, kClear, kClearLen) != 0)
      return true;
  return false;
}

bool Runs(const char* cmd) {
  ConsoleLine words;
  SplitConsoleLine(cmd, &words);
  const char* word = words.word[0];
  if (std::strcmp(word, "setoption") == 0) {
    for (const char* name : {"Threads", "SyzygyPath", "Log"})
      if (std::strstr(cmd, name)) return false;
    if (NamesHash(cmd)) return false;
    if (std::strchr(cmd, '/'))
      for (const char* name : {"ConfigFilePath", "OwnBook_File", "OwnBook2_File"})
        if (std::strstr(cmd, name)) return false;
  }
  if (std::strcmp(word, "load") == 0 && std::strchr(words.word[1], '/')) return false;
  return true;
}

void RunLine(const std::string& line, std::string_view standard_input, int uci_mode) {
  FuzzRun run;
  PBlock.uci_mode = static_cast<i16>(uci_mode);
  FeedStandardInput(standard_input);
  QueueInput(line.c_str());
  static char cmd[kCommandSize];
  while (TakeCommand(cmd))
    if (Runs(cmd)) DispatchCommand(cmd);
  // Lines the commands left unread go now, so the next input starts afresh.
  while (ReadInputLine(cmd, kCommandSize)) {
  }

  const char* where = uci_mode ? "after a UCI line" : "after a console line";
  CheckGameRecord(CTD, where);
  CheckOptionRanges(Personality, where);
  CheckOptionRanges(DefaultPersonality, where);
  const int depth = SearchData.depth_limit;
  FuzzCheck(depth >= 1 && depth <= kMaxDepth, "%s: depth limit %d", where, depth);
  // "go" never leaves a clock negative or not a number ("set level" may).
  if (uci_mode)
    for (const double clock : SearchData.time_left)
      FuzzCheck(std::isfinite(clock) && clock >= 0, "%s: a clock holds %g seconds", where, clock);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = InputText(data, size);
  const std::string line(FirstLine(text).substr(0, kMaxRead));
  const std::string_view standard_input = AfterFirstLine(text);
  RunLine(line, standard_input, 1);
  RunLine(line, standard_input, 0);
  return 0;
}
