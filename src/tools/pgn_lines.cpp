#include "tools/pgn_lines.h"

#include <cctype>
#include <cstring>

#include "driver/text.h"
#include "tools/tool_files.h"

namespace {

// The characters of a tag name (a PGN symbol): letters, digits and "_+#=:-".
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || (c != '\0' && std::strchr("_+#=:-", c) != nullptr);
}

// Where the first character after `at` that is neither a blank nor a tab
// stands (the size of `text` when there is none).
std::size_t SkipLayout(const std::string& text, std::size_t at) {
  return static_cast<std::size_t>(SkipBlanks(text.c_str() + at) - text.c_str());
}

bool IsLayoutOnly(const std::string& text, std::size_t from, std::size_t to) { return SkipLayout(text, from) >= to; }

// Whether the '[' at text[at] begins a tag pair: not when '%' follows it
// (after any layout), which makes it a "[%...]" command.
bool StartsTagPair(const std::string& text, std::size_t at) {
  const std::size_t next = SkipLayout(text, at + 1);
  return next == text.size() || text[next] != '%';
}

// Where the text of a malformed tag pair ends: after the first ']' outside
// a quoted value from `at` on, else at the end of the line.
std::size_t MalformedTagEnd(const std::string& text, std::size_t at) {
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

// A malformed tag pair as the readers get it: its indentation and trailing
// white space gone, each run of blanks and tabs outside the quoted value
// one blank, the value (with its escapes) as it stands.
std::string PlainTagText(const std::string& raw) {
  std::string text;
  bool quoted = false;
  for (std::size_t i = SkipLayout(raw, 0); i < raw.size();) {
    const char c = raw[i];
    if (!quoted && IsBlank(c)) {
      i = SkipLayout(raw, i);
      if (i < raw.size()) text += ' ';
      continue;
    }
    if (c == '"') quoted = !quoted;
    // A quote escaped inside the value ends nothing.
    if (quoted && c == '\\' && i + 1 < raw.size()) text += raw[i++];
    text += raw[i++];
  }
  return text;
}

}  // namespace

bool PgnLineReader::ReadPhysicalLine() {
  if (!ReadWholeLine(file_, line_)) return false;
  if (line_.back() == '\n') line_.pop_back();
  if (first_line_ && line_.rfind(kUtf8ByteOrderMark, 0) == 0) line_.erase(0, sizeof kUtf8ByteOrderMark - 1);
  first_line_ = false;
  at_ = 0;
  line_had_tag_ = false;
  comment_line_ = false;
  return true;
}

bool PgnLineReader::Next(PgnLine& out) {
  for (;;) {
    if (!have_line_) {
      if (!ReadPhysicalLine()) return false;
      have_line_ = true;
    }
    const std::size_t start = at_;
    std::size_t i = start;
    for (; i < line_.size(); ++i) {
      const char c = line_[i];
      if (depth_ > 0) {
        if (c == '{') ++depth_;
        else if (c == '}') --depth_;
      } else if (c == '{') {
        ++depth_;
      } else if (comment_line_) {
        // a ';' comment runs to the end of the line
      } else if (c == ';') {
        comment_line_ = true;
      } else if (c == '[' && StartsTagPair(line_, i)) {
        break;
      }
    }
    if (i < line_.size()) {
      at_ = i;
      // The movetext before the tag pair first, unless it is layout alone.
      if (!IsLayoutOnly(line_, start, i)) {
        out.tag = false;
        out.text.assign(line_, start, i - start);
        return true;
      }
      out.tag = true;
      ReadTagPair(out.text);
      return true;
    }
    have_line_ = false;
    // What follows the last tag pair of a line is movetext only when it
    // holds more than layout.
    if (line_had_tag_ && IsLayoutOnly(line_, start, line_.size())) continue;
    out.tag = false;
    out.text.assign(line_, start, std::string::npos);
    return true;
  }
}

void PgnLineReader::ReadTagPair(std::string& tag) {
  enum Step { kName, kValue, kClose };
  Step step = kName;
  std::string name, value;
  std::string raw;              // the pair's text on earlier lines, for a malformed pair
  std::size_t piece = at_;      // where the pair's text on this line begins
  std::size_t i = at_ + 1;
  line_had_tag_ = true;
  auto malformed = [&](std::size_t from) {
    at_ = MalformedTagEnd(line_, from);
    tag = PlainTagText(raw + line_.substr(piece, at_ - piece));
  };
  for (;;) {
    i = SkipLayout(line_, i);
    if (i == line_.size()) {
      // The line ends before the pair does: it goes on at the next line
      // that holds more than layout, when that line begins with the token
      // the pair lacks.
      raw += line_.substr(piece) + ' ';
      std::size_t next = 0;
      bool fits = false;
      bool more = false;
      while ((more = ReadPhysicalLine())) {
        next = SkipLayout(line_, 0);
        if (next == line_.size()) continue;
        const char c = line_[next];
        fits = step == kName ? IsNameChar(c) : step == kValue ? c == '"' : c == ']';
        break;
      }
      if (fits) {
        piece = 0;
        i = next;
        line_had_tag_ = true;
        continue;
      }
      // The pair ends with its line; the line that follows is read afresh.
      have_line_ = more;
      tag = PlainTagText(raw);
      return;
    }
    const char c = line_[i];
    if (step == kName) {
      if (!IsNameChar(c)) return malformed(i);
      const std::size_t from = i;
      while (i < line_.size() && IsNameChar(line_[i])) ++i;
      name.assign(line_, from, i - from);
      step = kValue;
    } else if (step == kValue) {
      if (c != '"') return malformed(i);
      std::size_t j = i + 1;
      while (j < line_.size() && line_[j] != '"') j += line_[j] == '\\' && j + 1 < line_.size() ? 2 : 1;
      // A value does not go on over a line end.
      if (j == line_.size()) return malformed(i);
      value.assign(line_, i + 1, j - i - 1);
      i = j + 1;
      step = kClose;
    } else {
      if (c != ']') return malformed(i);
      at_ = i + 1;
      tag = "[" + name + " \"" + value + "\"]";
      return;
    }
  }
}
