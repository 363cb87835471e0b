/*
 * Plays one game between two engine processes over UCI and refereed by Referee, returning a
 * GameOutcome for the caller to check. PlayGame sets up white then black through SetUp, plays the
 * opening moves into the referee, then loops: it sends "ponderhit" or "position" plus "go" to the
 * side to move, charges the elapsed time to that side's clock, and plays the reply. Each Player's
 * pondering flag and ponder_move carry state from the move a side makes to its next turn. The loop
 * ends on a result, the ply cap, a time loss or any failure, and every engine started is then
 * stopped and sent "quit".
 */
#include "game_harness.h"

#include <cstdlib>
#include <memory>
#include <sstream>

#include "referee.h"
#include "uci_session.h"

namespace {

// Seconds become whole milliseconds, truncated: a clock of 2.05 s and an increment of 0.05 s give
// "wtime 2050 ... winc 50 binc 50".
std::string Clocks(const double clock[2], double inc) {
  std::ostringstream s;
  s << "wtime " << static_cast<long>(clock[0] * 1000) << " btime " << static_cast<long>(clock[1] * 1000)
    << " winc " << static_cast<long>(inc * 1000) << " binc " << static_cast<long>(inc * 1000);
  return s.str();
}

// While pondering is set, the engine is searching "go ponder" on the position after ponder_move,
// and its bestmove for that search has not been read.
struct Player {
  std::unique_ptr<EngineProcess> engine;
  bool pondering = false;
  std::string ponder_move;
};

// On failure the process stays in p.engine, so the shutdown loop of PlayGame still sends it "quit"
// and checks its exit code.
bool SetUp(Player& p, const GameConfig& c, std::vector<std::string>& failures, const char* name) {
  p.engine = std::make_unique<EngineProcess>(std::vector<std::string>{"-hash", std::to_string(c.hash_mb)});
  EngineProcess& e = *p.engine;
  e.Send("uci");
  bool ok = false;
  e.ReadUntil("uciok", kStartTimeout, &ok);
  if (!ok) {
    failures.push_back(std::string(name) + ": no uciok");
    return false;
  }
  e.Send("setoption name Threads value " + std::to_string(c.threads));
  e.Send(std::string("setoption name Ponder value ") + (c.ponder ? "true" : "false"));
  e.Send("ucinewgame");
  if (!Ready(e, kStartTimeout)) {
    failures.push_back(std::string(name) + ": no readyok");
    return false;
  }
  return true;
}

// Ends a ponder search that is no longer wanted; its answer must still come.
void StopPondering(Player& p, std::vector<std::string>& failures) {
  if (!p.pondering) return;
  p.engine->Send("stop");
  if (AwaitBestMove(*p.engine, kReplyTimeout).move.empty()) failures.push_back("no bestmove after stopping a ponder search");
  p.pondering = false;
}

// Seconds of the last "time" an "info" line of the reply gave, -1 when none:
// what the engine itself counted, against what the clock counted.
double EngineTime(const SearchResult& r) {
  // Read from the end so the last report wins; the 6 skips " time ", so "info depth 9 time 1234
  // nodes" gives 1.234.
  for (auto l = r.lines.rbegin(); l != r.lines.rend(); ++l) {
    const std::size_t at = l->find(" time ");
    if (l->rfind("info ", 0) == 0 && at != std::string::npos) return std::atof(l->c_str() + at + 6) / 1000;
  }
  return -1;
}

}  // namespace

const std::vector<std::vector<std::string>>& Openings() {
  static const std::vector<std::vector<std::string>> kOpenings = {
      {"e2e4", "e7e5", "g1f3", "b8c6"}, {"d2d4", "d7d5", "c2c4", "e7e6"}, {"e2e4", "c7c5", "g1f3", "d7d6"},
      {"c2c4", "g8f6", "b1c3", "e7e5"}, {"d2d4", "g8f6", "c2c4", "g7g6"}, {"e2e4", "e7e6", "d2d4", "d7d5"},
      {"g1f3", "d7d5", "g2g3", "c7c5"}, {"e2e4", "c7c6", "d2d4", "d7d5"},
  };
  return kOpenings;
}

