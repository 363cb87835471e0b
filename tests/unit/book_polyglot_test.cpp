// The Polyglot book reader: keys, the file and move encodings, the weighted
// choice and the probe of real and hand-made books.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "book/book_choice.h"
#include "book/polyglot.h"
#include "book/polyglot_format.h"
#include "book/polyglot_keys.h"
#include "book_test_util.h"
#include "driver/options.h"
#include "driver/program_state.h"
#include "test_support.h"

namespace {

using namespace booktest;

// The start position's key, equal to the first published test key below; the Probe books file
// their entries under it.
constexpr u64 kStartKey = 0x463b96181691fc9cULL;

// Builds an engine move code from square names and optional flags, the form that TranslateMove1
// and PG_GetBookMove return.
Move M(const char* from, const char* to, u16 flags = 0) { return MakeMoveCode(Sq(from), Sq(to), flags); }

// ---------------------------------------------------------------- keys

TEST(PolyglotKeys, TableEqualsThePublishedOne) {
  // The reference table is read from an installed copy of the format description; without it the
  // test is skipped rather than failed.
  const char* doc = "/usr/share/doc/polyglot/book_format.html";
  std::ifstream in(doc);
  if (!in) GTEST_SKIP() << doc << " not found (Debian package polyglot)";
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t begin = text.find("Random64[781]");
  ASSERT_NE(begin, std::string::npos);
  std::string table = text.substr(begin, text.find("};", begin) - begin);
  std::vector<u64> published;
  // Each value is written as "0x" and 16 hex digits; resuming the search 18 characters on passes
  // the value just read and lands on the next one.
  for (size_t at = table.find("0x"); at != std::string::npos; at = table.find("0x", at + 18))
    published.push_back(std::stoull(table.substr(at + 2, 16), nullptr, 16));
  // All 781 values must be found first, so text that parses short fails here instead of comparing
  // shifted indexes.
  ASSERT_EQ(published.size(), 781u);
  for (int i = 0; i < 781; ++i) EXPECT_EQ(Random64[i], published[i]) << "index " << i;
}

// The published test keys, reached by playing the moves and by the published
// FEN (whose en-passant square is given even when no pawn can take).
TEST(PolyglotKeys, PublishedTestKeys) {
  struct Case {
    const char* moves;
    const char* fen;
    u64 key;
  };
  const Case cases[] = {
      {"", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0x463b96181691fc9cULL},
      {"e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 0x823c9b50fd114196ULL},
      {"e2e4 d7d5", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", 0x0756b94461c50fb0ULL},
      {"e2e4 d7d5 e4e5", "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2", 0x662fafb965db29d4ULL},
      {"e2e4 d7d5 e4e5 f7f5", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
       0x22a48b5a8e47ff78ULL},
      {"e2e4 d7d5 e4e5 f7f5 e1e2", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR b kq - 0 3",
       0x652a607ca3f242c1ULL},
      {"e2e4 d7d5 e4e5 f7f5 e1e2 e8f7", "rnbq1bnr/ppp1pkpp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR w - - 0 4",
       0x00fdd303c946bdd9ULL},
      {"a2a4 b7b5 h2h4 b5b4 c2c4", "rnbqkbnr/p1pppppp/8/8/PpP4P/8/1P1PPPP1/RNBQKBNR b KQkq c3 0 3",
       0x3c8123ea7b067637ULL},
      {"a2a4 b7b5 h2h4 b5b4 c2c4 b4c3 a1a3", "rnbqkbnr/p1pppppp/8/8/P6P/R1p5/1P1PPPP1/1NBQKBNR b Kkq - 0 4",
       0x5c3f9b829b279560ULL},
  };
  // Each key is reached twice, by incremental updates while playing the moves from the start and
  // by setting the FEN directly; both must equal the published key.
  for (const Case& c : cases) {
    RecordPtr played = RecordFromFen(fen_opn);
    ASSERT_TRUE(Play(&played->pos, c.moves)) << c.moves;
    EXPECT_EQ(GetHashKey(&played->pos), c.key) << "after " << c.moves;
    RecordPtr set = RecordFromFen(c.fen);
    EXPECT_EQ(GetHashKey(&set->pos), c.key) << c.fen;
  }
}

// ---------------------------------------------------------------- file and moves

TEST(BookFormat, EntriesAreBigEndianAndShortReadsFail) {
  ScratchWorkDir dir;
  // Every byte of the four fields differs, so a swapped byte order or a misplaced field shows in
  // the comparison.
  BookEntry e{0x0102030405060708ULL, 0x090a, 0x0b0c, 0x0d0e0f10};
  {
    std::FILE* f = std::fopen("one.bin", "wb");
    ASSERT_TRUE(WriteEntry(f, e));
    std::fclose(f);
  }
  // ReadBook decodes the file without ReadEntry, so the big-endian layout is checked on its own.
  EXPECT_EQ(ReadBook("one.bin"), (std::vector<RawEntry>{{0x0102030405060708ULL, 0x090a, 0x0b0c, 0x0d0e0f10}}));

  std::FILE* f = std::fopen("one.bin", "rb");
  BookEntry back{};
  // ReadEntry returns 0 for a whole entry and 1 once no entry is left.
  EXPECT_EQ(ReadEntry(f, &back), 0);
  EXPECT_EQ(back.key, e.key);
  EXPECT_EQ(back.move, e.move);
  EXPECT_EQ(back.weight, e.weight);
  EXPECT_EQ(back.learn, e.learn);
  EXPECT_EQ(ReadEntry(f, &back), 1);  // end of file
  std::fclose(f);

  // A file cut to 15 of an entry's 16 bytes must also read as failure, not as a partly filled
  // entry.
  WriteFileText("short.bin", EncodeEntries({{1, 2, 3}}).substr(0, 15));
  f = std::fopen("short.bin", "rb");
  EXPECT_EQ(ReadEntry(f, &back), 1);
  std::fclose(f);
}

// A king move from e1 or e8 onto a corner becomes castling only when a king stands on that square;
// with a rook there the same code stays a rook move. Promotion field values 1 to 4 give knight,
// bishop, rook and queen, 5 gives no promotion flag, and move 0 gives 0.
TEST(BookMoves, CastlingOnlyForAKingOnItsStartSquareAndPromotionFlags) {
  struct Case {
    const char* fen;
    u16 pg_move;
    Move expected;
  };
  const char* castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
  const char* rook_on_e1 = "k7/8/8/8/8/8/8/3KR3 w - -";
  const char* rook_on_e8 = "3kr3/8/8/8/8/8/8/K7 b - -";
  const char* promote = "8/1P2k3/8/8/8/8/8/4K3 w - -";
  const Case cases[] = {
      {castles, PgMove("e1", "h1"), M("e1", "g1")},
      {castles, PgMove("e1", "a1"), M("e1", "c1")},
      {castles, PgMove("e8", "h8"), M("e8", "g8")},
      {castles, PgMove("e8", "a8"), M("e8", "c8")},
      {rook_on_e1, PgMove("e1", "h1"), M("e1", "h1")},
      {rook_on_e1, PgMove("e1", "a1"), M("e1", "a1")},
      {rook_on_e8, PgMove("e8", "h8"), M("e8", "h8")},
      {promote, PgMove("b7", "b8", 1), M("b7", "b8", kPromoKnight)},
      {promote, PgMove("b7", "b8", 2), M("b7", "b8", kPromoBishop)},
      {promote, PgMove("b7", "b8", 3), M("b7", "b8", kPromoRook)},
      {promote, PgMove("b7", "b8", 4), M("b7", "b8", kPromoQueen)},
      {promote, PgMove("b7", "b8", 5), M("b7", "b8")},
      {fen_opn, 0, 0},
  };
  for (const Case& c : cases) {
    RecordPtr r = RecordFromFen(c.fen);
    EXPECT_EQ(TranslateMove1(&r->pos, c.pg_move), c.expected) << c.fen << " move " << c.pg_move;
  }
}

// Every legal move of every perft-suite position survives the way into the
// Polyglot encoding and back; castling is written as king takes rook.
TEST(BookMoves, EveryLegalMoveRoundTrips) {
  REQUIRE_DATA(kPerftSuiteFile);
  int castles = 0;
  for (const PerftSuiteEntry& e : PerftSuiteEntries()) {
    RecordPtr r = RecordFromFen(e.fen);
    for (Move m : LegalMoves(&r->pos)) {
      // The moving piece is read before encoding, since a king's two-square move is encoded
      // differently from other moves.
      int piece = r->pos.board[MoveFrom(m)];
      u16 pg = PolyglotMove(m, piece);
      EXPECT_EQ(TranslateMove1(&r->pos, pg), m) << e.fen << " move " << m;
      // A king moving two squares is castling: the expected code has the king's square in bits 6
      // and up and the rook's square in the low six bits, three files right for the short side and
      // four left for the long.
      if (PieceKind(piece) == kKing && (MoveTo(m) == MoveFrom(m) + 2 || MoveTo(m) == MoveFrom(m) - 2)) {
        ++castles;
        int rook = MoveTo(m) > MoveFrom(m) ? MoveFrom(m) + 3 : MoveFrom(m) - 4;
        EXPECT_EQ(pg, (MoveFrom(m) << 6) | rook);
      }
    }
  }
  // At least one castling move must have been seen, or the castling branch above would have gone
  // untested.
  EXPECT_GT(castles, 0);
}

// ---------------------------------------------------------------- choice

TEST(BookChoice, AdjustedWeightsAndVarietyBonus) {
  // The expected numbers fit this rule: the bonus is (variety - 25) hundredths of the first
  // entry's weight, truncated; each nonzero weight plus the bonus, floored at 0, is scaled so the
  // raw weights sum to 10000. For {3, 1} at variety 100: bonus 2, (3 + 2) / 4 gives 12500 and (1 +
  // 2) / 4 gives 7500.
  struct Case {
    std::vector<u16> weights;
    int variety;
    int bonus;
    std::vector<int> adjusted;
  };
  const Case cases[] = {
      {{3, 1}, 25, 0, {7500, 2500}},
      {{3, 1}, 100, 2, {12500, 7500}},  // 0.75 * 3 truncated
      {{3, 1}, 0, 0, {7500, 2500}},     // -0.75 truncates to 0
      {{100, 10}, 0, -25, {6818, 0}},   // the weak move drops out
      {{0, 5}, 100, 0, {0, 10000}},     // weight 0 takes no share
      {{40, 0, 10}, 100, 30, {14000, 0, 8000}},
      {{0, 0}, 25, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<BookEntry> e;
    for (u16 w : c.weights) e.push_back({kStartKey, 0, w, 0});
    BookWeights w = WeighBookEntries(e.data(), static_cast<int>(e.size()), c.variety);
    EXPECT_EQ(w.bonus, c.bonus);
    int sum = 0;
    for (size_t i = 0; i < e.size(); ++i) {
      EXPECT_EQ(w.adjusted[i], c.adjusted[i]) << "entry " << i << " variety " << c.variety;
      sum += c.adjusted[i];
    }
    // sum totals the adjusted weights, not the raw ones: 20000 for {3, 1} at variety 100.
    EXPECT_EQ(w.sum, sum);
  }
}

TEST(BookChoice, ThresholdWrapsInThirtyTwoBits) {
  for (int v : {0, 1, 12345, 43485, RAND_MAX}) {
    // The product is masked to 32 bits before the modulo, so it wraps as 32-bit unsigned
    // arithmetic would; the threshold is that result mod 1000 in thousandths of the sum, and 0
    // when the sum is 0.
    u64 q = ((static_cast<u64>(v) * 98765 + 123456789) & 0xffffffffULL) % 1000;
    EXPECT_EQ(BookThreshold(v, 10000), static_cast<int>(q * 10)) << v;
    EXPECT_EQ(BookThreshold(v, 0), 0);
  }
  EXPECT_EQ(BookThreshold(0, 10000), 7890);  // 123456789 mod 1000 = 789
}

TEST(BookChoice, EntryWhoseRunningSumLiesBelowTheThreshold) {
  struct Case {
    std::vector<u16> weights;
    int variety;
    int r;
    int chosen;
  };
  // The chosen entry is the first, passing adjusted weights of 0, whose running sum reaches r:
  // with 7500 and 2500, r = 7500 still picks entry 0 and 7501 picks entry 1; with no nonzero
  // weight the result is -1.
  const Case cases[] = {
      {{3, 1}, 25, 0, 0},       {{3, 1}, 25, 7500, 0},  {{3, 1}, 25, 7501, 1},
      {{3, 1}, 25, 9990, 1},    {{0, 5}, 25, 0, 1},  // weight 0 is skipped even as the default
      {{0, 5}, 25, 5000, 1},    {{2, 0, 2}, 25, 5001, 2}, {{0, 0}, 25, 0, -1},
      {{100, 10}, 0, 6000, 0},  // the dropped move (adjusted 0) is never taken
  };
  for (const Case& c : cases) {
    std::vector<BookEntry> e;
    for (u16 w : c.weights) e.push_back({kStartKey, 0, w, 0});
    int n = static_cast<int>(e.size());
    BookWeights w = WeighBookEntries(e.data(), n, c.variety);
    EXPECT_EQ(ChooseBookEntry(e.data(), n, w, c.r), c.chosen) << "r " << c.r;
  }
}

// ---------------------------------------------------------------- probe

class Probe : public ::testing::Test {
 protected:
  // The probe settings are process-wide, so mode, noise and variety are saved here and restored in
  // TearDown; variety 25 gives a bonus of 0, leaving the raw shares.
  void SetUp() override {
    InitEngineForTests();
    saved_mode_ = PBlock.uci_mode;
    saved_noise_ = PBlock.noise;
    saved_variety_ = Personality.OwnBook_Variety;
    Uci();
    Personality.OwnBook_Variety = 25;
  }
  void TearDown() override {
    PBlock.uci_mode = saved_mode_;
    PBlock.noise = saved_noise_;
    Personality.OwnBook_Variety = saved_variety_;
  }
  static void Uci() { PBlock.uci_mode = 1; }
  // Console mode also clears noise, since with noise set the console prints nothing.
  static void Console() {
    PBlock.uci_mode = 0;
    PBlock.noise = 0;
  }
  // Probes and returns the move; `out` gets what was printed.
  static Move Ask(Position* pos, const std::string& path, std::string* out) {
    // Stdout is captured only around the probe, so out holds exactly what it printed.
    testing::internal::CaptureStdout();
    Move m = PG_GetBookMove(pos, path.c_str());
    *out = testing::internal::GetCapturedStdout();
    return m;
  }
  // A book holding `entries` at the start position's key.
  static std::string StartBook(const ScratchDir& dir, std::vector<std::pair<u16, u16>> moves) {
    // Entries are written under kStartKey in the given order, which is the order the probe lists
    // them in.
    std::vector<RawEntry> e;
    for (auto [move, weight] : moves) e.push_back({kStartKey, move, weight});
    std::string path = dir.File("start.bin");
    WriteFileText(path, EncodeEntries(e));
    return path;
  }

  ScratchWorkDir dir_;
  i16 saved_mode_ = 1, saved_variety_ = 25;
  double saved_noise_ = 0;
};

TEST_F(Probe, NoFileNoEntryOrShortFileGivesNothingSilently) {
  RecordPtr r = RecordFromFen(fen_opn);
  WriteFileText("empty.bin", "");
  WriteFileText("short.bin", EncodeEntries({{kStartKey, PgMove("e2", "e4"), 1}}).substr(0, 15));
  // Both files are sorted and hold keys only below, or only above, the start key, so a search must
  // run off either end without a match.
  WriteFileText("below.bin", EncodeEntries({{1, PgMove("e2", "e4"), 1}, {kStartKey - 1, PgMove("e2", "e4"), 1}}));
  WriteFileText("above.bin", EncodeEntries({{kStartKey + 1, PgMove("e2", "e4"), 1}, {~0ULL, PgMove("e2", "e4"), 1}}));
  fs::create_directory("folder.bin");
  // The empty name, a missing file, a directory, an empty file and a partial entry are also tried;
  // each must give move 0 and print nothing in either mode.
  for (const char* path : {"", "missing.bin", "folder.bin", "empty.bin", "short.bin", "below.bin", "above.bin"}) {
    for (bool uci : {true, false}) {
      uci ? Uci() : Console();
      std::string out;
      EXPECT_EQ(Ask(&r->pos, path, &out), 0) << path;
      EXPECT_EQ(out, "") << path;
    }
  }
}

// The candidates listed are exactly the entries of the position's key in the
// book file, read here independently, in file order, without weight 0.
TEST_F(Probe, ListsExactlyTheEntriesOfThePosition) {
  REQUIRE_DATA("books/performance.bin");
  std::vector<std::string> books = {DataPath("books/performance.bin")};
  const char* gnuchess = "/usr/share/games/gnuchess/book.bin";
  // The system book is added only when readable, so the test still runs with the bundled book
  // alone.
  if (access(gnuchess, R_OK) == 0) books.push_back(gnuchess);
  const char* lines[] = {"", "e2e4", "e2e4 e7e5 g1f3", "d2d4 g8f6 c2c4", "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4"};
  Console();
  for (const std::string& book : books) {
    std::vector<RawEntry> all = ReadBook(book);
    for (const char* moves : lines) {
      RecordPtr r = RecordFromFen(fen_opn);
      ASSERT_TRUE(Play(&r->pos, moves));
      u64 key = GetHashKey(&r->pos);
      std::vector<std::pair<std::string, int>> expected;
      int seen = 0;
      for (const RawEntry& e : all) {
        // seen counts every entry of the key, weight 0 included, so only the first kMaxBookEntries
        // of the key are candidates; entries of weight 0 among them are then left out.
        if (e.key != key || ++seen > kMaxBookEntries || e.weight == 0) continue;
        // Bits 6 to 11 hold the from square and bits 0 to 5 the to square, both indexes into the
        // square-name table tbl.
        std::string text = std::string(tbl[(e.move >> 6) & 63]) + tbl[e.move & 63];
        // No castling is possible in these positions yet.
        expected.emplace_back(text, e.weight);
      }
      ASSERT_FALSE(expected.empty()) << book << " has no entry after '" << moves << "'";

      std::string out;
      Move m = Ask(&r->pos, book, &out);
      std::vector<std::pair<std::string, int>> listed;
      std::string selected;
      std::istringstream in(out);
      for (std::string line; std::getline(in, line);) {
        char text[8];
        int weight;
        // A console line is either a candidate with its weight after "cnt=" or "selecting" with
        // the chosen move; any other line fails the test.
        if (std::sscanf(line.c_str(), "  %7s  cnt= %d,", text, &weight) == 2) listed.emplace_back(text, weight);
        else if (line.rfind("selecting ", 0) == 0) selected = line.substr(10);
        else ADD_FAILURE() << "unexpected line: " << line;
      }
      EXPECT_EQ(listed, expected) << book << " after '" << moves << "'";
      ASSERT_NE(m, 0);
      // The played move, printed from its squares, must match the selecting line and be one of the
      // listed candidates.
      std::string played = std::string(tbl[MoveFrom(m)]) + tbl[MoveTo(m)];
      EXPECT_EQ(selected, played);
      bool among = false;
      for (auto& [text, weight] : expected) among |= text == played;
      EXPECT_TRUE(among) << played;
    }
  }
}

// With a fixed rand() value the choice follows the threshold arithmetic, and
// the UCI line names both candidates.
TEST_F(Probe, FixedRandomValueDecidesTheChoice) {
  RecordPtr r = RecordFromFen(fen_opn);
  std::string book = StartBook(dir_, {{PgMove("e2", "e4"), 3}, {PgMove("d2", "d4"), 1}});
  std::set<Move> seen;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::srand(seed);
    u64 v = static_cast<u64>(std::rand());
    int q = static_cast<int>(((v * 98765 + 123456789) & 0xffffffffULL) % 1000);
    // With weights 3 and 1 at variety 25 the adjusted weights are 7500 and 2500, so a threshold q
    // * 10 above 7500 passes e2e4 and picks d2d4.
    Move expected = q * 10 > 7500 ? M("d2", "d4") : M("e2", "e4");  // r = q * 0.001 * 10000
    // Reseeding before the probe makes its rand() draw the same v as computed above.
    std::srand(seed);
    std::string out;
    Move m = Ask(&r->pos, book, &out);
    EXPECT_EQ(m, expected) << "seed " << seed;
    // The UCI line lists both candidates in file order, without weights, whichever is chosen.
    EXPECT_EQ(out, "info string ( book moves are: e2e4 d2d4  )\n");
    seen.insert(m);
  }
  // Forty seeds must produce both moves, so the prediction is checked on each side of 7500.
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Probe, VarietyShowsInTheConsoleLines) {
  RecordPtr r = RecordFromFen(fen_opn);
  std::string book = StartBook(dir_, {{PgMove("e2", "e4"), 3}, {PgMove("d2", "d4"), 1}});
  Console();
  // Variety 100 gives a bonus of 2 from the first weight 3, so the raw shares 75% and 25% become
  // 12500 and 7500 of 20000, that is 62.50% and 37.50%.
  Personality.OwnBook_Variety = 100;
  std::srand(7);
  std::string out;
  Move m = Ask(&r->pos, book, &out);
  // The seed is set but the choice is read from the result, so only the listed percentages are
  // pinned.
  std::string chosen = m == M("e2", "e4") ? "e2e4" : "d2d4";
  EXPECT_EQ(out,
            "  e2e4  cnt=     3, weight= 75.00% -> 62.50%\n"
            "  d2d4  cnt=     1, weight= 25.00% -> 37.50%\n"
            "selecting " + chosen + "\n");
  // With noise set the console lines are gone, yet a move is still returned.
  PBlock.noise = 9999;
  EXPECT_NE(Ask(&r->pos, book, &out), 0);
  EXPECT_EQ(out, "");
}

TEST_F(Probe, WeightZeroIsNeverListedOrChosen) {
  RecordPtr r = RecordFromFen(fen_opn);
  std::string book = StartBook(dir_, {{PgMove("e2", "e4"), 0}, {PgMove("d2", "d4"), 5}});
  // Seeds for which the threshold is 0 (rand() gives q = 0) take the default entry.
  std::vector<unsigned> seeds = {1, 2, 3};
  // Seeds are searched until one gives q = 0, a threshold of 0 that the zero-weight first entry
  // would already reach if weight 0 were not passed over; the bound ends a search that finds none.
  for (unsigned s = 1; seeds.size() < 4 && s < 1000000; ++s) {
    std::srand(s);
    u64 v = static_cast<u64>(std::rand());
    if (((v * 98765 + 123456789) & 0xffffffffULL) % 1000 == 0) seeds.push_back(s);
  }
  ASSERT_EQ(seeds.size(), 4u);
  for (unsigned s : seeds) {
    std::srand(s);
    std::string out;
    EXPECT_EQ(Ask(&r->pos, book, &out), M("d2", "d4")) << "seed " << s;
    EXPECT_EQ(out, "info string ( book moves are: d2d4  )\n");
  }
  // With every weight 0 nothing can be chosen: UCI mode prints an empty list, and the console
  // prints move 0, whose from and to squares are both index 0, as a1a1.
  std::string zero = StartBook(dir_, {{PgMove("e2", "e4"), 0}, {PgMove("d2", "d4"), 0}});
  std::string out;
  EXPECT_EQ(Ask(&r->pos, zero, &out), 0);
  EXPECT_EQ(out, "info string ( book moves are:  )\n");
  Console();
  EXPECT_EQ(Ask(&r->pos, zero, &out), 0);
  EXPECT_EQ(out, "selecting a1a1\n");
}

// A book cannot make the engine play a move that is not legal here.
TEST_F(Probe, OnlyLegalMovesArePlayed) {
  struct Case {
    const char* fen;
    u16 pg_move;
    Move expected;
  };
  const Case cases[] = {
      {fen_opn, PgMove("e2", "e5"), 0},                                      // no such move
      {fen_opn, PgMove("e7", "e5"), 0},                                      // the other side's move
      {fen_opn, PgMove("e2", "e4", 4), 0},                                   // a promotion flag on a pawn push
      {"4k3/8/8/8/8/8/8/R3K2R w - -", PgMove("e1", "h1"), 0},                // castling without the right
      {"4k3/8/8/8/8/8/8/R3K2R w K -", PgMove("e1", "h1"), M("e1", "g1")},    // castling
      {"k7/8/8/8/8/8/8/3KR3 w - -", PgMove("e1", "h1"), M("e1", "h1")},      // a rook move, not castling
      {"4k3/8/8/8/8/8/4r3/4K3 w - -", PgMove("e1", "d1"), M("e1", "d1")},    // legal king move
      {"4k3/8/8/8/8/8/3r4/4K3 w - -", PgMove("e1", "d1"), 0},                // into check
  };
  // Each book holds one entry under the position's own key with weight 10, so the probe always
  // finds it; the move comes back only if it is legal here, else 0.
  for (const Case& c : cases) {
    RecordPtr r = RecordFromFen(c.fen);
    u64 key = GetHashKey(&r->pos);
    WriteFileText("one.bin", EncodeEntries({{key, c.pg_move, 10}}));
    std::string out;
    EXPECT_EQ(Ask(&r->pos, "one.bin", &out), c.expected) << c.fen << " move " << c.pg_move;
    // The UCI candidate line is printed even when the move is then refused.
    EXPECT_EQ(out.rfind("info string ( book moves are: ", 0), 0u) << out;
  }
}

// Of 200 entries for one position only the first 128 count, and the UCI line
// stays within its 256-byte buffer.
TEST_F(Probe, TwoHundredEntriesForOnePosition) {
  RecordPtr r = RecordFromFen(fen_opn);
  std::vector<std::pair<u16, u16>> moves;
  // The 128 weak entries come first in the file and fill the candidate limit, so the 72 heavy e2e4
  // entries behind them are never counted and a2a3 is the only move.
  for (int i = 0; i < 128; ++i) moves.push_back({PgMove("a2", "a3"), 1});
  for (int i = 128; i < 200; ++i) moves.push_back({PgMove("e2", "e4"), 60000});
  std::string book = StartBook(dir_, moves);
  for (unsigned seed = 1; seed <= 5; ++seed) {
    std::srand(seed);
    std::string out;
    EXPECT_EQ(Ask(&r->pos, book, &out), M("a2", "a3"));
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n');
    std::string line = out.substr(0, out.size() - 1);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // 128 candidates at five characters each cannot fit in 255, so the list is cut, yet it must
    // still end on a whole move and the closing "  )".
    EXPECT_LE(line.size(), 255u);
    EXPECT_EQ(line.rfind("info string ( book moves are: a2a3 a2a3 ", 0), 0u);
    EXPECT_EQ(line.substr(line.size() - 7), "a2a3  )");
    EXPECT_EQ(line.find("e2e4"), std::string::npos);
  }
  Console();
  std::string out;
  Ask(&r->pos, book, &out);
  size_t listed = 0;
  // The console lists every counted entry, so exactly 128 "cnt=" lines appear.
  for (size_t at = out.find("cnt="); at != std::string::npos; at = out.find("cnt=", at + 1)) ++listed;
  EXPECT_EQ(listed, 128u);
  EXPECT_EQ(out.find("e2e4"), std::string::npos);
}

}  // namespace
