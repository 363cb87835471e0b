/*
 * Fills the 1024-key table once from two multiply-with-carry generators starting at 1, so every
 * run gets the same keys; each key joins two 32-bit draws and is redrawn under 24 set bits.
 */
#include "board/zobrist.h"

#include "driver/output.h"
#include "platform/bitops.h"

u64 rtable[1024];

namespace {
u32 m_z = 1, m_w = 1;
int init = 0;

// One step of the two multiply-with-carry generators; returns its 32-bit draw.
u32 NextDraw() {
  m_z = 36969u * (m_z & 0xffffu) + (m_z >> 16);
  m_w = 18000u * (m_w & 0xffffu) + (m_w >> 16);
  return (m_z << 16) + m_w;
}
}  // namespace

void InitZobristKeys() {
  if (init) return;
  for (int k = 0; k < 1024; ++k) {
    u64 key;
    do {
      u64 hi = NextDraw();
      u64 lo = NextDraw();
      key = (hi << 32) | lo;
    } while (PopCount(key) < 24);
    rtable[k] = key;
    for (int j = 0; j < k; ++j) {
      // Near-duplicates are only reported, not replaced.
      if (PopCount(key ^ rtable[j]) <= 5) {
        ShowMessage("bad hashcode");
        break;
      }
    }
  }
  init = 1;
}
