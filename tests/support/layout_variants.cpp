#include "layout_variants.h"

#include <cctype>
#include <cstddef>
#include <memory>
#include <utility>

Choices SeededChoices(std::uint32_t seed) {
  auto engine = std::make_shared<std::mt19937>(seed);
  return [engine](unsigned n) { return n <= 1 ? 0u : static_cast<unsigned>((*engine)() % n); };
}

Choices ByteChoices(const std::uint8_t* bytes, std::size_t size) {
  auto data = std::make_shared<std::vector<std::uint8_t>>(bytes, bytes + size);
  auto at = std::make_shared<std::size_t>(0);
  return [data, at](unsigned n) {
    if (n <= 1 || *at >= data->size()) return 0u;
    return static_cast<unsigned>((*data)[(*at)++] % n);
  };
}

std::string VisibleLayout(const std::string& text) {
  static const std::string kMark = "\xEF\xBB\xBF";
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, kMark.size(), kMark) == 0) {
      out += "<BOM>";
      i += kMark.size() - 1;
    } else if (text[i] == '\r') {
      out += "<CR>";
    } else if (text[i] == '\t') {
      out += "<TAB>";
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {

using P = LayoutPlace;

struct PlaceInfo {
  LayoutPlace place;
  const char* name;
};

// Every place, in the order of the enumeration.
constexpr PlaceInfo kPlaces[] = {
    {P::kByteOrderMark, "a byte-order mark before the first record"},
    {P::kCrlf, "CRLF line ends"},
    {P::kMixedLineEnds, "mixed line ends"},
    {P::kNoFinalLineEnd, "no line end after the last line"},
    {P::kEmptyBlankLines, "empty blank lines"},
    {P::kLayoutBlankLines, "blank lines of blanks and tabs"},
    {P::kLongBlankLine, "a blank line longer than 3 characters"},
    {P::kIndentation, "indented lines"},
    {P::kAfterTagOpen, "layout right after '['"},
    {P::kNameValueLayout, "more layout between a tag name and its value"},
    {P::kBeforeTagClose, "layout before ']'"},
    {P::kTagOverLines, "a tag pair over lines"},
    {P::kTagsShareLine, "two tag pairs on one line"},
    {P::kMovesAfterTag, "movetext after a tag pair on its line"},
    {P::kTagAfterMoves, "a tag pair after movetext on its line"},
    {P::kTabInMoves, "a tab in movetext"},
    {P::kRunInMoves, "a run of layout in movetext"},
    {P::kWrappedMoves, "wrapped movetext"},
    {P::kNumberPeriod, "layout between a move number and its period"},
    {P::kCommentOverLines, "a brace comment over lines"},
    {P::kBracketCommentLine, "a comment line that begins with '['"},
    {P::kCrlfAfterMove, "a move at the end of a CRLF line"},
    {P::kNoBlankBeforeBrace, "no blank before '{'"},
    {P::kNoBlankAfterBrace, "no blank after '}'"},
    {P::kEscapeBetweenGames, "a '%' line between games"},
    {P::kEscapeInTags, "a '%' line after a tag pair"},
    {P::kEscapeInMoves, "a '%' line in movetext"},
    {P::kIndentedEscape, "an indented '%' line"},
    {P::kEscapeWithBrace, "a '%' line that holds '{'"},
    {P::kEscapeWithTag, "a '%' line that holds a tag pair"},
    {P::kTabInFen, "a tab between FEN fields"},
    {P::kRunInFen, "a run of layout between FEN fields"},
    {P::kAfterPosition, "more layout after the position"},
    {P::kOperandLayout, "more layout between an opcode and its operands"},
    {P::kBeforeSemicolon, "layout before ';'"},
    {P::kBetweenOperations, "more layout between operations"},
    {P::kLineEndLayout, "layout at the end of a line"},
    {P::kTabAroundEquals, "a tab around '='"},
    {P::kRunAroundEquals, "a run of layout around '='"},
    {P::kNoBlankAroundEquals, "no blank around '='"},
    {P::kCommentBehindLayout, "a comment behind layout after a value"},
    {P::kCommentRightAfterValue, "a comment right after a value"},
    {P::kAroundParentheses, "layout around a parenthesis"},
    {P::kAroundQuotes, "layout around a name's quotes"},
    {P::kAroundCommas, "layout around a comma"},
    {P::kTabInParams, "a tab between tokens"},
    {P::kRunInParams, "a run of layout between tokens"},
    {P::kUnquotedName, "a name without its quotes"},
    {P::kParenthesisRun, "a run of parentheses"},
    {P::kCommaRun, "a run of commas"},
};
static_assert(sizeof kPlaces / sizeof kPlaces[0] == static_cast<std::size_t>(LayoutPlace::kCount));

constexpr bool PlacesInOrder() {
  for (std::size_t i = 0; i < sizeof kPlaces / sizeof kPlaces[0]; ++i)
    if (static_cast<std::size_t>(kPlaces[i].place) != i) return false;
  return true;
}
static_assert(PlacesInOrder());

// The bits of the places from `first` to `last`, both included.
constexpr LayoutPlaces PlaceRange(LayoutPlace first, LayoutPlace last) {
  LayoutPlaces bits = 0;
  for (int i = static_cast<int>(first); i <= static_cast<int>(last); ++i) bits |= LayoutPlaces{1} << i;
  return bits;
}

}  // namespace

LayoutPlaces LayoutPlacesOf(FileFormat format) {
  // Indentation is no place of a configuration file: an indented line names
  // no option.
  const LayoutPlaces every_file = PlaceRange(P::kByteOrderMark, P::kLongBlankLine);
  switch (format) {
    case FileFormat::kPgn:
      return every_file | PlaceBit(P::kIndentation) | PlaceRange(P::kAfterTagOpen, P::kEscapeWithTag);
    case FileFormat::kEpd:
      return every_file | PlaceBit(P::kIndentation) | PlaceRange(P::kTabInFen, P::kLineEndLayout);
    case FileFormat::kConfig: return every_file | PlaceRange(P::kTabAroundEquals, P::kCommentRightAfterValue);
    case FileFormat::kParams:
      return every_file | PlaceBit(P::kIndentation) | PlaceBit(P::kLineEndLayout) |
             PlaceRange(P::kAroundParentheses, P::kCommaRun);
  }
  return every_file;
}

std::string LayoutPlaceNames(LayoutPlaces places) {
  std::string names;
  for (const PlaceInfo& info : kPlaces)
    if (places & PlaceBit(info.place)) names += std::string(names.empty() ? "" : ", ") + info.name;
  return names;
}

// ---- Splitting the plain fixtures. ----

LayoutDocument::LayoutDocument(FileFormat format, const std::string& plain) : format_(format) {
  switch (format) {
    case FileFormat::kPgn: SplitPgn(plain); break;
    case FileFormat::kEpd: SplitEpd(plain); break;
    case FileFormat::kConfig: SplitConfig(plain); break;
    case FileFormat::kParams: SplitParams(plain); break;
  }
}

namespace {

// The lines of `text` and, for each, the line ends that follow it (the
// empty lines after it included): "\n", "\n\n", ... or "" at a last line
// without one.
std::vector<std::pair<std::string, std::string>> LinesWithEnds(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    std::size_t next = end;
    while (next < text.size() && text[next] == '\n') ++next;
    lines.emplace_back(std::move(line), text.substr(end, next - end));
    at = next;
  }
  return lines;
}

bool IsMoveNumber(const std::string& word) {
  std::size_t i = 0;
  while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) ++i;
  return i > 0 && i < word.size() && word.find_first_not_of('.', i) == std::string::npos;
}

}  // namespace

