// Placeholder until the search trace is written: tracing records nothing.
#include "search/trace.h"

void TraceMove(Position*, Move) {}
