// Transposition table: bucket addressing at the edges of small tables,
// store/probe round trips with bounds and mate re-basing, the replacement
// rules, rejection of torn and foreign entries, clearing by the pool and its
// helpers, the fill sample, hashing that follows the "Hash" size, and a table
// that works the same on ordinary memory when large pages are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "board/makemove.h"
#include "board/position.h"
#include "board_helpers.h"
#include "search/records.h"
#include "search/transposition.h"
#include "search_fixture.h"

namespace {

class TranspositionTest : public SearchTest {
 protected:
  void SetUp() override { StartEngine(1, 1); }

  static void Resize(int mb) {
    SearchData.hash_mb = static_cast<i16>(mb);
    ASSERT_EQ(HashInit(), 1);
  }

  // Writes an entry straight into a slot (what another store left there).
  static void Plant(HashSlot* slot, const HashEntry& e) {
    struct Words {
      u64 w0, w1;
    };
    const Words w = std::bit_cast<Words>(e);
    slot->w0.store(w.w0);
    slot->w1.store(w.w1);
  }

  static HashEntry Read(const HashSlot* slot) {
    struct Words {
      u64 w0, w1;
    };
    return std::bit_cast<HashEntry>(Words{slot->w0.load(), slot->w1.load()});
  }

  static HashEntry ValidEntry(u64 key, Move move, int score, int depth, int age, int cnt50) {
    HashEntry e{};
    e.key_low = static_cast<u32>(key);
    e.move = move;
    e.score = static_cast<i16>(score);
    e.check = static_cast<u32>(score + 15000) ^ (static_cast<u32>(move) << 16) ^ static_cast<u32>(key >> 32);
    e.depth = static_cast<i8>(depth);
    e.bound = kBoundExact;
    e.age = static_cast<u8>(age);
    e.cnt50 = static_cast<u8>(cnt50);
    return e;
  }

