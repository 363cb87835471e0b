#include "search/transposition.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/zobrist.h"
#include "driver/output.h"
#include "platform/platform.h"
#include "search/records.h"
#include "search/threads.h"

HashSlot* hashtable = nullptr;
u32 entries = 0;
u64 mask = ~0ULL;
HashSlot* whitetable = nullptr;
HashSlot* blacktable = nullptr;

namespace {

// The memory of the table, returned to the system when replaced or at exit.
class TableBlock {
 public:
  TableBlock() = default;
  TableBlock(const TableBlock&) = delete;
  TableBlock& operator=(const TableBlock&) = delete;
  ~TableBlock() { reset(); }
  explicit operator bool() const { return block_.base != nullptr; }
  HashSlot* get() const { return static_cast<HashSlot*>(block_.base); }
  void reset(const LargeBlock& block = {}) {
    FreeLargeBlock(block_);
    block_ = block;
  }

 private:
  LargeBlock block_;
};
TableBlock block;

constexpr std::size_t kSpare = 16;  // slots behind the last bucket base

// Slices of the clear in progress: pool thread i zeroes slice i.  Written
// before the hand-over, so every worker reads the value of its own clear.
int clear_slices = 1;

inline std::size_t SlotCount() { return static_cast<std::size_t>(entries) + kSpare; }

inline HashEntry Unpack(u64 w0, u64 w1) {
  struct Words {
    u64 w0, w1;
  };
  return std::bit_cast<HashEntry>(Words{w0, w1});
}

inline u32 CheckWord(int score, Move move, u64 key) {
  return static_cast<u32>(score + 15000) ^ (static_cast<u32>(move) << 16) ^ static_cast<u32>(key >> 32);
}

// A table of 0 MB has no bucket at all: nothing may address it.
inline bool NoBuckets() { return !hashtable || entries == 0; }

inline u32 KeyLow(u64 w0) { return static_cast<u32>(w0); }
inline i8 DepthOf(u64 w1) { return static_cast<i8>(w1 >> 32); }
inline u8 AgeOf(u64 w1) { return static_cast<u8>(w1 >> 48); }
inline u8 Cnt50Of(u64 w1) { return static_cast<u8>(w1 >> 56); }

void ZeroSlots(std::size_t from, std::size_t to) {
  if (to > from) std::memset(static_cast<void*>(hashtable + from), 0, (to - from) * sizeof(HashSlot));
}

// Clears the block under the rules of HashClear; false when it was skipped.
bool ClearTable() {
  if (!SearchData.use_hash || !hashtable) return false;
  int n = SearchData.n_threads;
  if (n == 0) {
    SearchData.hashfull = 0;
    return false;
  }
  if (ThreadsAreBusy()) return false;
  // The pool is the engine's share of the machine ("Threads"): a clear uses
  // no more threads than a search does.
  clear_slices = n;
  if (n == 1) {
    ZeroSlots(0, SlotCount());
  } else {
    for (int i = 0; i < n; ++i)
      if (ThreadData[i]) ThreadData[i]->thread_state.store(kThreadClear, std::memory_order_release);
    while (ThreadsAreBusy()) SleepMs(1);
  }
  SearchData.hashfull = 0;
  return true;
}

}  // namespace

int HashInit() {
  if (block)
    block.reset();
  else
    InitZobristKeys();
  hashtable = whitetable = blacktable = nullptr;

  int mb = SearchData.hash_mb < 0 ? 0 : SearchData.hash_mb;
  entries = static_cast<u32>(mb) * 65536u;
  // The block size must fit the address space (a 32-bit build cannot hold
  // the largest tables); anything else counts as a failed allocation.
  const std::uint64_t bytes = (static_cast<std::uint64_t>(entries) + kSpare) * sizeof(HashSlot);
  if (bytes > SIZE_MAX) {
    entries = 0;
    return 0;
  }
  const LargeBlock fresh = AllocateLargeBlock(static_cast<std::size_t>(bytes));
  if (!fresh.base) {
    entries = 0;
    return 0;
  }
  block.reset(fresh);
  hashtable = block.get();
  mask = entries ? std::bit_floor(static_cast<u64>(entries)) - 1 : ~0ULL;
  whitetable = hashtable;
  blacktable = hashtable + entries;
  // Hashing follows the size: off for 0 MB, on again for any real table.
  SearchData.use_hash = mb >= 1 ? 1 : 0;

  ShowMessageF("info string allocated %d Mbytes for hash table\n", mb);
  // A fresh block is always zero: when the regular clear is skipped
  // (hashing off, no pool), the caller zeroes it here.
  if (!ClearTable()) ZeroSlots(0, SlotCount());
  return 1;
}

