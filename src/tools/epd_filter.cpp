// Placeholder until the EPD filter lands: the job does nothing.
#include "tools/epd_filter.h"

void Process_EPD_File(const char*) {}
