// Damage to one game of a PGN file, for the tests that hold every PGN
// reader to "a fault in one game never costs another".
//
// A plain fixture of several games (export format: tag pairs one a line,
// an empty line, the movetext, an empty line) is split into its games.  A
// damage changes one drawn game in one of the ways real files break.  Some
// may cost the game moves, and must cost no other game anything: a brace
// or parenthesis left open, a brace inside a comment, a stray closing one,
// a brace in a ';' comment line or in a '%' escape line, the game cut off
// at any byte (a truncated download, or two files joined), one of its tag
// lines cut at any byte.  Others touch no move, and must cost nothing at
// all, the damaged game's own moves included: a '[' mark ("[#]", "[1]",
// "[Diagram]"; "[see diagram]" and "[Result 0-1]" too, which have the shape
// of a tag without quotes, where a tag line cannot stand) inside a movetext
// line or on a line of its own, a comment, a glyph or a stray word between
// two tag lines, a tag value cut by a line end, a plain '%' escape line.
// The place is drawn too: in the tag section, in the movetext, inside a
// comment or at the very end of the game, by category first, so that every
// place a kind can reach is drawn often, and the test can check that its
// damages between them reached every one.
//
// The draws come from a Choices source (layout_variants.h): a seeded
// generator in the test table, the fuzzer's bytes in the fuzz target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout_variants.h"

enum class DamageKind : std::uint8_t {
  kOpenBrace,       // a '{' never closed
  kOpenParen,       // a '(' never closed
  kBraceInComment,  // a '{' inside a comment ("{book :-{}")
  kStrayClose,      // a '}' or ')' that closes nothing
  kSemicolonLine,   // a ';' comment holding a '{'
  kEscapeLine,      // a '%' escape line holding a brace or a tag
  kCutGame,         // the game cut at a byte, the next game on a new line
  kCutTagLine,      // a tag line cut at a byte
  // Damage that touches no move.
  kBracketMark,     // "[#]" and the like inside a movetext line
  kMarkLine,        // a mark on a line of its own
  kStrayText,       // a comment, a glyph or a stray word between two tag lines
  kCutValue,        // a tag value cut by a line end
  kPlainEscape,     // a '%' escape line of plain text
};
inline constexpr int kDamageKinds = 13;

// Whether a damage of this kind touches no move: then every reader must
// read the damaged file exactly as the sound one.
bool TouchesNoMove(DamageKind kind);

// Where a damage lands in its game.
enum DamagePlace : std::uint32_t {
  kInTags = 1u << 0,     // the tag section
  kInMoves = 1u << 1,    // the movetext, outside comments
  kInComment = 1u << 2,  // inside a brace comment
  kAtGameEnd = 1u << 3,  // after the game's last character
};

const char* DamageKindName(DamageKind kind);
std::string DamagePlaceNames(std::uint32_t places);
// The places a kind can land in: its damages must reach each.
std::uint32_t DamagePlacesOf(DamageKind kind);

struct Damage {
  std::string text;  // the whole file, one game damaged
  int game = 0;      // the damaged game (from 0)
  DamageKind kind = DamageKind::kOpenBrace;
  std::uint32_t place = 0;
  std::string what;  // for a failure's message
};

class PgnGames {
 public:
  // Splits `plain` at the lines that begin with "[Event ".
  explicit PgnGames(const std::string& plain);

  int Count() const { return static_cast<int>(games_.size()); }
  // Games [first, last) as a file.
  std::string Join(int first, int last) const;
  // The file without game `skip`.
  std::string Without(int skip) const;

  // One game damaged by `kind`, the game and the place drawn by `choose`.
  Damage Damaged(DamageKind kind, const Choices& choose) const;

 private:
  std::vector<std::string> games_;  // each with the empty lines after it
};

// A damage drawn whole: its kind, then the game, the place and the text,
// as the fuzz target draws them from its input's bytes.
Damage DrawDamage(const PgnGames& games, const Choices& choose);

// Games of the kinds the readers meet, in export format: four of one Ruy
// Lopez that White wins (so that the book keeps White's moves when one of
// them is damaged; one with tags after its Result tag), a short game after
// which the next game's first moves are legal (a game that runs into the
// next one shows), score comments of the forms match managers write, one
// over two lines, a "[%clk]" command, an escape line, a game from a FEN
// tag, and, when `corpus` is given, the corpus game that reaches rook and
// pawn against rook.
std::string DamageFixture(const std::string& corpus);