// Builds a document piece by piece: the gap before the next token, then
// the token.
class LayoutDocument::Splitter {
 public:
  Splitter(LayoutDocument* doc, Gap first) : doc_(doc), gap_(first) {}

  // A token after the gap so far; the next gap is tight until a blank or a
  // line end says otherwise.
  void Token(Role role, std::string text) {
    doc_->pieces_.push_back(Piece{gap_, gap_plain_, role, std::move(text)});
    gap_ = Gap::kTight;
    gap_plain_.clear();
  }
  // A blank of the plain file: a separator the variants keep, or (`needed`
  // false) one they may leave out.
  void Blank(bool needed = true) {
    if (gap_ == Gap::kTight && needed) gap_ = Gap::kSpace;
    gap_plain_ += ' ';
  }
  // The line ends after a line (kLine inside a record or game, kRecord
  // between them; "" at a last line without one).
  void LineEnds(Gap gap, const std::string& ends) {
    gap_ = gap;
    gap_plain_ = ends;
  }
  // The end of the file, after the last gap.
  void End() { Token(Role::kText, ""); }

  // Splits a line into words at its blanks; each character of `singles` is
  // a word of its own, and a quoted text is one word with its blanks.
  // word(text) is called for each word, and blank(next) for each blank,
  // with the character after it.
  template <typename W, typename B>
  void Words(const std::string& line, const std::string& singles, W word, B blank) {
    std::size_t i = 0;
    while (i < line.size()) {
      if (line[i] == ' ') {
        ++i;
        blank(i < line.size() ? line[i] : '\0');
        continue;
      }
      const std::size_t from = i;
      if (singles.find(line[i]) != std::string::npos) {
        ++i;
      } else {
        bool quoted = false;
        for (; i < line.size() && (quoted || (line[i] != ' ' && singles.find(line[i]) == std::string::npos)); ++i)
          if (line[i] == '"') quoted = !quoted;
      }
      word(line.substr(from, i - from));
    }
  }
  template <typename W>
  void Words(const std::string& line, const std::string& singles, W word) {
    Words(line, singles, word, [this](char) { Blank(); });
  }

