// Bit counting and bit scanning on 64-bit boards.
//
// The 64-bit Linux builds use the compiler's builtins, which become single
// instructions (POPCNT, TZCNT/BSF, LZCNT/BSR) where the target has them.  The
// 32-bit ARM builds compose each builtin from two 32-bit halves, which is what
// the processor offers there.  The Windows builds use their own operations,
// written in 32-bit arithmetic so that the 32-bit program needs no 64-bit
// shifts or multiplications and no runtime helper calls: a SWAR population
// count per half, a multiplicative (de Bruijn style) lowest-bit scan, and a
// highest-bit scan that narrows the value to one byte and looks up its floor
// of log2.  The 64-bit Windows build uses the same operations, so it runs
// exactly the code of the 32-bit one.  All three builds give identical
// answers; the Windows operations are constexpr and exist in every build, so
// they are checked against the builtins wherever the tests run.
//
// Every scan is undefined for an empty board, so callers test for zero first
// (or, as the slider attacks do, OR in a sentinel bit).
#pragma once

#include <array>
#include <cstdint>

// ---------------------------------------------------------------------------
// The Windows builds' operations in 32-bit arithmetic.

// Floor of log2 of a byte value (entries 0 and 1 are both 0).
inline constexpr std::array<std::uint8_t, 256> MSBTable = [] {
  std::array<std::uint8_t, 256> t{};
  for (int v = 2; v < 256; ++v) t[v] = static_cast<std::uint8_t>(t[v / 2] + 1);
  return t;
}();

// Index into LowestBitTable for a non-empty set: the mask of the lowest set
// bit and every bit below it, folded to 32 bits and hashed to 6 bits.
constexpr std::uint32_t LowestBitIndex(std::uint64_t x) {
  const std::uint64_t m = x ^ (x - 1);
  const std::uint32_t f = static_cast<std::uint32_t>(m) ^ static_cast<std::uint32_t>(m >> 32);
  return static_cast<std::uint32_t>(f * 0x783A9B23u) >> 26;
}

// Inverse of LowestBitIndex over the 64 one-bit sets.
inline constexpr std::array<std::uint8_t, 64> LowestBitTable = [] {
  std::array<std::uint8_t, 64> t{};
  for (int b = 0; b < 64; ++b) t[LowestBitIndex(std::uint64_t{1} << b)] = static_cast<std::uint8_t>(b);
  return t;
}();
static_assert(LowestBitTable[0] == 63 && LowestBitTable[1] == 30 && LowestBitTable[2] == 3 &&
                  LowestBitTable[3] == 32 && LowestBitTable[4] == 25 && LowestBitTable[5] == 41 &&
                  LowestBitTable[6] == 22 && LowestBitTable[7] == 33,
              "the lowest-bit index function must be a perfect hash of the 64 one-bit sets");

constexpr int PopCount32(std::uint32_t v) {
  v = v - ((v >> 1) & 0x55555555u);
  v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
  v = (v + (v >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((v * 0x01010101u) >> 24);
}

constexpr int PopCount64(std::uint64_t x) {
  const std::uint32_t lo = static_cast<std::uint32_t>(x);
  const std::uint32_t hi = static_cast<std::uint32_t>(x >> 32);
  return PopCount32(lo) + PopCount32(hi);
}

// Index 0-63 of the lowest set bit (x != 0).
constexpr int LowestBit64(std::uint64_t x) { return LowestBitTable[LowestBitIndex(x)]; }

// Index 0-63 of the highest set bit (x != 0).
constexpr int HighestBit64(std::uint64_t x) {
  const std::uint32_t hi = static_cast<std::uint32_t>(x >> 32);
  std::uint32_t v = hi ? hi : static_cast<std::uint32_t>(x);
  int base = hi ? 32 : 0;
  if (v > 0xFFFFu) {
    v >>= 16;
    base += 16;
  }
  if (v > 0xFFu) {
    v >>= 8;
    base += 8;
  }
  return base + MSBTable[v];
}

// ---------------------------------------------------------------------------
// The operations the engine calls.

#if defined(_WIN32)
inline int Lsb(std::uint64_t b) { return LowestBit64(b); }
inline int Msb(std::uint64_t b) { return HighestBit64(b); }
inline int PopCount(std::uint64_t b) { return PopCount64(b); }
#elif defined(__x86_64__) || defined(__aarch64__)
// Index of the lowest set bit (b != 0).
inline int Lsb(std::uint64_t b) { return __builtin_ctzll(b); }
// Index of the highest set bit (b != 0).
inline int Msb(std::uint64_t b) { return 63 - __builtin_clzll(b); }
inline int PopCount(std::uint64_t b) { return __builtin_popcountll(b); }
#else
inline int Lsb(std::uint64_t b) {
  const std::uint32_t lo = static_cast<std::uint32_t>(b);
  return lo ? __builtin_ctz(lo) : 32 + __builtin_ctz(static_cast<std::uint32_t>(b >> 32));
}
inline int Msb(std::uint64_t b) {
  const std::uint32_t hi = static_cast<std::uint32_t>(b >> 32);
  return hi ? 63 - __builtin_clz(hi) : 31 - __builtin_clz(static_cast<std::uint32_t>(b));
}
inline int PopCount(std::uint64_t b) {
  return __builtin_popcount(static_cast<std::uint32_t>(b)) + __builtin_popcount(static_cast<std::uint32_t>(b >> 32));
}
#endif

// Removes and returns the lowest set bit's index (b != 0).
inline int PopLsb(std::uint64_t& b) {
  const int s = Lsb(b);
  b &= b - 1;
  return s;
}
