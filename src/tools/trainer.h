// The evaluation trainer.
//
// A score s in centipawns stands for the win probability
// 1 / (1 + e^(-0.007 s)) of the side to move.  Train reads EPD positions
// that carry an evaluation ("ce") and a game result ("gr" for the side to
// move, "c9" as a PGN result, or a bracketed "[1.0]"/"[0.0]"/other) over
// and over in passes.  In mode 1 each position's target is a blend of the
// probability predicted from "ce" and the observed result; TrainEval
// evaluates the position, moves every free parameter that carries a
// gradient one step toward the target, and the trainer sums the absolute
// error of the evaluation's own prediction, printing the average per pass
// and per two million positions.  Any other mode only reads and counts.
// The whole parameter table goes to "params.txt" every 300000 positions.
//
// The evaluation sets no gradient, so a step changes no parameter: a mode 1
// run measures the evaluation's average prediction error over the file and
// "params.txt" receives the values in force.  A run leaves depth_limit 1,
// "Hash" 0 and noise 9999 behind.  The input is polled every 8000
// positions: "quit", or a command that sets stop code 2, ends the run.
#pragma once

#include <cmath>

#include "board/types.h"

struct Position;

// Positions counted and the summed absolute error since the run started.
extern i64 ntrainpos;
extern double train_err;

// The logistic model, formed in single precision.
inline float WinProbability(int score) {
  return 1.0f / (1.0f + std::exp(-0.007f * static_cast<float>(score)));
}

// Reads the EPD file at `path` in passes; mode 1 predicts, steps and
// measures, any other mode only reads and counts, until `maximum`
// positions have been counted.  A file that cannot be opened or read, and
// a "params.txt" that cannot be written, are each said on one line, and the
// run ends there.
void Train(const char* path, int mode, int maximum, double lr);
// The evaluation of the position (side to move's view) before one gradient
// step towards the win probability `target`.
int TrainEval(Position* pos, float target, float lr);
