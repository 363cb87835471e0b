// Move text: coordinate output, the four written forms and the move reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board_helpers.h"
#include "driver/program_state.h"
#include "test_support.h"

namespace {

Move M(const char* from, const char* to, u16 flags = 0) { return MakeMoveCode(Sq(from), Sq(to), flags); }

class Notation : public ::testing::Test {
 protected:
  void SetUp() override {
    InitEngineForTests();
    saved_mode_ = PBlock.uci_mode;
    PBlock.uci_mode = 1;
  }
  void TearDown() override { PBlock.uci_mode = saved_mode_; }
  // Sets the game position and reads `text` against it.
  static int Read(const char* fen, const char* text, Move* m) {
    SetPosition(&CTD->pos, fen);
    return IsValidMove(text, m);
  }
  i16 saved_mode_ = 1;
};

TEST_F(Notation, CoordinateTextByMode) {
  char buf[16];
  EXPECT_STREQ(MoveToStr(M("e7", "e8", kPromoQueen), buf), "e7e8q");
  EXPECT_STREQ(MoveToStr(kNullMove, buf), "null");
  PBlock.uci_mode = 0;
  EXPECT_STREQ(MoveToStr(M("e7", "e8", kPromoQueen), buf), "e7e8=Q");
}

TEST_F(Notation, WrittenForms) {
  struct Case {
    const char* fen;
    Move move;
    const char* forms[4];
  };
  const Case cases[] = {
      {fen_opn, M("g1", "f3"), {"g1f3", "Nf3", "Ngf3", "N1f3"}},
      {fen_opn, M("e2", "e4"), {"e2e4", "e4", "", ""}},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", M("e4", "d5"), {"e4d5", "exd5", "ed", ""}},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ -", M("e1", "g1"), {"e1g1", "o-o", "O-O", "0-0"}},
      // Only the king is moved for the check test: the rook's check is not seen.
      {"3k4/8/8/8/8/8/8/R3K2R w KQ -", M("e1", "c1"), {"e1c1", "o-o-o", "O-O-O", "0-0-0"}},
      {"2k5/4P3/8/8/8/8/8/4K3 w - -", M("e7", "e8", kPromoQueen), {"e7e8=Q+", "e8=Q+", "=Q+", "+"}},
      {"4k3/8/8/8/8/8/4K3/R6R w - -", M("a1", "d1"), {"a1d1", "Rad1", "Rad1", "R1d1"}},
      // Twins on neither the mover's file nor its rank leave the short form bare.
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", M("b1", "d2"), {"b1d2", "Nd2", "Nbd2", "N1d2"}},
      {"4k3/8/8/R7/8/8/8/R3K3 w - -", M("a1", "a3"), {"a1a3", "R1a3", "Raa3", "R1a3"}},
  };
  for (const Case& c : cases) {
    SetPosition(&CTD->pos, c.fen);
    char s[4][16];
    GenMoveStrings(&CTD->pos, c.move, s[0], s[1], s[2], s[3]);
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(s[i], c.forms[i]) << c.fen << " form " << i;
  }
}

