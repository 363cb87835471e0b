#include "tools/pgn_lines.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "driver/text.h"
#include "tools/pgn_result.h"
#include "tools/tool_files.h"

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The characters of a tag name (a PGN symbol): letters, digits and "_+#=:-".
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || (c != '\0' && std::strchr("_+#=:-", c) != nullptr);
}

// Where the first character from `at` on that is neither a blank nor a tab
// stands (the size of `text` when there is none).
std::size_t SkipLayout(std::string_view text, std::size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

bool IsLayoutOnly(std::string_view text, std::size_t from, std::size_t to) { return SkipLayout(text, from) >= to; }

bool IsEscapeLine(std::string_view text) {
  const std::size_t first = SkipLayout(text, 0);
  return first < text.size() && text[first] == '%';
}

// Whether the '[' at text[at] opens a command ("[%clk 0:01:00]").
bool IsCommand(std::string_view text, std::size_t at) {
  const std::size_t next = SkipLayout(text, at + 1);
  return next < text.size() && text[next] == '%';
}

// Where the ']' of a mark whose '[' stands at text[at] stands: the first
// ']' on the line, with no quote, brace or bracket before it; kNone when
// the '[' opens no mark.
std::size_t MarkEnd(std::string_view text, std::size_t at) {
  const std::size_t end = text.find_first_of("[]{}\"", at + 1);
  return end != kNone && text[end] == ']' ? end : kNone;
}

// Where the rest of a value cut by a line end closes on the next line,
// `next`: its closing quote, with no bracket, brace or unescaped quote
// before it, followed (after layout) by the pair's ']'; kNone when `next`
// does not go on with the value.
std::size_t CutValueRestEnd(std::string_view next) {
  for (std::size_t j = 0; j < next.size(); ++j) {
    const char c = next[j];
    if (c == '\\' && j + 1 < next.size()) {
      ++j;
    } else if (c == '"') {
      const std::size_t close = SkipLayout(next, j + 1);
      return close < next.size() && next[close] == ']' ? j : kNone;
    } else if (c == '[' || c == ']' || c == '{' || c == '}') {
      return kNone;
    }
  }
  return kNone;
}

// What a character outside comments is to the movetext: a letter (a word
// that holds one is a move), a character that ends a word (layout,
// brackets, braces and the ';' of a rest-of-line comment; the only ones
// the reader has more to do with), or neither.  One look-up a character.
enum MovetextChar : std::uint8_t { kOther, kLetter, kWordEnd };

constexpr std::array<MovetextChar, 256> kMovetextChars = [] {
  std::array<MovetextChar, 256> kinds{};
  for (int c = 'A'; c <= 'Z'; ++c) kinds[c] = kinds[c + 'a' - 'A'] = kLetter;
  for (const char c : {' ', '\t', '\r', '{', '}', '(', ')', '[', ']', ';'})
    kinds[static_cast<unsigned char>(c)] = kWordEnd;
  return kinds;
}();

bool IsLetter(char c) { return kMovetextChars[static_cast<unsigned char>(c)] == kLetter; }
bool EndsWord(char c) { return kMovetextChars[static_cast<unsigned char>(c)] == kWordEnd; }

// Whether the mark text[at, close] ('[' to ']') has the shape of a tag pair
// without quotes: a name (a letter, then letters, digits or underscores),
// layout, and a value before the ']'.  The mark holds no quote, brace or
// bracket.
bool HasUnquotedTagShape(std::string_view text, std::size_t at, std::size_t close) {
  std::size_t i = SkipLayout(text, at + 1);
  if (i >= close || !IsLetter(text[i])) return false;
  while (i < close && (IsLetter(text[i]) || (text[i] >= '0' && text[i] <= '9') || text[i] == '_')) ++i;
  const std::size_t value = SkipLayout(text, i);
  return value > i && value < close;
}

std::size_t NameEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && IsNameChar(text[at])) ++at;
  return at;
}

// Where the quoted value whose opening quote stands at text[at] closes (an
// escaped quote closes nothing); kNone when it does not close on its line.
std::size_t ValueEnd(std::string_view text, std::size_t at) {
  for (std::size_t j = at + 1; j < text.size(); ++j) {
    if (text[j] == '\\' && j + 1 < text.size()) ++j;
    else if (text[j] == '"') return j;
  }
  return kNone;
}

