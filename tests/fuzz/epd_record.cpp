// EPD records: Parse_EPD on every line of the input, then the positions and
// moves the records name, and the console's "get" on the same file.
//
// The FEN field is the line's first fields joined by single blanks (so,
// blanks and tabs aside, the start of the line) and never holds the line's
// end, and every operand is text of the line that starts with neither a
// blank nor a tab (white space between operations is passed over).  When
// the FEN sets a position, each word of its "bm" and "am" operands that the
// move reader accepts must be a legal move there (the analysis scores
// answers with them).  The "gr" result is found only behind its opcode with
// white space on both sides.  A number read from an operand ("ce", "gr") is
// all of it: strtod or strtol takes the whole operand but layout (and, for
// the integer "ce", a fraction it drops).  HasEpdOperation finds every
// opcode whose operand Parse_EPD collected, and finds one only where the
// line writes it as an opcode (with an empty operand when its field stayed
// empty, and one it misses has no empty operand that a digit would fill).  Then the input is "test.epd" and "get" loads
// the record of the first line's id: the game position stays consistent and
// playable.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "board/movegen.h"
#include "board/notation.h"
#include "driver/game_files.h"
#include "driver/text.h"
#include "fuzz_support.h"
#include "tools/epd_record.h"

namespace {

constexpr int kMaxLines = 64;  // keeps one input's work bounded

// The text without its blanks and tabs.
std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (!IsBlank(c)) out += c;
  return out;
}

void CheckMoveWords(const char* operand) {
  char words[kEpdBm + 1];
  std::snprintf(words, sizeof words, "%s", operand);
  for (char* w = std::strtok(words, " \t,;\""); w; w = std::strtok(nullptr, " \t,;\"")) {
    char text[kEpdBm + 1];
    std::snprintf(text, sizeof text, "%s", w);
    Move move = kNullMove;
    if (IsValidMove(text, &move))
      FuzzCheck(IsLegalMove(&CTD->pos, move), "the record's move '%s' reads as %04x, not legal here", w, move);
  }
}

// Blanks, tabs and line ends alone from `s` on.
bool OnlyLayoutFrom(const char* s) {
  while (IsBlank(*s) || *s == '\r' || *s == '\n') ++s;
  return *s == '\0';
}

// strtod takes all of `text` but layout, as a decimal number (with a digit,
// not hexadecimal), and gives `value`.
bool IsWholeNumber(const char* text, double value) {
  char* end = nullptr;
  const double read = std::strtod(text, &end);
  return std::strpbrk(text, "0123456789") && !std::strpbrk(text, "xXnN") && OnlyLayoutFrom(end) &&
         (read == value || (std::isnan(read) && std::isnan(value)));
}

// strtol takes all of `text` but layout and a fraction ('.' and digits),
// and gives `value` (kept within +-100000).
bool IsWholeInteger(const char* text, long value) {
  char* end = nullptr;
  const long read = std::strtol(text, &end, 10);
  if (end == text) return false;
  if (*end == '.')
    for (++end; *end >= '0' && *end <= '9';) ++end;
  return OnlyLayoutFrom(end) && std::clamp(read, -100000L, 100000L) == value;
}

// Where `line` writes `opcode` as an opcode: after a blank, a tab, a digit
// (a FEN move counter) or a ';', and followed by a blank, a tab or a ';';
// with `empty`, followed by blanks and tabs alone up to a ';' (the place of
// that ';' is given then).
std::vector<std::size_t> OpcodePlaces(const std::string& line, const std::string& opcode, bool empty) {
  std::vector<std::size_t> places;
  for (std::size_t at = line.find(opcode); at != std::string::npos; at = line.find(opcode, at + 1)) {
    if (at == 0) continue;
    const char before = line[at - 1];
    if (!IsBlank(before) && before != ';' && !(before >= '0' && before <= '9')) continue;
    std::size_t after = at + opcode.size();
    if (!empty) {
      if (after < line.size() && (IsBlank(line[after]) || line[after] == ';')) places.push_back(at);
      continue;
    }
    while (after < line.size() && IsBlank(line[after])) ++after;
    if (after < line.size() && line[after] == ';') places.push_back(after);
  }
  return places;
}

// The operand of `opcode` that Parse_EPD reads from `line`.
std::string OperandRead(const std::string& line, const std::string& opcode) {
  char fen[kEpdFen], bm[kEpdBm], am[kEpdAm], id[kEpdId], ce[kEpdCe], c0[kEpdC0];
  Parse_EPD(line.c_str(), fen, bm, am, id, ce, c0);
  const std::pair<const char*, const char*> fields[] = {{"bm", bm}, {"am", am}, {"id", id}, {"ce", ce}, {"c0", c0}};
  for (const auto& [name, field] : fields)
    if (opcode == name) return field;
  return "";
}