  static HashEntry Probe(Position* pos) {
    HashEntry e{};
    e.depth = kHashAbsent;
    HashProbe(pos, &e);
    return e;
  }
};

TEST_F(TranspositionTest, BucketsOfSmallTablesStayInsideTheBlock) {
  struct Case {
    int mb;
    u32 entries;
    u64 mask;
    u64 key;
    long first_slot;
  };
  const Case cases[] = {
      {1, 65536, 65535, 0x1234000000000000ULL, 0},          // white, index 0
      {1, 65536, 65535, 0xffff0000fffeULL, 65534},          // white, highest even index
      {1, 65536, 65535, 0xabc0000000000001ULL, 65535},      // black, index 1
      {1, 65536, 65535, 0x77770000ffffULL, 1},              // black, highest odd index
      {3, 196608, 131071, 0x5555555555500000ULL, 0},        // white, index 0
      {3, 196608, 131071, 0x0001fffeULL, 131070},           // white bucket ends at 131073
      {3, 196608, 131071, 0x00000001ULL, 196607},           // black, index 1
      {3, 196608, 131071, 0x0001ffffULL, 65537},            // black, lowest base
  };
  for (const Case& c : cases) {
    Resize(c.mb);
    EXPECT_EQ(entries, c.entries);
    EXPECT_EQ(mask, c.mask);
    const long base = HashBucket(c.key) - hashtable;
    EXPECT_EQ(base, c.first_slot) << "key " << std::hex << c.key;
    EXPECT_GE(base, 0);
    EXPECT_LE(base + 3, static_cast<long>(entries) + 15);
  }
}

TEST_F(TranspositionTest, StoreAndProbeKeepBoundsAndRebaseMates) {
  auto rec = RecordFromFen("4k3/8/8/8/8/8/4P3/4K3 w - -");
  Position* pos = &rec->pos;
  const Move e2e4 = MakeMoveCode(Sq("e2"), Sq("e4"));
  SearchData.hash_age = 3;
  struct Case {
    int score, alpha, beta, ply;
    u8 bound;
    int stored;
  };
  const Case cases[] = {
      {35, -100, 100, 4, kBoundExact, 35},
      {-100, -100, 100, 4, kBoundUpper, -100},
      {150, -100, 100, 4, kBoundLower, 150},
      {9988, -10001, 10001, 7, kBoundExact, 9995},    // mate 5 plies below ply 7
      {-9988, -10001, 10001, 7, kBoundExact, -9995},  // being mated
      {9790, -10001, 10001, 10, kBoundExact, 9800},   // tablebase win
  };
  for (const Case& c : cases) {
    HashStore(pos, c.ply, 6, e2e4, c.score, c.alpha, c.beta);
    HashEntry e = Probe(pos);
    EXPECT_EQ(e.depth, 6) << c.score;
    EXPECT_EQ(e.move, e2e4);
    EXPECT_EQ(e.bound, c.bound) << c.score;
    EXPECT_EQ(e.score, c.stored) << c.score;
    EXPECT_EQ(e.age, 3);
  }
  // A position not in the table is reported absent.
  pos->key ^= 2;
  EXPECT_EQ(Probe(pos).depth, kHashAbsent);
}

TEST_F(TranspositionTest, ReplacementRules) {
  auto rec = RecordFromFen("4k3/8/8/8/8/8/4P3/4K3 w - -");
  Position* pos = &rec->pos;
  const u64 key = 0x0123456700000010ULL;  // white to move
  pos->key = key;
  SearchData.hash_age = 5;
  HashSlot* b = HashBucket(key);
  const u64 other = key + 0x200;  // different low half, same bucket use

  struct Case {
    const char* what;
    int depths[4];
    int ages[4];
    int same_key_slot;  // -1 for none
    int old_cnt50;
    int pos_cnt50;
    int new_depth;
    int expected_slot;  // -1: the store is refused
  };
  const Case cases[] = {
      {"same key 3 deeper is replaced", {13, 1, 1, 1}, {5, 5, 5, 5}, 0, 7, 7, 10, 0},
      {"same key 4 deeper is kept", {14, 1, 1, 1}, {5, 5, 5, 5}, 0, 7, 7, 10, -1},
      {"same key deeper but older counter", {14, 1, 1, 1}, {5, 5, 5, 5}, 0, 7, 8, 10, 0},
      {"same key wins over an older age", {1, 1, 1, 3}, {2, 2, 5, 5}, 3, 0, 0, 2, 3},
      {"first entry of an older search", {9, 9, 9, 9}, {5, 5, 4, 2}, -1, 0, 0, 1, 2},
      {"shallowest current entry", {5, 2, 2, 9}, {5, 5, 5, 5}, -1, 0, 0, 0, 1},
      {"shallowest kept when 8 deeper", {12, 9, 10, 11}, {5, 5, 5, 5}, -1, 0, 0, 1, -1},
      {"shallowest replaced when 7 deeper", {12, 9, 10, 11}, {5, 5, 5, 5}, -1, 0, 0, 2, 1},
  };
  const Move mv = MakeMoveCode(Sq("e1"), Sq("d1"));
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) {
      const u64 k = i == c.same_key_slot ? key : other + 2 * i;
      Plant(&b[i], ValidEntry(k, 0, 0, c.depths[i], c.ages[i], i == c.same_key_slot ? c.old_cnt50 : 0));
    }
    pos->cnt50 = static_cast<u8>(c.pos_cnt50);
    HashStore(pos, 1, c.new_depth, mv, 42, -100, 100);
    int found = -1;
    for (int i = 0; i < 4; ++i)
      if (Read(&b[i]).key_low == static_cast<u32>(key) && Read(&b[i]).move == mv) found = i;
    EXPECT_EQ(found, c.expected_slot) << c.what;
  }
}

