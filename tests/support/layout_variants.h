// Layout variants of the files users write, for the tests that hold every
// reader to "layout is never content".
//
// A plain fixture (a PGN, EPD, configuration or "params.txt" file written
// the ordinary way) is split into a document: its tokens, and between them
// the gaps where its format allows layout.  A variant renders the same
// tokens with layout drawn at every gap, within what the format allows:
//   - every file: a UTF-8 byte-order mark, LF, CRLF or mixed line ends,
//     blank lines between records or games (empty, or of blanks and tabs,
//     short or long), no line end after the last line;
//   - PGN (import format): any run of blanks, tabs and line ends between
//     two tokens, the four tokens of a tag pair included (so a tag pair may
//     be split over lines, or share a line with the next one or with
//     movetext, before or after it), indentation, movetext and brace
//     comments wrapped at any blank outside a tag's value, so that a
//     comment line may begin with '['; a brace is a token of its own, so
//     the blank before '{' and after '}' may go; escape lines ('%' first
//     on a line, after any indentation) at line starts outside comments
//     and tag pairs, holding braces or tag pairs of their own;
//   - EPD: runs of blanks and tabs between the FEN fields, between
//     operations, between an opcode and its operands, before the ';' and
//     at the end of a line, and a tab indent (a blank in first place marks
//     a line to skip);
//   - configuration file: runs of blanks and tabs around '=', or none at
//     all, and a comment after a value (behind layout where the value is a
//     number, a pair or a flag, which ignore the white space after them; a
//     text keeps it, so there the '#' follows at once).  A line that begins
//     with a blank names no option;
//   - "params.txt": runs of blanks and tabs around the parentheses, the
//     quotes and the commas and at the end of a line, indentation, a name
//     without its quotes, and runs of delimiters ("((", ",,", "))"), which
//     the reader takes as one.
// Text that is content stays as it stands: tag values, quoted EPD
// operands, comment lines, option values, the words of a comment.
//
// The draws come from a Choices source: a seeded generator in the
// end-to-end table (fixed seeds, so a failure repeats), the fuzzer's bytes
// in the fuzz target.  Each rendering also says which places of its format
// it filled, each noted where the renderer writes it, so that a test can
// check that its variants fill every place (LayoutPlacesOf) and a place the
// renderer stops writing fails that check by name.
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

// The places where a variant holds layout that the plain file does not.
enum class LayoutPlace : std::uint8_t {
  // Every file.
  kByteOrderMark,
  kCrlf,
  kMixedLineEnds,
  kNoFinalLineEnd,
  kEmptyBlankLines,
  kLayoutBlankLines,
  kLongBlankLine,
  kIndentation,
  // PGN.
  kAfterTagOpen,
  kNameValueLayout,
  kBeforeTagClose,
  kTagOverLines,
  kTagsShareLine,
  kMovesAfterTag,
  kTagAfterMoves,
  kTabInMoves,
  kRunInMoves,
  kWrappedMoves,
  kNumberPeriod,
  kCommentOverLines,
  kBracketCommentLine,
  kCrlfAfterMove,
  kNoBlankBeforeBrace,
  kNoBlankAfterBrace,
  kEscapeBetweenGames,
  kEscapeInTags,
  kEscapeInMoves,
  kIndentedEscape,
  kEscapeWithBrace,
  kEscapeWithTag,
  // EPD.
  kTabInFen,
  kRunInFen,
  kAfterPosition,
  kOperandLayout,
  kBeforeSemicolon,
  kBetweenOperations,
  kLineEndLayout,  // and "params.txt"
  // Configuration file.
  kTabAroundEquals,
  kRunAroundEquals,
  kNoBlankAroundEquals,
  kCommentBehindLayout,
  kCommentRightAfterValue,
  // "params.txt".
  kAroundParentheses,
  kAroundQuotes,
  kAroundCommas,
  kTabInParams,
  kRunInParams,
  kUnquotedName,
  kParenthesisRun,
  kCommaRun,
  kCount
};

// A set of places.
using LayoutPlaces = std::uint64_t;
static_assert(static_cast<int>(LayoutPlace::kCount) <= 64);
constexpr LayoutPlaces PlaceBit(LayoutPlace place) { return LayoutPlaces{1} << static_cast<int>(place); }

// The places of a format, which its variants must fill between them.
LayoutPlaces LayoutPlacesOf(FileFormat format);
// The names of the places in `places`, for a message.
std::string LayoutPlaceNames(LayoutPlaces places);

// A file as a failure shows it: CRs, tabs and a byte-order mark made
// visible ("<CR>", "<TAB>", "<BOM>").
std::string VisibleLayout(const std::string& text);

class LayoutDocument {
 public:
  // Splits `plain`, written plainly in `format` (one tag pair a line,
  // single blanks between tokens).
  LayoutDocument(FileFormat format, const std::string& plain);

  FileFormat format() const { return format_; }
  // The file again, as the plain fixture has it.
  std::string Plain() const;
  // A variant with the layout `choose` draws; *places (when given)
  // receives the places it filled.
  std::string Variant(const Choices& choose, LayoutPlaces* places = nullptr) const;

 private:
  enum class Role : std::uint8_t {
    kText,          // any other token: a move number's period, a result, an EPD counter, ...
    kMove,          // a movetext word that names a move
    kMoveNumber,    // the digits of a move number
    kTagOpen,       // '[' of a tag pair
    kTagName,
    kTagValue,
    kTagClose,      // ']'
    kBraceOpen,     // '{' of a comment
    kBraceClose,    // '}'
    kCommentWord,   // a word inside a brace comment
    kLine,          // a line that is content as a whole (a comment line)
    kFenField,      // one of the four fields of an EPD position
    kSemicolon,     // ';' that ends an EPD operation (or a "params.txt" line)
    kOptionName,
    kEquals,
    kOptionValue,
    kParenthesis,
    kComma,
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
  };

  class Splitter;
  void SplitPgn(const std::string& plain);
  void SplitEpd(const std::string& plain);
  void SplitConfig(const std::string& plain);
  void SplitParams(const std::string& plain);

  FileFormat format_;
  std::vector<Piece> pieces_;
};
