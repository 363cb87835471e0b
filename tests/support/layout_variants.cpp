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

std::uint32_t LayoutKindsOf(FileFormat format) {
  const std::uint32_t every_file = kByteOrderMark | kCrlf | kNoFinalLineEnd | kBlankLines | kTabs | kRuns;
  switch (format) {
    case FileFormat::kPgn:
      return every_file | kIndentation | kLayoutInTag | kTagOverLines | kTagsShareLine | kWrappedMoves |
             kBracketCommentLine | kCrlfAfterMove;
    case FileFormat::kEpd: return every_file | kIndentation;
    case FileFormat::kConfig: return every_file | kLayoutAroundEquals;
    case FileFormat::kParams: return every_file | kIndentation | kUnquotedName;
  }
  return every_file;
}

std::string LayoutKindNames(std::uint32_t kinds) {
  static const char* const kNames[] = {"byte-order mark",      "CRLF line ends",
                                       "no final line end",    "blank lines",
                                       "tabs",                 "runs of layout",
                                       "indentation",          "layout inside a tag pair",
                                       "a tag pair over lines", "tag pairs sharing a line",
                                       "wrapped movetext",     "a comment line that begins with '['",
                                       "a move at the end of a CRLF line", "layout around '='",
                                       "a name without quotes"};
  std::string names;
  for (std::size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i)
    if (kinds & (1u << i)) names += std::string(names.empty() ? "" : ", ") + kNames[i];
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
  void Token(Role role, std::string text, bool in_tag = false) {
    doc_->pieces_.push_back(Piece{gap_, gap_plain_, role, std::move(text), in_tag});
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

  // Splits a line into words at its blanks (each a Blank()); each
  // character of `singles` is a word of its own, and a quoted text is one
  // word with its blanks.  word(text) is called for each word.
  template <typename F>
  void Words(const std::string& line, const std::string& singles, F word) {
    std::size_t i = 0;
    while (i < line.size()) {
      if (line[i] == ' ') {
        Blank();
        ++i;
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

 private:
  LayoutDocument* doc_;
  Gap gap_;
  std::string gap_plain_;
};

void LayoutDocument::SplitPgn(const std::string& plain) {
  Splitter s(this, Gap::kIndent);
  int depth = 0;
  for (const auto& [line, ends] : LinesWithEnds(plain)) {
    if (depth == 0 && !line.empty() && line[0] == '[') {
      // [Name "value"]: the name and the value, with its escapes.
      const std::size_t blank = line.find(' ');
      const std::size_t close = line.rfind(']');
      s.Token(Role::kTagOpen, "[");
      s.Token(Role::kText, line.substr(1, blank - 1), true);
      s.Blank();
      s.Token(Role::kText, line.substr(blank + 1, close - blank - 1), true);
      s.Token(Role::kTagClose, "]", true);
    } else {
      s.Words(line, "{}", [&](const std::string& word) {
        if (word == "{" || word == "}") {
          depth += word == "{" ? 1 : -1;
          s.Token(Role::kText, word);
        } else if (depth > 0) {
          s.Token(Role::kCommentWord, word);
        } else if (IsMoveNumber(word)) {
          // "12." is the number and its period, two tokens.
          const std::size_t dots = word.find('.');
          s.Token(Role::kText, word.substr(0, dots));
          s.Token(Role::kText, word.substr(dots));
        } else {
          s.Token(std::isalpha(static_cast<unsigned char>(word[0])) ? Role::kMove : Role::kText, word);
        }
      });
    }
    s.LineEnds(ends.size() > 1 ? Gap::kRecord : Gap::kLine, ends);
  }
  s.End();
}

void LayoutDocument::SplitEpd(const std::string& plain) {
  Splitter s(this, Gap::kIndent);
  for (const auto& [line, ends] : LinesWithEnds(plain)) {
    if (line.empty() || line[0] == '#') {
      s.Token(Role::kText, line);  // a comment line is content
    } else {
      // The ';' that ends an operation is a token of its own.
      s.Words(line, ";", [&](const std::string& word) { s.Token(Role::kText, word); });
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
      s.Token(Role::kText, line);
    } else {
      s.Token(Role::kText, line.substr(0, eq));
      s.Blank(false);
      s.Token(Role::kText, "=");
      s.Blank(false);
      s.Token(Role::kText, line.substr(eq + 3));  // the value is content
    }
    s.LineEnds(Gap::kRecord, ends);
  }
  s.End();
}

void LayoutDocument::SplitParams(const std::string& plain) {
  Splitter s(this, Gap::kIndent);
  for (const auto& [line, ends] : LinesWithEnds(plain)) {
    s.Words(line, "(),;", [&](const std::string& word) {
      s.Token(word[0] == '"' ? Role::kQuotedName : Role::kText, word);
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

// One rendering: the draws, the line-end style and what was produced.
class Renderer {
 public:
  Renderer(FileFormat format, const Choices& choose) : format_(format), choose_(choose) {
    line_ends_ = choose_(4);  // 0, 1: LF; 2: CRLF; 3: each line its own
  }

  std::uint32_t kinds() const { return kinds_; }
  unsigned Draw(unsigned n) { return choose_(n); }

  std::string LineEnd() {
    const bool crlf = line_ends_ == 2 || (line_ends_ == 3 && choose_(2) == 1);
    if (crlf) kinds_ |= kCrlf;
    return crlf ? "\r\n" : "\n";
  }

  // One blank or tab.
  std::string Blank() {
    if (choose_(2) == 0) return " ";
    kinds_ |= kTabs;
    return "\t";
  }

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
        if (!indent.empty()) kinds_ |= kTabs;
        break;
      case FileFormat::kConfig: break;  // an indented line names no option
    }
    if (!indent.empty()) kinds_ |= kIndentation;
    return indent;
  }

  // Line ends with `blank_lines` blank lines between them (empty, or of
  // blanks and tabs; in EPD such a line begins with a tab or a blank), then
  // the next line's indentation.
  std::string LineEnds(unsigned blank_lines) {
    std::string text = LineEnd();
    for (unsigned i = 0; i < blank_lines; ++i) {
      kinds_ |= kBlankLines;
      if (choose_(2) == 1) text += BlankRun(1);
      text += LineEnd();
    }
    return text + Indent();
  }

  // A PGN run: blanks, tabs and line ends (each followed by indentation).
  std::string PgnRun(unsigned least) {
    const unsigned n = least + choose_(4 - least);
    std::string run;
    for (unsigned i = 0; i < n; ++i) run += choose_(3) == 2 ? LineEnds(choose_(4) == 3 ? 1 : 0) : Blank();
    return run;
  }

  void Note(std::uint32_t kind) { kinds_ |= kind; }

 private:
  FileFormat format_;
  const Choices& choose_;
  unsigned line_ends_ = 0;
  std::uint32_t kinds_ = 0;
};

bool HasLineEnd(const std::string& gap) { return gap.find('\n') != std::string::npos; }

}  // namespace

std::string LayoutDocument::Variant(const Choices& choose, std::uint32_t* kinds) const {
  Renderer r(format_, choose);
  std::string text;
  if (r.Draw(4) == 3) {
    text = "\xEF\xBB\xBF";
    r.Note(kByteOrderMark);
  }
  // The plain gap with the variant's line ends.
  auto plain_gap = [&](const Piece& p) {
    std::string gap;
    for (const char c : p.plain) gap += c == '\n' ? r.LineEnd() : std::string(1, c);
    return gap;
  };
  const Piece* before = nullptr;
  bool in_comment = false;
  for (const Piece& p : pieces_) {
    const bool last = &p == &pieces_.back();
    std::string gap;
    // Every draw's first choice is the plain one.
    const bool plain = r.Draw(2) == 0;
    switch (p.gap) {
      case Gap::kNone: break;
      case Gap::kIndent: gap = plain ? "" : r.Indent(); break;
      case Gap::kTight:
      case Gap::kSpace:
        if (plain) {
          gap = p.plain;
        } else if (format_ == FileFormat::kPgn) {
          gap = r.PgnRun(p.gap == Gap::kSpace ? 1 : 0);
        } else {
          gap = r.BlankRun(p.gap == Gap::kSpace ? 1 : 0);
        }
        break;
      case Gap::kLine:
      case Gap::kRecord:
        if (last && r.Draw(4) == 3) {
          r.Note(kNoFinalLineEnd);
        } else if (plain) {
          gap = plain_gap(p);
        } else if (format_ == FileFormat::kPgn) {
          // Any run: a line end may go, or come with blank lines.
          gap = r.PgnRun(1);
        } else {
          // Trailing layout (not after an option's value, which keeps it),
          // the line end, blank lines, the next line's indentation.
          if (format_ != FileFormat::kConfig) gap = r.BlankRun(0);
          gap += r.LineEnds(p.gap == Gap::kRecord ? r.Draw(3) : 0);
        }
        break;
    }
    // What the gap holds.
    std::size_t layout = 0;
    for (const char c : gap) layout += c == ' ' || c == '\t';
    if (layout >= 2) r.Note(kRuns);
    if (p.in_tag && !gap.empty() && gap != p.plain) r.Note(HasLineEnd(gap) ? kTagOverLines : kLayoutInTag);
    if (p.role == Role::kTagOpen && before && !HasLineEnd(gap)) r.Note(kTagsShareLine);
    if (format_ == FileFormat::kPgn && !in_comment && !p.in_tag && p.gap == Gap::kSpace && HasLineEnd(gap) &&
        p.role != Role::kTagOpen)
      r.Note(kWrappedMoves);
    if (p.role == Role::kCommentWord && p.text[0] == '[' && HasLineEnd(gap)) r.Note(kBracketCommentLine);
    if (before && before->role == Role::kMove && gap.rfind("\r\n", 0) == 0) r.Note(kCrlfAfterMove);
    if (format_ == FileFormat::kConfig && p.text == "=" && gap != p.plain) r.Note(kLayoutAroundEquals);

    text += gap;
    if (p.role == Role::kQuotedName && r.Draw(3) == 2) {
      text += p.text.substr(1, p.text.size() - 2);
      r.Note(kUnquotedName);
    } else {
      text += p.text;
    }
    if (p.text == "{") in_comment = true;
    if (p.text == "}") in_comment = false;
    before = &p;
  }
  if (kinds) *kinds = r.kinds();
  return text;
}
