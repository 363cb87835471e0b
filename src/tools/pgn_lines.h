// The lines of a PGN file as every game reader here sees them.
//
// PGN's import format leaves the layout of a game file free: white space
// (blanks, tabs, line ends) may stand between any two tokens, the four
// tokens of a tag pair included, so "[ Event  \"x\" ]" is a tag, a tag pair
// may be split over lines or share a line with another or with movetext,
// and movetext and brace comments wrap anywhere.  The readers (the book
// builder, the scanner, the console's "load") work line by line, so this
// reader hands them the file as logical lines on which they all agree:
//   - a tag line: one tag pair, written plainly as [Name "value"] whatever
//     its layout was (the value, escaped quotes included, stays as it
//     stands), read to its end however long it is;
//   - a movetext line: the text of one physical line (without its line
//     end) outside the tag pairs that share it.
//
// Where a tag pair begins.  Outside brace comments, a '[' that is the first
// thing on its line begins a tag pair (one that is not well formed ends as
// a malformed tag line, its layout made plain); later on a line, a '['
// begins one only where a tag name and a quoted value that closes on its
// line follow it (layout and line ends may stand between them).  A '['
// followed by '%' is a command ("[%clk 0:01:00]"), never a tag.  A ';'
// outside braces makes the rest of its line a comment: no '[' and no brace
// there counts.  Inside a brace comment (braces nest; a stray '}' outside
// one is ignored) every line is comment text, whatever it begins with.  A
// tag pair cut by a line end goes on at the next line that begins with the
// token it lacks, past any number of lines of layout and escape lines.  A
// value cut by a line end goes on at the next line when that line holds the
// rest of it and the pair's ']' ("[Date \"2024.01." and "15\"]" read as
// [Date "2024.01.15"]); otherwise the pair ends at the line end, a tag line
// cut short.
//
// Marks.  Outside comments, a '[' closed by its ']' on the same line with
// no quote, brace or bracket between ("[#]", "[1]", "[Diagram]", "[see the
// note]") is a mark that a writer or a tool left beside the moves, neither a
// tag nor a move: it is blanked out where it stands, on a line of its own or
// inside a movetext line, so every reader reads a marked game as the
// unmarked one.  A cut tag line ("[Event \"x", "[Annotator") has no such ']'
// and stays a tag line.
//
// Tags without quotes.  Hand-written files write tags without quotes
// ("[Event Casual game]", "[Result 1-0]"): a '[' that is the first thing
// on its line, a name (a letter, then letters, digits or underscores),
// layout, a value, and the ']', all on one line, is one of those wherever
// a tag line can stand: before the game's first move, or after its
// game-end token ("1-0", "0-1", "1/2-1/2", "*").  It is then a tag line,
// made plain as a malformed pair is, and its value is the text as written.
// Between a move and the game-end token it is a mark, as is a name alone
// ("[Site]") anywhere.  The reader follows the movetext for this alone:
// since the last tag line, has a word outside comments held a letter (a
// move; a "[%...]" command holds none), and has a game-end token stood as a
// word of its own.  Text before the file's first tag line is no game's.
//
// A fault costs only its own game.  A comment left open (a '{' never
// closed, or the file cut inside one) would otherwise swallow every later
// game, so it ends at the first line that holds tag pairs and nothing else:
// that is the next game's tag section, which export format writes one
// pair a line.  A sound comment that holds a line of tag pairs alone is
// read that way too; one that holds a tag pair and other text on a line,
// or a line that begins with '[', stays comment text.
//
// Escape lines.  A line whose first character after any indentation is
// '%', outside brace comments, is passed over whole, whatever it holds.
// A UTF-8 byte-order mark at the start of the file and the CR of a CRLF
// line end are layout.  The end of a logical line always separates two
// tokens.
//
// Time.  A line is read in time proportional to its length, whatever it
// holds: each test looks at the characters after the one it stands on, up
// to the next bracket, brace or quote (or the end of a value), and whether
// a '[' is the first thing on its line is kept as the line is read, never
// looked for again from the line's start.
//
// Memory.  A physical line is held once, in a LongLine; a logical line is
// a view into it (a tag pair and a mark are rewritten in place), so a line
// of any length costs about its length.  Looking ahead for the rest of a
// tag pair holds only the lines that hold a token (at most the three that
// can hold a name, a value and a ']'): lines of layout and escape lines are
// read into one block and dropped there, so a run of long ones costs one
// line at a time.  A line that cannot be held ends the reading:
// TooLongLine() names it, and the reader says so.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

#include "tools/long_line.h"

struct PgnLine {
  bool tag = false;  // a tag line, else movetext
  // The line's text, followed by a NUL; valid until the next Next().
  std::string_view text;
};

class PgnLineReader {
 public:
  explicit PgnLineReader(std::FILE* file) : file_(file) {}

  // The next logical line; false at the end of the file, when a read fails
  // (the caller asks the stream) or at a line too long to hold.
  bool Next(PgnLine& line);

