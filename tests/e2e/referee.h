// A referee for end-to-end tests: follows a game with the engine's own
// board code and checks the moves an engine plays.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/types.h"

struct ThreadRecord;

class Referee {
 public:
  // Starts from `fen` (the start position when empty).
  explicit Referee(const std::string& fen = "");
  ~Referee();
  Referee(const Referee&) = delete;
  Referee& operator=(const Referee&) = delete;

  // The legal move the coordinate text names, or 0.
  Move Parse(const std::string& text);
  // Plays the move when legal; false otherwise.
  bool Play(const std::string& text);
  // Takes the last move back.
  void Undo();
  // Legal moves of the side to move as coordinate texts.
  std::vector<std::string> LegalMoves();

  // The game ended: "mate", "stalemate", "fifty", "repetition", "material", or "".
  std::string Result();
  int Plies() const { return static_cast<int>(moves_.size()); }
  int SideToMove() const;
  int FiftyCounter() const;
  // "position startpos moves ..." (or "position fen ...") for the moves so far.
  std::string PositionCommand() const;

 private:
  ThreadRecord* rec_;
  std::string fen_;
  std::vector<std::string> moves_;
};
