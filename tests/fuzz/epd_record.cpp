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
// white space on both sides.  Then the input is "test.epd" and "get" loads
// the record of the first line's id: the game position stays consistent and
// playable.
#include <cstdint>
#include <cstring>
#include <string>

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
    // A value read is a number of the operand: it has a digit.
    double number = 0;
    long integer = 0;
    FuzzCheck(!EpdNumber(ce, 255, &number) || std::strpbrk(ce, "0123456789"), "a number read from '%s'", ce);
    FuzzCheck(!EpdInteger(ce, &integer) || std::strpbrk(ce, "0123456789"), "an integer read from '%s'", ce);
    (void)HasEpdOperation(line.c_str(), "ce");
    // The result the filter and the trainer read: behind "gr" with white
    // space on both sides.
    if (const char* gr = FindEpdOperand(line.c_str(), "gr")) {
      const std::size_t at = static_cast<std::size_t>(gr - line.c_str());
      std::size_t opcode_end = at;
      while (opcode_end > 0 && IsBlank(line[opcode_end - 1])) --opcode_end;
      FuzzCheck(at <= line.size() && !IsBlank(line[at]) && opcode_end < at && opcode_end >= 3 &&
                    line.compare(opcode_end - 2, 2, "gr") == 0 && IsBlank(line[opcode_end - 3]),
                "the result is not read behind a \"gr\" with white space on both sides");
      FuzzCheck(!EpdNumber(gr, 200, &number) || std::strpbrk(gr, "0123456789"), "a result read from '%s'", gr);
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
