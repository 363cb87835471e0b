// A fault costs only the text it touches: every PGN reader (the book
// builder, the scanner in its four modes, the console's "load") reads every
// other game of a damaged file as it reads it in the sound one, and reads a
// file whose damage touches no move (a mark, stray text between tags, a
// cut tag value, a '%' line) exactly as the sound one.  The damages are
// generated (pgn_damage.h): each kind of damage, from fixed seeds, at
// places drawn in the tag section, the movetext, inside a comment and at
// the game's end, and together they must reach every place each kind can
// reach.  A table of damages found in real files holds the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "driver_fixture.h"
#include "layout_fixtures.h"
#include "pgn_damage.h"
#include "pgn_readings.h"

namespace {

// The seeds of each kind's damages: fixed, so that a failure repeats.
constexpr std::uint32_t kSeeds = 16;

class PgnDamageTest : public DriverTest {};

TEST_F(PgnDamageTest, AFaultInOneGameNeverCostsAnother) {
  const std::string corpus = DataAvailable("pgn/corpus.pgn") ? ReadFileText(DataPath("pgn/corpus.pgn")) : "";
  const PgnGames games(DamageFixture(corpus));
  ASSERT_GE(games.Count(), 6);
  DamageCheck check(games);
  for (int k = 0; k < kDamageKinds; ++k) {
    const auto kind = static_cast<DamageKind>(k);
    std::uint32_t reached = 0;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
      const Damage damage = games.Damaged(kind, SeededChoices(seed * 101 + k));
      reached |= damage.place;
      EXPECT_EQ(check.Check(damage), "") << "seed " << seed << ": " << damage.what << ":\n"
                                         << VisibleLayout(damage.text);
    }
    const std::uint32_t missing = DamagePlacesOf(kind) & ~reached;
    EXPECT_EQ(missing, 0u) << DamageKindName(kind) << ": no damage " << DamagePlaceNames(missing);
  }
}

// The fixture's second game is short, and the first moves of the third are
// legal after it: when the third game's Result tag (which starts a game in
// the book builder) or its Event tag (by which "load" counts games) is
// lost, its moves must not run on after the second game's.
TEST_F(PgnDamageTest, AGameWhoseResultOrEventTagIsLostAddsNothingToTheOneBefore) {
  const PgnGames games(DamageFixture(""));
  DamageCheck check(games);
  for (const std::string tag : {"[Result \"1-0\"]\n", "[Event \"Club match\"]\n"}) {
    SCOPED_TRACE(tag);
    Damage damage;
    damage.kind = DamageKind::kCutTagLine;
    damage.game = 2;
    std::string third = games.Join(2, 3);
    ASSERT_NE(third.find(tag), std::string::npos);
    third.erase(third.find(tag), tag.size());
    damage.text = games.Join(0, 2) + third + games.Join(3, games.Count());
    EXPECT_EQ(check.Check(damage), "");
  }
}

// Three copies of one game that White wins (so its moves reach the book),
// with tags after its Result tag, as many files write them; in the second,
// `from` is replaced by `to`.
std::string ThreeGames(const std::string& from = "", const std::string& to = "") {
  const std::string game =
      "[Event \"a\"]\n[Site \"?\"]\n[Date \"2024.01.15\"]\n[Round \"1\"]\n[Result \"1-0\"]\n"
      "[Termination \"normal\"]\n[Annotator \"x\"]\n\n"
      "1. e4 {+0.30/9} e5 {-0.20/9} 2. Nf3 {+0.30/9} Nc6 {-0.20/9}\n3. Bb5 {+0.40/9} a6 {-0.30/9} 1-0\n\n";
  std::string damaged = game;
  if (!from.empty()) {
    const std::size_t at = damaged.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) damaged.replace(at, from.size(), to);
  }
  return game + damaged + game;
}

