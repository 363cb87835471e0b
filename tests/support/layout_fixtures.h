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

// The pieces of the PGN fixtures (the layout tests' and the damage tests').
// The tag section of round `round` of a club match between two engines, one
// pair a line, with `result`.
std::string ClubMatchTags(int round, const char* result);
// The movetext of a Ruy Lopez of 30 plies that White wins, eight plies a
// line, and its result: each move followed by a score comment of a form
// match managers write ("{book}" for the first two plies, then four forms in
// turn, the fourth `fourth`), with `extra` after the comment of the seventh
// ply.
std::string RuyLopezMoves(const std::string& fourth, const std::string& extra = "");
// The game of `corpus` (the shared corpus's text) that reaches rook and
// pawn against rook; "" when it has none.
std::string CorpusRookEnding(const std::string& corpus);
