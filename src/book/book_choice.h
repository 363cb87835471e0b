// Choosing one move among a position's book entries.
//
// Each entry's stored weight is turned into an adjusted weight, in parts of
// 10000 of the position's total: adjusted = (weight + bonus) * 10000 / total,
// never below 0.  The bonus comes from "OwnBook_Variety" and the weight of the
// first entry: at 25 it is 0 and the book's own proportions hold; above 25
// every move is raised by the same amount, which flattens the choice (more
// variety); below 25 every move is lowered, which sharpens it and drops the
// weakest moves altogether.  Scaling to a fixed total keeps the arithmetic in
// 32-bit integers whatever the book's weights are.
//
// The choice draws a threshold r in [0, Sum) in steps of Sum / 1000 and walks
// the offered entries with a running sum c: an entry whose running sum lies
// below r replaces the choice, so each entry is taken with a probability in
// proportion to its adjusted weight.  Entries of stored weight 0 are not
// offered at all; when r is 0 the first entry of positive adjusted weight is
// taken, and when there is none there is no choice.
#pragma once

#include "book/polyglot_format.h"

// At most this many entries of one position are considered (file order).
inline constexpr int kMaxBookEntries = 128;

struct BookWeights {
  int total = 0;  // sum of the stored weights
  int bonus = 0;  // variety bonus added to every weight
  int sum = 0;    // sum of the adjusted weights
  int adjusted[kMaxBookEntries] = {};
};

// Adjusted weights of the first n (<= kMaxBookEntries) entries.
BookWeights WeighBookEntries(const BookEntry* entries, int n, int variety);
// The random threshold r for a value of rand() and the adjusted sum.
int BookThreshold(int rand_value, int sum);
// The index of the chosen entry, or -1 when no entry can be chosen.
int ChooseBookEntry(const BookEntry* entries, int n, const BookWeights& weights, int r);