TEST_F(PgnDamageTest, MarksStrayTextAndCutValuesCostNoMove) {
  struct Case {
    const char* name;
    std::string from, to;
    // Only the book builder knows variations and ';' comments: the scanner
    // and "load" read their words as moves.
    bool book_only = false;
  };
  const Case cases[] = {
      {"a mark on a line of its own", "Nc6 {-0.20/9}\n", "Nc6 {-0.20/9}\n[#]\n"},
      {"a word mark on a line of its own", "Nc6 {-0.20/9}\n", "Nc6 {-0.20/9}\n[Diagram]\n"},
      {"a number mark", "Nc6 {-0.20/9}\n", "Nc6 {-0.20/9}\n[1]\n"},
      {"a mark before the moves of a line", "3. Bb5", "[see the note] 3. Bb5"},
      {"a mark inside a movetext line", "2. Nf3", "[Diagram] 2. Nf3"},
      {"a comment line between tags", "[Termination", "{pre-game note}\n[Termination"},
      {"a tag value cut by a line end", "2024.01.", "2024.01.\n"},
      {"a glyph after a tag", "[Site \"?\"]", "[Site \"?\"] !"},
      {"a stray word before a tag", "[Termination", "#[Termination"},
      {"a dash before a tag", "[Annotator", "-[Annotator"},
      {"a result value cut by a line end", "[Result \"1-", "[Result \"1-\n"},
      {"a variation between tags", "[Annotator", "(1. e4)\n[Annotator", true},
      {"a pair over many lines of layout", "[Annotator \"x\"]", "[Annotator\n" + std::string(70, '\n') + "\"x\"]"},
      {"an escape line between tags", "[Annotator", "%exported\n[Annotator"},
      // Neither begins the movetext: the tags after them are the game's own.
      {"a NAG line after the Result tag", "[Termination", "$1\n[Termination"},
      {"a ';' comment line after the Result tag", "[Termination", "; from the club's file\n[Termination", true},
  };
  PgnReading plain;
  std::string error;
  ASSERT_TRUE(ReadPgnInChild(ThreeGames(), 3, &plain, &error)) << error;
  ASSERT_EQ(plain.book_moves, 6);
  ASSERT_FALSE(plain.book.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = ThreeGames(c.from, c.to);
    PgnReading got;
    ASSERT_TRUE(ReadPgnInChild(text, 3, &got, &error)) << error;
    EXPECT_EQ(got.book, plain.book);
    EXPECT_EQ(got.book_games, plain.book_games);
    EXPECT_EQ(got.book_moves, plain.book_moves);
    if (c.book_only) continue;
    for (int mode = 1; mode <= 4; ++mode) EXPECT_EQ(got.scan[mode], plain.scan[mode]) << "-scan_pgn" << mode;
    EXPECT_EQ(got.boards, plain.boards);
  }
}

// Readings of two files that must agree: the book (when `book`), and
// "load" of game numbers 1 to `boards` (none when 0).  A game whose Event
// tag is lost keeps its Result tag, which the book builder counts as a
// game: those rows check "load" alone.
struct SameReading {
  const char* name;
  std::string text, reference;
  bool book;
  int boards;
};

void ExpectSameReadings(const SameReading& c) {
  SCOPED_TRACE(c.name);
  const int games = std::max(c.boards, 1);
  PgnReading got, want;
  std::string error;
  ASSERT_TRUE(ReadPgnInChild(c.text, games, &got, &error)) << error;
  ASSERT_TRUE(ReadPgnInChild(c.reference, games, &want, &error)) << error;
  if (c.book) {
    EXPECT_EQ(got.book, want.book);
    EXPECT_EQ(got.book_games, want.book_games);
    EXPECT_EQ(got.book_moves, want.book_moves);
  }
  if (c.boards > 0) {
    EXPECT_EQ(got.boards, want.boards);
  }
}

std::string Times3(const std::string& text) { return text + text + text; }

