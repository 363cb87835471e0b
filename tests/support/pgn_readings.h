// Every PGN reader on one file, each as the engine runs it: the book
// builder ("-mkbook"), the scanner in its four modes ("-scan_pgn1".."4")
// and the console's "load" of each game number.  The readers change global
// records (the game record, the options), so the readings run in a child
// process forked from the caller's engine, in a scratch folder of their
// own; the caller has set the engine up (records, tables, a game record)
// and keeps it as it was.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct PgnReading {
  // The book: the weight of each (key, move) entry, the games it counted
  // ("ngames=") and the (position, move) pairs it counted ("nmoves=").
  std::map<std::pair<std::uint64_t, std::uint16_t>, std::uint16_t> book;
  int book_games = -1;
  int book_moves = -1;
  // The scanner's main output in each mode (index 1 to 4; "tmp.pgn" in
  // mode 1, "tmp.epd" in the others) as lines, with the game numbers of
  // mode 1's "[Tag "game_N"]" lines left out, and without the empty line
  // the scanner writes at its end.
  std::vector<std::string> scan[5];
  // "load FILE n" for n = 1, 2, ...: the board's four FEN fields and any
  // "can't parse" line.
  std::vector<std::string> boards;

  bool operator==(const PgnReading&) const = default;
};

// Reads `text` with every reader, loading game numbers 1 to `games`; false,
// with the reason in *error, when the child failed.
bool ReadPgnInChild(const std::string& text, int games, PgnReading* out, std::string* error);

class PgnGames;
struct Damage;

// What every reader must give on a file in which one game is damaged.  A
// damage that touches no move costs nothing: the file reads exactly as the
// fixture does.  Any other damage costs no other game anything: each other
// game reads as in the fixture, and the book gains nothing that the games
// do not give.  A damage that leaves the file as it was fails either way:
// it would check nothing.
class DamageCheck {
 public:
  explicit DamageCheck(const PgnGames& games) : games_(games) {}

  // Reads the fixture: the whole file, each game alone, and the file
  // without each game; false, with the reason in *error, when a child
  // failed.  Check() calls it when it has not been called.
  bool Prepare(std::string* error);

  // "" when every reader reads the damaged file as it must; otherwise what
  // differs.
  std::string Check(const Damage& damage);

 private:
  std::string CheckNoMoveLost(const PgnReading& got) const;
  std::string CheckOtherGames(const Damage& damage, const PgnReading& got) const;

  const PgnGames& games_;
  bool ready_ = false;
  PgnReading plain_;
  std::vector<PgnReading> alone_;    // each game read alone
  std::vector<PgnReading> without_;  // the file without each game
};