 private:
  LayoutDocument* doc_;
  Gap gap_;
  std::string gap_plain_;
};

void LayoutDocument::SplitPgn(const std::string& plain) {
  Splitter s(this, Gap::kIndent);
  int depth = 0;
  bool after_brace = false;
  for (const auto& [line, ends] : LinesWithEnds(plain)) {
    if (depth == 0 && !line.empty() && line[0] == '[') {
      // [Name "value"]: the name and the value, with its escapes.
      const std::size_t blank = line.find(' ');
      const std::size_t close = line.rfind(']');
      s.Token(Role::kTagOpen, "[");
      s.Token(Role::kTagName, line.substr(1, blank - 1));
      s.Blank();
      s.Token(Role::kTagValue, line.substr(blank + 1, close - blank - 1));
      s.Token(Role::kTagClose, "]");
    } else {
      // A brace is a token of its own: outside a comment, the blank before
      // '{' and the one after '}' may go.
      const auto blank = [&](char next) { s.Blank(depth > 0 || !(next == '{' || after_brace)); };
      s.Words(
          line, "{}",
          [&](const std::string& word) {
            after_brace = false;
            if (word == "{") {
              ++depth;
              s.Token(Role::kBraceOpen, word);
            } else if (word == "}") {
              --depth;
              s.Token(Role::kBraceClose, word);
              after_brace = depth == 0;
            } else if (depth > 0) {
              s.Token(Role::kCommentWord, word);
            } else if (IsMoveNumber(word)) {
              // "12." is the number and its period, two tokens.
              const std::size_t dots = word.find('.');
              s.Token(Role::kMoveNumber, word.substr(0, dots));
              s.Token(Role::kText, word.substr(dots));
            } else {
              s.Token(std::isalpha(static_cast<unsigned char>(word[0])) ? Role::kMove : Role::kText, word);
            }
          },
          blank);
    }
    after_brace = false;
    s.LineEnds(ends.size() > 1 ? Gap::kRecord : Gap::kLine, ends);
  }
  s.End();
}