// A tag line ends a game once its movetext has begun: with a move, or with
// its game-end token.  So a game whose Result tag (which starts a game in
// the book builder) or Event tag (by which "load" counts games) is lost
// adds nothing to the game before it, a game of no moves ("1-0" alone, a
// forfeit) included; a game of tags alone still takes the next game's
// moves.  Each file reads as the one without the game whose tag is lost.
TEST_F(PgnDamageTest, AGameEndsAtATagLineOnceItsMovetextHasBegun) {
  auto game = [](const std::string& tags, const std::string& moves) { return tags + "\n" + moves + "\n\n"; };
  // A game from the position after 1. e4, Black to move: legal after a
  // game that ends with 1. e4.
  const std::string after_e4 = "[SetUp \"1\"]\n[FEN \"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\"]\n";
  const std::string black_first = "1... e5 2. Nf3 Nc6 3. Bb5 0-1";
  const std::string c = game("[Event \"C\"]\n[Result \"1/2-1/2\"]\n", "1. e4 e5 1/2-1/2");
  std::vector<SameReading> cases;
  for (const char* end : {"1-0", "1/2-1/2", "*"}) {
    const std::string forfeit = game("[Event \"A\"]\n[Result \"" + std::string(end) + "\"]\n", end);
    cases.push_back({"a game of no moves, then a game whose Result tag is lost",
                     Times3(forfeit + game("[Event \"B\"]\n", "1. d4 d5 2. c4 e6 0-1")), Times3(forfeit), true, 0});
    cases.push_back({"a game of no moves, then a game whose Event tag is lost",
                     forfeit + game("[Site \"x\"]\n[Result \"0-1\"]\n", "1. d4 d5 2. c4 e6 0-1") + c, forfeit + c,
                     false, 2});
  }
  // One ply, and no game-end token: the ply alone begins the movetext.
  const std::string one_ply = game("[Event \"A\"]\n[Result \"1-0\"]\n", "1. e4");
  cases.push_back({"one ply and no game-end token, then a game whose Result tag is lost",
                   Times3(one_ply + game("[Event \"B\"]\n" + after_e4, black_first)), Times3(one_ply), true, 1});
  cases.push_back({"one ply and no game-end token, then a game whose Event tag is lost",
                   one_ply + game("[Site \"x\"]\n[Result \"0-1\"]\n" + after_e4, black_first) + c, one_ply + c, false,
                   2});
  // Tags alone begin nothing: the next game's moves are this game's.
  cases.push_back({"a game of tags alone, then a game whose Event and Result tags are lost",
                   Times3("[Event \"A\"]\n[Result \"1-0\"]\n\n" + game("[Site \"x\"]\n", "1. e4 e5 2. Nf3 1-0")),
                   Times3(game("[Event \"A\"]\n[Result \"1-0\"]\n[Site \"x\"]\n", "1. e4 e5 2. Nf3 1-0")), true, 3});
  for (const SameReading& c : cases) ExpectSameReadings(c);
}

// Hand-written files write tags without quotes.  First on its line, such a
// pair is a tag line where a tag line can stand (before the game's first
// move, or after its game-end token): every reader reads the file as the
// one with the quotes, but for the text the listing copies.  Between a move
// and the game-end token, and as a name alone, it is a mark: the file reads
// as the one without it.
TEST_F(PgnDamageTest, TagsWithoutQuotesAreTagsWhereATagLineCanStand) {
  auto without_quotes = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
  };
  const std::string quoted_b = "[Event \"B\"]\n[Result \"0-1\"]\n\n1. d4 d5 0-1\n\n";
  // A game of the fixture's kind (scores in its comments, so the scanner's
  // every mode writes it), which Black wins.
  const std::string ruy = RuyLopezMoves("{-0.31/11 0.4s}");
  const std::string won_by_black = ruy.substr(0, ruy.rfind("1-0")) + "0-1\n\n";
  const std::string club = ClubMatchTags(1, "1-0") + "\n" + ruy;
  const std::string club_black = ClubMatchTags(2, "0-1") + "\n" + won_by_black;
  const std::string cut = "[Event \"A\"]\n[Result \"1-0\"]\n\n1. e4 e5\n\n";
  struct Case {
    const char* name;
    std::string text, reference;
  };
  const Case cases[] = {
      {"before the moves", "[Event Casual game]\n[Result 1-0]\n\n1. e4 e5 2. Nf3 Nc6 1-0\n\n" + quoted_b,
       "[Event \"Casual game\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 Nc6 1-0\n\n" + quoted_b},
      {"after the game-end token of the game before", club + without_quotes(club_black), club + club_black},
      {"after a move and no game-end token", cut + without_quotes(club_black),
       cut + won_by_black.substr(won_by_black.find("1. "))},
      {"a name alone", "[Event \"A\"]\n[Site]\n[Result \"1-0\"]\n\n1. e4 e5 1-0\n",
       "[Event \"A\"]\n[Result \"1-0\"]\n\n1. e4 e5 1-0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PgnReading got, want;
    std::string error;
    ASSERT_TRUE(ReadPgnInChild(c.text, 2, &got, &error)) << error;
    ASSERT_TRUE(ReadPgnInChild(c.reference, 2, &want, &error)) << error;
    // The listing copies tag lines as they stand.
    for (std::string& line : got.scan[1]) line = without_quotes(line);
    for (std::string& line : want.scan[1]) line = without_quotes(line);
    EXPECT_EQ(got, want);
  }
}

}  // namespace
