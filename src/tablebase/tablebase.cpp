// Placeholder until the tablebase library is wired in: no tables, no answers.
#include "tablebase/tablebase.h"

int TB_Probe_WDL(Position*, int) { return -1; }
int TB_Probe_DTZ(Position*, int*, int*, Move*) { return -1; }
void init_tablebases(const char*) {}
int TB_Largest() { return 0; }