// Whether a line holds one or more whole tag pairs and nothing else but
// layout: the start of a tag section.
bool HoldsTagPairsAlone(std::string_view text) {
  std::size_t i = SkipLayout(text, 0);
  if (i == text.size()) return false;
  while (i < text.size()) {
    if (text[i] != '[') return false;
    i = SkipLayout(text, i + 1);
    const std::size_t name_end = NameEnd(text, i);
    if (name_end == i) return false;
    i = SkipLayout(text, name_end);
    if (i == text.size() || text[i] != '"') return false;
    const std::size_t close = ValueEnd(text, i);
    if (close == kNone) return false;
    i = SkipLayout(text, close + 1);
    if (i == text.size() || text[i] != ']') return false;
    i = SkipLayout(text, i + 1);
  }
  return true;
}

// Where the text of a malformed tag pair ends: after the first ']' outside
// a quoted value from `at` on, else at the end of the line.
std::size_t MalformedTagEnd(std::string_view text, std::size_t at) {
  bool quoted = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (quoted && c == '\\' && at + 1 < text.size()) {
      ++at;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ']' && !quoted) {
      return at + 1;
    }
  }
  return at;
}

// A malformed tag pair as the readers get it, written over its raw form
// (which is never shorter): its indentation and trailing white space gone,
// each run of blanks and tabs outside the quoted value one blank, the value
// (with its escapes) as it stands.  Returns the plain length.
std::size_t MakePlain(char* text, std::size_t n) {
  std::size_t w = 0;
  std::size_t i = 0;
  bool quoted = false;
  while (i < n && IsBlank(text[i])) ++i;
  while (i < n) {
    const char c = text[i];
    if (!quoted && IsBlank(c)) {
      while (i < n && IsBlank(text[i])) ++i;
      if (i < n) text[w++] = ' ';
      continue;
    }
    if (c == '"') quoted = !quoted;
    // A quote escaped inside the value ends nothing.
    if (quoted && c == '\\' && i + 1 < n) text[w++] = text[i++];
    text[w++] = text[i++];
  }
  return w;
}

}  // namespace

bool PgnLineReader::Failed(const char* path) const {
  if (InputFailed(file_, path, "PGN")) return true;
  if (too_long_line_ == 0) return false;
  ReportLineTooLong(path, "PGN", too_long_line_);
  return true;
}

bool PgnLineReader::ReadPhysical(LongLine& into) {
  if (ended_) return false;
  switch (into.ReadFrom(file_)) {
    case LongLine::Read::kEnd:
      ended_ = true;
      return false;
    case LongLine::Read::kTooLong:
      ended_ = true;
      too_long_line_ = lines_read_ + 1;
      return false;
    case LongLine::Read::kLine:
      break;
  }
  ++lines_read_;
  constexpr std::size_t kMark = sizeof kUtf8ByteOrderMark - 1;
  if (first_line_ && into.view().substr(0, kMark) == kUtf8ByteOrderMark) into.EraseFront(kMark);
  first_line_ = false;
  return true;
}

bool PgnLineReader::ReadAhead(Ahead& into) {
  // Each line is read into the same block: a line of layout or an escape
  // line is dropped as soon as it is read, so a run of them costs one of
  // them at a time.
  into.next_physical = true;
  while (ReadPhysical(into.line)) {
    const std::string_view text = into.line.view();
    const std::size_t first = SkipLayout(text, 0);
    if (first < text.size() && text[first] != '%') return true;
    into.next_physical = false;
  }
  return false;
}

const LongLine* PgnLineReader::Line(std::size_t n) {
  if (n == 0) return &line_;
  while (ahead_.size() < n) {
    Ahead next;
    if (!ReadAhead(next)) return nullptr;
    ahead_.push_back(std::move(next));
  }
  return &ahead_[n - 1].line;
}

bool PgnLineReader::Advance() {
  if (!ahead_.empty()) {
    line_ = std::move(ahead_.front().line);
    ahead_.pop_front();
  } else if (!ReadPhysical(line_)) {
    return false;
  }
  at_ = 0;
  layout_to_ = 0;
  line_had_tag_ = false;
  comment_line_ = false;
  return true;
}

void PgnLineReader::Cut(std::size_t at) {
  cut_ = at;
  cut_char_ = line_.data()[at];
  line_.data()[at] = '\0';
}