// HasEpdOperation against the record Parse_EPD read: an opcode whose
// operand was collected is found; one that is found stands in the line as
// an opcode, and when its field stayed empty, with an empty operand
// ("ce ;").  One that is not found has no empty operation either: a digit
// written into any empty operand the line seems to have leaves the field
// Parse_EPD reads empty.
void CheckOperationsFound(const std::string& line, std::initializer_list<std::pair<const char*, const char*>> fields) {
  for (const auto& [opcode, field] : fields) {
    const bool found = HasEpdOperation(line.c_str(), opcode);
    FuzzCheck(found || field[0] == '\0', "HasEpdOperation misses \"%s\", whose operand '%s' was read", opcode, field);
    FuzzCheck(!found || !OpcodePlaces(line, opcode, field[0] == '\0').empty(),
              "HasEpdOperation finds \"%s\" where the line writes no such operation%s", opcode,
              field[0] ? "" : " with an empty operand");
    if (found) continue;
    for (const std::size_t semicolon : OpcodePlaces(line, opcode, true)) {
      const std::string probe = line.substr(0, semicolon) + "7" + line.substr(semicolon);
      FuzzCheck(OperandRead(probe, opcode).empty(), "HasEpdOperation misses an empty \"%s\" operation", opcode);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzRun run;
  const std::string text = InputText(data, size);
  std::string first_id;
  std::string_view rest = text;
  for (int n = 0; n < kMaxLines && !rest.empty(); ++n) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string line(rest.substr(0, end + (end < rest.size() ? 1 : 0)));
    rest.remove_prefix(line.size());

    char fen[kEpdFen], bm[kEpdBm], am[kEpdAm], id[kEpdId], ce[kEpdCe], c0[kEpdC0];
    FuzzCheck(Parse_EPD(line.c_str(), fen, bm, am, id, ce, c0) == 1, "Parse_EPD did not return 1");
    const std::string fen_text = fen;
    const std::string fen_words = WithoutBlanks(fen_text);
    FuzzCheck(WithoutBlanks(line).compare(0, fen_words.size(), fen_words) == 0,
              "the FEN field '%s' is not the start of the line", fen);
    FuzzCheck(fen_text.find_first_of("\t\r\n") == std::string::npos && fen_text.find("  ") == std::string::npos &&
                  (fen_text.empty() || (fen_text.front() != ' ' && fen_text.back() != ' ')),
              "the FEN field '%s' holds more than single blanks between its fields", fen);
    for (const char* operand : {bm, am, id, ce, c0}) {
      FuzzCheck(line.find(operand) != std::string::npos, "the operand '%s' is not text of the line", operand);
      FuzzCheck(!IsBlank(operand[0]), "the operand '%s' starts with white space", operand);
    }
    if (n == 0) first_id = id;
    CheckOperationsFound(line, {{"bm", bm}, {"am", am}, {"id", id}, {"ce", ce}, {"c0", c0}});
    // A value read is the whole operand: no text after the number that
    // could change what it says.
    double number = 0;
    long integer = 0;
    FuzzCheck(!EpdNumber(ce, 255, &number) || IsWholeNumber(ce, number), "the number %g read from '%s'", number, ce);
    FuzzCheck(!EpdInteger(ce, &integer) || IsWholeInteger(ce, integer), "the integer %ld read from '%s'", integer,
              ce);
    // The result the filter and the trainer read: behind "gr" with white
    // space on both sides.
    if (const char* gr = FindEpdOperand(line.c_str(), "gr")) {
      const std::size_t at = static_cast<std::size_t>(gr - line.c_str());
      std::size_t opcode_end = at;
      while (opcode_end > 0 && IsBlank(line[opcode_end - 1])) --opcode_end;
      FuzzCheck(at <= line.size() && !IsBlank(line[at]) && opcode_end < at && opcode_end >= 3 &&
                    line.compare(opcode_end - 2, 2, "gr") == 0 && IsBlank(line[opcode_end - 3]),
                "the result is not read behind a \"gr\" with white space on both sides");
      const std::string operand(gr, std::min(std::strcspn(gr, ";"), std::size_t{200}));
      FuzzCheck(!EpdNumber(gr, 200, &number) || IsWholeNumber(operand.c_str(), number), "the result %g read from '%s'",
                number, operand.c_str());
    }

    if (SetGameFen(fen)) {
      CheckMoveWords(bm);
      CheckMoveWords(am);
    }
  }

  WriteScratchFile("test.epd", text);
  LoadTestPosition(first_id.c_str());
  CheckPosition(&CTD->pos, "after get");
  FuzzCheck(IsPlayable(&CTD->pos), "get left a position that is not playable");
  return 0;
}