TEST_F(Notation, ReaderAcceptsEveryCommonFormAndRefusesTheRest) {
  struct Case {
    const char* fen;
    const char* text;
    int ok;
    const char* expect;  // coordinate form of the move read
  };
  const char* twins = "4k3/8/8/8/8/5N2/8/1N2K3 w - -";
  const Case cases[] = {
      {fen_opn, "Nf3", 1, "g1f3"},         {fen_opn, "g1f3", 1, "g1f3"},
      {fen_opn, "N1f3", 1, "g1f3"},        {fen_opn, "e4", 1, "e2e4"},
      {fen_opn, "nf3", 0, nullptr},        {fen_opn, "E4", 0, nullptr},
      {fen_opn, "e5", 0, nullptr},         {fen_opn, "", 0, nullptr},
      {fen_opn, "+", 0, nullptr},          {fen_opn, "Nf3#", 0, nullptr},
      {twins, "Nd2", 0, nullptr},          {twins, "Nbd2", 1, "b1d2"},
      {twins, "Nfd2", 1, "f3d2"},          {twins, "N1d2", 1, "b1d2"},
      {twins, "N3d2", 1, "f3d2"},
      // The twin on f3 is pinned, so plain "Nd2" names the b1 knight.
      {"b3k3/8/8/8/8/5N2/8/1N5K w - -", "Nd2", 1, "b1d2"},
      {"2k5/4P3/8/8/8/8/8/4K3 w - -", "e7e8q", 1, "e7e8q"},
      {"2k5/4P3/8/8/8/8/8/4K3 w - -", "e8=Q+", 1, "e7e8q"},
      {"2k5/4P3/8/8/8/8/8/4K3 w - -", "e8q", 1, "e7e8q"},
      {"2k5/4P3/8/8/8/8/8/4K3 w - -", "e8n", 1, "e7e8n"},
      {"2k5/4P3/8/8/8/8/8/4K3 w - -", "e7e8b", 1, "e7e8b"},
      // Short pawn captures onto the b-file are captures, not promotions.
      {"4k3/8/8/1p6/P7/8/8/4K3 w - -", "ab", 1, "a4b5"},
      {"4k3/8/8/1p6/2P5/8/8/4K3 w - -", "cb", 1, "c4b5"},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ -", "O-O", 1, "e1g1"},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ -", "0-0-0", 1, "e1c1"},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ -", "o-o", 1, "e1g1"},
      // Pseudo-legal but leaves the king in check.
      {"4k3/4r3/8/8/8/8/4N3/4K3 w - -", "Nc3", 0, nullptr},
  };
  for (const Case& c : cases) {
    Move m = 0xbeef;
    testing::internal::CaptureStdout();
    int ok = Read(c.fen, c.text, &m);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ok, c.ok) << c.fen << " / " << c.text;
    if (c.ok) {
      char buf[16];
      EXPECT_STREQ(MoveToStr(m, buf), c.expect) << c.text;
    }
    if (std::string(c.text) == "Nd2" && std::string(c.fen) == twins) {
      EXPECT_EQ(out, "ambiguous move\n");
    }
  }
  // The caller's text is never modified.
  char text[] = "e7e8q";
  Move m;
  Read("2k5/4P3/8/8/8/8/8/4K3 w - -", text, &m);
  EXPECT_STREQ(text, "e7e8q");
}

// Every legal move of every perft-suite position printed in each written form
// reads back as the same move when no other legal move shares that form; a
// form shared by exactly two moves is reported as ambiguous.
TEST_F(Notation, EveryWrittenFormReadsBack) {
  REQUIRE_DATA(kPerftSuiteFile);
  for (const PerftSuiteEntry& e : PerftSuiteEntries()) {
    const std::string& fen = e.fen;
    SetPosition(&CTD->pos, fen.c_str());
    std::vector<Move> moves = LegalMoves(&CTD->pos);
    std::vector<std::array<std::string, 4>> forms;
    for (Move move : moves) {
      char s[4][16];
      GenMoveStrings(&CTD->pos, move, s[0], s[1], s[2], s[3]);
      std::array<std::string, 4> f;
      for (int i = 0; i < 4; ++i) f[i] = std::string(s[i]).substr(0, std::string(s[i]).find('+'));
      forms.push_back(f);
    }
    for (size_t m = 0; m < moves.size(); ++m) {
      for (int i = 0; i < 4; ++i) {
        const std::string& text = forms[m][i];
        if (text.empty()) continue;
        int sharing = 0;  // moves with this written form
        for (const auto& other : forms) sharing += std::find(other.begin(), other.end(), text) != other.end();
        Move read = 0;
        testing::internal::CaptureStdout();
        int ok = IsValidMove(text.c_str(), &read);
        std::string out = testing::internal::GetCapturedStdout();
        if (sharing == 1) {
          EXPECT_EQ(ok, 1) << fen << " form " << text;
          EXPECT_EQ(read, moves[m]) << fen << " form " << text;
        } else {
          EXPECT_EQ(ok, 0) << fen << " form " << text;
          EXPECT_EQ(out, sharing == 2 ? "ambiguous move\n" : "") << fen << " form " << text;
        }
      }
      // The text a saved game writes reads back as this move.
      char saved[16];
      UnambiguousMoveText(&CTD->pos, moves[m], saved);
      Move read = 0;
      EXPECT_EQ(IsValidMove(saved, &read), 1) << fen << " saved as " << saved;
      EXPECT_EQ(read, moves[m]) << fen << " saved as " << saved;
    }
  }
}

