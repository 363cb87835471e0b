// The lines of a PGN file as every game reader gets them: tag pairs in any
// layout the import format allows become one plain tag line each, read to
// their end however long; a line inside a brace comment is movetext
// whatever it begins with; movetext keeps its text.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_support.h"
#include "tools/pgn_lines.h"

namespace {

// The logical lines of `text`: "T " and a tag line, or "M " and movetext.
std::vector<std::string> Lines(const std::string& text) {
  ScratchDir dir;
  dir.Write("games.pgn", text);
  std::FILE* f = std::fopen(dir.File("games.pgn").c_str(), "rb");
  EXPECT_NE(f, nullptr);
  std::vector<std::string> lines;
  PgnLineReader reader(f);
  for (PgnLine line; reader.Next(line);) lines.push_back((line.tag ? "T " : "M ") + std::string(line.text));
  std::fclose(f);
  return lines;
}

TEST(PgnLines, TagPairsInAnyLayoutAndCommentLines) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string long_value(2000, 'a');
  std::string blank_lines;
  for (int i = 0; i < 250; ++i) blank_lines += " \t \n";
  const std::string blanked(9, ' ');  // "[Event b]" as a mark
  const Case cases[] = {
      {"plain", "[Event \"x\"]\n[Site \"y\"]\n\n1. e4 e5 1-0\n",
       {"T [Event \"x\"]", "T [Site \"y\"]", "M ", "M 1. e4 e5 1-0"}},
      {"byte-order mark and CRLF", "\xEF\xBB\xBF[Event \"x\"]\r\n1. e4\r\n",
       {"T [Event \"x\"]", "M 1. e4"}},
      {"layout inside the brackets", " \t[ Event \t \"a  b\"\t]  \n", {"T [Event \"a  b\"]"}},
      {"no blank before the value", "[Event\"x\"]\n", {"T [Event \"x\"]"}},
      {"escaped quotes stay", "[Event \"The \\\"Big   One\\\" 2024\"]\n",
       {"T [Event \"The \\\"Big   One\\\" 2024\"]"}},
      {"a pair over lines", "[\nEvent\n\n \"x\"\r\n\t]\n1. e4\n", {"T [Event \"x\"]", "M 1. e4"}},
      {"a pair over lines, moves after it", "[\nEvent\n  \"x\" ] 1. e4\n", {"T [Event \"x\"]", "M  1. e4"}},
      {"a malformed pair over lines", "[\nEvent\n\"x\n[Site \"y\"]\n", {"T [ Event \"x", "T [Site \"y\"]"}},
      {"pairs and movetext sharing lines", "[A \"1\"] [B \"2\"]\t1. e4 1-0 [Event \"n\"]\n",
       {"T [A \"1\"]", "T [B \"2\"]", "M \t1. e4 1-0 ", "T [Event \"n\"]"}},
      {"a comment line that begins with '['", "1. e4 {+0.31/12\n  [see the note] ok} e5\n",
       {"M 1. e4 {+0.31/12", "M   [see the note] ok} e5"}},
      {"nested comments", "e4 {a {b}\n[c]} e5\n[Event \"x\"]\n", {"M e4 {a {b}", "M [c]} e5", "T [Event \"x\"]"}},
      {"a stray closing brace", "} [Event \"x\"]\n", {"M } ", "T [Event \"x\"]"}},
      {"a command is movetext", "[%clk 0:01:00]\ne4 [ %eval 20] e5\n",
       {"M [%clk 0:01:00]", "M e4 [ %eval 20] e5"}},
      {"a ';' comment runs to the line end", "e4 ; see [Event \"x\"]\n[Site \"y\"]\n",
       {"M e4 ; see [Event \"x\"]", "T [Site \"y\"]"}},
      {"longer than any line buffer", "[Annotator \"" + long_value + "\"]\ne4\n",
       {"T [Annotator \"" + long_value + "\"]", "M e4"}},
      // A pair that ends early stays one tag line, its layout made plain;
      // the line after it is read afresh.
      {"no closing bracket", "[Event \"x\"\n[Site \"y\"]\n", {"T [Event \"x\"", "T [Site \"y\"]"}},
      {"no closing quote before a tag line", "[Event \"x\n[Site \"y\"]\n", {"T [Event \"x", "T [Site \"y\"]"}},
      {"a name alone", "[Annotator\n\n1. e4\n", {"T [Annotator", "M 1. e4"}},
      // A value cut by a line end goes on at the next line when that line
      // holds its rest and the pair's ']', whichever part is the longer.
      {"a value cut by its line end", "[Event \"x\n\"]\n", {"T [Event \"x\"]"}},
      {"a cut value, the longer part first", "[Date \"2024.01.\n15\"]\n", {"T [Date \"2024.01.15\"]"}},
      {"a cut value, the longer part second", "[Result \"1\n-0\" ] 1. e4\n",
       {"T [Result \"1-0\"]", "M  1. e4"}},
      {"a cut value in a pair over lines", "[Event\n\"a\n b \\\" c\"]\n", {"T [Event \"a b \\\" c\"]"}},
      {"no rest on the next line", "[Event \"x\n1. e4 \"y\" {z}\n", {"T [Event \"x", "M 1. e4 \"y\" {z}"}},
      {"a line of layout after a cut value", "[Event \"x\n\n\"]\n", {"T [Event \"x", "M \"]"}},
      {"a line of layout after a cut value in a pair over lines", "[Event\n\"x\n\n\"]\n", {"T [Event \"x", "M \"]"}},
      {"an escape line after a cut value", "[Event \"x\n%junk\n\"]\n", {"T [Event \"x", "M \"]"}},
      {"a brace in the rest of a cut value", "[Event \"x\n{c} \"]\n", {"T [Event \"x", "M {c} \"]"}},
      {"the file ends inside a pair", "[Event\n\n", {"T [Event"}},
      {"no line end after the last line", "[Event \"x\"]\n1. e4", {"T [Event \"x\"]", "M 1. e4"}},
      // Written over the raw pair where it stands.
      {"no layout at all", "[A\"1\"][B\"2\"]\ne4 [C\"3\"]\n",
       {"T [A \"1\"]", "T [B \"2\"]", "M e4 ", "T [C \"3\"]"}},
      // Later on a line, a '[' begins a tag pair only where a name and a
      // quoted value that closes on its line follow it, over lines too.
      {"a pair after movetext over lines", "1-0 [\n\n Event\n\"x\"]\n", {"M 1-0 ", "T [Event \"x\"]"}},
      {"a mark at a line end", "e4 [\n#] e5\n", {"M e4 [", "M #] e5"}},
      {"a value that does not close on its line", "e4 [Event \"x\n\"] e5\n", {"M e4 [Event \"x", "M \"] e5"}},
      // A '[' closed by its ']' with no quote, brace or bracket between is
      // a mark: blanked out, on a line of its own or among the moves.
      {"marks in the moves", "e4 {+0.1/9} [#] e5 [1] [see] Nf3 [ ]\n", {"M e4 {+0.1/9}     e5           Nf3    "}},
      {"a mark on a line of its own", "1. e4 e5\n[Diagram]\n2. Nf3\n", {"M 1. e4 e5", "M          ", "M 2. Nf3"}},
      {"a mark before moves", "[Event \"x\"]\n1. e4\n[see the note] 3. Bb5\n",
       {"T [Event \"x\"]", "M 1. e4", "M                3. Bb5"}},
      {"a mark glued to moves", "e4[#]e5 [Event x]\n", {"M e4   e5          "}},
      {"a mark after a tag pair", "[Event \"x\"] [1]\n", {"T [Event \"x\"]"}},
      {"no mark: a quote, a brace or a bracket inside", "[a \"b\" c] [d {e] f} [g [h]\n",
       {"T [a \"b\" c]", "M  [d {e] f} [g    "}},
      {"a mark inside a comment stays", "e4 {see [#]} e5\n", {"M e4 {see [#]} e5"}},
      // A tag pair without quotes, first on its line, is a tag line where a
      // tag line can stand: before the game's first move, or after its
      // game-end token standing as a word outside comments.  Between them,
      // and as a name alone, it is a mark.
      {"tags without quotes before the moves", "[Event Casual game]\n[ Result \t1-0 ]\n\n1. e4 1-0\n",
       {"T [Event Casual game]", "T [ Result 1-0 ]", "M ", "M 1. e4 1-0"}},
      {"a tag without quotes after the game-end token",
       "[Event \"a\"]\n1. e4 1-0\n[Event b]\n1. d4 1/2-1/2\n[Event c]\n1. c4 *\n[Event d]\n",
       {"T [Event \"a\"]", "M 1. e4 1-0", "T [Event b]", "M 1. d4 1/2-1/2", "T [Event c]", "M 1. c4 *",
        "T [Event d]"}},
      {"a tag without quotes after a move", "[Event \"a\"]\n1. e4\n[Event b]\n2. Nf3 1-0\n",
       {"T [Event \"a\"]", "M 1. e4", "M " + blanked, "M 2. Nf3 1-0"}},
      {"no game-end token: in a comment, glued to a word, in a ';' comment",
       "[Event \"a\"]\n1. e4 {1-0}\n[Event b]\n2. Nf3 x1-0\n[Event c]\n3. Bb5 ; 1-0\n[Event d]\n",
       {"T [Event \"a\"]", "M 1. e4 {1-0}", "M " + blanked, "M 2. Nf3 x1-0", "M " + blanked, "M 3. Bb5 ; 1-0",
        "M " + blanked}},
      {"a game-end token after a mark", "[Event \"a\"]\n1. e4[#]0-1\n[Event b]\n",
       {"T [Event \"a\"]", "M 1. e4   0-1", "T [Event b]"}},
      {"a command holds no move", "[Event \"a\"]\n[%clk 0:01]\n[Site x]\n",
       {"T [Event \"a\"]", "M [%clk 0:01]", "T [Site x]"}},
      {"a name alone, text glued to a name, a later pair on its line", "[Site]\n[Nf3!]\n[Event x] [Round 1]\n",
       {"M       ", "M       ", "T [Event x]"}},
      {"text before a tag shape on its line, glued or not", "x[Event a]\nx [Event b]\n",
       {"M x         ", "M x          "}},
      {"text before the file's first tag line is no game's", "Games of the club\n[Event Casual]\n",
       {"M Games of the club", "T [Event Casual]"}},
      // A line whose first character after layout is '%' is passed over
      // whole, outside comments.
      {"escape lines", "%generated {see\n[Event \"x\"]\n  %tags: [Event \"no\"]\n1. e4 {a\n%b} e5\n",
       {"T [Event \"x\"]", "M 1. e4 {a", "M %b} e5"}},
      {"an escape line inside a pair over lines", "[Event\n%junk\n\"x\"]\n", {"T [Event \"x\"]"}},
      // Lines of layout and escape lines are passed over, however many.
      {"a pair over many lines of layout", "[Site\n" + std::string(100, '\n') + std::string(70, ' ') + "\n%x\n\"y\"]\n",
       {"T [Site \"y\"]"}},
      {"a pair over 250 lines of blanks", "[Site\n" + blank_lines + "\"y\"]\n", {"T [Site \"y\"]"}},
      {"a brace after ';' opens nothing", "e4 ; see {x\n[Site \"y\"] e5\n", {"M e4 ; see {x", "T [Site \"y\"]", "M  e5"}},
      // A comment left open ends at the next line of tag pairs alone.
      {"a comment left open", "1. e4 {see {x} e5 1-0\n\n[Event \"b\"] [Site \"c\"]\n\n1. d4\n",
       {"M 1. e4 {see {x} e5 1-0", "M ", "T [Event \"b\"]", "T [Site \"c\"]", "M ", "M 1. d4"}},
      {"a game cut inside a comment", "1. g3 {bo\n[Event \"b\"]\n", {"M 1. g3 {bo", "T [Event \"b\"]"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << c.name;
}

}  // namespace
