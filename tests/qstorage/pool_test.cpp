/*
 * Checks a pool that carves requests out of blocks of up to 32755 usable bytes, belonging to heaps
 * of which the top one on a small stack is current. Each PoolTest starts from InitQStorage with a
 * fake probe, so the test decides how much memory the system seems to have and can count how often
 * it is asked. Requests go through Take, and the effects are read from the heap records and
 * PoolFigures. Fatal stops end the process and are therefore run as death tests. The last tests
 * use real memory and the worker thread that faults in pages ahead.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "qstorage/qstorage.h"

namespace {

// Free memory as the tests want it, and how often the pool asked the system for a block.
int64_t probeParagraphs = 1'000'000;
int probeCalls = 0;
int64_t FakeFreeParagraphs() {
  ++probeCalls;
  return probeParagraphs;
}

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    probeParagraphs = 1'000'000;
    probeCalls = 0;
    SetFreeParagraphsProbe(FakeFreeParagraphs);
    InitQStorage();
  }
  // The probe is shared by the whole program, so the fake must not stay behind for tests outside
  // this fixture.
  void TearDown() override { SetFreeParagraphsProbe(nullptr); }

  // Allocates from the current heap. ALLOCATE sets p itself, and bytes are returned so that tests
  // can do address arithmetic on the result.
  static unsigned char* Take(uint16_t size) {
    void* p = nullptr;
    ALLOCATE(p, size);
    return static_cast<unsigned char*>(p);
  }
};

// The fatal stop prints the screen to the shell; send that to stderr for the death matcher.
void ToStderr() { dup2(2, 1); }

TEST_F(PoolTest, StartsWithOneActiveRootHeapAndNoBlocks) {
  const PoolCounters c = PoolFigures();
  EXPECT_EQ(c.freeHeaps, 0);
  EXPECT_EQ(c.activeHeaps, 1);
  EXPECT_EQ(c.freeBlocks, 0);
  EXPECT_EQ(c.activeBlocks, 0);
  EXPECT_EQ(c.allocateCalls, 0);
  EXPECT_NE(RootHeap(), nullptr);
  EXPECT_EQ(CurrentHeap(), RootHeap());
}

TEST_F(PoolTest, BlockHoldsCapacityAfterTheHeader) {
  struct Case {
    const char* name;
    uint16_t first;
    uint16_t second;
    bool sameBlock;
    int32_t bytesLeft;
    int32_t bytesWasted;
  };
  // In the second case 100 bytes leave 32655, one too few for 32656. A new block opens with 99
  // bytes to spare, and the 32655 left behind count as wasted.
  const Case cases[] = {
      {"exact fit of the rest", 100, 32655, true, 0, 0},
      {"one byte more opens a block", 100, 32656, false, 32755 - 32656, 32655},
      {"whole capacity at once", 32755, 0, true, 0, 0},
      {"small after small", 10, 20, true, 32755 - 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitQStorage();
    unsigned char* first = Take(c.first);
    unsigned char* second = Take(c.second);
    // Two requests in one block lie directly side by side, with no header or padding between them.
    EXPECT_EQ(second == first + c.first, c.sameBlock);
    EXPECT_EQ(RootHeap()->bytesLeft, c.bytesLeft);
    EXPECT_EQ(RootHeap()->bytesWasted, c.bytesWasted);
    EXPECT_EQ(PoolFigures().activeBlocks, c.sameBlock ? 1 : 2);
  }
}

TEST_F(PoolTest, AllocationsDoNotOverlapAndKeepTheirBytes) {
  unsigned char* a = Take(30000);
  std::memset(a, 0xAA, 30000);
  unsigned char* b = Take(30000);
  std::memset(b, 0xBB, 30000);
  EXPECT_EQ(a[0], 0xAA);
  EXPECT_EQ(a[29999], 0xAA);
  // Two requests of 30000 cannot share a block, so the 2755 bytes after the first are given up.
  EXPECT_EQ(RootHeap()->bytesWasted, 32755 - 30000);
}

TEST_F(PoolTest, ZeroBytesOnAFreshHeapIsStillAnAddress) {
  EXPECT_NE(Take(0), nullptr);
}

TEST_F(PoolTest, RequestBeyondCapacityStops) {
  // The statement runs in a child process, so neither the exit nor the redirected output touches
  // the test program itself.
  EXPECT_EXIT((ToStderr(), Take(32756)), ::testing::ExitedWithCode(1),
              "Out of memory\\.  Aborting\\.");
  EXPECT_EXIT((ToStderr(), AllocateAligned(40000, 8)), ::testing::ExitedWithCode(1),
              "Out of memory\\.  Aborting\\.");
  Take(10);
  // With 10 bytes in use, a 16-bit sum would wrap: 10 + 65535 gives 9, which would seem to fit.
  // The request must stop all the same.
  EXPECT_EXIT((ToStderr(), Take(65535)), ::testing::ExitedWithCode(1),
              "Out of memory\\.  Aborting\\.");
}

TEST_F(PoolTest, LowMemoryShrinksTheBlockAndStopsWhenTooSmall) {
  struct Case {
    const char* name;
    int64_t paragraphs;
    int32_t capacity;
  };
  // From 2047 paragraphs of 16 bytes a block has its standard size. Below that, one paragraph and
  // 12 bytes come off: 100 paragraphs give 99 * 16 - 12 = 1572 usable bytes.
  const Case cases[] = {
      {"enough for a standard block", 2047, 32755},
      {"one paragraph short", 2046, 2045 * 16 - 12},
      {"a hundred paragraphs", 100, 99 * 16 - 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitQStorage();
    probeParagraphs = c.paragraphs;
    Take(1);
    EXPECT_EQ(RootHeap()->bytesLeft, c.capacity - 1);
  }
  InitQStorage();
  probeParagraphs = 100;
  // This asks for 1573 bytes, one more than such a block holds.
  EXPECT_EXIT((ToStderr(), Take(99 * 16 - 11)), ::testing::ExitedWithCode(1),
              "Out of memory\\.  Aborting\\.");
}

TEST_F(PoolTest, DisposedBlocksAreReusedBeforeAskingTheSystem) {
  Heap* heap = NewHeap();
  // DisposeHeap sets the pointer it is given to null, so the address is kept here to recognise the
  // record when NewHeap hands it out again.
  Heap* const record = heap;
  Push(heap);
  // Each request fills a whole block, so three requests make exactly three blocks.
  for (int i = 0; i < 3; ++i) Take(32755);
  Pop();
  EXPECT_EQ(PoolFigures().activeBlocks, 3);
  DisposeHeap(heap);
  EXPECT_EQ(heap, nullptr);
  PoolCounters c = PoolFigures();
  EXPECT_EQ(c.freeBlocks, 3);
  EXPECT_EQ(c.activeBlocks, 0);
  EXPECT_EQ(c.freeHeaps, 1);
  EXPECT_EQ(c.activeHeaps, 1);

  Heap* again = NewHeap();
  EXPECT_EQ(again, record);
  EXPECT_EQ(again->lastBlock, nullptr);
  EXPECT_EQ(again->bytesLeft, 0);
  EXPECT_EQ(again->bytesWasted, 0);
  EXPECT_EQ(PoolFigures().freeHeaps, 0);

  const int callsBefore = probeCalls;
  for (int i = 0; i < 3; ++i) Take(32755);  // root heap: any heap reuses them
  EXPECT_EQ(probeCalls, callsBefore);
  EXPECT_EQ(PoolFigures().freeBlocks, 0);
  // The free list is empty and the last block is full, so even one byte needs a new block from the
  // system.
  Take(1);
  EXPECT_EQ(probeCalls, callsBefore + 1);
  EXPECT_EQ(PoolFigures().activeBlocks, 4);
}

TEST_F(PoolTest, RecycledBlockTooSmallStops) {
  Heap* small = NewHeap();
  Push(small);
  // Makes the block a small one of 1572 bytes. Once disposed of, it is reused for the next request
  // whatever its size, so 2000 bytes stop the program although the probe again reports plenty.
  probeParagraphs = 100;
  Take(1);
  Pop();
  DisposeHeap(small);
  probeParagraphs = 1'000'000;
  EXPECT_EXIT((ToStderr(), Take(2000)), ::testing::ExitedWithCode(1),
              "Out of memory\\.  Aborting\\.");
}

TEST_F(PoolTest, DisposeOfNullIsIgnored) {
  Heap* none = nullptr;
  DisposeHeap(none);
  EXPECT_EQ(PoolFigures().freeHeaps, 0);
  EXPECT_EQ(PoolFigures().activeHeaps, 1);
}

TEST_F(PoolTest, PushAndPopRedirectAllocations) {
  Heap* a = NewHeap();
  Heap* b = NewHeap();
  Push(a);
  EXPECT_EQ(CurrentHeap(), a);
  Push(b);
  EXPECT_EQ(CurrentHeap(), b);
  Take(5);
  EXPECT_EQ(b->bytesLeft, 32750);
  // A heap gets its first block only when something is taken from it while it is current.
  EXPECT_EQ(a->lastBlock, nullptr);
  Pop();
  EXPECT_EQ(CurrentHeap(), a);
  Pop();
  EXPECT_EQ(CurrentHeap(), RootHeap());
}

TEST_F(PoolTest, ThirdPushOverflows) {
  Heap* h = NewHeap();
  Push(h);
  Push(h);
  // The stack has room for two heaps above the root; pushing the same heap twice uses both places.
  EXPECT_EXIT((ToStderr(), Push(h)), ::testing::ExitedWithCode(1),
              "QStorage\\.Push:  Stack overflow\\.  Aborting\\.");
}

TEST_F(PoolTest, PopAtStartUnderflows) {
  EXPECT_EXIT((ToStderr(), Pop()), ::testing::ExitedWithCode(1),
              "QStorage\\.Pop:  Stack underflow\\.  Aborting\\.");
  // A matched pair returns to the starting state, where the root heap cannot be popped.
  Push(NewHeap());
  Pop();
  EXPECT_EXIT((ToStderr(), Pop()), ::testing::ExitedWithCode(1),
              "QStorage\\.Pop:  Stack underflow\\.  Aborting\\.");
}

TEST_F(PoolTest, CallCounterWrapsAt65536) {
  // Requests for zero bytes count as calls too: 65543 calls leave 65543 - 65536 = 7 in the 16-bit
  // counter. The aligned request and the text copy add one each.
  for (int i = 0; i < 65536 + 7; ++i) Take(0);
  EXPECT_EQ(PoolFigures().allocateCalls, 7);
  AllocateAligned(8, 8);
  PoolCopyText("x", 1);
  EXPECT_EQ(PoolFigures().allocateCalls, 9);
}

TEST_F(PoolTest, AlignedRequestsLandOnTheirAlignment) {
  struct alignas(16) Wide {
    char bytes[16];
  };
  // One odd byte moves the next free address off any alignment, so the following request needs
  // padding.
  Take(1);
  auto* d = PoolNew<double>(2.5);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(d) % alignof(double), 0u);
  EXPECT_EQ(*d, 2.5);
  Take(3);
  auto* w = PoolNew<Wide>();
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w) % 16, 0u);

  // Padding that no longer fits opens a new block; the rest counts as wasted.
  InitQStorage();
  // Leaves 8 bytes after 32747 used ones. The next address is 3 past a multiple of 8, so an
  // int64_t needs 5 bytes of padding and 13 in total, which do not fit.
  Take(32755 - 9);
  Take(1);
  const int32_t left = RootHeap()->bytesLeft;
  auto* last = PoolNew<int64_t>(7);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(last) % alignof(int64_t), 0u);
  EXPECT_EQ(RootHeap()->bytesWasted, left);
  EXPECT_EQ(RootHeap()->bytesLeft, 32755 - 8);
}

TEST_F(PoolTest, CopiedTextIsEndedAndExact) {
  const char* copy = PoolCopyText("Broadsword and more", 10);
  EXPECT_STREQ(copy, "Broadsword");
  // Ten characters and the ending zero.
  EXPECT_EQ(RootHeap()->bytesLeft, 32755 - 11);
  EXPECT_STREQ(PoolCopyText(nullptr, 0), "");
}

TEST_F(PoolTest, AvailableAddsTheRootHeapsFreeBytes) {
  probeParagraphs = 5000;
  EXPECT_EQ(Available(), 5000);
  Take(100);
  // The 32655 free bytes count as 2040 whole paragraphs; the remainder is dropped. Before the
  // first request the root heap has no block and adds nothing.
  EXPECT_EQ(Available(), 5000 + (32755 - 100) / 16);
  SetFreeParagraphsProbe(nullptr);
  EXPECT_GT(Available(), 0);
}

// A container growing past the system's memory reaches the new handler; it must stop the way
// an exhausted pool does, not throw out of the program with the terminal left full-screen.
[[noreturn]] void StopWithOwnStatus(std::string_view message) {
  std::fprintf(stderr, "handled: %.*s\n", static_cast<int>(message.size()), message.data());
  // A status other than the pool's own 1 shows that this handler ended the program.
  std::exit(3);
}

TEST_F(PoolTest, AnInstalledStopHandlerGetsTheMessage) {
  SetPoolStopHandler(StopWithOwnStatus);
  EXPECT_EXIT(Take(32756), ::testing::ExitedWithCode(3), "handled: Out of memory\\.  Aborting\\.");
  EXPECT_EXIT(Pop(), ::testing::ExitedWithCode(3), "handled: QStorage\\.Pop:  Stack underflow");
  SetPoolStopHandler(nullptr);
  // Without ToStderr the anchored pattern sees just what the pool writes to stderr: the message
  // between two newlines and nothing else.
  EXPECT_EXIT(Pop(), ::testing::ExitedWithCode(1), "^\nQStorage\\.Pop:  Stack underflow\\.  Aborting\\.\n$");
}

TEST_F(PoolTest, MemoryRefusedOutsideThePoolStopsLikeAnExhaustedPool) {
  std::new_handler handler = std::get_new_handler();
  ASSERT_NE(handler, nullptr);
  // The handler is called directly, which spares the test from really using up the memory.
  EXPECT_EXIT((ToStderr(), handler()), ::testing::ExitedWithCode(1),
              "Out of memory\\.  Aborting\\.");
}

TEST(LargeMemory, ComesZeroedAndAlignedEachTime) {
  struct Case {
    const char* name;
    std::size_t bytes;
    std::size_t alignment;
  };
  constexpr std::size_t hugePage = std::size_t{2} << 20;
  const Case cases[] = {
      {"small", 100'000, alignof(std::max_align_t)},
      {"an eighth of a huge page", hugePage / 8, hugePage},
      {"one huge page", hugePage, hugePage},
      {"a part of a page more", 2 * hugePage + 4097, hugePage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Mapped again after being written and handed back: the same addresses come back.
    for (int round = 0; round < 3; ++round) {
      auto* memory = static_cast<unsigned char*>(MapLargeMemory(c.bytes));
      ASSERT_NE(memory, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % c.alignment, 0u);
      std::size_t nonZero = 0;
      for (std::size_t i = 0; i < c.bytes; ++i) nonZero += memory[i] != 0;
      EXPECT_EQ(nonZero, 0u);
      // Dirties each byte, so the zero check of the next round fails if old contents come back.
      std::memset(memory, 0x5A, c.bytes);
      UnmapLargeMemory(memory, c.bytes);
    }
  }
}

// Blocks through more than one chunk of the pool while the worker faults in the pages ahead
// of them: every byte written stays, and the worker did take part.
TEST_F(PoolTest, BlocksKeepTheirBytesWhilePagesAreFaultedInAhead) {
  constexpr int blocks = 2300;  // some 75 MB: into the second chunk
  std::vector<unsigned char*> taken;
  for (int i = 0; i < blocks; ++i) {
    unsigned char* block = Take(32755);
    // Values run from 1 to 251 and are never 0, so a page zeroed after the write would show, as
    // would a block written over its neighbour.
    std::memset(block, i % 251 + 1, 32755);
    taken.push_back(block);
  }
  int wrong = 0;
  for (int i = 0; i < blocks; ++i) {
    const unsigned char* block = taken[i];
    const auto expected = static_cast<unsigned char>(i % 251 + 1);
    // A sample every 509 bytes touches each page of a block without reading all 75 MB. The last
    // sample is at 32576, so the final byte is checked separately.
    for (int at = 0; at < 32755; at += 509) wrong += block[at] != expected;
    wrong += block[32754] != expected;
  }
  EXPECT_EQ(wrong, 0);
  if (!PopulatedAhead().running && PopulatedAhead().bytes == 0)
    GTEST_SKIP() << "the system does not fault in pages on request";
  // The worker runs beside this thread and may not have finished a piece yet; it gets up to 200
  // waits of 10 ms, two seconds in all.
  for (int wait = 0; wait < 200 && PopulatedAhead().bytes == 0; ++wait) usleep(10'000);
  EXPECT_GT(PopulatedAhead().bytes, 0);
}

// A signal sent to the program must reach the thread that waits for keys, so that its read
// returns: every other thread blocks the signals the program handles.
TEST_F(PoolTest, TheWorkerBlocksTheProgramsSignals) {
  for (int i = 0; i < 1200; ++i) Take(32755);  // far enough for the worker to start
  if (!PopulatedAhead().running) GTEST_SKIP() << "no worker on this system";
  const std::string self = "/proc/self/task/";
  const std::string mainTask = std::to_string(getpid());
  int others = 0;
  // Linux lists one directory per thread here, and the main thread's number equals the process id.
  for (const auto& task : std::filesystem::directory_iterator(self)) {
    if (task.path().filename() == mainTask) continue;
    std::FILE* status = std::fopen((task.path() / "status").c_str(), "r");
    ASSERT_NE(status, nullptr);
    char line[256];
    unsigned long long blocked = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
      if (std::sscanf(line, "SigBlk: %llx", &blocked) == 1) break;
    std::fclose(status);
    ++others;
    // Signal n is bit n - 1 of the mask: SIGINT, number 2, is bit 1.
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGWINCH, SIGCONT, SIGUSR1})
      EXPECT_TRUE(blocked >> (signal - 1) & 1) << "signal " << signal;
  }
  // Without another thread the loop would have checked nothing and still passed.
  EXPECT_GE(others, 1);
}

}  // namespace
