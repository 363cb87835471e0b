// The lines of a PGN file as every game reader here sees them.
//
// PGN's import format leaves the layout of a game file free: white space
// (blanks, tabs, line ends) may stand between any two tokens, the four
// tokens of a tag pair included, so "[ Event  \"x\" ]" is a tag, a tag pair
// may be split over lines or share a line with another, and movetext and
// brace comments wrap anywhere.  The readers (the book builder, the
// scanner, the console's "load") work line by line, so this reader hands
// them the file as logical lines on which they all agree:
//   - a tag line: one tag pair, written plainly as [Name "value"] whatever
//     its layout was (the value, escaped quotes included, stays as it
//     stands), and read to its end however long it is;
//   - a movetext line: the text of one physical line (without its line
//     end) outside the tag pairs that share it.
// A '[' begins a tag pair only outside brace comments, and not when a '%'
// follows it (a "[%...]" command is movetext, which every reader passes
// over when it begins a line), nor after a ';' that ends the line as a
// comment: a line inside a brace comment is comment text, whatever it
// begins with.  Braces are counted as the readers count them
// (nested, a stray '}' ignored).  A tag pair that ends before its ']' is
// continued on the next line that goes on with the token it lacks;
// otherwise it ends where its line ends, as a malformed tag line (its runs
// of blanks and tabs outside the value one blank, its indentation gone).
// A UTF-8 byte-order mark at the start of the file and the CR of a CRLF
// line end are layout too.  The end of a logical line always separates two
// tokens.
#pragma once

#include <cstdio>
#include <string>

struct PgnLine {
  bool tag = false;  // a tag line, else movetext
  std::string text;
};

class PgnLineReader {
 public:
  explicit PgnLineReader(std::FILE* file) : file_(file) {}

  // The next logical line; false at the end of the file (or when a read
  // fails: the caller asks the stream).
  bool Next(PgnLine& line);

 private:
  // Reads the next physical line into line_ (without its line end, the
  // byte-order mark dropped from the first); false at the end of the file.
  bool ReadPhysicalLine();
  // Reads the tag pair whose '[' stands at line_[at_]; leaves at_ after it
  // (possibly on a later physical line) and its text in `tag`.
  void ReadTagPair(std::string& tag);

  std::FILE* file_;
  std::string line_;        // the physical line being split
  std::size_t at_ = 0;      // where the next logical line starts in it
  bool have_line_ = false;  // line_ holds text not handed out yet
  bool line_had_tag_ = false;
  bool comment_line_ = false;  // a ';' outside braces: the rest of the line is a comment
  bool first_line_ = true;
  int depth_ = 0;  // brace depth
};
