// Score conventions of the search.
//
// Scores are centipawns from the side to move's view inside the window
// -10001..10001.  A mate found at ply p scores 10000 - p (being mated
// p - 10000), the root being ply 1, so shorter mates score higher; tablebase
// wins and losses score 9800 - p and p - 9801, below every mate.  Any score
// of magnitude 9599 or more counts as decided.
#pragma once

// Score of a tablebase result class (0 loss ... 4 win) at `ply`.
constexpr int TablebaseScore(int wdl, int ply) {
  return wdl == 4 ? 9800 - ply : wdl == 0 ? ply - 9801 : 0;
}
