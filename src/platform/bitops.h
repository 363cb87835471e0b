// Bit counting and bit scanning on 64-bit boards.
//
// The 64-bit builds use the compiler's builtins, which become single
// instructions (POPCNT, TZCNT/BSF, LZCNT/BSR) where the target has them.  A
// 32-bit build composes each operation from two 32-bit halves; that is both
// what the processor offers there and what keeps the answers identical on
// every build.  Every scan is undefined for an empty board, so callers test
// for zero first (or, as the slider attacks do, OR in a sentinel bit).
#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64) || defined(__aarch64__)
#define VREL_64BIT_OPS 1
#else
#define VREL_64BIT_OPS 0
#endif

// Index of the lowest set bit (b != 0).
inline int Lsb(std::uint64_t b) {
#if VREL_64BIT_OPS
  return __builtin_ctzll(b);
#else
  std::uint32_t lo = static_cast<std::uint32_t>(b);
  return lo ? __builtin_ctz(lo) : 32 + __builtin_ctz(static_cast<std::uint32_t>(b >> 32));
#endif
}

// Index of the highest set bit (b != 0).
inline int Msb(std::uint64_t b) {
#if VREL_64BIT_OPS
  return 63 - __builtin_clzll(b);
#else
  std::uint32_t hi = static_cast<std::uint32_t>(b >> 32);
  return hi ? 63 - __builtin_clz(hi) : 31 - __builtin_clz(static_cast<std::uint32_t>(b));
#endif
}

inline int PopCount(std::uint64_t b) {
#if VREL_64BIT_OPS
  return __builtin_popcountll(b);
#else
  return __builtin_popcount(static_cast<std::uint32_t>(b)) + __builtin_popcount(static_cast<std::uint32_t>(b >> 32));
#endif
}

// Removes and returns the lowest set bit's index (b != 0).
inline int PopLsb(std::uint64_t& b) {
  int s = Lsb(b);
  b &= b - 1;
  return s;
}
