// Search preparation, strength limit and time control.
//
// PrepareNewSearch runs before every search while the pool is idle: it
// stamps the start time, resets the per-search fields of SearchData, turns
// the requested Elo into a target speed (by bisection over the engine's
// speed-to-Elo curve), re-derives the search and evaluation parameters after
// an option change, and allots the time for this move.  SearchTimecheck runs
// every millisecond on the main thread (and on a throttled search thread):
// it stretches the allotment after a root fail low, a fail high or a falling
// score, shrinks it when the best move has been stable, and stops the
// search when the time is used up.  All times are seconds on the monotonic
// clock.
#pragma once

extern double start;  // monotonic time of the search start

void PrepareNewSearch();
void SearchTimecheck();
void GetElapsedTime();

// Elo of a search speed: 144 ln(nps) + 1014 - 3000 / (1 + nps).
double EloOfSpeed(double nps);
// The speed whose Elo matches `elo`, found by a bounded bisection between
// 10 and 10,000,000 nodes per second.
double SpeedForElo(double elo);
