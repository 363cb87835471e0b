// Which NUMA node a search thread should run on.
//
// The Windows build binds its search threads to NUMA nodes when the pool has
// more than 32 of them; a smaller pool fits on one node's cores and is left to
// the scheduler.  The plan is made from the processor information that
// Windows returns as a packed list of variable-length records: the first
// threads fill the nodes' physical cores block by block (threads 0 to
// cores/nodes - 1 on node 0, and so on), and the threads beyond that, which
// would run on second hardware threads, are spread over the nodes one by one.
// Threads beyond the machine's logical processors are left unbound.
//
// The parser works on plain bytes so that it is the same on every build and
// can be checked against synthetic buffers; only fetching the buffer and
// setting the affinity are Windows calls (platform_windows.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

// Most entries of a plan: one per logical processor.
inline constexpr int kNumaTableSize = 2048;

// Record kinds of the processor information, and the size of a record header
// (32-bit kind, 32-bit size in bytes).
inline constexpr std::uint32_t kRelationProcessorCore = 0;
inline constexpr std::uint32_t kRelationNumaNode = 1;
inline constexpr std::size_t kRecordHeaderSize = 8;

// Fills table (kNumaTableSize entries) with the node of every thread index
// from the processor information in info[0 .. length); returns the number of
// entries, 0 when the information names no NUMA node.
int BuildNumaTable(const std::uint8_t* info, std::size_t length, std::int16_t* table);

// A plan built once: the node of every thread index.
struct NumaPlan {
  std::int16_t table[kNumaTableSize];
  int entries = 0;  // 0 when there is no plan

  // The node for thread `index`, or -1 when the index is beyond the plan.
  int NodeOf(int index) const { return index >= 0 && index < entries ? table[index] : -1; }
};

// The plan from the processor information in info[0 .. length).
NumaPlan MakeNumaPlan(const std::uint8_t* info, std::size_t length);

// The node for thread `index` from the processor information, or -1 when the
// index is beyond the plan (or there is no plan).
int NumaNodeForThread(const std::uint8_t* info, std::size_t length, int index);
