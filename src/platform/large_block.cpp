// Large blocks: large pages when the system grants them, else the ordinary
// aligned allocation (platform.h).
#include <atomic>
#include <cstdint>

#include "platform/large_pages.h"
#include "platform/platform.h"

namespace {

std::atomic<bool> large_pages_refused{false};

constexpr std::size_t kOrdinaryAlignment = 64;  // one cache line

}  // namespace

void RefuseLargePages(bool refuse) { large_pages_refused.store(refuse, std::memory_order_relaxed); }

LargeBlock AllocateLargeBlock(std::size_t bytes) {
  LargeBlock block = SystemLargePages(bytes, large_pages_refused.load(std::memory_order_relaxed));
  if (block.base) return block;
  if (bytes > SIZE_MAX - kOrdinaryAlignment) return {};
  // AlignedAlloc wants a multiple of the alignment.
  const std::size_t size = (bytes + kOrdinaryAlignment - 1) & ~(kOrdinaryAlignment - 1);
  block.base = AlignedAlloc(kOrdinaryAlignment, size);
  block.bytes = block.base ? size : 0;
  block.large_pages = false;
  return block;
}

void FreeLargeBlock(const LargeBlock& block) {
  if (!block.base) return;
  if (block.large_pages)
    ReleaseSystemLargePages(block);
  else
    AlignedFree(block.base);
}
