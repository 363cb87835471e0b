#include "tools/tool_files.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "driver/output.h"

void ReportFileFailure(const char* what, const char* path, int error) {
  ShowMessageF("%s %s: %s", what, path, std::strerror(error));
}

FileHandle OpenInputFile(const char* path, const char* kind) {
  FileHandle f(std::fopen(path, "r"));
  if (!f) {
    const int error = errno;
    char what[64];
    std::snprintf(what, sizeof what, "cannot open %s file", kind);
    ReportFileFailure(what, path, error);
  }
  return f;
}

FileHandle OpenOutputFile(const char* name, const char* mode) {
  FileHandle f(std::fopen(name, mode));
  if (!f) ReportFileFailure("cannot write", name);
  return f;
}

bool ReadBoundedLine(std::FILE* f, char* buf, int size) {
  int n = 0;
  bool any = false;
  for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
    any = true;
    if (n < size - 1) buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buf[n] = '\0';
  return any;
}

void EchoLine(const char* line) {
  std::fputs(line, stdout);
  if (!std::strchr(line, '\n')) std::fputc('\n', stdout);
}

bool ReadWholeLine(std::FILE* f, std::string& line) {
  line.clear();
  for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !line.empty();
}

bool InputIsOutput(const char* input, std::initializer_list<const char*> outputs) {
  for (const char* output : outputs) {
    std::error_code ec;
    if (std::filesystem::equivalent(input, output, ec) && !ec) {
      ShowMessageF("%s is also an output file of this job; nothing done", input);
      return true;
    }
  }
  return false;
}
