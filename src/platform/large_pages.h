// The system half of the large-block allocation (platform.h): each
// operating system's implementation file asks for large pages its own way,
// and large_block.cpp, the same on every build, falls back to the ordinary
// aligned allocation when the system says no.  Keeping that decision in one
// portable place lets a test walk the fall-back on any machine by refusing
// the request (RefuseLargePages).
#pragma once

#include <cstddef>

#include "platform/platform.h"

// A block of at least `bytes` backed by large pages, with large_pages set;
// an empty block when the system refuses them, when `refused` is set (the
// request is then answered as a refusing system answers it), or when
// `bytes` is smaller than one large page.
LargeBlock SystemLargePages(std::size_t bytes, bool refused);
// Returns a block of SystemLargePages.
void ReleaseSystemLargePages(const LargeBlock& block);