void LayoutDocument::SplitEpd(const std::string& plain) {
  Splitter s(this, Gap::kIndent);
  for (const auto& [line, ends] : LinesWithEnds(plain)) {
    if (line.empty() || line[0] == '#') {
      s.Token(Role::kLine, line);  // a comment line is content
    } else {
      // The four fields of the position, then the counters and the
      // operations; the ';' that ends an operation is a token of its own.
      int field = 0;
      s.Words(line, ";", [&](const std::string& word) {
        s.Token(word == ";" ? Role::kSemicolon : field < 4 ? Role::kFenField : Role::kText, word);
        ++field;
      });
    }
    s.LineEnds(Gap::kRecord, ends);
  }
  s.End();
}

void LayoutDocument::SplitConfig(const std::string& plain) {
  Splitter s(this, Gap::kNone);
  for (const auto& [line, ends] : LinesWithEnds(plain)) {
    const std::size_t eq = line.find(" = ");
    if (line.empty() || line[0] == '#' || eq == std::string::npos) {
      s.Token(Role::kLine, line);
    } else {
      s.Token(Role::kOptionName, line.substr(0, eq));
      s.Blank(false);
      s.Token(Role::kEquals, "=");
      s.Blank(false);
      s.Token(Role::kOptionValue, line.substr(eq + 3));  // the value is content
    }
    s.LineEnds(Gap::kRecord, ends);
  }
  s.End();
}

void LayoutDocument::SplitParams(const std::string& plain) {
  Splitter s(this, Gap::kIndent);
  for (const auto& [line, ends] : LinesWithEnds(plain)) {
    s.Words(line, "(),;", [&](const std::string& word) {
      const Role role = word[0] == '"'                ? Role::kQuotedName
                        : word == "(" || word == ")" ? Role::kParenthesis
                        : word == ","                ? Role::kComma
                        : word == ";"                ? Role::kSemicolon
                                                     : Role::kText;
      s.Token(role, word);
    });
    s.LineEnds(Gap::kRecord, ends);
  }
  s.End();
}

// ---- Rendering. ----

std::string LayoutDocument::Plain() const {
  std::string text;
  for (const Piece& p : pieces_) {
    text += p.plain;
    text += p.text;
  }
  return text;
}

namespace {

// One rendering: the draws, the line-end style and the places filled.
class Renderer {
 public:
  Renderer(FileFormat format, const Choices& choose) : format_(format), choose_(choose) {
    line_ends_ = choose_(3);  // 0: LF; 1: CRLF; 2: each line its own
  }

  LayoutPlaces places() const { return places_; }
  unsigned Draw(unsigned n) { return choose_(n); }
  void Note(LayoutPlace place) { places_ |= PlaceBit(place); }

  // Escape lines may follow the line ends of the gap being rendered, and
  // are noted as `place` (kCount: none may).
  void AllowEscapes(LayoutPlace place) { escapes_ = place; }

  std::string LineEnd() {
    bool crlf = line_ends_ == 1;
    if (crlf) Note(P::kCrlf);
    if (line_ends_ == 2) {
      crlf = choose_(2) == 1;
      (crlf ? crlf_seen_ : lf_seen_) = true;
      if (crlf_seen_ && lf_seen_) Note(P::kMixedLineEnds);
    }
    return crlf ? "\r\n" : "\n";
  }

  // One blank or tab.
  std::string Blank() { return choose_(2) == 0 ? " " : "\t"; }

  // A run of 1 to 3 blanks and tabs (`least` 0: possibly none).
  std::string BlankRun(unsigned least) {
    const unsigned n = least + choose_(4 - least);
    std::string run;
    for (unsigned i = 0; i < n; ++i) run += Blank();
    return run;
  }