void PgnLineReader::Restore() {
  if (cut_ == kNone) return;
  line_.data()[cut_] = cut_char_;
  cut_ = kNone;
}

void PgnLineReader::Movetext(std::size_t from, std::size_t to, PgnLine& out) {
  out.tag = false;
  out.text = std::string_view(line_.data() + from, to - from);
  Cut(to);
}

template <typename Accept>
bool PgnLineReader::SkipToToken(Cursor& c, Accept goes_on) {
  const LongLine* line = Line(c.line);
  c.at = SkipLayout(line->view(), c.at);
  if (c.at < line->size()) return true;
  const LongLine* next = Line(c.line + 1);
  if (!next) return false;
  const std::size_t first = SkipLayout(next->view(), 0);
  if (!goes_on((*next)[first])) return false;
  c = Cursor{c.line + 1, first};
  return true;
}

bool PgnLineReader::FirstOnLine(std::size_t at) {
  // Each character is looked at once: what lies before layout_to_ is
  // layout, and blanking a mark out only adds layout.  The '[' at line_[at]
  // is no layout, so the look never passes it.
  layout_to_ = SkipLayout(line_.view(), layout_to_);
  return layout_to_ >= at;
}

void PgnLineReader::NoteWordEnd(std::size_t from, std::size_t to) {
  if (to == from || game_ended_) return;
  const char last = line_[to - 1];
  if (last != '0' && last != '1' && last != '2' && last != '*') return;
  // The longest game-end token has 7 characters.
  std::size_t word = to - 1;
  while (word > from && to - word < 8 && !EndsWord(line_[word - 1])) --word;
  if (word > from && !EndsWord(line_[word - 1])) return;
  if (IsGameEndToken(line_.view().substr(word, to - word))) game_ended_ = true;
}

bool PgnLineReader::BeginsTagPair(std::size_t at) {
  if (FirstOnLine(at)) return true;
  // Later on a line: only where a tag name and a quoted value follow.
  Cursor c{0, at + 1};
  if (!SkipToToken(c, IsNameChar) || !IsNameChar((*Line(c.line))[c.at])) return false;
  c.at = NameEnd(Line(c.line)->view(), c.at);
  if (!SkipToToken(c, [](char ch) { return ch == '"'; })) return false;
  const std::string_view value_line = Line(c.line)->view();
  return value_line[c.at] == '"' && ValueEnd(value_line, c.at) != kNone;
}

LongLine& PgnLineReader::LineAt(std::size_t n) { return n == 0 ? line_ : ahead_[n - 1].line; }

bool PgnLineReader::OutOfMemory() {
  too_long_line_ = lines_read_;
  ended_ = true;
  ahead_.clear();
  have_line_ = false;
  return false;
}

bool PgnLineReader::ReadTagPair(std::size_t at, PgnLine& out) {
  enum Step { kName, kValue, kClose };
  Step step = kName;
  auto fits = [&step](char ch) { return step == kName ? IsNameChar(ch) : step == kValue ? ch == '"' : ch == ']'; };
  Cursor c{0, at + 1};
  Cursor name, value;
  std::size_t name_len = 0, value_len = 0;  // the value with its quotes
  bool whole = false;
  Cursor end;  // where its text ends
  // The lines before its last that hold the pair's text: from the '[' on
  // its first line, whole on the others.
  std::vector<Cursor> earlier;
  try {
    for (;;) {
      const std::size_t line_before = c.line;
      const std::size_t piece = c.line == 0 ? at : 0;
      if (!SkipToToken(c, fits)) {
        end = Cursor{c.line, Line(c.line)->size()};
        break;
      }
      if (c.line != line_before) earlier.push_back(Cursor{line_before, piece});
      const std::string_view text = Line(c.line)->view();
      if (!fits(text[c.at])) {
        end = Cursor{c.line, MalformedTagEnd(text, c.at)};
        break;
      }
      if (step == kName) {
        name = c;
        c.at = NameEnd(text, c.at);
        name_len = c.at - name.at;
        step = kValue;
      } else if (step == kValue) {
        value = c;
        if (const std::size_t close = ValueEnd(text, c.at); close != kNone) {
          value_len = close - c.at + 1;
          c.at = close + 1;
        } else if (const Joined joined = JoinCutValue(&value, &value_len, &c); joined != Joined::kYes) {
          if (joined == Joined::kNoMemory) return OutOfMemory();
          end = Cursor{c.line, MalformedTagEnd(text, c.at)};
          break;
        }
        step = kClose;
      } else {
        whole = true;
        end = Cursor{c.line, c.at + 1};
        break;
      }
    }
    out.tag = true;
    if (end.line == 0) return PlainPairInPlace(at, end.at, whole, name, name_len, value, value_len, out);
    if (whole) return PlainPairOverLines(end, name, name_len, value, value_len, out);
    // A malformed pair over lines: its earlier pieces go in front of its
    // last line's, and the whole is made plain there.
    std::string pieces;
    for (const Cursor& piece : earlier) pieces.append(Line(piece.line)->view().substr(piece.at)).push_back(' ');
    LongLine& last = LineAt(end.line);
    if (!last.Open(0, pieces.size())) return OutOfMemory();
    pieces.copy(last.data(), pieces.size());
    const std::size_t n = MakePlain(last.data(), end.at + pieces.size());
    for (std::size_t i = 0; i < end.line; ++i) Advance();
    line_had_tag_ = true;
    at_ = end.at + pieces.size();
    out.text = std::string_view(line_.data(), n);
    Cut(n);
    return true;
  } catch (const std::bad_alloc&) {
    // The pieces of earlier lines are copied: a copy that cannot be had
    // ends the reading as a line too long to hold does.
    return OutOfMemory();
  }
}

