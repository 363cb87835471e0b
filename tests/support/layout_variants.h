// Layout variants of the files users write, for the tests that hold every
// reader to "layout is never content".
//
// A plain fixture (a PGN, EPD, configuration or "params.txt" file written
// the ordinary way) is split into a document: its tokens, and between them
// the gaps where its format allows layout.  A variant renders the same
// tokens with layout drawn at every gap, within what the format allows:
//   - every file: a UTF-8 byte-order mark, LF, CRLF or mixed line ends,
//     blank lines between records or games, no line end after the last line;
//   - PGN (import format): any run of blanks, tabs and line ends between
//     two tokens, the four tokens of a tag pair included (so a tag pair may
//     be split over lines, or share a line with the next one or with
//     movetext), indentation, movetext and brace comments wrapped at any
//     blank outside a tag's value, so that a comment line may begin with
//     '[';
//   - EPD: runs of blanks and tabs between the FEN fields, between
//     operations, between an opcode and its operands and before the ';',
//     and a tab indent (a blank in first place marks a line to skip);
//   - configuration file: runs of blanks and tabs around '=' (a line that
//     begins with a blank names no option, and blanks after a value belong
//     to it);
//   - "params.txt": runs of blanks and tabs around the parentheses, the
//     quotes and the commas, indentation, and a name without its quotes.
// Text that is content stays as it stands: tag values, quoted EPD
// operands, comment lines, option values, the words of a comment.
//
// The draws come from a Choices source: a seeded generator in the
// end-to-end table (fixed seeds, so a failure repeats), the fuzzer's bytes
// in the fuzz target.  Each rendering also says which layout kinds it
// produced, so a test can check that its variants cover every one.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

enum class FileFormat { kPgn, kEpd, kConfig, kParams };

// Draws a whole number below n (n >= 1).
using Choices = std::function<unsigned(unsigned n)>;

// Draws from a generator seeded with `seed`.
Choices SeededChoices(std::uint32_t seed);
// Draws from `bytes` in turn, one byte a draw, and then 0 for every draw
// (the plain choice): the fuzz target's input.
Choices ByteChoices(const std::uint8_t* bytes, std::size_t size);

// The layout kinds a rendering can produce.
enum LayoutKind : std::uint32_t {
  kByteOrderMark = 1u << 0,
  kCrlf = 1u << 1,
  kNoFinalLineEnd = 1u << 2,
  kBlankLines = 1u << 3,
  kTabs = 1u << 4,
  kRuns = 1u << 5,             // two or more layout characters where one blank stands
  kIndentation = 1u << 6,
  kLayoutInTag = 1u << 7,      // a blank or tab inside a tag pair's brackets
  kTagOverLines = 1u << 8,     // a line end inside a tag pair
  kTagsShareLine = 1u << 9,    // a tag pair on the line of the one before, or of movetext
  kWrappedMoves = 1u << 10,    // a line end between two movetext tokens the plain file writes on one line
  kBracketCommentLine = 1u << 11,  // a line inside a brace comment that begins with '['
  kCrlfAfterMove = 1u << 12,   // a move at the end of a CRLF line
  kLayoutAroundEquals = 1u << 13,
  kUnquotedName = 1u << 14,
};

// The layout kinds a format's variants must cover between them.
std::uint32_t LayoutKindsOf(FileFormat format);
// The names of the kinds in `kinds`, for a message.
std::string LayoutKindNames(std::uint32_t kinds);

class LayoutDocument {
 public:
  // Splits `plain`, written plainly in `format` (one tag pair a line,
  // single blanks between tokens).
  LayoutDocument(FileFormat format, const std::string& plain);

  FileFormat format() const { return format_; }
  // The file again, as the plain fixture has it.
  std::string Plain() const;
  // A variant with the layout `choose` draws; *kinds (when given) receives
  // the layout kinds it holds.
  std::string Variant(const Choices& choose, std::uint32_t* kinds = nullptr) const;

 private:
  enum class Role : std::uint8_t {
    kText,          // any other token
    kMove,          // a movetext word that names a move
    kTagOpen,       // '[' of a tag pair
    kTagClose,      // ']'
    kCommentWord,   // a word inside a brace comment
    kQuotedName,    // a "params.txt" name in its quotes
  };
  enum class Gap : std::uint8_t {
    kNone,     // no gap (two tokens that must stay together)
    kTight,    // no separator in the plain file, where one is allowed
    kSpace,    // a blank in the plain file
    kLine,     // a line end in the plain file, inside a record or a game
    kRecord,   // line ends between records or games (blank lines may follow)
    kIndent,   // before the first token of a line, empty in the plain file
  };
  struct Piece {
    Gap gap;            // the gap before the token
    std::string plain;  // that gap as the plain file writes it
    Role role;
    std::string text;   // the token ("" for the end of the file)
    bool in_tag;        // the gap lies inside a tag pair
  };

  class Splitter;
  void SplitPgn(const std::string& plain);
  void SplitEpd(const std::string& plain);
  void SplitConfig(const std::string& plain);
  void SplitParams(const std::string& plain);

  FileFormat format_;
  std::vector<Piece> pieces_;
};
