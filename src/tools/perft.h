// The move-path counter behind the console command "perft".
//
// Perft2 counts the legal move sequences of a given length by walking the
// tree with the search's own staged move picker (captures and promotions,
// then the quiet moves) and the search's legality test, so a count that
// matches the known figures proves the picker hands out every legal move
// exactly once, not just the plain generators.  It runs on a search
// thread's record (its ply stack and move area) in the calling thread; the
// record must not be searching meanwhile.
#pragma once

struct ThreadRecord;

// Deepest count the console asks for: the tree stays well inside the
// record's ply stack and game history.
inline constexpr int kMaxPerftDepth = 20;

// Adds to rec->nodes the number of legal move sequences of length `depth`
// from rec's position, `side` being its side to move and `ply` its current
// search ply (cur_ply, 1 at the root).  Depth below 1 counts nothing.
void Perft2(ThreadRecord* rec, int side, int ply, int depth);