// The text a saved game writes names its move and no other: the short form
// where it is enough, else the first of from-file, from-rank and squares.
TEST_F(Notation, SavedTextNamesItsMoveAlone) {
  struct Case {
    const char* fen;
    Move move;
    const char* text;
  };
  // Knights on g8 and d7 both reach f6 and share neither file nor rank.
  const char* kTwoKnights = "r2qkb1r/pp1n1ppp/2p1pn2/3p4/8/8/PPPP1PPP/RNBQKBNR b KQkq -";
  const char* kTwoKnightsReady = "r2qkbnr/pp1n1ppp/2p1p3/3p4/8/8/PPPP1PPP/RNBQKBNR b KQkq -";
  // Knights on g8, g4 and e8 all reach f6: g8 shares a file with one and a
  // rank with the other.
  const char* kThreeKnights = "4n1nk/8/8/8/6n1/8/8/4K3 b - -";
  const Case cases[] = {
      {kTwoKnightsReady, M("g8", "f6"), "Ngf6"},
      {kTwoKnightsReady, M("d7", "f6"), "Ndf6"},
      {kTwoKnights, M("f6", "e4"), "Ne4"},  // one knight reaches e4: the short form
      {kThreeKnights, M("g8", "f6"), "g8f6"},
      {kThreeKnights, M("g4", "f6"), "N4f6"},
      {kThreeKnights, M("e8", "f6"), "Nef6"},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ -", M("e1", "g1"), "o-o"},
      {"4k3/8/8/8/8/8/8/R4RK1 w - -", M("a1", "d1"), "Rad1"},
      {"2k5/4P3/8/8/8/8/8/4K3 w - -", M("e7", "e8", kPromoQueen), "e8=Q+"},
  };
  for (const Case& c : cases) {
    ASSERT_GE(SetPosition(&CTD->pos, c.fen), 0) << c.fen;
    char text[16];
    UnambiguousMoveText(&CTD->pos, c.move, text);
    EXPECT_STREQ(text, c.text) << c.fen;
    Move read = kNullMove;
    EXPECT_EQ(IsValidMove(text, &read), 1) << c.fen << " " << text;
    EXPECT_EQ(read, c.move) << c.fen << " " << text;
  }
}

// Splits PGN text into games: the FEN tag (if any) and the move tokens.
struct PgnGame {
  std::string fen = fen_opn;
  std::vector<std::string> moves;
};

std::vector<PgnGame> ParsePgn(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::vector<PgnGame> games;
  bool in_moves = false;
  size_t i = 0;
  int depth = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '[' && depth == 0) {
      size_t end = text.find(']', i);
      std::string tag = text.substr(i, end - i + 1);
      if (in_moves || games.empty()) {
        games.emplace_back();
        in_moves = false;
      }
      if (tag.rfind("[FEN \"", 0) == 0) games.back().fen = tag.substr(6, tag.size() - 8);
      i = end + 1;
    } else if (c == '{') {
      i = text.find('}', i) + 1;
    } else if (c == ';') {
      i = text.find('\n', i);
    } else if (c == '(') {
      ++depth, ++i;
    } else if (c == ')') {
      --depth, ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else {
      size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '{' &&
             text[end] != '(' && text[end] != ')')
        ++end;
      std::string tok = text.substr(i, end - i);
      i = end;
      if (depth) continue;
      size_t dot = tok.find_last_of('.');
      if (dot != std::string::npos) tok = tok.substr(dot + 1);
      if (tok.empty() || tok[0] == '$' || tok == "1-0" || tok == "0-1" || tok == "1/2-1/2" || tok == "*") continue;
      while (!tok.empty() && (tok.back() == '!' || tok.back() == '?' || tok.back() == '#')) tok.pop_back();
      if (games.empty()) games.emplace_back();
      in_moves = true;
      games.back().moves.push_back(tok);
    }
  }
  return games;
}

TEST_F(Notation, EveryGameOfTheSampleFilesReplaysToItsEnd) {
  REQUIRE_DATA("pgn");
  size_t files = 0, moves = 0;
  for (const auto& entry : std::filesystem::directory_iterator(DataPath("pgn"))) {
    if (entry.path().extension() != ".pgn") continue;
    ++files;
    for (const PgnGame& g : ParsePgn(entry.path().string())) {
      ASSERT_GE(SetPosition(&CTD->pos, g.fen.c_str()), 0) << g.fen;
      ASSERT_LT(g.moves.size(), static_cast<size_t>(kHistorySize - 10));
      for (const std::string& tok : g.moves) {
        if (tok == "Z0" || tok == "--") {  // a null move in the record
          MakeNullMove(&CTD->pos);
          continue;
        }
        Move m;
        ASSERT_EQ(IsValidMove(tok.c_str(), &m), 1) << entry.path() << ": " << tok;
        MakeMove(&CTD->pos, m);
        ++moves;
      }
    }
  }
  EXPECT_GT(files, 0u);
  EXPECT_GT(moves, 0u);
}

}  // namespace
