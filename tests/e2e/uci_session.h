// Helpers for end-to-end tests that talk UCI with the real engine.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"
#include "test_support.h"

// Generous bounds: test machines are slow and shared.
inline constexpr double kStartTimeout = 20.0;
inline constexpr double kReplyTimeout = 10.0;

inline std::unique_ptr<EngineProcess> StartEngine(const std::vector<std::string>& args = {},
                                                  const std::string& dir = "") {
  auto e = std::make_unique<EngineProcess>(args, dir);
  EXPECT_TRUE(e->Running()) << "engine did not start";
  return e;
}

// "isready" answered with "readyok".
inline bool Ready(EngineProcess& e, double timeout = kStartTimeout) {
  if (!e.Send("isready")) return false;
  bool found = false;
  e.ReadUntil("readyok", timeout, &found);
  return found;
}

// The lines "uci" prints, up to and including "uciok".
inline std::vector<std::string> UciLines(EngineProcess& e) {
  e.Send("uci");
  bool found = false;
  auto lines = e.ReadUntil("uciok", kStartTimeout, &found);
  EXPECT_TRUE(found) << "no uciok";
  return lines;
}

// The listing line of an option ("option name <name> type ..."), or "".
inline std::string OptionLine(const std::vector<std::string>& lines, const std::string& name) {
  const std::string prefix = "option name " + name + " type";
  for (const auto& l : lines)
    if (l.rfind(prefix, 0) == 0) return l;
  return "";
}

// Sends the lines, then "isready"; the lines that came before "readyok".
inline std::vector<std::string> Exchange(EngineProcess& e, const std::vector<std::string>& commands) {
  for (const auto& c : commands) e.Send(c);
  e.Send("isready");
  bool found = false;
  auto lines = e.ReadUntil("readyok", kReplyTimeout, &found);
  EXPECT_TRUE(found) << "no readyok after " << (commands.empty() ? "" : commands.back());
  if (found) lines.pop_back();
  return lines;
}

// Reads until "bestmove"; the lines read and the move named (empty when none came).
struct SearchResult {
  std::vector<std::string> lines;
  std::string move;
  std::string ponder;
  double seconds = 0;
};

inline SearchResult AwaitBestMove(EngineProcess& e, double timeout) {
  SearchResult r;
  const double t0 = NowSeconds();
  bool found = false;
  r.lines = e.ReadUntil("bestmove", timeout, &found);
  r.seconds = NowSeconds() - t0;
  if (!found) return r;
  std::istringstream words(r.lines.back());
  std::string w;
  words >> w >> r.move;
  if (words >> w && w == "ponder") words >> r.ponder;
  return r;
}

// The knights' shuffle g1f3 g8f6 f3g1 f6g8 ... for `plies` plies, each move
// after a blank: a "moves" list of any length that stays legal (every four
// plies end in the start position).
inline std::string KnightShuffle(int plies) {
  const char* cycle[] = {" g1f3", " g8f6", " f3g1", " f6g8"};
  std::string moves;
  for (int i = 0; i < plies; ++i) moves += cycle[i % 4];
  return moves;
}
