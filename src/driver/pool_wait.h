// Waiting for an idle search pool.
//
// Commands that replace what a running search reads (a new position, new
// limits, a new transposition table or tablebases) first make sure no search
// thread is busy.  They abandon a running search with stop code 3, which
// gives it no answer, and poll every millisecond until the pool is idle; the
// main thread is the only one that starts searches, so the pool stays idle
// until the command has done its work.
#pragma once

// Polls every millisecond until no search thread is busy.
void WaitForIdlePool();
// Abandons any running search (stop code 3: it ends without a report) and
// waits until the pool is idle.
void AbandonSearch();
