// EPD filter for tuning data (switch "-mktune"): keeps the positions whose
// evaluation agrees with their game result and that a short search finds
// quiet, and writes them to "tune_new.epd".
#pragma once

// Filters the EPD file at `path`.
void Process_EPD_File(const char* path);
