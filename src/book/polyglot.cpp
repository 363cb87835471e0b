// Placeholder until the book reader lands: no book answers.
#include "book/polyglot.h"

Move PG_GetBookMove(Position*, const char*) { return 0; }
u64 GetHashKey(const Position*) { return 0; }
