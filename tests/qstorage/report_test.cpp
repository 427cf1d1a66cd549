#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qstorage/qstorage.h"
#include "wio/wio.h"

namespace {

int64_t FixedFreeParagraphs() { return 100000; }

std::string Trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::vector<std::string> ScreenRows(int rows) {
  std::vector<std::string> lines;
  for (int row = 0; row < rows; ++row) lines.push_back(Trimmed(ScreenLine(row)));
  return lines;
}

TEST(MemoryReport, WritesTheFiguresAfterAnEmptyLine) {
  UseMemoryConsole();
  SetFreeParagraphsProbe(FixedFreeParagraphs);
  InitQStorage();
  void* p = nullptr;
  ALLOCATE(p, 30000);
  ALLOCATE(p, 3000);  // abandons 2755 bytes
  Heap* spare = NewHeap();
  DisposeHeap(spare);
  SelectWindow(MainScreen(), true);

  MemoryReport();

  // MainScreen starts at the top row; the report opens with a line end.
  const std::vector<std::string> rows = ScreenRows(8);
  EXPECT_THAT(rows, ::testing::ElementsAre(
                        "", "QStorage memory report:",
                        " Approximate heap available: " +
                            std::to_string((100000 + (32755 - 3000) / 16) * 16) + " bytes",
                        " Heaps: free/active        : 1/1",
                        " Blocks: free/active       : 0/2",
                        " Current: free/wasted      : 29755/2755 bytes",
                        " Calls to ALLOCATE         : 2", ""));
  SetFreeParagraphsProbe(nullptr);
}

}  // namespace
