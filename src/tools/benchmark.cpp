// Placeholder until the benchmark lands: the job does nothing.
#include "tools/benchmark.h"

int profile = 0;

void Bench(int) {}
