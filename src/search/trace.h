// Search trace: writes the moves made while tracing is on to "trace.txt".
#pragma once

#include "board/position.h"

void TraceMove(Position* pos, Move move);
