// A match manager in miniature: plays complete games between two engine
// processes over UCI, the way a tournament manager does, and referees them
// with the engine's own board code.
//
// Each move is checked for legality and against the mover's clock; with
// pondering on, the harness sends "go ponder" after each move and
// "ponderhit" or "stop" when the opponent has moved, as a GUI does.  A game
// ends by mate, stalemate, the fifty-move rule, threefold repetition, bare
// material, or the ply cap (adjudicated).  Both engines must exit with code
// 0 after "quit".
#pragma once

#include <string>
#include <vector>

struct GameConfig {
  int threads = 1;
  int hash_mb = 8;
  double base_seconds = 2.0;  // each side's clock at the start
  double increment = 0.05;    // seconds added after each move
  bool ponder = false;
  int max_plies = 160;
  std::vector<std::string> opening;  // moves played before the engines take over
  double slack = 0.15;  // seconds a reply may exceed the clock (pipes, a loaded machine)
};

struct GameOutcome {
  std::string result;  // "mate", "stalemate", "fifty", "repetition", "material", "adjudicated", or "" on failure
  int plies = 0;
  std::vector<std::string> failures;  // every rule the engines broke
  std::string moves;                   // the game as a "position" command
};

GameOutcome PlayGame(const GameConfig& config);

// A few short, varied openings.
const std::vector<std::vector<std::string>>& Openings();
