// The plain fixtures of the layout tests: one small, ordinary file per
// format, each exercising what its readers read.  The end-to-end layout
// table and the layout fuzz targets both render their variants from these
// (layout_variants.h), so a variant the fuzzer finds reads against the same
// file the table checks.
#pragma once

#include <string>

#include "layout_variants.h"

// The fixture of `format`.  For PGN, `corpus` (the text of the shared
// corpus, or "") gives the game that reaches rook and pawn against rook,
// for the scanner's fourth mode; without it the fixture has no such game.
std::string LayoutFixture(FileFormat format, const std::string& corpus = "");

// Game `number` (from 1) of a PGN text, from its Event tag to the next
// one; "" when the text holds fewer games.
std::string PgnGameOf(const std::string& text, int number);
