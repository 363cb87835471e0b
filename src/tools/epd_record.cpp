#include "tools/epd_record.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "driver/text.h"

namespace {

constexpr std::size_t kOpcodeRoom = 63;   // longest opcode that can match
constexpr std::size_t kOperandRoom = 255;  // characters of an operand collected

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// Copies the FEN of `line` into fen (kEpdFen bytes) and returns where its
// operations begin.
const char* ReadEpdFen(const char* line, char* fen) {
  // The FEN: its first four fields (the whole line, without its line end,
  // when it has fewer), however many blanks or tabs separate them, written
  // with one blank between fields as the board reader and the job outputs
  // expect.
  const char* p = line;
  std::size_t used = 0;
  for (int field = 0; field < 4; ++field) {
    while (IsBlank(*p)) ++p;
    const char* start = p;
    while (*p && !IsBlank(*p) && !IsLineEnd(*p)) ++p;
    if (p == start) break;
    // A field after the first goes in only with room for its blank and at
    // least one of its characters: a cut FEN never ends in a separator.
    if (field > 0) {
      if (used + 2 >= kEpdFen) continue;
      fen[used++] = ' ';
    }
    for (const char* c = start; c < p && used + 1 < kEpdFen; ++c) fen[used++] = *c;
  }
  fen[used] = '\0';

  // The FEN move counters, when present, are passed over.
  while (IsBlank(*p) || (*p >= '0' && *p <= '9')) ++p;
  return p;
}

// Calls f(opcode, opcode length, operand, operand length) for every
// operation from `p` on that ends with its ';'.
template <typename F>
void ForEachOperation(const char* p, F f) {
  // Blanks and tabs alike separate operations, and an opcode from its
  // operand; the operand's own text is kept as it stands.
  for (;;) {
    while (IsBlank(*p)) ++p;
    // A lone ';' (as some suites write one right after the FEN) is an empty
    // operation and is passed over.
    if (*p == ';') {
      ++p;
      continue;
    }
    const char* end = std::strchr(p, ';');
    if (*p == '\0' || !end) break;  // an operation without its ';' is lost

    const char* opcode_end = p;
    while (opcode_end < end && !IsBlank(*opcode_end)) ++opcode_end;
    const char* operand = opcode_end;
    const char* operand_end = end;
    while (operand < operand_end && IsBlank(*operand)) ++operand;
    while (operand_end > operand && IsBlank(operand_end[-1])) --operand_end;
    f(p, static_cast<std::size_t>(opcode_end - p), operand, static_cast<std::size_t>(operand_end - operand));
    p = end + 1;
  }
}

bool IsOpcode(const char* opcode, std::size_t length, const char* name) {
  return length <= kOpcodeRoom && std::strlen(name) == length && std::memcmp(name, opcode, length) == 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks, tabs and a line end around a number are layout.
const char* SkipLayout(const char* s) {
  while (IsBlank(*s) || IsLineEnd(*s)) ++s;
  return s;
}

const char* SkipDigits(const char* s) {
  while (IsDigit(*s)) ++s;
  return s;
}

// The forms of decimal number an operand may hold: an integer, whose
// fraction is dropped ("ce 35.0" is 35, as programs that print their
// scores as fractions write it), or a number with a fraction and an
// exponent as strtod reads it (without its hexadecimal, "inf" and "nan").
enum DecimalForm { kIntegerAndFraction, kFractionAndExponent };

// Where the decimal number of `form` at `s` ends (a sign, digits, a
// fraction, an exponent that has digits); `s` itself when none stands
// there.
const char* DecimalEnd(const char* s, DecimalForm form) {
  const char* p = s;
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  p = SkipDigits(p);
  bool any_digit = p > digits;
  if (*p == '.' && (any_digit || (form == kFractionAndExponent && IsDigit(p[1])))) {
    any_digit = true;
    p = SkipDigits(p + 1);
  }
  if (!any_digit) return s;
  if (form == kFractionAndExponent && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (IsDigit(*q)) p = SkipDigits(q);
  }
  return p;
}

}  // namespace

int Parse_EPD(const char* line, char* fen, char* bm, char* am, char* id, char* ce, char* c0) {
  fen[0] = bm[0] = am[0] = id[0] = ce[0] = c0[0] = '\0';
  const char* p = ReadEpdFen(line, fen);

  struct Field {
    const char* opcode;
    char* out;
    std::size_t size;
  };
  const Field fields[] = {{"bm", bm, kEpdBm}, {"am", am, kEpdAm}, {"id", id, kEpdId},
                          {"ce", ce, kEpdCe}, {"c0", c0, kEpdC0}};

  ForEachOperation(p, [&](const char* opcode, std::size_t opcode_len, const char* operand, std::size_t operand_len) {
    if (operand_len > kOperandRoom) operand_len = kOperandRoom;
    for (const Field& f : fields)
      if (IsOpcode(opcode, opcode_len, f.opcode)) CopySpan(f.out, f.size, operand, operand_len);
  });
  return 1;
}

bool HasEpdOperation(const char* line, const char* opcode) {
  char fen[kEpdFen];
  bool found = false;
  ForEachOperation(ReadEpdFen(line, fen), [&](const char* op, std::size_t op_len, const char*, std::size_t) {
    found = found || IsOpcode(op, op_len, opcode);
  });
  return found;
}

const char* FindEpdOperand(const char* line, const char* opcode) {
  // The opcode as a word followed by a blank or a tab, with one before it
  // too; the operand begins after the whole run of them, so a bound on its
  // length counts from its first character.
  for (const char* at = FindWordThenBlank(line, opcode); at; at = FindWordThenBlank(at + 1, opcode))
    if (at > line && IsBlank(at[-1])) return SkipBlanks(at + std::strlen(opcode));
  return nullptr;
}

bool EpdNumber(const char* text, std::size_t most, double* value) {
  char number[256];
  CopySpan(number, std::min(most + 1, sizeof number), text, std::strcspn(text, ";"));
  const char* start = SkipLayout(number);
  const char* end = DecimalEnd(start, kFractionAndExponent);
  if (end == start || *SkipLayout(end) != '\0') return false;
  *value = std::strtod(start, nullptr);
  return true;
}

bool EpdInteger(const char* operand, long* value) {
  const char* start = SkipLayout(operand);
  const char* end = DecimalEnd(start, kIntegerAndFraction);
  if (end == start || *SkipLayout(end) != '\0') return false;
  *value = std::clamp(std::strtol(start, nullptr, 10), -100000L, 100000L);
  return true;
}
