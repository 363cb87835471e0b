// The EPD line reader shared by the offline tools and the trainer.
//
// An EPD record is one line: the first four FEN fields (placement, side,
// castling, en passant, separated by any run of blanks and tabs),
// optionally the FEN move counters, then operations written as opcode,
// blank, operand and ';' (a tab serves as a blank here too).  Parse_EPD
// picks out the FEN text (its fields joined by single blanks) and the
// operands of the five opcodes the tools use ("bm", "am", "id", "ce", "c0")
// into fixed buffers the caller owns, cutting what does not fit, and
// ignores every other opcode.  It never fails: a record it cannot make
// sense of leaves the outputs empty, and the caller decides what an empty
// field means.  An operation without its closing ';' is not read, since its
// operand could be cut short.  The line readers (tool_files.h) hand over a
// CRLF line end as a plain line feed, and each reader drops a byte-order
// mark from its file's first line; tabs that indent a record are layout,
// while a blank in first place keeps its old meaning in the suites: skip
// this line.  An empty line, or one of blanks and tabs alone, is no record.
#pragma once

#include <cstddef>
#include <cstring>

#include "driver/text.h"

// Buffer capacities (terminator included) of Parse_EPD's outputs.
inline constexpr int kEpdFen = 128;
inline constexpr int kEpdBm = 64;
inline constexpr int kEpdAm = 64;
inline constexpr int kEpdCe = 64;
inline constexpr int kEpdId = 256;
inline constexpr int kEpdC0 = 256;

// Splits one EPD line into its FEN fields and the operands of "bm", "am",
// "id", "ce" and "c0" (each cut to its buffer); returns 1.
int Parse_EPD(const char* line, char* fen, char* bm, char* am, char* id, char* ce, char* c0);

// Whether Parse_EPD reads an operation `opcode` in `line`, also one with
// an empty operand ("ce ;"), which leaves its field as empty as no
// operation does.
bool HasEpdOperation(const char* line, const char* opcode);

// The operand of the first operation `opcode` that Parse_EPD does not
// collect, such as the game result "gr": the text after the opcode and the
// blanks or tabs behind it, where a blank or a tab stands before the opcode
// too; nullptr when the line has none.
const char* FindEpdOperand(const char* line, const char* opcode);

// The decimal number at `text` (a sign, digits, a fraction, an exponent:
// "0.5", "1", ".5", "5e-1"), from at most `most` characters (255 at the
// most) before the first ';', into *value.  false, with *value untouched,
// when those characters hold anything but that one number and the blanks,
// tabs or line end around it: "gr draw;", "gr ;", "gr nan;", and also
// "gr 1/2;", "gr 1-0;", "gr 0x1;", "gr 1abc;", which begin with digits but
// whose further text changes what they say.  Such an operand gives no
// value, not its first digits and not 0.  Operands found by FindEpdOperand
// are read this way straight from the line.
bool EpdNumber(const char* text, std::size_t most, double* value);

// The integer of an operand Parse_EPD collected (a "ce" field), kept
// within +-100000, into *value; a fraction after it is dropped ("35.0" and
// "35.7" give 35).  false, with *value untouched, when the operand holds
// anything else ("ce x;", "ce 1e3;", "ce 0x10;", "ce 12abc;").
bool EpdInteger(const char* operand, long* value);

// Whether an EPD reader passes over `line`: the suites mark a line to skip
// with a blank as its first character; a line that starts, after the tabs
// that indent it, with one of `comment_marks` is a comment; an empty line,
// or one of blanks and tabs alone, is no record.
inline bool IsSkippedEpdLine(const char* line, const char* comment_marks) {
  if (line[0] == ' ') return true;
  const char first = *SkipBlanks(line);
  return first == '\0' || first == '\n' || std::strchr(comment_marks, first) != nullptr;
}
