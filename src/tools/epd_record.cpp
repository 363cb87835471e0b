// Placeholder until the EPD reader lands: every output stays empty.
#include "tools/epd_record.h"

int Parse_EPD(const char*, char* fen, char* bm, char* am, char* id, char* ce, char* c0) {
  fen[0] = bm[0] = am[0] = id[0] = ce[0] = c0[0] = '\0';
  return 1;
}