PgnLineReader::Joined PgnLineReader::JoinCutValue(Cursor* value, std::size_t* value_len, Cursor* after) {
  const std::size_t n = value->line;
  const LongLine* next = Line(n + 1);
  if (!next || !ahead_[n].next_physical) return Joined::kNo;
  const std::size_t close = CutValueRestEnd(next->view());
  if (close == kNone) return Joined::kNo;
  const std::size_t rest = close + 1;  // up to its closing quote
  // From the opening quote to the end of the first line.
  const std::size_t head = Line(n)->size() - value->at;
  *value_len = head + rest;
  // The shorter part is copied to the longer one.
  if (head <= rest) {
    LongLine& second = LineAt(n + 1);
    if (!second.Open(0, head)) return Joined::kNoMemory;
    std::memcpy(second.data(), Line(n)->data() + value->at, head);
    *value = Cursor{n + 1, 0};
    *after = Cursor{n + 1, *value_len};
  } else {
    LongLine& first = LineAt(n);
    const std::size_t size = first.size();
    if (!first.Open(size, rest)) return Joined::kNoMemory;
    std::memcpy(first.data() + size, next->data(), rest);
    *after = Cursor{n + 1, rest};
  }
  return Joined::kYes;
}

bool PgnLineReader::PlainPairInPlace(std::size_t at, std::size_t end, bool whole, Cursor name, std::size_t name_len,
                                     Cursor value, std::size_t value_len, PgnLine& out) {
  line_had_tag_ = true;
  at_ = end;
  if (!whole) {
    const std::size_t n = MakePlain(line_.data() + at, end - at);
    out.text = std::string_view(line_.data() + at, n);
    Cut(at + n);
    return true;
  }
  // [Name "value"] written over the raw pair.  It is longer than the raw
  // form only when that had no layout at all and no blank before the
  // value; the character before the pair (already handed out, or layout)
  // then takes the '['.
  const std::size_t plain = name_len + value_len + 3;
  std::size_t w = at;
  if (plain > end - at) {
    if (at > 0) {
      w = at - 1;
    } else {
      if (!line_.Open(0, 1)) return OutOfMemory();
      ++name.at;
      ++value.at;
      ++at_;
    }
  }
  char* p = line_.data();
  std::memmove(p + w + 1, p + name.at, name_len);
  std::memmove(p + w + 2 + name_len, p + value.at, value_len);
  p[w] = '[';
  p[w + 1 + name_len] = ' ';
  p[w + plain - 1] = ']';
  out.text = std::string_view(p + w, plain);
  Cut(w + plain);
  return true;
}

