// EPD test-suite analysis (switch "-anepd"): searches every position of an
// EPD file, compares the chosen move with the record's best or avoid moves,
// and writes "analysis.epd" and a summary.
#pragma once

// Analyses the EPD file named by PBlock.epd_file.
void Analyze_EPD_File();
