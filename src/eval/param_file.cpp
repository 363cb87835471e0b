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

// Blanks, tabs and a CR are layout: around the delimiters, at the start of a
// line and before its line feed.
bool IsLayout(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Signed decimal at the start of `s` (leading blanks and a sign allowed, stops
// at the first non-digit), saturating far outside the range of a packed half
// and then kept within that range; false when there is no digit.
bool ReadNumber(const char* s, const char* end, int* value) {
  while (s < end && IsLayout(*s)) ++s;
  bool negative = false;
  if (s < end && (*s == '-' || *s == '+')) negative = *s++ == '-';
  long long v = 0;
  const char* digits = s;
  for (; s < end && *s >= '0' && *s <= '9'; ++s) {
    if (v < 1000000) v = v * 10 + (*s - '0');
  }
  *value = ClampToHalf(negative ? -v : v);
  return s > digits;
}

// Applies one line: field 2 is the name, fields 3 and 4 the values; a field
// of layout alone (the blank between a quote and a comma, say) is no field,
// and a line with fewer than four fields is ignored.  A name in quotes is
// taken as it stands between them; one without quotes loses the layout
// around it, as a value does.  A value field without a number sets
// nothing: the line's "error" line says so.
void ApplyLine(const char* line) {
  const char* start[4];
  const char* stop[4];
  int n = 0;
  const char* p = line;
  while (*p && n < 4) {
    while (*p && IsDelimiter(*p)) ++p;
    if (!*p) break;
    const char* begin = p;
    bool layout_only = true;
    for (; *p && !IsDelimiter(*p); ++p) layout_only = layout_only && IsLayout(*p);
    if (layout_only) continue;
    start[n] = begin;
    stop[n++] = p;
  }
  if (n < 4) return;

  // Quoted: a quote right before the field and right after it.
  if (start[1][-1] != '"' || *stop[1] != '"') {
    while (IsLayout(*start[1])) ++start[1];
    while (IsLayout(stop[1][-1])) --stop[1];
  }
  char name[kNameRoom + 1];
  size_t len = static_cast<size_t>(stop[1] - start[1]);
  if (len > kNameRoom) len = kNameRoom;
  std::memcpy(name, start[1], len);
  name[len] = '\0';
  int mg = 0;
  int eg = 0;
  if (ReadNumber(start[2], stop[2], &mg) && ReadNumber(start[3], stop[3], &eg))
    fset(name, mg, eg);
  else
    fskip(name);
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