GameOutcome PlayGame(const GameConfig& c) {
  GameOutcome out;
  Player players[2];
  // When white fails, black is never started, and the shutdown loop skips its null engine.
  if (!SetUp(players[0], c, out.failures, "white") || !SetUp(players[1], c, out.failures, "black")) return out;

  Referee ref;
  for (const auto& m : c.opening)
    if (!ref.Play(m)) out.failures.push_back("opening move " + m + " is illegal");
  // As cutechess-cli and fastchess keep it: each clock starts at base +
  // increment, and the clock sent with "go" already holds this move's increment.
  double clock[2] = {c.base_seconds + c.increment, c.base_seconds + c.increment};
  // Compared with a ponder_move to decide between "ponderhit" and a fresh search.
  std::string last_move = c.opening.empty() ? "" : c.opening.back();

  // Any failure ends the game with result left "".
  while (out.failures.empty()) {
    if (std::string r = ref.Result(); !r.empty()) {
      out.result = r;
      break;
    }
    if (ref.Plies() >= c.max_plies) {
      out.result = "adjudicated";
      break;
    }
    const int side = ref.SideToMove();
    Player& p = players[side];
    EngineProcess& e = *p.engine;

    double started;
    // The engine already holds the position and clocks from "go ponder"; timing starts at
    // "ponderhit", so pondering is never charged to the clock.
    if (p.pondering && p.ponder_move == last_move) {
      started = NowSeconds();
      e.Send("ponderhit");
      p.pondering = false;
    } else {
      StopPondering(p, out.failures);
      e.Send(ref.PositionCommand());
      started = NowSeconds();
      e.Send("go " + Clocks(clock, c.increment));
    }
    // Five seconds beyond the mover's clock only guard against a hang.
    SearchResult r = AwaitBestMove(e, clock[side] + 5.0);
    const double used = NowSeconds() - started;
    for (const auto& l : r.lines)
      if (l.rfind("info ", 0) != 0 && l.rfind("bestmove ", 0) != 0)
        out.failures.push_back("unexpected line at ply " + std::to_string(ref.Plies()) + ": " + l);
    if (r.move.empty()) {
      out.failures.push_back("no bestmove at ply " + std::to_string(ref.Plies()));
      break;
    }
    const double budget = clock[side];
    // For example 0.5 s used of a 2.05 s budget is a share of about 0.244.
    if (used / budget > out.longest.share) out.longest = {used / budget, used, budget, EngineTime(r), ref.Plies()};
    clock[side] = budget - used;
    // With slack 0.15, a clock at -0.1 s plays on.
    if (clock[side] < -c.slack) {
      out.result = "time";
      out.time_loss = (side ? "black" : "white") + std::string(" lost on time at ply ") +
                      std::to_string(ref.Plies()) + ": used " + std::to_string(used) + " s of " +
                      std::to_string(budget) + " s";
      // What the engine itself last reported (its time, depth and nodes).
      if (r.lines.size() >= 2) out.time_loss += "; last info: " + r.lines[r.lines.size() - 2];
      break;
    }
    if (!ref.Play(r.move)) {
      out.failures.push_back("illegal move " + r.move + " at ply " + std::to_string(ref.Plies()) + " in " +
                             ref.PositionCommand());
      break;
    }
    last_move = r.move;
    clock[side] += c.increment;  // added once the move is in time

    // Ponder on the expected reply, as a GUI does with pondering on.
    if (c.ponder && !r.ponder.empty() && ref.Result().empty() && ref.Parse(r.ponder)) {
      // Parse has checked the guess is legal; it is played only to build the position sent, and
      // Undo restores the real game.
      ref.Play(r.ponder);
      e.Send(ref.PositionCommand());
      ref.Undo();
      e.Send("go ponder " + Clocks(clock, c.increment));
      p.pondering = true;
      p.ponder_move = r.ponder;
    }
  }
  out.plies = ref.Plies();
  out.moves = ref.PositionCommand();

  for (int s = 0; s < 2; ++s) {
    Player& p = players[s];
    if (!p.engine) continue;
    // The last mover may still be pondering; its bestmove is read before "quit".
    StopPondering(p, out.failures);
    p.engine->Send("quit");
    const int code = p.engine->WaitExit(kReplyTimeout);
    if (code != 0) out.failures.push_back((s ? "black" : "white") + std::string(" exited with ") + std::to_string(code));
  }
  return out;
}
