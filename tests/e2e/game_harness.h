// A match manager in miniature: plays complete games between two engine
// processes over UCI, the way a tournament manager does, and referees them
// with the engine's own board code.
//
// Each move is checked for legality, and the clocks are kept as the match
// managers cutechess-cli and fastchess keep them: each clock starts at base +
// increment and is sent with "go" as it stands, so it already holds this
// move's increment; the time from "go" (or "ponderhit") to "bestmove" is
// taken off the mover's clock, a clock below zero loses the game on time,
// and only then is the increment added.  With pondering on, the harness sends "go ponder" after each move and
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
  double base_seconds = 2.0;  // each side's clock at the start, before the first increment
  double increment = 0.05;    // seconds added after each move
  bool ponder = false;
  int max_plies = 160;
  std::vector<std::string> opening;  // moves played before the engines take over
  double slack = 0.15;  // seconds a clock may go below zero (pipes, a loaded machine); 0 as a match manager
};

// The move that used the largest share of its budget (the clock sent with
// its "go", which holds its increment).
struct LongestMove {
  double share = 0;  // used / budget
  double used = 0;
  double budget = 0;
  double engine = -1;  // the time the engine's last "info" line gave, -1 when none
  int ply = 0;
};

struct GameOutcome {
  // "mate", "stalemate", "fifty", "repetition", "material", "adjudicated",
  // "time" (a loss on time), or "" on failure
  std::string result;
  int plies = 0;
  std::string time_loss;  // the move that lost on time
  LongestMove longest;
  std::vector<std::string> failures;  // every rule the engines broke
  std::string moves;                   // the game as a "position" command
};

GameOutcome PlayGame(const GameConfig& config);

// A few short, varied openings.
const std::vector<std::vector<std::string>>& Openings();
