// The EPD line reader shared by the offline tools and the trainer.
#pragma once

// Buffer capacities (terminator included) of Parse_EPD's outputs.
inline constexpr int kEpdFen = 128;
inline constexpr int kEpdBm = 64;
inline constexpr int kEpdAm = 64;
inline constexpr int kEpdCe = 64;
inline constexpr int kEpdId = 256;
inline constexpr int kEpdC0 = 256;

// Splits one EPD line into its FEN fields and the operands of "bm", "am",
// "id", "ce" and "c0" (each cut to its buffer); returns 1.
int Parse_EPD(const char* line, char* fen, char* bm, char* am, char* id, char* ce, char* c0);