TEST_F(TranspositionTest, TornAndForeignEntriesAreRefused) {
  auto rec = RecordFromFen("4k3/8/8/8/8/8/4P3/4K3 w - -");
  Position* pos = &rec->pos;
  SearchData.hash_age = 1;
  HashSlot* b = HashBucket(pos->key);

  // A check word that does not match the move and score (a torn write).
  HashEntry torn = ValidEntry(pos->key, MakeMoveCode(Sq("e2"), Sq("e4")), 20, 5, 1, 0);
  torn.score = 21;
  Plant(&b[0], torn);
  EXPECT_EQ(Probe(pos).depth, kHashBadCheck);

  // Consistent entries whose move cannot be played here (a key collision).
  const Move foreign[] = {
      MakeMoveCode(Sq("e2"), Sq("e5")),              // pawn three squares
      MakeMoveCode(Sq("d2"), Sq("d4")),              // no piece on d2
      MakeMoveCode(Sq("e8"), Sq("e7")),              // the opponent's king
      MakeMoveCode(Sq("e1"), Sq("g1")),              // castling without a rook
      MakeMoveCode(Sq("e2"), Sq("e4"), kPromoQueen)  // promotion flag off the last rank
  };
  for (Move m : foreign) {
    Plant(&b[0], ValidEntry(pos->key, m, 20, 5, 1, 0));
    EXPECT_EQ(Probe(pos).depth, kHashBadMove) << std::hex << m;
  }
  // The same entry with a playable move is a hit.
  Plant(&b[0], ValidEntry(pos->key, MakeMoveCode(Sq("e2"), Sq("e4")), 20, 5, 1, 0));
  EXPECT_EQ(Probe(pos).depth, 5);
}

TEST_F(TranspositionTest, PoolClearsEveryEntryAndNothingWhileBusy) {
  struct Case {
    int pool;
    int mb;
  };
  // (65536 + 16) / 3 leaves a remainder for the last pool thread; a single
  // thread's table is cleared by the caller.
  const Case cases[] = {{3, 1}, {1, 32}, {3, 32}};
  for (const Case& c : cases) {
    ResizePool(c.pool);
    Resize(c.mb);
    const size_t words = (entries + 16) * sizeof(HashSlot) / sizeof(u64);
    u64* w = reinterpret_cast<u64*>(hashtable);
    std::fill(w, w + words, 0x5a5a5a5a5a5a5a5aULL);
    auto zero_words = [&] { return static_cast<size_t>(std::count(w, w + words, 0ULL)); };
    ThreadData[c.pool - 1]->thread_state.store(kThreadExited);  // a thread that is not idle
    EXPECT_FALSE(HashClear()) << c.pool << " " << c.mb;
    EXPECT_EQ(zero_words(), 0u) << c.pool << " " << c.mb;
    ThreadData[c.pool - 1]->thread_state.store(kThreadIdle);
    SearchData.hashfull = 0.5;
    EXPECT_TRUE(HashClear()) << c.pool << " " << c.mb;
    EXPECT_EQ(zero_words(), words) << c.pool << " " << c.mb;
    EXPECT_EQ(SearchData.hashfull, 0.0);
    EXPECT_EQ(ThreadsAreBusy(), 0);
  }
}

TEST_F(TranspositionTest, TableOnOrdinaryMemoryWhenLargePagesAreRefused) {
  // The same search from a cleared table of the same size visits the same
  // nodes on large pages and on the ordinary allocation that replaces them.
  const char* fen = "r1bqkb1r/pp1ppppp/2n2n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R b KQkq -";
  struct Refusal {  // later tests get the system's own answer again
    Refusal() { RefuseLargePages(true); }
    ~Refusal() { RefuseLargePages(false); }
  };
  Resize(4);
  SearchOutcome granted = SearchToDepth(fen, 8);
  SearchOutcome refused;
  {
    Refusal refusal;
    Resize(4);
    refused = SearchToDepth(fen, 8);
    Resize(6);  // from the ordinary allocation to another one
  }
  Resize(4);  // and back to large pages
  SearchOutcome again = SearchToDepth(fen, 8);
  for (const SearchOutcome* r : {&refused, &again}) {
    EXPECT_EQ(r->stop, kStopReport);
    EXPECT_EQ(r->nodes, granted.nodes);
    EXPECT_EQ(r->best, granted.best);
    EXPECT_EQ(r->score, granted.score);
  }
  EXPECT_GT(granted.nodes, 1000u);
}

TEST_F(TranspositionTest, FillSamplesEntriesOfTheCurrentSearch) {
  SearchData.hash_age = 7;
  const size_t first = entries / 2 - 500;
  for (size_t i = 0; i < 1000; i += 4) Plant(&hashtable[first + i], ValidEntry(i, 0, 0, 1, 7, 0));
  Plant(&hashtable[first - 1], ValidEntry(1, 0, 0, 1, 7, 0));  // outside the sample
  GetHashFill();
  EXPECT_DOUBLE_EQ(SearchData.hashfull, 0.25);

  Resize(0);
  GetHashFill();
  EXPECT_EQ(SearchData.hashfull, 0.0);
}

