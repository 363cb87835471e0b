// Large blocks: a granted large-page block is 2 MB-aligned and mapped end to
// end; a refused request, or one below a large page, gets ordinary aligned
// memory; a size that cannot be rounded up gets nothing.  Every block goes
// back the way it came (the sanitizer builds notice a block freed wrongly).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/platform.h"

namespace {

constexpr std::size_t kMB = std::size_t{1} << 20;

// The system's own answer comes back when a test ends, whatever it asserted.
class RefusalGuard {
 public:
  explicit RefusalGuard(bool refuse) { RefuseLargePages(refuse); }
  ~RefusalGuard() { RefuseLargePages(false); }
};

void ExpectWritableAndFree(const LargeBlock& b) {
  std::memset(b.base, 0x5a, b.bytes);
  FreeLargeBlock(b);
}

TEST(PlatformLargeBlock, RefusedOrSmallRequestsGetOrdinaryMemory) {
  struct Case {
    const char* what;
    std::size_t bytes;
    bool refuse;
  };
  const Case cases[] = {
      {"refused: a table of 8 MB and its spare entries", 8 * kMB + 256, true},
      {"refused: a size off the 2 MB grid", 3 * kMB + 64, true},
      {"below one large page", kMB + 256, false},
  };
  for (const Case& c : cases) {
    RefusalGuard guard(c.refuse);
    const LargeBlock b = AllocateLargeBlock(c.bytes);
    ASSERT_NE(b.base, nullptr) << c.what;
    EXPECT_FALSE(b.large_pages) << c.what;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.base) % 64, 0u) << c.what;
    EXPECT_GE(b.bytes, c.bytes) << c.what;
    ExpectWritableAndFree(b);
  }
  for (bool refuse : {false, true}) {
    RefusalGuard guard(refuse);
    EXPECT_EQ(AllocateLargeBlock(SIZE_MAX - 10).base, nullptr) << refuse;  // no rounding may wrap around
  }
}

TEST(PlatformLargeBlock, GrantedLargePagesAreAlignedAndWhole) {
  if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
    GTEST_SKIP() << "this system offers no transparent huge pages";
  for (std::size_t bytes : {2 * kMB, 8 * kMB + 256}) {
    const LargeBlock b = AllocateLargeBlock(bytes);
    ASSERT_NE(b.base, nullptr) << bytes;
    EXPECT_TRUE(b.large_pages) << bytes;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.base) % (2 * kMB), 0u) << bytes;
    EXPECT_EQ(b.bytes % (2 * kMB), 0u) << bytes;
    EXPECT_GE(b.bytes, bytes);
    EXPECT_LT(b.bytes, bytes + 2 * kMB);
    ExpectWritableAndFree(b);
  }
}

}  // namespace
