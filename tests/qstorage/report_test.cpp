/*
 * Pins each line of the storage report after two allocations and one spare heap, with the
 * free-memory probe fixed so the figures are the same everywhere.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qstorage/qstorage.h"

namespace {

int64_t FixedFreeParagraphs() { return 100000; }

TEST(MemoryReport, GivesTheFigures) {
  SetFreeParagraphsProbe(FixedFreeParagraphs);
  InitQStorage();
  void* p = nullptr;
  ALLOCATE(p, 30000);
  ALLOCATE(p, 3000);  // abandons 2755 bytes
  Heap* spare = NewHeap();
  DisposeHeap(spare);

  // The 29755 free bytes count as 1859 whole paragraphs, so the available figure is (100000 +
  // 1859) * 16 = 1629744.
  EXPECT_THAT(MemoryReport(), ::testing::ElementsAre(
                        "QStorage memory report:",
                        " Approximate heap available: " +
                            std::to_string((100000 + (32755 - 3000) / 16) * 16) + " bytes",
                        " Heaps: free/active        : 1/1",
                        " Blocks: free/active       : 0/2",
                        " Current: free/wasted      : 29755/2755 bytes",
                        " Calls to ALLOCATE         : 2"));
  SetFreeParagraphsProbe(nullptr);
}

}  // namespace