TEST_F(TranspositionTest, HashingFollowsTheHashSize) {
  auto rec = RecordFromFen("4k3/8/8/8/8/8/4P3/4K3 w - -");
  Resize(0);
  EXPECT_EQ(SearchData.use_hash, 0);
  HashStore(&rec->pos, 1, 5, 0, 10, -100, 100);  // nothing to store into
  PrepareNewSearch();
  EXPECT_EQ(SearchData.use_hash, 0);

  Resize(2);
  EXPECT_EQ(SearchData.use_hash, 1);
  PrepareNewSearch();
  EXPECT_EQ(SearchData.use_hash, 1);
  HashStore(&rec->pos, 1, 5, 0, 10, -100, 100);
  EXPECT_EQ(Probe(&rec->pos).depth, 5);
}

TEST_F(TranspositionTest, RetrievePVWalksTableMoves) {
  SetGamePosition("4k3/8/8/8/8/8/4P3/4K3 w - -");
  Position* pos = &CTD->pos;
  const Move m1 = MakeMoveCode(Sq("e2"), Sq("e4")), m2 = MakeMoveCode(Sq("e8"), Sq("d7"));
  SearchData.hash_age = 1;
  HashStore(pos, 1, 4, m1, 30, -100, 100);
  MakeMove(pos, m1);
  HashStore(pos, 2, 3, m2, -30, -100, 100);
  UnmakeMove(pos);
  u16 pv[kMaxPly] = {};
  const u64 key = pos->key;
  RetrievePV(pos, 1, pv);
  EXPECT_EQ(pv[1], m1);
  EXPECT_EQ(pv[2], m2);
  EXPECT_EQ(pv[3], 0);
  EXPECT_EQ(pos->key, key);
}

TEST_F(TranspositionTest, RetrievePVEndsTheLineOnlyAtAnEntryThatSaysSo) {
  SetGamePosition("4k3/8/8/8/8/8/4P3/4K3 w - -");
  Position* pos = &CTD->pos;
  const Move m1 = MakeMoveCode(Sq("e2"), Sq("e4"));
  SearchData.hash_age = 1;
  HashStore(pos, 1, 4, m1, 30, -100, 100);
  u16 pv[kMaxPly] = {};
  pv[3] = 0x1234;
  RetrievePV(pos, 1, pv);  // nothing stored after m1: the walk stops there
  EXPECT_EQ(pv[1], m1);
  EXPECT_EQ(pv[2], 0);
  EXPECT_EQ(pv[3], 0x1234);

  // A searched entry without a best move ends the line explicitly.
  MakeMove(pos, m1);
  HashStore(pos, 2, 3, 0, -30, -20, 100);
  UnmakeMove(pos);
  pv[1] = 0;
  RetrievePV(pos, 1, pv);
  EXPECT_EQ(pv[1], m1);
  EXPECT_EQ(pv[2], 0);
  EXPECT_EQ(pv[3], 0);
}

TEST_F(TranspositionTest, RetrievePVRefusesACallersMoveThatCannotBePlayed) {
  // The rook on e2 is pinned: e2d2 leaves the king in check, e2f3 is no rook
  // move.  The position after each holds a table move, so following the
  // caller's move would extend the line.
  SetGamePosition("4r2k/8/8/8/8/8/4R3/4K3 w - -");
  Position* pos = &CTD->pos;
  SearchData.hash_age = 1;
  for (const Move bad : {MakeMoveCode(Sq("e2"), Sq("d2")), MakeMoveCode(Sq("e2"), Sq("f3"))}) {
    MakeMove(pos, bad);
    HashStore(pos, 2, 3, MakeMoveCode(Sq("h8"), Sq("g8")), 0, -100, 100);
    UnmakeMove(pos);
    u16 pv[kMaxPly] = {};
    pv[1] = bad;
    RetrievePV(pos, 1, pv);
    EXPECT_EQ(pv[1], bad);
    EXPECT_EQ(pv[2], 0);
  }
}

}  // namespace
