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
//
// Low clocks.  The normal rules stop no search before thread 0 has begun its
// second iteration and 15 ms have passed.  Near the end of a fast game that
// floor, with the engine's own lag, costs more than a small increment gives
// back (at 1 s + 10 ms a move took about 18 ms), so the clock drained move by
// move until the game was lost on time.  The floor is therefore dropped when
// the clock is low: when the target time, which already weighs the clock
// against the increment and caps the share at 0.65 of the clock less five
// move overheads, is itself below the floor.  The search then stops at the
// first check that has a move to play once the normal rule holds, in its
// first iteration if need be.  Wherever the target is 15 ms or more, the
// target, its extensions and the stop rules are those above.  At 1 s + 10 ms
// with the default overhead this settles the clock near 0.4 s: below it the
// moves are answered at once and the increment refills the clock.
//
// The hard bound.  Match managers (cutechess-cli, fastchess and the GUIs
// that work like them) start a clock at base + increment, add the increment
// after each move, and send a "wtime"/"btime" that already holds this
// move's increment; a move that takes longer than that clock (plus a small
// margin of the manager's) loses on time.  So the clock the interface sends
// is the whole budget of this move, and the increment must not be counted a
// second time.  "MoveOverhead" is the user's allowance for what lies outside
// the engine (pipes, the interface's timing).  A timed search with a move to
// play stops once elapsed reaches
//
//     clock - MoveOverhead - 5 ms,
//
// in any iteration.  The 5 ms are the engine's own lag that `elapsed` does not
// see: the "go" line waits up to one 1 ms pass of the main loop to be read and
// the search is prepared (and `start` stamped) one pass later; the check runs
// once a pass and sees the bound up to a pass late; after the stop every
// thread returns at its next node, or within 1 ms where it sleeps in 1 ms
// steps (a helper waiting for the second iteration or not yet woken, the
// speed throttle), and the loop sees the idle pool and prints at its next
// pass.  The normal rules stop by target + extension - overhead, at most
// 0.9 of the clock less five move overheads (the target is capped at 0.65 of
// the clock less five overheads, the extensions at a quarter of what is
// left), which lies below the bound whenever "MoveOverhead" is 1 ms or more,
// so where there is time to spare the bound never acts.  It does not apply
// to a fixed time per move, depth, node or infinite searches, nor while
// pondering (after "ponderhit" elapsed counts from the ponder start, which
// only makes it earlier).

// Several threads.  The check runs on the interface thread, but the answer
// waits until every thread is idle.  A helper sees the stop byte at its next
// node, or at its next look where it sleeps in 1 ms steps (idle before it is
// woken, waiting for thread 0's second iteration); one that wakes after the
// stop only sets up its root and returns.  Apart from a tablebase probe that
// has to read its file, no step of a search runs long between nodes.  What
// did hold the answer back was the pool's 5 ms pause after waking thread 0,
// during which the loop runs no check; at a low clock the pool does not
// pause (the helpers wait for the second iteration anyway), so an answer at
// a low clock costs a few milliseconds with any number of threads.
#pragma once

extern double start;  // monotonic time of the search start

void PrepareNewSearch();
void SearchTimecheck();
void GetElapsedTime();
// True for a timed search whose target time, which weighs the clock against
// the increment and the overhead, is below the time check's 15 ms floor.
bool LowClock();
// The time check's decision: true when the running timed search (mode 3, not
// yet stopping, not "go infinite") should stop at `elapsed` seconds after
// its start.
bool TimeIsUp(double elapsed);

// Elo of a search speed: 144 ln(nps) + 1014 - 3000 / (1 + nps).
double EloOfSpeed(double nps);
// The speed whose Elo matches `elo`, found by a bounded bisection between
// 10 and 10,000,000 nodes per second.
double SpeedForElo(double elo);
