// The Windows builds' 64-bit bit operations, computed in 32-bit arithmetic,
// against the compiler's builtins.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "platform/bitops.h"

namespace {

void ExpectSameAsBuiltins(std::uint64_t x) {
  ASSERT_EQ(PopCount64(x), __builtin_popcountll(x)) << std::hex << x;
  if (x == 0) return;
  ASSERT_EQ(LowestBit64(x), __builtin_ctzll(x)) << std::hex << x;
  ASSERT_EQ(HighestBit64(x), 63 - __builtin_clzll(x)) << std::hex << x;
}

TEST(PlatformBitops, NamedCases) {
  struct Case {
    std::uint64_t x;
    int count, lowest, highest;
  };
  const Case cases[] = {
      {1ULL << 63, 1, 63, 63},
      {(1ULL << 5) | (1ULL << 40), 2, 5, 40},
      {1ULL, 1, 0, 0},
      {~0ULL, 64, 0, 63},
      {0xFFFFFFFFULL, 32, 0, 31},           // only the low half
      {0xFFFFFFFF00000000ULL, 32, 32, 63},  // only the high half
      {0x0000000100010000ULL, 2, 16, 32},   // the byte narrowing steps of the highest-bit scan
      {0x8000000000000001ULL, 2, 0, 63},    // the slider attacks' sentinel bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PopCount64(c.x), c.count) << std::hex << c.x;
    EXPECT_EQ(LowestBit64(c.x), c.lowest) << std::hex << c.x;
    EXPECT_EQ(HighestBit64(c.x), c.highest) << std::hex << c.x;
  }
  EXPECT_EQ(PopCount64(0), 0);
}

TEST(PlatformBitops, AgreeWithBuiltinsOnEverySmallPatternAndRandomBoards) {
  // Every set of one or two bits: each lowest-bit table entry and each
  // byte of the highest-bit scan is reached.
  for (int a = 0; a < 64; ++a)
    for (int b = a; b < 64; ++b) ExpectSameAsBuiltins((1ULL << a) | (1ULL << b));
  // Random boards of every density, from nearly empty to nearly full.
  std::mt19937_64 rng(20240611);
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t x = rng();
    switch (i % 4) {
      case 0: x &= rng() & rng(); break;
      case 1: x |= rng() | rng(); break;
      case 2: x &= 0xFFFFFFFFULL; break;
      default: break;
    }
    ExpectSameAsBuiltins(x);
  }
}

TEST(PlatformBitops, TablesHoldTheirDefinitions) {
  EXPECT_EQ(MSBTable[0], 0);
  EXPECT_EQ(MSBTable[1], 0);
  for (int v = 2; v < 256; ++v) EXPECT_EQ(MSBTable[v], 31 - __builtin_clz(static_cast<unsigned>(v))) << v;
  for (int b = 0; b < 64; ++b) EXPECT_EQ(LowestBitTable[LowestBitIndex(1ULL << b)], b) << b;
}

}  // namespace
