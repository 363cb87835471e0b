// The shared transposition table.
//
// One block of 16-byte entries serves every search thread.  An entry is two
// 64-bit words: the first holds the low half of the position key and a check
// word, the second the move, score, depth, bound, age and fifty-move counter.
// The check word is (score + 15000) ^ (move << 16) ^ (upper half of the key),
// so it binds the first word to the second: a probe that copies an entry
// while another thread rewrites it, or that meets a foreign position with the
// same low key half, sees a mismatch and treats the entry as absent.  Each
// word is written and read whole (relaxed atomics), so depth and bound always
// travel with the move and score they belong to; no lock is ever taken.
//
// Positions map to buckets of four consecutive entries.  White-to-move
// buckets count up from the block start, black-to-move buckets down from
// index `entries`, so both halves of a block whose size is not a power of two
// are used; neighbouring buckets overlap, and 16 spare entries at the end
// absorb the overrun.  Replacement within a bucket: the same position (unless
// the old result is more than 3 plies deeper and the fifty-move counter has
// not grown), else the first entry of an older search, else the shallowest
// entry unless it is more than 7 plies deeper than the new result.
//
// The block is asked for in large pages where the system grants them: a
// table of many megabytes then costs far fewer page faults when it is first
// zeroed and far fewer address-translation misses on its random probes.
#pragma once

#include <atomic>
#include <cstddef>

#include "board/position.h"

// The unpacked form of one entry: what a probe hands its caller.
struct HashEntry {
  u32 key_low;  // low half of the key (bit 0 = side to move)
  u32 check;    // (score + 15000) ^ (move << 16) ^ (key >> 32)
  u16 move;
  i16 score;    // mate scores counted from the stored position
  i8 depth;     // remaining depth; a probe reports -10 (absent), -98 (check
                // word failed) or -99 (illegal move) here
  u8 bound;     // 1 upper, 2 lower, 3 exact
  u8 age;
  u8 cnt50;
};
static_assert(sizeof(HashEntry) == 16);

// The stored form: the same sixteen bytes as two atomic words.
struct HashSlot {
  std::atomic<u64> w0;
  std::atomic<u64> w1;
};
static_assert(sizeof(HashSlot) == 16);

inline constexpr u8 kBoundUpper = 1;
inline constexpr u8 kBoundLower = 2;
inline constexpr u8 kBoundExact = 3;

// Probe results written into HashEntry::depth.
inline constexpr i8 kHashAbsent = -10;
inline constexpr i8 kHashBadCheck = -98;
inline constexpr i8 kHashBadMove = -99;

extern HashSlot* hashtable;  // entries + 16 slots, or null
extern u32 entries;
extern u64 mask;
extern HashSlot* whitetable;
extern HashSlot* blacktable;

// (Re)allocates the table for SearchData.hash_mb; the first call also fills
// the Zobrist keys.  1 on success, 0 when the block cannot be allocated.
int HashInit();
// Releases the block (program exit).
void HashFree();
// Zeroes the table unless hashing is off, there is no block or a search
// thread is busy; with one thread the caller clears it, with more every pool
// thread clears a slice of its own (never more threads than "Threads", the
// engine's share of the machine).  True when the table was cleared.
bool HashClear();
// Zeroes slice i of the clear in progress (the work of pool thread i).
void HashClearSlice(int i);

// First slot of the position's bucket.
inline HashSlot* HashBucket(u64 key) {
  u64 i = key & mask;
  return (key & 1) ? blacktable - i : whitetable + i;
}
inline void HashPrefetch(u64 key) {
  if (entries) __builtin_prefetch(HashBucket(key));  // "Hash" 0 leaves no buckets
}

// Looks the position up into *e, whose depth the caller presets to -10.
void HashProbe(Position* pos, HashEntry* e);
// Stores a search result found with the window (alpha, beta) at `ply`.
void HashStore(Position* pos, int ply, int depth, Move move, int score, int alpha, int beta);
// Completes pv (0-terminated, by ply) from index ply on with table moves.
void RetrievePV(Position* pos, int ply, u16* pv);
// Sets SearchData.hashfull to the share of sampled entries of this search.
void GetHashFill();

// 1 when `move` could be played in the position by its piece rules (without
// the own-king test); the table uses it to reject moves of foreign entries.
int HashMoveIsPlausible(const Position* pos, Move move);
