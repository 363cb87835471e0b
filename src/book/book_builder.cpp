// Placeholder until the book builder lands.
#include "book/book_builder.h"

int PG_CreateBook() { return 1; }
