// Principal-variation arrays.
//
// Every node owns a small array indexed by ply and hands it to its children;
// a node writes its move at [ply] and, when a child improves alpha, copies
// the child's line from [ply + 1] on, up to and including its 0 terminator.
// Lines never pass the last index of the 70-entry arrays.
#pragma once

#include "board/types.h"

inline void CopyChildLine(u16* pv, const u16* child, int ply) {
  if (ply + 1 > kMaxPly - 1) return;
  pv[ply + 1] = child[ply + 1];
  if (!pv[ply + 1]) return;
  for (int i = ply + 2; i < kMaxPly; ++i)
    if (!(pv[i] = child[i])) break;
}