  // The number of the physical line (from 1) that could not be held, or 0.
  long TooLongLine() const { return too_long_line_; }
  // true, after a line that says why ("cannot read PGN file <path>: ..."),
  // when the reading ended at a read error or at a line too long to hold;
  // asked when the reading ends.
  bool Failed(const char* path) const;

 private:
  // Where the reader looks ahead: a character of the current physical line
  // (line 0) or of one of the lines read ahead (1, 2, ...).
  struct Cursor {
    std::size_t line = 0;
    std::size_t at = 0;
  };

  // A line read ahead: one that holds a token.
  struct Ahead {
    LongLine line;
    bool next_physical = true;  // no line of layout or escape line came between it and the line before
  };

  // Reads one physical line into `into` (the byte-order mark dropped from
  // the file's first line); false at the end of the file or at a line too
  // long to hold.
  bool ReadPhysical(LongLine& into);
  // Reads ahead to the next physical line that holds a token, passing over
  // lines of layout and escape lines without keeping them; false after the
  // last line or at a line too long to hold.
  bool ReadAhead(Ahead& into);
  // Line `n` (0: the current one; 1, 2, ...: the lines that hold a token
  // after it, read ahead as needed); nullptr after the last line.
  const LongLine* Line(std::size_t n);
  // Makes the next physical line the current one; false after the last.
  bool Advance();
  // Moves `c` to the next character that is no layout, going on at the
  // next line that holds a token only when `goes_on` accepts its first
  // character; false when the token sought does not follow on the line (c
  // then stands at its end).
  template <typename Accept>
  bool SkipToToken(Cursor& c, Accept goes_on);
  // Whether line_[0, at) is layout alone (a mark blanked out is layout);
  // line_[at] is a '['.
  bool FirstOnLine(std::size_t at);
  // Whether a tag line can stand here: before the game's first move, or
  // after its game-end token.
  bool TagCanStand() const { return !game_moved_ || game_ended_; }
  // Notes a game-end token that ends at line_[to], read from `from` on.
  void NoteWordEnd(std::size_t from, std::size_t to);
  // Whether the '[' at line_[at] begins a tag pair.
  bool BeginsTagPair(std::size_t at);
  // A value whose opening quote stands at *value and that does not close on
  // its line is joined with its rest when the next physical line holds that
  // rest and the pair's ']' (the line end was a fault inside the value):
  // the shorter part is copied to the other line, so the value then stands
  // whole at *value, *value_len characters with its quotes, and the pair
  // goes on (to its ']') at *after, on the second line.  kNo when the pair
  // ends at the line end instead, a tag line cut short.
  enum class Joined { kNo, kYes, kNoMemory };
  Joined JoinCutValue(Cursor* value, std::size_t* value_len, Cursor* after);
  // Hands out the tag pair whose '[' stands at line_[at] as `out`; false
  // when the memory for it cannot be had (the reading ends).
  bool ReadTagPair(std::size_t at, PgnLine& out);
  // A pair on one line, line_[at, end), made plain where it stands.
  bool PlainPairInPlace(std::size_t at, std::size_t end, bool whole, Cursor name, std::size_t name_len, Cursor value,
                        std::size_t value_len, PgnLine& out);
  // A whole pair over lines, made plain on its value's line.
  bool PlainPairOverLines(Cursor end, Cursor name, std::size_t name_len, Cursor value, std::size_t value_len,
                          PgnLine& out);
  // Physical line `n`, read already, to be written.
  LongLine& LineAt(std::size_t n);
  // Ends the reading at a pair whose memory cannot be had; false.
  bool OutOfMemory();
  // Hands out line_[from, to) as movetext.
  void Movetext(std::size_t from, std::size_t to, PgnLine& out);
  // Ends a logical line handed out of line_ at `at` with a NUL, keeping
  // the character there for Restore().
  void Cut(std::size_t at);
  void Restore();

  std::FILE* file_;
  LongLine line_;               // the physical line being split
  std::deque<Ahead> ahead_;     // lines read ahead, not split yet
  LongLine held_;               // the line of a pair over lines whose end lies on a later one
  std::size_t at_ = 0;          // where the next logical line starts in line_
  bool have_line_ = false;      // line_ holds text not handed out yet
  bool line_had_tag_ = false;
  bool comment_line_ = false;   // a ';' outside braces: the rest of the line is a comment
  std::size_t layout_to_ = 0;   // line_[0, layout_to_) is layout alone, as far as looked at
  bool tag_seen_ = false;       // a tag line has been handed out
  bool game_moved_ = false;     // a move word since the last tag line
  bool game_ended_ = false;     // a game-end token since the last tag line
  int depth_ = 0;               // brace depth
  std::size_t cut_ = std::string::npos;
  char cut_char_ = '\0';
  bool first_line_ = true;
  bool ended_ = false;          // no physical line is left to read
  long lines_read_ = 0;
  long too_long_line_ = 0;
};
