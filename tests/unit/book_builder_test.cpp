// The book builder: which moves go into "tmp_book.bin" and with what weight,
// what of a PGN file is replayed, its failures, and the corpus book against
// the one the polyglot tool builds from the same games.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "book/book_builder.h"
#include "book/polyglot.h"
#include "book_test_util.h"
#include "driver/program_state.h"
#include "test_support.h"

namespace {

using namespace booktest;

// `count` copies of a game: a tag block with the result, then the movetext.
std::string Games(int count, const char* result, const std::string& movetext) {
  std::string one = std::string("[Event \"test\"]\n[Result \"") + result + "\"]\n\n" + movetext + "\n\n";
  std::string out;
  for (int i = 0; i < count; ++i) out += one;
  return out;
}

u64 KeyAfter(const std::string& moves) {
  RecordPtr r = RecordFromFen(fen_opn);
  EXPECT_TRUE(Play(&r->pos, moves)) << moves;
  return GetHashKey(&r->pos);
}

class Builder : public ::testing::Test {
 protected:
  void SetUp() override {
    InitEngineForTests();
    std::memcpy(saved_pgn_, PBlock.pgn_file, sizeof saved_pgn_);
  }
  void TearDown() override { std::memcpy(PBlock.pgn_file, saved_pgn_, sizeof saved_pgn_); }

  // Runs the builder on `pgn_path`; returns its exit code, `out` gets what it printed.
  static int Run(const std::string& pgn_path, std::string* out) {
    std::snprintf(PBlock.pgn_file, sizeof PBlock.pgn_file, "%s", pgn_path.c_str());
    testing::internal::CaptureStdout();
    int rc = PG_CreateBook();
    *out = testing::internal::GetCapturedStdout();
    return rc;
  }
  // Writes `pgn` to games.pgn, builds, and returns the book's entries.
  std::vector<RawEntry> Build(const std::string& pgn, std::string* out) {
    WriteFileText("games.pgn", pgn);
    EXPECT_EQ(Run("games.pgn", out), 0) << *out;
    return ReadBook("tmp_book.bin");
  }
  static std::vector<RawEntry> SortedByKey(std::vector<RawEntry> e) {
    std::stable_sort(e.begin(), e.end(), [](const RawEntry& a, const RawEntry& b) { return a.key < b.key; });
    return e;
  }

