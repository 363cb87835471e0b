// Every PGN reader on one file, each as the engine runs it: the book
// builder ("-mkbook"), the scanner in its four modes ("-scan_pgn1".."4")
// and the console's "load" of each game number.  The readers change global
// records (the game record, the options), so the readings run in a child
// process forked from the caller's engine, in a scratch folder of their
// own; the caller has set the engine up (records, tables, a game record)
// and keeps it as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct PgnReading {
  // The book's (key, move) pairs, and the games it counted ("ngames=").
  std::set<std::pair<std::uint64_t, std::uint16_t>> book;
  int book_games = -1;
  // The scanner's main output in each mode (index 1 to 4; "tmp.pgn" in
  // mode 1, "tmp.epd" in the others) as lines, with the game numbers of
  // mode 1's "[Tag "game_N"]" lines left out, and without the empty line
  // the scanner writes at its end.
  std::vector<std::string> scan[5];
  // "load FILE n" for n = 1, 2, ...: the board's four FEN fields and any
  // "can't parse" line.
  std::vector<std::string> boards;
};

// Reads `text` with every reader, loading game numbers 1 to `games`; false,
// with the reason in *error, when the child failed.
bool ReadPgnInChild(const std::string& text, int games, PgnReading* out, std::string* error);

class PgnGames;
struct Damage;

// What every reader must give on a file in which one game is damaged: on
// every other game, what it gives on the fixture.  The fixture's readings
// (the whole file, each game alone, and the book of the file without each
// game) are made as they are first needed.
class OtherGamesCheck {
 public:
  explicit OtherGamesCheck(const PgnGames& games) : games_(games) {}

  // "" when every reader reads every game but the damaged one as it reads
  // it in the fixture; otherwise what differs.
  std::string Check(const Damage& damage);

 private:
  bool Ready(std::string* error);
  const PgnReading* BookWithout(int game, std::string* error);

  const PgnGames& games_;
  bool ready_ = false;
  PgnReading plain_;
  std::vector<PgnReading> alone_;      // each game read alone
  std::vector<std::optional<PgnReading>> without_;  // the file without each game, once read
};
