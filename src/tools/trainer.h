// The evaluation trainer: fits the evaluation parameters to EPD positions
// with known results (logistic model) and rewrites "params.txt".
#pragma once

struct Position;

// Reads the EPD file at `path` in passes; mode 1 predicts, steps and
// measures, any other mode only reads and counts, up to `maximum` positions.
void Train(const char* path, int mode, int maximum, double lr);
// The evaluation of the position (side to move's view) before one gradient
// step towards the win probability `target`.
int TrainEval(Position* pos, float target, float lr);
