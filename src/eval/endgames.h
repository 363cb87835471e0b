// Material combinations scored by fixed rules before the general evaluation:
// dead-drawn material, king and pawn against king (through the KPK bitbase),
// king, bishop and knight against king, and rook or queen against a bare
// king.  Recognition costs a few comparisons of the two material signatures;
// the scores drive the winning king toward the right corner or the pawn
// toward promotion.  Recognised endings bypass the evaluation cache.
#pragma once

struct Position;

// When the material is a recognised ending, stores its score from `side`'s
// view in *score and returns true.
bool RecognisedEnding(const Position* pos, int side, int* score);
