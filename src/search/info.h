// The search's "info" lines and the counter summary.
//
// DisplaySearchInfo prints one progress line: in UCI mode the "info depth
// ... pv ..." line with score, time, nodes, speed, tablebase hits and hash
// fill; in console mode a compact one-line summary.  It holds spinlock2 for
// the whole line (summing the counters, sampling the table) and the output
// lock only for the write, so lines of different threads never interleave.
// Collect sums the threads' counters; they are read while the threads run,
// so the sums may lag by a few nodes.
#pragma once

#include "board/types.h"
#include "search/relaxed.h"

void DisplaySearchInfo(int thread_id, int pv_index, int depth, int score, const u16* pv);
// The same for the published line in SearchData.
void DisplaySearchInfo(int thread_id, int pv_index, int depth, int score, const Relaxed<u16>* pv);
void Collect();
// Fourth root of the node growth over the last four completed iterations.
double EffectiveBranchingFactor();

// The UCI score text of a root score ("cp 35", "mate 3", "mate -2").
void ScoreText(int score, char* buf, int size);
// The root score after the override by the root tablebase result.
int TablebaseShownScore(int score, int root_wdl);