  // The white space that may begin a line of the format.
  std::string Indent() {
    std::string indent;
    switch (format_) {
      case FileFormat::kPgn:
      case FileFormat::kParams: indent = BlankRun(0); break;
      case FileFormat::kEpd:
        // A blank in first place marks an EPD line to skip: tabs indent.
        for (unsigned n = choose_(3); n > 0; --n) indent += "\t";
        break;
      case FileFormat::kConfig: break;  // an indented line names no option
    }
    if (!indent.empty()) Note(P::kIndentation);
    return indent;
  }

  // Line ends with `blank_lines` blank lines between them (empty, of 1 to 3
  // blanks and tabs, or of 4 to 6: longer than the shortest line a reader
  // takes for an option), then the next line's indentation.  Where the gap
  // allows them, an escape line may follow the first line end.
  std::string LineEnds(unsigned blank_lines) {
    std::string text = LineEnd();
    // Between games, where there are few line ends, more often.
    if (escapes_ != P::kCount) {
      const unsigned odds = escapes_ == P::kEscapeBetweenGames ? 2 : 5;
      if (choose_(odds) == odds - 1) text += EscapeLine();
    }
    for (unsigned i = 0; i < blank_lines; ++i) {
      switch (choose_(3)) {
        case 0: Note(P::kEmptyBlankLines); break;
        case 1:
          text += BlankRun(1);
          Note(P::kLayoutBlankLines);
          break;
        default:
          for (unsigned n = 4 + choose_(3); n > 0; --n) text += Blank();
          Note(P::kLongBlankLine);
          break;
      }
      text += LineEnd();
    }
    return text + Indent();
  }

  // A PGN escape line, indented or not, and its line end: whatever it
  // holds is passed over, braces and tag pairs too.
  std::string EscapeLine() {
    static const char* const kEscapes[] = {"%generated by a tool {see", "%tags: [Event \"no\"]", "% 1. d4 d5 0-1"};
    const unsigned which = choose_(3);
    const std::string indent = Indent();
    Note(escapes_);
    if (!indent.empty()) Note(P::kIndentedEscape);
    if (which == 0) Note(P::kEscapeWithBrace);
    if (which == 1) Note(P::kEscapeWithTag);
    return indent + kEscapes[which] + LineEnd();
  }

  // A PGN run: blanks, tabs and line ends (each followed by indentation).
  std::string PgnRun(unsigned least) {
    const unsigned n = least + choose_(4 - least);
    std::string run;
    for (unsigned i = 0; i < n; ++i) run += choose_(3) == 2 ? LineEnds(choose_(4) == 3 ? 1 : 0) : Blank();
    return run;
  }

  // What may follow an option's value on its line: a comment, right after
  // it or (for a number, a pair or a flag, which ignore the white space
  // after them; a text keeps it) behind blanks and tabs.
  std::string ValueComment(const std::string& value) {
    if (choose_(3) != 2) return "";
    const bool trailing_ignored =
        value == "true" || value == "false" || value.find_first_not_of("0123456789+-, ") == std::string::npos;
    std::string layout;
    if (trailing_ignored && choose_(2) == 1) layout = BlankRun(1);
    Note(layout.empty() ? P::kCommentRightAfterValue : P::kCommentBehindLayout);
    return layout + "# set by hand = 1";
  }

 private:
  FileFormat format_;
  const Choices& choose_;
  unsigned line_ends_ = 0;
  bool lf_seen_ = false;
  bool crlf_seen_ = false;
  LayoutPlace escapes_ = P::kCount;
  LayoutPlaces places_ = 0;
};

bool HasLineEnd(const std::string& gap) { return gap.find('\n') != std::string::npos; }

// The blanks and tabs of a gap.
std::size_t LayoutCount(const std::string& gap) {
  std::size_t n = 0;
  for (const char c : gap) n += c == ' ' || c == '\t';
  return n;
}

bool HasTab(const std::string& gap) { return gap.find('\t') != std::string::npos; }

}  // namespace

