/*
 * One pass counts NUMA nodes, physical cores and logical processors in the packed records; a
 * second pass fills the thread-to-node table. NumaNodeForThread builds a fresh plan on each call.
 */
#include "platform/numa_nodes.h"

#include <cstring>

namespace {

std::uint32_t ReadU32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);  // records are packed: no alignment to rely on
  return v;
}

}  // namespace

int BuildNumaTable(const std::uint8_t* info, std::size_t length, std::int16_t* table) {
  int nodes = 0, cores = 0, logical = 0;
  std::size_t offset = 0;
  while (offset + kRecordHeaderSize <= length) {
    const std::uint32_t kind = ReadU32(info + offset);
    const std::uint32_t size = ReadU32(info + offset + 4);
    // A zero size would never advance the walk, and a size past the buffer would read beyond it,
    // so either one ends the walk.
    if (size == 0 || size > length - offset) break;
    if (kind == kRelationNumaNode) {
      ++nodes;
    } else if (kind == kRelationProcessorCore) {
      ++cores;
      ++logical;
      // The flags byte follows the header; 1 marks a core with two hardware threads.
      if (size > kRecordHeaderSize && info[offset + kRecordHeaderSize] == 1) ++logical;
    }
    offset += size;
  }
  if (nodes == 0) return 0;

  int n = 0;
  // With 2 nodes, 16 cores and 32 logical processors, threads 0-7 go to node 0 and threads 8-15 to
  // node 1, then threads 16-31 alternate between nodes 0 and 1.
  const int per_node = cores / nodes;
  for (int node = 0; node < nodes; ++node)
    for (int i = 0; i < per_node; ++i)
      if (n < kNumaTableSize) table[n++] = static_cast<std::int16_t>(node);
  for (int t = 0; t < logical - cores; ++t)
    if (n < kNumaTableSize) table[n++] = static_cast<std::int16_t>(t % nodes);
  return n;
}

NumaPlan MakeNumaPlan(const std::uint8_t* info, std::size_t length) {
  NumaPlan plan;
  plan.entries = BuildNumaTable(info, length, plan.table);
  return plan;
}

int NumaNodeForThread(const std::uint8_t* info, std::size_t length, int index) {
  return MakeNumaPlan(info, length).NodeOf(index);
}
