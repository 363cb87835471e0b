// The benchmark (switches "-bench", "-bench2", "-pbench"): searches a fixed
// set of positions one after another and reports the time of each and the
// total speed.
//
// Every position is searched from a cleared table with the progress lines
// off, so with one thread the node total depends only on the positions and
// the depth: it is the same on every build and so compares builds as well as
// machines.  "-pbench" searches in the calling thread, where a profiler sees
// the whole search on one thread.
#pragma once

// 1 when the benchmark searches in the calling thread ("-pbench", for
// profiling) instead of on the thread pool.
extern int profile;

// Searches the first `count` positions of the benchmark table.
void Bench(int count);
