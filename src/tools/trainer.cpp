// Placeholder until the trainer lands: nothing is read or changed.
#include "tools/trainer.h"

void Train(const char*, int, int, double) {}
int TrainEval(Position*, float, float) { return 0; }
