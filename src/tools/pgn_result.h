// The result of a PGN game as its result text gives it ("1-0", "0-1",
// "1/2-1/2" or "*"), for the jobs that read games or positions labelled
// with one: the book builder, the PGN scanner and the trainer; and the
// game-end token that closes a game's movetext, for the readers that must
// know where a game's movetext is over.
#pragma once

#include <string_view>

enum class PgnResult { kWhiteWins, kBlackWins, kDraw, kNone };

// The first of "1-0", "0-1" and "1/2" found anywhere in `text`, looked for
// in that order; kNone when it holds none of them (as "*").
constexpr PgnResult FindPgnResult(std::string_view text) {
  if (text.find("1-0") != std::string_view::npos) return PgnResult::kWhiteWins;
  if (text.find("0-1") != std::string_view::npos) return PgnResult::kBlackWins;
  if (text.find("1/2") != std::string_view::npos) return PgnResult::kDraw;
  return PgnResult::kNone;
}

// Whether a movetext word is a game-end token: one of "1-0", "0-1",
// "1/2-1/2" and "*", standing alone.
constexpr bool IsGameEndToken(std::string_view word) {
  return word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "*";
}
