// Placeholder until the EPD analysis lands: the job does nothing.
#include "tools/epd_analysis.h"

void Analyze_EPD_File() {}
