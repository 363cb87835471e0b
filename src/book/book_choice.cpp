/*
 * Turns a position's stored weights into adjusted weights and picks one entry by a running-sum
 * walk; WeighBookEntries runs first, its sum feeding BookThreshold and its adjusted array feeding
 * ChooseBookEntry.
 */
#include "book/book_choice.h"

BookWeights WeighBookEntries(const BookEntry* entries, int n, int variety) {
  BookWeights w;
  if (n <= 0) return w;
  for (int i = 0; i < n; ++i) w.total += entries[i].weight;
  w.bonus = static_cast<int>(entries[0].weight * 0.01 * (variety - 25));
  if (w.total == 0) return w;
  for (int i = 0; i < n; ++i) {
    // An entry of weight 0 is not offered, so it takes no share of the sum.
    if (entries[i].weight == 0) continue;
    int a = ((entries[i].weight + w.bonus) * 10000) / w.total;
    w.adjusted[i] = a > 0 ? a : 0;
    w.sum += w.adjusted[i];
  }
  return w;
}

int BookThreshold(int rand_value, int sum) {
  u32 q = (static_cast<u32>(rand_value) * 98765u + 123456789u) % 1000u;
  return static_cast<int>(q * 0.001 * sum);
}

int ChooseBookEntry(const BookEntry* entries, int n, const BookWeights& weights, int r) {
  int chosen = -1;
  int c = 0;
  for (int i = 0; i < n; ++i) {
    if (entries[i].weight == 0) continue;
    // Example: adjusted 6000 and 4000 with r 7000 takes entry 0 (7000 > 0), then entry 1 (7000 >
    // 6000).
    if (r > c) chosen = i;
    c += weights.adjusted[i];
  }
  if (chosen >= 0) return chosen;
  for (int i = 0; i < n; ++i)
    if (weights.adjusted[i] > 0) return i;
  return -1;
}