std::string LayoutDocument::Variant(const Choices& choose, LayoutPlaces* places) const {
  Renderer r(format_, choose);
  std::string text;
  if (r.Draw(3) == 2) {
    text = "\xEF\xBB\xBF";
    r.Note(P::kByteOrderMark);
  }
  // The plain gap with the variant's line ends.
  auto plain_gap = [&](const Piece& p) {
    std::string gap;
    for (const char c : p.plain) gap += c == '\n' ? r.LineEnd() : std::string(1, c);
    return gap;
  };
  const Piece* before = nullptr;
  bool in_comment = false;
  std::string after_equals;  // the gap after a configuration '=', drawn with the one before it
  std::string before_equals;
  for (const Piece& p : pieces_) {
    const bool last = &p == &pieces_.back();
    const Role prev = before ? before->role : Role::kText;
    // Escape lines go at line starts in PGN, outside comments and tag
    // pairs, and before the end of the file only with a line after them.
    LayoutPlace escapes = P::kCount;
    if (format_ == FileFormat::kPgn && !in_comment && before && !last && prev != Role::kTagOpen &&
        prev != Role::kTagName && prev != Role::kTagValue) {
      escapes = prev == Role::kTagClose     ? P::kEscapeInTags
                : p.role == Role::kTagOpen ? P::kEscapeBetweenGames
                                           : P::kEscapeInMoves;
    }
    r.AllowEscapes(escapes);
    std::string gap;
    // Every draw's first choice is the plain one.
    const bool plain = r.Draw(2) == 0;
    switch (p.gap) {
      case Gap::kNone: break;
      case Gap::kIndent: gap = plain ? "" : r.Indent(); break;
      case Gap::kTight:
      case Gap::kSpace:
        if (p.role == Role::kEquals) {
          // Both gaps of a '=' at once: as written, none at all ("Hash=16"),
          // or runs of blanks and tabs.
          if (plain) {
            before_equals = after_equals = " ";
          } else if (r.Draw(3) == 0) {
            before_equals = after_equals = "";
          } else {
            before_equals = r.BlankRun(1);
            after_equals = r.BlankRun(1);
          }
          gap = before_equals;
        } else if (prev == Role::kEquals) {
          gap = after_equals;
        } else if (plain) {
          gap = p.plain;
        } else if (format_ == FileFormat::kPgn) {
          gap = r.PgnRun(p.gap == Gap::kSpace ? 1 : 0);
        } else {
          gap = r.BlankRun(p.gap == Gap::kSpace ? 1 : 0);
        }
        break;
      case Gap::kLine:
      case Gap::kRecord: {
        const std::string comment =
            format_ == FileFormat::kConfig && prev == Role::kOptionValue ? r.ValueComment(before->text) : "";
        if (last && r.Draw(3) == 2) {
          gap = comment;
          r.Note(P::kNoFinalLineEnd);
        } else if (plain) {
          gap = comment + plain_gap(p);
        } else if (format_ == FileFormat::kPgn) {
          // Any run: a line end may go, or come with blank lines.
          gap = r.PgnRun(1);
        } else {
          // Trailing layout (not after an option's value, which keeps it),
          // the line end, blank lines, the next line's indentation.
          gap = comment;
          if (format_ != FileFormat::kConfig) {
            const std::string trailing = r.BlankRun(0);
            if (!trailing.empty()) r.Note(P::kLineEndLayout);
            gap += trailing;
          }
          gap += r.LineEnds(p.gap == Gap::kRecord ? r.Draw(3) : 0);
        }
        break;
      }
    }
    r.AllowEscapes(P::kCount);

    // The places of the gap, by the tokens around it.
    const bool more = gap != p.plain;  // layout the plain file does not have here
    const bool line_end = HasLineEnd(gap);
    switch (format_) {
      case FileFormat::kPgn:
        if (p.role == Role::kTagName && !gap.empty()) r.Note(P::kAfterTagOpen);
        if (p.role == Role::kTagValue && more) r.Note(P::kNameValueLayout);
        if (p.role == Role::kTagClose && !gap.empty()) r.Note(P::kBeforeTagClose);
        if ((p.role == Role::kTagName || p.role == Role::kTagValue || p.role == Role::kTagClose) && line_end)
          r.Note(P::kTagOverLines);
        if (prev == Role::kTagClose && !line_end && !last)
          r.Note(p.role == Role::kTagOpen ? P::kTagsShareLine : P::kMovesAfterTag);
        if (p.role == Role::kTagOpen && before && prev != Role::kTagClose && !line_end) r.Note(P::kTagAfterMoves);
        if (prev == Role::kMoveNumber && !gap.empty()) r.Note(P::kNumberPeriod);
        if (p.role == Role::kBraceOpen && !in_comment && before && gap.empty()) r.Note(P::kNoBlankBeforeBrace);
        if (prev == Role::kBraceClose && !in_comment && gap.empty()) r.Note(P::kNoBlankAfterBrace);
        if (in_comment && line_end) r.Note(P::kCommentOverLines);
        if (p.role == Role::kCommentWord && p.text[0] == '[' && line_end) r.Note(P::kBracketCommentLine);
        if (!in_comment && p.gap == Gap::kSpace && prev != Role::kTagValue && p.role != Role::kTagValue) {
          if (line_end) r.Note(P::kWrappedMoves);
          if (HasTab(gap)) r.Note(P::kTabInMoves);
          if (LayoutCount(gap) >= 2) r.Note(P::kRunInMoves);
        }
        if (prev == Role::kMove && gap.rfind("\r\n", 0) == 0) r.Note(P::kCrlfAfterMove);
        break;
      case FileFormat::kEpd:
        if (p.gap != Gap::kSpace && p.gap != Gap::kTight) break;
        if (p.role == Role::kFenField) {
          if (HasTab(gap)) r.Note(P::kTabInFen);
          if (LayoutCount(gap) >= 2) r.Note(P::kRunInFen);
        } else if (p.role == Role::kSemicolon) {
          if (!gap.empty()) r.Note(P::kBeforeSemicolon);
        } else if (more) {
          r.Note(prev == Role::kSemicolon  ? P::kBetweenOperations
                 : prev == Role::kFenField ? P::kAfterPosition
                                           : P::kOperandLayout);
        }
        break;
      case FileFormat::kConfig:
        if (prev == Role::kEquals) {
          if (HasTab(before_equals + gap)) r.Note(P::kTabAroundEquals);
          if (LayoutCount(before_equals) >= 2 || LayoutCount(gap) >= 2) r.Note(P::kRunAroundEquals);
          if (before_equals.empty() && gap.empty()) r.Note(P::kNoBlankAroundEquals);
        }
        break;
      case FileFormat::kParams:
        if ((p.gap != Gap::kSpace && p.gap != Gap::kTight) || !more || gap.empty()) break;
        if (HasTab(gap)) r.Note(P::kTabInParams);
        if (LayoutCount(gap) >= 2) r.Note(P::kRunInParams);
        r.Note(p.role == Role::kQuotedName || prev == Role::kQuotedName ? P::kAroundQuotes
               : p.role == Role::kComma || prev == Role::kComma          ? P::kAroundCommas
                                                                         : P::kAroundParentheses);
        break;
    }

    text += gap;
    if (p.role == Role::kQuotedName && r.Draw(3) == 2) {
      text += p.text.substr(1, p.text.size() - 2);
      r.Note(P::kUnquotedName);
    } else if ((p.role == Role::kParenthesis || p.role == Role::kComma) && r.Draw(4) == 3) {
      // A run of delimiters counts as one.
      text += p.text + p.text;
      r.Note(p.role == Role::kComma ? P::kCommaRun : P::kParenthesisRun);
    } else {
      text += p.text;
    }
    if (p.role == Role::kBraceOpen) in_comment = true;
    if (p.role == Role::kBraceClose) in_comment = false;
    before = &p;
  }
  if (places) *places = r.places();
  return text;
}
