// The benchmark (switches "-bench", "-bench2", "-pbench"): searches a fixed
// set of positions one after another and reports the time of each and the
// total speed.
#pragma once

// 1 when the benchmark searches in the calling thread ("-pbench", for
// profiling) instead of on the thread pool.
extern int profile;

// Searches the first `count` positions of the benchmark table.
void Bench(int count);