void HashFree() {
  block.reset();
  hashtable = whitetable = blacktable = nullptr;
  entries = 0;
  mask = ~0ULL;
}

bool HashClear() { return ClearTable(); }

void HashClearSlice(int i) {
  const int n = clear_slices;
  if (!hashtable || n < 1 || i < 0 || i >= n) return;
  std::size_t total = SlotCount();
  std::size_t s = total / static_cast<std::size_t>(n);
  std::size_t from = static_cast<std::size_t>(i) * s;
  std::size_t to = (i == n - 1) ? total : from + s;
  ZeroSlots(from, to);
}

int HashMoveIsPlausible(const Position* pos, Move move) {
  const int s = pos->stm;
  const int f = MoveFrom(move), t = MoveTo(move);
  if (f == t) return 0;
  const int code = pos->board[f];
  if (code == 0 || PieceColour(code) != s) return 0;
  const int kind = PieceKind(code);
  if (!(pos->bb[s][kind] & SquareBit(f))) return 0;
  const int victim = pos->board[t];
  if (victim && (PieceColour(victim) == s || PieceKind(victim) == kKing)) return 0;

  const u64 occ = Occupancy(pos);
  const int last_rank = s == kWhite ? 7 : 0;
  if (IsPromotion(move) && (kind != kPawn || RankOf(t) != last_rank)) return 0;

  switch (kind) {
    case kKnight:
      return (BB_KnightRays[f] & SquareBit(t)) != 0;
    case kBishop:
      return (BB_BishopRays[f] & SquareBit(t)) && !(BB_Between[f][t] & occ);
    case kRook:
      return (BB_RookRays[f] & SquareBit(t)) && !(BB_Between[f][t] & occ);
    case kQueen:
      return ((BB_BishopRays[f] | BB_RookRays[f]) & SquareBit(t)) && !(BB_Between[f][t] & occ);
    case kKing: {
      if (BB_KingRays[f] & SquareBit(t)) return 1;
      const int home_rank = s == kWhite ? 0 : 7;
      if (RankOf(f) != home_rank || RankOf(t) != home_rank) return 0;
      if (t != f + 2 && t != f - 2) return 0;
      const int rook_sq = CastlingRookFrom(f, t);
      if (rook_sq < 0 || rook_sq > 63 || pos->board[rook_sq] != PieceCode(s, kRook)) return 0;
      return !(BB_Between[f][rook_sq] & occ);
    }
    case kPawn: {
      // A pawn reaching the last rank always carries a promotion flag.
      if (RankOf(t) == last_rank && !IsPromotion(move)) return 0;
      const int dir = s == kWhite ? 8 : -8;
      if (BB_PawnRays[s][f] & SquareBit(t)) {
        if (victim) return 1;
        return t == pos->ep && pos->board[t - dir] == PieceCode(s ^ 1, kPawn);
      }
      if (t == f + dir) return victim == 0;
      if (t == f + 2 * dir) {
        const int second_rank = s == kWhite ? 1 : 6;
        return RankOf(f) == second_rank && pos->board[f + dir] == 0 && victim == 0;
      }
      return 0;
    }
    default:
      return 0;
  }
}