  ScratchWorkDir dir_;
  char saved_pgn_[sizeof PBlock.pgn_file];
};

// Score = 4 wins - 2 losses + draws from the mover's view; a move needs a
// score above 9 and at least 3 wins; moves of one position by weight.
TEST_F(Builder, SelectionWeightsAndMessages) {
  std::string pgn = Games(3, "1-0", "1. e4 e5 1-0") +                   // e4 12, e5 -6
                    Games(3, "1-0", "1. Nf3 d5 1-0") +                  // Nf3 13 with the draw below
                    Games(1, "1/2-1/2", "1. Nf3 d5 1/2-1/2") +
                    Games(3, "1-0", "1. d4 1-0") + Games(2, "0-1", "1. d4 Nf6 0-1") +  // d4 8: out
                    Games(2, "1-0", "1. c4 1-0") + Games(2, "1/2-1/2", "1. c4 1/2-1/2") +  // c4 10, 2 wins: out
                    Games(4, "0-1", "1. g3 g6 0-1");                    // black's g6 16
  std::string out;
  std::vector<RawEntry> book = Build(pgn, &out);
  EXPECT_EQ(book, SortedByKey({{KeyAfter(""), PgMove("g1", "f3"), 13},
                               {KeyAfter(""), PgMove("e2", "e4"), 12},
                               {KeyAfter("g2g3"), PgMove("g7", "g6"), 16}}));
  EXPECT_EQ(out,
            " Creating file tmp_book.bin from games in games.pgn\n"
            "\nwriting book file ...\n"
            "\nngames= 20, nmoves= 9\n"
            "done\n\n");
}

TEST_F(Builder, WeightsAreScaledToSixtyThousand) {
  std::string pgn = Games(30000, "1-0", "1. e4 1-0") + Games(3, "1-0", "1. d4 1-0") +
                    Games(18, "1/2-1/2", "1. d4 1/2-1/2");
  std::string out;
  EXPECT_EQ(Build(pgn, &out), (std::vector<RawEntry>{{KeyAfter(""), PgMove("e2", "e4"), 60000},
                                                     {KeyAfter(""), PgMove("d2", "d4"), 15}}));
  EXPECT_NE(out.find("\n.............................\nwriting"), std::string::npos)
      << "one dot per 1024 games";
}

// Castling is written as king takes rook; a rook going from e1 to g1 stays
// the rook move it is.
TEST_F(Builder, CastlingIsWrittenAsKingTakesRook) {
  std::string pgn = Games(3, "1-0", "1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. O-O Nf6 1-0") +
                    Games(3, "1-0", "1. e4 e5 2. Nf3 Nf6 3. Bc4 Bc5 4. Ke2 Ke7 5. Rf1 Rf8 6. Re1 Re8 7. Rg1 1-0");
  std::string out;
  std::vector<RawEntry> book = Build(pgn, &out);
  u64 castles = KeyAfter("e2e4 e7e5 g1f3 b8c6 f1c4 f8c5");
  u64 rook_move = KeyAfter("e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1e2 e8e7 h1f1 h8f8 f1e1 f8e8");
  std::vector<RawEntry> at_castles, at_rook_move;
  for (const RawEntry& e : book) {
    if (e.key == castles) at_castles.push_back(e);
    if (e.key == rook_move) at_rook_move.push_back(e);
  }
  EXPECT_EQ(at_castles, (std::vector<RawEntry>{{castles, PgMove("e1", "h1"), 12}}));
  EXPECT_EQ(at_rook_move, (std::vector<RawEntry>{{rook_move, PgMove("e1", "g1"), 12}}));
}

// Tags, comment lines, comments in braces (also over several lines),
// variations (also nested) and '$' tokens are not replayed.
TEST_F(Builder, OnlyTheMainLineIsReplayed) {
  struct Case {
    const char* name;
    std::string pgn;
    std::vector<RawEntry> book;
    int nmoves;
    int ngames = 3;
  };
  const Case cases[] = {
      {"comments and variations",
       Games(3, "1-0",
             "; a comment line\n1. e4 {a comment that\nruns over two lines} e5 $1 2. Nf3 (2. d4 (2. c3 d5) exd4) "
             "Nc6 $2\n{Bb5 here} 3. Bb5 ;! 1-0"),
       SortedByKey({{KeyAfter(""), PgMove("e2", "e4"), 12},
                    {KeyAfter("e2e4 e7e5"), PgMove("g1", "f3"), 12},
                    {KeyAfter("e2e4 e7e5 g1f3 b8c6"), PgMove("f1", "b5"), 12}}),
       5},
      {"a parenthesis inside a comment that is never closed ends the game",
       Games(3, "1-0", "1. e4 {see (below} e5 2. Nf3 1-0"), {{KeyAfter(""), PgMove("e2", "e4"), 12}}, 1},
      {"a comment line that begins with a tag is comment text",
       Games(3, "1-0", "1. e4 {see\n[Result \"0-1\"] below} e5 2. Nf3 1-0"),
       SortedByKey({{KeyAfter(""), PgMove("e2", "e4"), 12}, {KeyAfter("e2e4 e7e5"), PgMove("g1", "f3"), 12}}), 3},
      {"a command line is passed over", Games(3, "1-0", "1. e4 e5\n[%clk 0:01:00]\n2. Nf3 Nc6 3. Bb5 a6 1-0"),
       SortedByKey({{KeyAfter(""), PgMove("e2", "e4"), 12},
                    {KeyAfter("e2e4 e7e5"), PgMove("g1", "f3"), 12},
                    {KeyAfter("e2e4 e7e5 g1f3 b8c6"), PgMove("f1", "b5"), 12}}),
       6},
      {"an escape line is passed over whatever it holds",
       Games(3, "1-0", "1. e4 e5\n%generated by a tool {see\n  %tags: [Result \"0-1\"]\n2. Nf3 1-0"),
       SortedByKey({{KeyAfter(""), PgMove("e2", "e4"), 12}, {KeyAfter("e2e4 e7e5"), PgMove("g1", "f3"), 12}}), 3},
      {"a brace in a ';' comment line opens no comment",
       Games(3, "1-0", "; engine note: eval {cp\n%generated by a tool\n1. e4 e5 1-0"),
       {{KeyAfter(""), PgMove("e2", "e4"), 12}}, 2},
      {"a stray closing brace closes no later comment",
       Games(3, "1-0", "1. e4 } e5 {see\n[Result \"0-1\"] below} 2. Nf3 1-0"), {{KeyAfter(""), PgMove("e2", "e4"), 12}},
       1},
      {"a game whose Result tag is lost adds nothing to the one before it",
       Games(3, "1-0", "1. d4 d5 2. c4 e6 1-0") + "[Event \"lost\"]\n\n1. e4 e5 1-0\n",
       SortedByKey({{KeyAfter(""), PgMove("d2", "d4"), 12}, {KeyAfter("d2d4 d7d5"), PgMove("c2", "c4"), 12}}), 4},
      {"an unknown result counts the game but records nothing", Games(3, "*", "1. e4 e5 *"), {}, 0},
      {"moves before the first game record nothing", "1. e4 e5\n" + Games(3, "1-0", "1. d4 1-0"),
       {{KeyAfter(""), PgMove("d2", "d4"), 12}}, 1},
      {"a move the board refuses ends the game", Games(3, "1-0", "1. e4 e5 2. Ke3 Nc6 3. Nf3 1-0"),
       {{KeyAfter(""), PgMove("e2", "e4"), 12}}, 2},
      {"an annotation glued to the move ends the game", Games(3, "1-0", "1. e4! e5 2. Nf3 1-0"), {}, 0},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(Build(c.pgn, &out), c.book) << c.name;
    EXPECT_NE(out.find("ngames= " + std::to_string(c.ngames) + ", nmoves= " + std::to_string(c.nmoves) + "\n"),
              std::string::npos)
        << c.name << "\n"
        << out;
  }
}

// A game is replayed for 36 plies at most, however its lines are cut: a
// knight dance repeats every 4 plies, so each of its moves counts 9 times.
TEST_F(Builder, PlyLimitHoldsPerGame) {
  std::string dance;
  for (int move = 1; move <= 150; ++move)
    dance += std::to_string(move) + (move % 2 ? ". Nf3 Nf6 " : ". Ng1 Ng8 ");
  std::string long_comment = "{" + std::string(5000, 'x') + "} ";
  std::string by_lines;  // eight plies to a line: the 36th ply falls inside the fifth line
  for (int move = 1; move <= 20; ++move)
    by_lines += std::to_string(move) + (move % 2 ? ". Nf3 Nf6 " : ". Ng1 Ng8 ") + (move % 4 == 0 ? "\n" : "");
  for (const std::string& movetext : {dance, long_comment + dance, by_lines}) {
    std::string out;
    std::vector<RawEntry> book = Build(Games(3, "1-0", movetext + "1-0"), &out);
    EXPECT_EQ(book, SortedByKey({{KeyAfter(""), PgMove("g1", "f3"), 4 * 27},
                                 {KeyAfter("g1f3 g8f6"), PgMove("f3", "g1"), 4 * 27}}))
        << movetext.substr(0, 80);
    EXPECT_NE(out.find("nmoves= 4\n"), std::string::npos) << out;
  }
}

TEST_F(Builder, FailuresAreReportedAndExitNonZero) {
  std::string out;
  EXPECT_EQ(Run("nosuch.pgn", &out), 1);
  EXPECT_EQ(out, "cannot open PGN file nosuch.pgn: No such file or directory\n");
  EXPECT_FALSE(fs::exists("tmp_book.bin"));

  fs::create_directory("folder.pgn");
  EXPECT_EQ(Run("folder.pgn", &out), 1);
  EXPECT_EQ(out, "cannot read PGN file folder.pgn: Is a directory\n");
  EXPECT_FALSE(fs::exists("tmp_book.bin"));

  // A book that cannot be created: "tmp_book.bin" is a directory that is not empty.
  WriteFileText("games.pgn", Games(3, "1-0", "1. e4 1-0"));
  fs::create_directories("tmp_book.bin/inside");
  EXPECT_EQ(Run("games.pgn", &out), 1);
  EXPECT_NE(out.find("cannot write tmp_book.bin: Is a directory\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("done"), std::string::npos) << out;
}

// An existing "tmp_book.bin" is replaced, and a symbolic link in its place is
// removed, not followed.
TEST_F(Builder, ReplacesTheOldBookWithoutFollowingALink) {
  WriteFileText("other.txt", "keep");
  fs::create_symlink("other.txt", "tmp_book.bin");
  std::string out;
  std::vector<RawEntry> book = Build(Games(3, "1-0", "1. e4 1-0"), &out);
  EXPECT_EQ(book.size(), 1u);
  EXPECT_FALSE(fs::is_symlink("tmp_book.bin"));
  std::ifstream other("other.txt");
  std::string text;
  other >> text;
  EXPECT_EQ(text, "keep");
}

// The corpus book: sorted, readable by the polyglot tool, and every entry is
// also in the book polyglot builds from the same games with the same depth.
TEST_F(Builder, CorpusBookAgreesWithPolyglot) {
  REQUIRE_DATA("pgn/corpus.pgn");
  std::string out;
  ASSERT_EQ(Run(DataPath("pgn/corpus.pgn"), &out), 0) << out;
  EXPECT_NE(out.find("ngames= 2100, nmoves= "), std::string::npos) << out;
  EXPECT_NE(out.find("\ndone\n\n"), std::string::npos) << out;

  std::vector<RawEntry> book = ReadBook("tmp_book.bin");
  ASSERT_GT(book.size(), 100u);
  EXPECT_EQ(fs::file_size("tmp_book.bin"), 16 * book.size());
  for (size_t i = 1; i < book.size(); ++i) {
    ASSERT_LE(book[i - 1].key, book[i].key) << "entry " << i;
    if (book[i - 1].key == book[i].key) {
      EXPECT_GE(book[i - 1].weight, book[i].weight) << "entry " << i;
    }
  }
  for (const RawEntry& e : book) {
    EXPECT_GT(e.weight, 9);
    EXPECT_EQ(e.learn, 0u);
  }

  REQUIRE_POLYGLOT(tool);
  std::string cmd = tool + " info-book -bin tmp_book.bin > info.txt 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  const std::string info_text = ReadFileText("info.txt");
  EXPECT_NE(info_text.find("Positions on lines for white"), std::string::npos) << info_text;

  cmd = tool + " make-book -pgn '" + DataPath("pgn/corpus.pgn") + "'" +
        " -bin reference.bin -max-ply 36 -min-game 1 > make.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::set<std::pair<u64, u16>> reference;
  for (const RawEntry& e : ReadBook("reference.bin")) reference.insert({e.key, e.move});
  for (const RawEntry& e : book)
    EXPECT_TRUE(reference.count({e.key, e.move})) << std::hex << "key " << e.key << " move " << e.move;
}

}  // namespace
