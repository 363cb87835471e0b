#include "driver/output.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "board/position.h"
#include "driver/options.h"
#include "driver/program_state.h"
#include "driver/run_inputs.h"
#include "platform/platform.h"
#include "search/locks.h"
#include "tools/tool_files.h"

namespace {
std::FILE* fdlog = nullptr;

void CopyToLog(const char* text) {
  if (Personality.Log && fdlog) {
    std::fprintf(fdlog, "%s\n", text);
    std::fflush(fdlog);
  }
}

// Formats into a kMaxLine buffer behind `prefix` (truncating), then ShowMessage.
__attribute__((format(gnu_printf, 2, 0))) void ShowFormatted(const char* prefix, const char* fmt, va_list ap) {
  char buf[kMaxLine];
  const std::size_t n = std::strlen(prefix);
  std::memcpy(buf, prefix, n);
  std::vsnprintf(buf + n, sizeof buf - n, fmt, ap);
  ShowMessage(buf);
}
}  // namespace

void ShowMessage(const char* text) {
  SpinGuard guard(spinlock1);
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  CopyToLog(text);
}

void ShowMessageF(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  ShowFormatted("", fmt, ap);
  va_end(ap);
}

void ShowStatus(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  ShowFormatted(PBlock.uci_mode ? "info string " : "", fmt, ap);
  va_end(ap);
}

void LogLine(const char* text) {
  SpinGuard guard(spinlock1);
  CopyToLog(text);
}

bool LogFileOpen() { return fdlog != nullptr; }

const char* LogFileWhileOn() { return Personality.Log ? kLogFileName : nullptr; }

void OpenLogFile() {
  // No input of the run is a log: deleting it would lose it (OpenToWrite
  // leaves it alone).  The job's input keeps logging asked for, so that the
  // job sees its input among its outputs and refuses it; a configuration
  // file or a book switches logging off for the run, with a line that says
  // why.
  const OpenedOutput log = OpenToWrite(kLogFileName, Writer::kLog);
  fdlog = log.file;
  if (fdlog || log.input.kind == kJobInput) return;
  if (log.input.kind == kNoInput) {
    if (log.remove_error == EISDIR)
      ReportFileFailure("cannot write", kLogFileName, EISDIR);
    else if (log.remove_error)
      ShowMessage("log file in use.");
    else
      ShowStatus("cannot create log file vrel.log, logging is off.");
  }
  Personality.Log = 0;
}

void CloseLogFile() {
  if (fdlog) std::fclose(fdlog);
  fdlog = nullptr;
}

void ShowBoard(const Position* pos) {
  static const char kWhiteLetters[] = " PNBRQK";
  static const char kBlackLetters[] = " onbrqk";
  char text[256];
  MakeEPD(pos, text);
  size_t n = std::strlen(text);
  text[n++] = '\n';
  for (int rank = 7; rank >= 0; --rank) {
    text[n++] = ' ';
    for (int file = 0; file < 8; ++file) {
      int code = pos->board[rank * 8 + file];
      char c;
      if (code == 0)
        c = ((file + rank) & 1) == 0 ? '+' : '-';
      else if (code < 8)
        c = kWhiteLetters[code & 7];
      else
        c = kBlackLetters[code & 7];
      text[n++] = ' ';
      text[n++] = c;
    }
    text[n++] = '\n';
  }
  std::strcpy(text + n, pos->stm ? "black\n" : "white\n");
  // One block, printed and logged whole like any other line.
  ShowMessage(text);
}