void HashProbe(Position* pos, HashEntry* e) {
  if (NoBuckets()) return;
  const u64 key = pos->key;
  HashSlot* b = HashBucket(key);
  const u32 klow = static_cast<u32>(key);
  for (int i = 0; i < 4; ++i) {
    u64 w0 = b[i].w0.load(std::memory_order_relaxed);
    if (KeyLow(w0) != klow) continue;
    u64 w1 = b[i].w1.load(std::memory_order_relaxed);
    *e = Unpack(w0, w1);
    if (CheckWord(e->score, e->move, key) != e->check) {
      e->depth = kHashBadCheck;
      return;
    }
    if (e->move == 0) return;
    if (!HashMoveIsPlausible(pos, e->move) || !MoveIsLegal(pos, pos->stm, e->move)) e->depth = kHashBadMove;
    return;
  }
}

void HashStore(Position* pos, int ply, int depth, Move move, int score, int alpha, int beta) {
  if (!SearchData.use_hash || NoBuckets()) return;
  const u8 bound = score <= alpha ? kBoundUpper : score < beta ? kBoundExact : kBoundLower;
  if (score >= kDecided)
    score += ply;
  else if (score < -kDecided)
    score -= ply;

  const u64 key = pos->key;
  const u32 klow = static_cast<u32>(key);
  const u8 age = static_cast<u8>(SearchData.hash_age);
  HashSlot* b = HashBucket(key);
  u64 w0[4], w1[4];
  for (int i = 0; i < 4; ++i) {
    w0[i] = b[i].w0.load(std::memory_order_relaxed);
    w1[i] = b[i].w1.load(std::memory_order_relaxed);
  }

  int slot = -1;
  for (int i = 0; i < 4; ++i) {
    if (KeyLow(w0[i]) == klow) {
      if (DepthOf(w1[i]) - 3 > depth && pos->cnt50 <= Cnt50Of(w1[i])) return;
      slot = i;
      break;
    }
  }
  if (slot < 0) {
    for (int i = 0; i < 4; ++i) {
      if (AgeOf(w1[i]) != age) {
        slot = i;
        break;
      }
    }
  }
  if (slot < 0) {
    slot = 0;
    for (int i = 1; i < 4; ++i)
      if (DepthOf(w1[i]) < DepthOf(w1[slot])) slot = i;
    if (DepthOf(w1[slot]) - 7 > depth) return;
  }

  HashEntry e;
  e.key_low = klow;
  e.check = CheckWord(score, move, key);
  e.move = move;
  e.score = static_cast<i16>(score);
  e.depth = static_cast<i8>(depth);
  e.bound = bound;
  e.age = age;
  e.cnt50 = pos->cnt50;
  struct Words {
    u64 w0, w1;
  };
  const Words w = std::bit_cast<Words>(e);
  b[slot].w0.store(w.w0, std::memory_order_relaxed);
  b[slot].w1.store(w.w1, std::memory_order_relaxed);
}

void RetrievePV(Position* pos, int ply, u16* pv) {
  Move m = pv[ply];
  if (m == 0) {
    if (!SearchData.use_hash) return;
    HashEntry e{};
    e.depth = kHashAbsent;
    HashProbe(pos, &e);
    // A negative depth: no entry, a failed check word, a move that cannot
    // be played here, or no search result at all.
    if (e.depth < 0) return;
    pv[ply + 1] = 0;
    m = e.move;
    if (m == 0 || IsDraw(pos, 0)) return;
  } else if (!HashMoveIsPlausible(pos, m) || !MoveIsLegal(pos, pos->stm, m)) {
    // HashProbe has already tested a table move; a move handed in by the
    // caller gets the same tests here.
    return;
  }
  pv[ply] = m;
  MakeMove(pos, m);
  if (ply + 1 <= kMaxDepth) RetrievePV(pos, ply + 1, pv);
  UnmakeMove(pos);
}

void GetHashFill() {
  SearchData.hashfull = 0;
  if (!hashtable || entries <= 2999) return;
  const u8 age = static_cast<u8>(SearchData.hash_age);
  const std::size_t first = entries / 2 - 500;
  int count = 0;
  for (std::size_t i = first; i < first + 1000; ++i) {
    if ((i & 3) == 0) __builtin_prefetch(hashtable + i + 16);
    if (AgeOf(hashtable[i].w1.load(std::memory_order_relaxed)) == age) ++count;
  }
  SearchData.hashfull = count * 0.001;
}
