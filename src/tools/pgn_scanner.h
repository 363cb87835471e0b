// PGN scanner (switches "-scan_pgn1" to "-scan_pgn4").
//
// Reads a PGN file of engine games whose move comments carry the mover's
// score ("{+0.35/14 1.2s}", "{book}", "{... eval -23, ...}"), collects each
// game's moves with their scores and replays the game from the start
// position, writing by mode:
//   1  "tmp.pgn": the tag lines and an annotated move list (scores from
//      White's view, bad moves marked " ? ", their refutations " ! "); the
//      refutations also go to "tmpX.epd" as test positions;
//   2  "tmp.epd": training positions from ply 16 on with move, score and
//      game result;
//   3  "tmp.epd": positions from the start with move and score until the
//      score leaves +-500;
//   4  "tmp.epd": rook-and-pawn against rook positions with move, score and
//      the result as a "tune" value.
// The scanner reads the file as the lines of pgn_lines.h (tag pairs in any
// layout, which the listing copies written plainly; a line inside a brace
// comment is comment text whatever it begins with; a byte-order mark and
// CRLF line ends are layout; a "[%...]" command line outside a comment is
// passed over, as every PGN reader here passes it over) and runs the
// movetext through a character
// stream machine (brace depth, move tokens, comment text), so moves and
// comments may be split over lines freely; a tab or a run of white space
// is a blank, between tokens and inside comments.  A game is replayed only
// as far as its moves are readable: the first move text that names no
// legal move ends it.  A score comment without a number ("{eval draw}",
// "{n/a}") is a comment without a score, not 0.  Games whose tags say
// "unterminated", "time forfeit" or "abandoned" are skipped.
#pragma once

#include "board/types.h"

class OutputFile;

// One recorded move: its text as written (cut to 7 characters) and the
// mover's score in centipawns, or one of the special scores below.
struct PgnMove {
  char text[8];
  i16 score;
};

inline constexpr i16 kNoComment = -30000;   // no comment followed the move
inline constexpr i16 kNoScore = -29999;     // a comment without a readable score
inline constexpr int kMaxGameMoves = 800;   // moves recorded per game

// The score a comment gives the move it follows.  `black_moved` is true for
// a move of Black ("eval " comments are from White's view).
i16 CommentScore(const char* comment, bool black_moved);

// Replays one game and writes its lines by mode to `main_out` (and, in mode
// 1, refutations to `second_out`, which only mode 1 needs); *positions is
// set to the number of EPD lines written (0 in mode 1).  result: 0 White
// won, 1 Black won, 2 other.  The refutation records ("<fen> bm <move>;",
// "<fen> am <move>;") are written whole, in "tmpX.epd" and in the listing's
// comments alike, so that each reads back as a test position.
void ProcessGame(OutputFile& main_out, OutputFile* second_out, const PgnMove* moves, int count, int mode,
                 int result, int* positions);

// Scans the PGN file at `path` in mode 1 to 4.  Returns the program's exit
// code: 1 when `path` cannot be opened or read, when an output file cannot
// be written (each said on one line; a failed write ends the scan), or when
// `path` is one of the job's output files (nothing is done then); else 0.
int Scan_PGN_File(const char* path, int mode);