bool PgnLineReader::PlainPairOverLines(Cursor end, Cursor name, std::size_t name_len, Cursor value,
                                       std::size_t value_len, PgnLine& out) {
  // Written on the value's line, where the most of it stands: "[Name "
  // over what comes before the value there (the pair's own layout and
  // tokens), and ']' after it.
  const std::string name_text(Line(name.line)->view().substr(name.at, name_len));
  LongLine& line = LineAt(value.line);
  const std::size_t head = name_len + 2;
  std::size_t shift = 0;
  if (head > value.at) {
    shift = head - value.at;
    if (!line.Open(0, shift)) return OutOfMemory();
  }
  const std::size_t w = value.at + shift - head;
  const std::size_t close = value.at + shift + value_len;  // where the ']' goes
  if (close == line.size() && !line.Open(close, 1)) return OutOfMemory();
  char* p = line.data();
  p[w] = '[';
  name_text.copy(p + w + 1, name_len);
  p[w + 1 + name_len] = ' ';
  p[close] = ']';
  const std::size_t plain = close + 1 - w;
  line_had_tag_ = true;
  if (value.line == end.line) {
    // The pair ends on this line: what follows it there is read on.
    for (std::size_t i = 0; i < end.line; ++i) Advance();
    line_had_tag_ = true;
    at_ = end.at + shift;
    out.text = std::string_view(line_.data() + w, plain);
    Cut(w + plain);
    return true;
  }
  // The pair ends on a later line: its text is kept apart while the lines
  // up to that one are passed.
  held_ = std::move(line);
  held_.data()[w + plain] = '\0';
  for (std::size_t i = 0; i < end.line; ++i) Advance();
  line_had_tag_ = true;
  at_ = end.at;
  out.text = std::string_view(held_.data() + w, plain);
  return true;
}

bool PgnLineReader::Next(PgnLine& out) {
  Restore();
  for (;;) {
    if (!have_line_) {
      if (!Advance()) return false;
      have_line_ = true;
      // A comment still open where a tag section begins was left open by
      // a fault of its game: it ends there.
      if (depth_ > 0 && HoldsTagPairsAlone(line_.view())) depth_ = 0;
      if (depth_ == 0 && IsEscapeLine(line_.view())) {
        have_line_ = false;
        continue;
      }
    }
    const std::string_view text = line_.view();
    const std::size_t start = at_;
    std::size_t i = start;
    std::size_t command_end = 0;  // the letters before it stand in a "[%...]" command
    bool tag = false;
    for (; i < text.size() && !comment_line_; ++i) {
      const char c = text[i];
      if (depth_ > 0) {
        if (c == '{') ++depth_;
        else if (c == '}') --depth_;
        continue;
      }
      const MovetextChar kind = kMovetextChars[static_cast<unsigned char>(c)];
      if (kind != kWordEnd) {
        if (kind == kLetter && !game_moved_ && tag_seen_ && i >= command_end) game_moved_ = true;
        continue;
      }
      NoteWordEnd(start, i);
      if (c == '{') {
        ++depth_;
      } else if (c == ';') {
        comment_line_ = true;  // the rest of the line: no brace, no tag counts
      } else if (c == '[') {
        if (IsCommand(text, i)) {
          // Looked for again only past the last ']' found, so that a line
          // of commands is read once.
          if (i >= command_end) command_end = text.find(']', i);
          continue;
        }
        const std::size_t close = MarkEnd(text, i);
        if (close != kNone && !(FirstOnLine(i) && HasUnquotedTagShape(text, i, close) && TagCanStand())) {
          // A mark is blanked out: no reader takes it for a move or a tag.
          std::memset(line_.data() + i, ' ', close + 1 - i);
          i = close;
        } else if (BeginsTagPair(i)) {
          tag = true;
          break;
        }
      }
    }
    if (tag) {
      at_ = i;
      // The movetext before the tag pair first, unless it is layout alone.
      if (!IsLayoutOnly(text, start, i)) {
        Movetext(start, i, out);
        return true;
      }
      if (!ReadTagPair(i, out)) return false;
      // A tag line begins (or goes on with) a game's tag section.
      tag_seen_ = true;
      game_moved_ = game_ended_ = false;
      return true;
    }
    if (depth_ == 0 && !comment_line_) NoteWordEnd(start, text.size());
    have_line_ = false;
    // What follows the last tag pair of a line is movetext only when it
    // holds more than layout.
    if (line_had_tag_ && IsLayoutOnly(text, start, text.size())) continue;
    Movetext(start, text.size(), out);
    return true;
  }
}
