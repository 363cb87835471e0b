#include "eval/param_file.h"

#include <cstring>
#include <memory>

#include "eval/params.h"
#include "platform/platform.h"

namespace {

constexpr int kLineRoom = 253;  // characters of one line read at a time
constexpr int kNameRoom = 31;   // characters kept of a name

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool IsDelimiter(char c) { return c == '(' || c == ')' || c == ',' || c == '"' || c == '\n'; }

// Signed decimal at the start of `s` (leading blanks and a sign allowed, stops
// at the first non-digit, 0 without digits), saturating far outside the
// range of a packed half and then kept within that range.
int ReadNumber(const char* s, const char* end) {
  while (s < end && (*s == ' ' || *s == '\t')) ++s;
  bool negative = false;
  if (s < end && (*s == '-' || *s == '+')) negative = *s++ == '-';
  long long v = 0;
  for (; s < end && *s >= '0' && *s <= '9'; ++s) {
    if (v < 1000000) v = v * 10 + (*s - '0');
  }
  return ClampToHalf(negative ? -v : v);
}

// Applies one line: field 2 is the name, fields 3 and 4 the values; a line
// with fewer than four fields is ignored.
void ApplyLine(const char* line) {
  const char* start[4];
  const char* stop[4];
  int n = 0;
  const char* p = line;
  while (*p && n < 4) {
    while (*p && IsDelimiter(*p)) ++p;
    if (!*p) break;
    start[n] = p;
    while (*p && !IsDelimiter(*p)) ++p;
    stop[n++] = p;
  }
  if (n < 4) return;

  char name[kNameRoom + 1];
  size_t len = static_cast<size_t>(stop[1] - start[1]);
  if (len > kNameRoom) len = kNameRoom;
  std::memcpy(name, start[1], len);
  name[len] = '\0';
  fset(name, ReadNumber(start[2], stop[2]), ReadNumber(start[3], stop[3]));
}

}  // namespace

void LoadEvalParams() {
  // Only a regular file is read: a device in its place (a link to /dev/full
  // or /dev/zero) would give bytes without end, and the engine would hang.
  if (RegularFileSize("params.txt") < 0) return;
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen("params.txt", "r"));
  if (!f) return;
  char line[kLineRoom + 1];
  while (std::fgets(line, sizeof line, f.get())) ApplyLine(line);
}

void WriteEvalParams(std::FILE* out) {
  for (int i = 0; i < fcnt; ++i)
    std::fprintf(out, "fset(\"%s\",%d,%d);\n", flist[i].name, ScoreMg(flist[i].value), ScoreEg(flist[i].value));
}
