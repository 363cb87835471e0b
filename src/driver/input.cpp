#include "driver/input.h"

#include <algorithm>
#include <cstring>

#include "driver/console.h"
#include "driver/output.h"
#include "driver/program_state.h"
#include "driver/text.h"
#include "driver/uci.h"
#include "platform/platform.h"

namespace {

char inbuf[kQueueSize];  // pending commands, each ended by '@'
std::size_t inbuf_len = 0;

}  // namespace

const char* GetToken(const char* text) {
  static char token[kTokenSize];
  while (IsBlank(*text)) ++text;
  std::size_t n = 0;
  while (n < kTokenSize - 1 && text[n] && text[n] != '\n' && text[n] != '\r' && !IsBlank(text[n])) {
    token[n] = text[n];
    ++n;
  }
  token[n] = '\0';
  return token;
}

void QueueInput(const char* line) {
  std::size_t k = 0;
  while (line[k] && line[k] != '\n' && line[k] != '\r') ++k;
  if (k == 0) return;  // an empty line (or one holding only its line end)

  const std::size_t room = kQueueSize - 1 - inbuf_len;
  std::size_t take = k + 1;  // the text and its '@'
  if (take > room) {
    // Keep the whole commands of this line that fit; drop the rest.  A cut
    // command could mean something else (a move list without its last
    // moves), so no command is ever queued in part.
    take = 0;
    for (std::size_t i = 0; i < k && i < room; ++i)
      if (line[i] == '@') take = i + 1;
    ShowStatus("input queue full: %zu characters dropped", k + 1 - take);
  }
  std::memcpy(inbuf + inbuf_len, line, take);
  // A tab separates words as a blank does: every interpreter that splits
  // the command (command word, "go" and "setoption" words, FEN fields, move
  // lists, console words) then sees blanks alone.
  std::replace(inbuf + inbuf_len, inbuf + inbuf_len + take, '\t', ' ');
  if (take == k + 1) inbuf[inbuf_len + k] = '@';
  inbuf_len += take;
  inbuf[inbuf_len] = '\0';
}

int TakeCommand(char* cmd) {
  char* at = static_cast<char*>(std::memchr(inbuf, '@', inbuf_len));
  if (!at) return 0;
  const std::size_t n = static_cast<std::size_t>(at - inbuf);
  std::memcpy(cmd, inbuf, n);
  cmd[n] = '\0';
  const std::size_t rest = inbuf_len - n - 1;
  std::memmove(inbuf, at + 1, rest);
  inbuf_len = rest;
  inbuf[inbuf_len] = '\0';
  return 1;
}

void ClearInputQueue() {
  inbuf_len = 0;
  inbuf[0] = '\0';
}

void DispatchCommand(const char* cmd) {
  if (PBlock.uci_mode || std::strcmp(cmd, "uci") == 0)
    ProcessUCI(cmd);
  else if (cmd[0])
    ProcessConsole(cmd);
}

namespace {

// Refuses a line longer than kInputLineMax whose head is `head`, with one
// line; a "position" line refuses the interface's position.
void RefuseOverlongLine(const char* head) {
  ShowStatus("input line longer than %d characters refused", kInputLineMax);
  while (IsBlank(*head)) ++head;
  if (PBlock.uci_mode && std::strcmp(GetToken(head), "position") == 0) RefuseUciPosition();
}

}  // namespace

void UserInput() {
  static char line[kLineBufferSize];
  if (InputAvailable(PBlock.uci_mode ? 0 : 1)) {
    const int got = ReadInputLine(line, kLineBufferSize);
    if (got == kCutLine)
      RefuseOverlongLine(line);
    else if (got == kWholeLine)
      QueueInput(line);
  }
  static char cmd[kCommandSize];  // a whole line: too large for the stack
  if (TakeCommand(cmd)) DispatchCommand(cmd);
}
