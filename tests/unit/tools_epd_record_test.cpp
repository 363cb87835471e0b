// The EPD line reader: FEN fields, operations with and without their ';',
// move counters, quoted operands and texts that do not fit their buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "tools/epd_record.h"

namespace {

struct Record {
  std::string fen, bm, am, id, ce, c0;
};

Record Parse(const std::string& line) {
  char fen[kEpdFen], bm[kEpdBm], am[kEpdAm], id[kEpdId], ce[kEpdCe], c0[kEpdC0];
  // Stale contents must not survive a parse.
  for (char* b : {fen, bm, am, id, ce, c0}) std::strcpy(b, "stale");
  EXPECT_EQ(Parse_EPD(line.c_str(), fen, bm, am, id, ce, c0), 1);
  return {fen, bm, am, id, ce, c0};
}

constexpr char kFen[] = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -";

TEST(ParseEpd, RecordsTable) {
  const std::string f = kFen;
  struct Case {
    std::string line;
    Record want;
  };
  const Case cases[] = {
      // Several moves with their blank, or with a comma, as written.
      {f + " bm Nf3 Nc3; id \"t1\";\n", {f, "Nf3 Nc3", "", "\"t1\"", "", ""}},
      {f + " bm Nf3,Nc3;", {f, "Nf3,Nc3", "", "", "", ""}},
      // Move counters after the FEN are passed over.
      {f + " 4 12 am Ng5; ce -35;\n", {f, "", "Ng5", "", "-35", ""}},
      // Blanks around an operand are dropped, those inside kept.
      {f + "   bm   Qd1 +  ;  c0 \"Nf3=10, Nc3=5\";", {f, "Qd1 +", "", "", "", "\"Nf3=10, Nc3=5\""}},
      // Unknown opcodes are ignored; a later operation replaces an earlier one.
      {f + " acd 12; bm e4; bm d4; ce 7;", {f, "d4", "", "", "7", ""}},
      // An operation without its ';' is lost, also at the end of a line.
      {f + " bm e4; id \"no end\"\n", {f, "e4", "", "", "", ""}},
      {f + " ce 20", {f, "", "", "", "", ""}},
      // A lone ';' after the FEN (as some suites write it) is passed over.
      {f + " ; bm Qd1 + ; id BK.01 \n", {f, "Qd1 +", "", "", "", ""}},
      // Fewer than four blanks: the whole line, without its line end, is the FEN.
      {"8/8/8/8/8/8/8/K6k w -\n", {"8/8/8/8/8/8/8/K6k w -", "", "", "", "", ""}},
      // Any run of blanks and tabs separates the FEN fields (and may lead
      // them); the FEN is written with single blanks.
      {"\t8/8/8/8/8/8/8/K6k\t\tb  - \t-\t0 1 bm Kb1;", {"8/8/8/8/8/8/8/K6k b - -", "Kb1", "", "", "", ""}},
      {" 8/8/8/8/8/8/8/K6k\tw\n", {"8/8/8/8/8/8/8/K6k w", "", "", "", "", ""}},
      {"", {"", "", "", "", "", ""}},
      // Tabs separate operations, and an opcode from its operand, as blanks
      // do; the operand's own tab stays.
      {f + " id \"m1\";\tbm Ra8;", {f, "Ra8", "", "\"m1\"", "", ""}},
      {f + "\t\tbm\t Nf3\tNc3 \t;\t ce\t7;", {f, "Nf3\tNc3", "", "", "7", ""}},
      // Opcodes are case-sensitive and an opcode is one word.
      {f + " BM e4; bmx e4; am;", {f, "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    const Record r = Parse(c.line);
    SCOPED_TRACE(c.line);
    EXPECT_EQ(r.fen, c.want.fen);
    EXPECT_EQ(r.bm, c.want.bm);
    EXPECT_EQ(r.am, c.want.am);
    EXPECT_EQ(r.id, c.want.id);
    EXPECT_EQ(r.ce, c.want.ce);
    EXPECT_EQ(r.c0, c.want.c0);
  }
}

TEST(ParseEpd, OverlongTextsAreCutToTheirBuffers) {
  const std::string long_id(400, 'x');
  const std::string long_bm(100, 'b');
  const std::string long_opcode(70, 'o');
  const Record r = Parse(std::string(kFen) + " id \"" + long_id + "\"; bm " + long_bm + "; " + long_opcode +
                         " 1; ce 12;");
  // The operand is collected in 255 characters, then cut to the field.
  EXPECT_EQ(r.id, std::string(1, '"').append(long_id, 0, kEpdId - 2));
  EXPECT_EQ(r.bm, long_bm.substr(0, kEpdBm - 1));
  // An opcode too long to match is ignored, and reading goes on after it.
  EXPECT_EQ(r.ce, "12");

  const std::string long_fen(300, '8');
  EXPECT_EQ(Parse(long_fen + " w - - bm e4;").fen, long_fen.substr(0, kEpdFen - 1));
  // A cut FEN never ends in the blank between two fields, and the
  // operations after it are still read.
  const std::string board(kEpdFen - 2, '8');
  const Record cut = Parse(board + "\t\tw - - bm e4;");
  EXPECT_EQ(cut.fen, board);
  EXPECT_EQ(cut.bm, "e4");
}

// An operation Parse_EPD does not collect ("gr", "c9") is found where a
// blank or a tab stands on either side of its opcode, and nowhere else; its
// operand starts after the blanks and tabs that follow the opcode.
TEST(FindEpdOperand, OpcodeBetweenBlanksOrTabs) {
  const struct {
    const char* line;
    const char* operand;  // nullptr: not found
  } cases[] = {
      {"8/8/8/8/8/8/8/K6k w - - ce 10; gr 1.0;", "1.0;"},
      {"8/8/8/8/8/8/8/K6k w - - ce 10;\tgr\t0.5;", "0.5;"},
      {"8/8/8/8/8/8/8/K6k w - - ce 10; gr\t 0.0;", "0.0;"},
      // A long run: the operand starts after it (the readers bound its length).
      {"8/8/8/8/8/8/8/K6k w - - ce 10; gr \t                  \t 0.5;", "0.5;"},
      {"8/8/8/8/8/8/8/K6k w - - ce 10;gr 1.0;", nullptr},   // no separator before it
      {"8/8/8/8/8/8/8/K6k w - - grade 1.0; ce 10;", nullptr},  // a longer word
      {"8/8/8/8/8/8/8/K6k w - - ce 10; gr", nullptr},        // nothing after it
      {"8/8/8/8/8/8/8/K6k w - - agr 1; ce 10;\tgr 1;", "1;"},  // the first true one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const char* found = FindEpdOperand(c.line, "gr");
    if (!c.operand) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_STREQ(found, c.operand);
    }
  }
}

// The number read straight from a line (the "gr" result): it ends at the
// first ';' and at the character bound, whichever comes first; an operand
// that is not one decimal number gives no value at all, not 0 and not the
// digits it begins with.
TEST(EpdNumber, EndsAtTheSemicolonOrTheBoundAndIsNoneUnlessOneNumber) {
  struct Case {
    const char* text;
    std::size_t most;
    bool found;
    double value;
  };
  const std::string long_operand = std::string(254, '0') + "7";
  const std::string longer_operand = std::string(255, '0') + "7";
  const Case cases[] = {
      {"0.5; ce 12;", 15, true, 0.5},
      {"1;5", 15, true, 1.0},
      {"0.123456", 4, true, 0.12},
      {" 0.25\n", 15, true, 0.25},
      {".5 \t;", 15, true, 0.5},
      {"5e-1;", 15, true, 0.5},
      {"+1\r\n", 15, true, 1.0},
      // 255 characters at the most, whatever the caller allows.
      {long_operand.c_str(), 255, true, 7.0},
      {longer_operand.c_str(), 300, true, 0.0},
      // No number: a word, nothing before the ';', a sign or a dot alone,
      // and the words strtod would take.
      {"draw;", 15, false, 0},
      {";", 15, false, 0},
      {" \t;", 15, false, 0},
      {"", 15, false, 0},
      {"-;", 15, false, 0},
      {".;", 15, false, 0},
      {"nan;", 15, false, 0},
      {"inf;", 15, false, 0},
      // Digits whose further text changes what they say: PGN's draw and
      // results, hexadecimal, an exponent without digits, two numbers.
      {"1/2;", 15, false, 0},
      {"1/2-1/2;", 15, false, 0},
      {"1-0;", 15, false, 0},
      {"0-1;", 15, false, 0},
      {"0x1;", 15, false, 0},
      {"1abc;", 15, false, 0},
      {"1e;", 15, false, 0},
      {"1 0;", 15, false, 0},
  };
  for (const Case& c : cases) {
    double value = -7;
    EXPECT_EQ(EpdNumber(c.text, c.most, &value), c.found) << '"' << c.text << '"';
    EXPECT_EQ(value, c.found ? c.value : -7) << '"' << c.text << '"';
  }
}

// The "ce" operand: an integer, whose fraction is dropped; anything after
// it that changes what it says gives no value.
TEST(EpdInteger, ReadsOneIntegerOrNone) {
  const std::pair<const char*, long> read[] = {
      {"40", 40}, {"+40", 40}, {"-12", -12}, {" 35.7 ", 35}, {"35.", 35}, {"-35.7", -35}, {"99999999999", 100000},
  };
  for (const auto& [text, want] : read) {
    long value = -7;
    EXPECT_TRUE(EpdInteger(text, &value)) << '"' << text << '"';
    EXPECT_EQ(value, want) << '"' << text << '"';
  }
  for (const char* none : {"x", "", "+", "draw", "-12x", "1e3", "0x10", "1/2", "12 34", ".5", "3.5e2"}) {
    long value = -7;
    EXPECT_FALSE(EpdInteger(none, &value)) << '"' << none << '"';
    EXPECT_EQ(value, -7);
  }
}

}  // namespace
