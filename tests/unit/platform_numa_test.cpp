// The NUMA plan that decides where the Windows build's search threads run,
// from synthetic processor-information buffers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/numa_nodes.h"

namespace {

// Builds a packed list of records as Windows returns it: 32-bit kind,
// 32-bit size, then the body (a core's first body byte is its flags).
class ProcessorInfo {
 public:
  ProcessorInfo& Record(std::uint32_t kind, std::uint32_t size, std::uint8_t first_body_byte = 0) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + (size < kRecordHeaderSize ? kRecordHeaderSize : size), 0xAB);  // filler no field reads
    std::memcpy(&bytes_[at], &kind, 4);
    std::memcpy(&bytes_[at + 4], &size, 4);
    if (size > kRecordHeaderSize) bytes_[at + kRecordHeaderSize] = first_body_byte;
    return *this;
  }
  ProcessorInfo& Node() { return Record(kRelationNumaNode, 80); }
  ProcessorInfo& Core(bool two_threads) { return Record(kRelationProcessorCore, 48, two_threads ? 1 : 0); }
  ProcessorInfo& Cache() { return Record(2, 56, 1); }
  ProcessorInfo& Package() { return Record(3, 48, 1); }

  int NodeOf(int index) const { return NumaNodeForThread(bytes_.data(), bytes_.size(), index); }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

std::vector<int> Plan(const ProcessorInfo& info, int indices) {
  std::vector<int> nodes;
  for (int i = 0; i < indices; ++i) nodes.push_back(info.NodeOf(i));
  return nodes;
}

TEST(PlatformNuma, TwoNodesOfFourCoresWithTwoThreadsEach) {
  // Records in the order Windows lists them: packages, cores and caches mixed,
  // the nodes last; only cores and nodes count.
  ProcessorInfo info;
  info.Package();
  for (int i = 0; i < 8; ++i) info.Core(true).Cache();
  info.Package().Node().Node();
  EXPECT_EQ(Plan(info, 17),
            (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, -1}));
  EXPECT_EQ(info.NodeOf(-1), -1);
}

TEST(PlatformNuma, PlansOfOtherMachines) {
  struct Case {
    int nodes, cores;
    bool two_threads;
    std::vector<int> plan;
  };
  const Case cases[] = {
      {0, 8, true, {-1}},                                  // no NUMA information: nothing to bind to
      {1, 4, false, {0, 0, 0, 0, -1}},                     // one thread per core
      {3, 8, false, {0, 0, 1, 1, 2, 2, -1}},               // cores / nodes rounds down
      {2, 3, true, {0, 1, 0, 1, 0, -1}},                   // one core per node, three second threads
  };
  for (const Case& c : cases) {
    ProcessorInfo info;
    for (int i = 0; i < c.cores; ++i) info.Core(c.two_threads);
    for (int i = 0; i < c.nodes; ++i) info.Node();
    EXPECT_EQ(Plan(info, static_cast<int>(c.plan.size())), c.plan) << c.nodes << " nodes, " << c.cores << " cores";
  }
}

TEST(PlatformNuma, WalkStopsAtBrokenRecords) {
  // A record of size 0 ends the walk: the cores after it are not counted.
  ProcessorInfo zero;
  zero.Node().Core(false).Core(false).Record(kRelationProcessorCore, 0).Core(false).Core(false);
  EXPECT_EQ(Plan(zero, 3), (std::vector<int>{0, 0, -1}));

  // A record reaching beyond the returned length is not read.
  ProcessorInfo cut;
  cut.Node().Core(false).Core(false);
  cut.Record(kRelationProcessorCore, 48, 1);
  cut.Bytes().resize(cut.Bytes().size() - 1);
  EXPECT_EQ(Plan(cut, 3), (std::vector<int>{0, 0, -1}));

  // A length shorter than one header holds nothing.
  ProcessorInfo tiny;
  tiny.Node().Core(false);
  EXPECT_EQ(NumaNodeForThread(tiny.Bytes().data(), 7, 0), -1);
}

TEST(PlatformNuma, PlanHoldsAtMostOneEntryPerTableSlot) {
  ProcessorInfo info;
  for (int i = 0; i < 1500; ++i) info.Core(true);
  info.Node().Node();
  EXPECT_EQ(info.NodeOf(749), 0);
  EXPECT_EQ(info.NodeOf(750), 1);
  EXPECT_EQ(info.NodeOf(kNumaTableSize - 1), 1);  // second threads alternate: 2047 - 1500 is odd
  EXPECT_EQ(info.NodeOf(kNumaTableSize), -1);
}

}  // namespace
