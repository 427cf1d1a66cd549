#include "qstorage/qstorage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "qstorage/internal.h"

// The real block header lives in front of the block's data; the byte figures (capacity,
// bytesLeft) still count the 12-byte header inside the block size.
struct Block {
  unsigned char* dataStart = nullptr;
  int32_t capacity = 0;
  Block* next = nullptr;
};

namespace qstorage_internal {
AllocationPoint allocationPoint;
}

namespace {

constexpr int stackDepth = 2;
constexpr int64_t fullBlockParagraphs = 2047;
// Reading the system's figure costs a file read, so a new block may use the last figure less
// what the pool has taken since: for at most this many blocks, and only while that figure is
// far above fullBlockParagraphs (64 MB), where memory used by others in between cannot change
// the block's size.
constexpr int blocksPerMeasurement = 256;
constexpr int64_t estimateFloorParagraphs = int64_t{64} * 1024 * 1024 / 16;
constexpr std::size_t dataAlignment = alignof(std::max_align_t);
constexpr std::size_t blockRecordSize =
    (sizeof(Block) + dataAlignment - 1) / dataAlignment * dataAlignment;
// Blocks are cut from mappings of this size (address space, touched only as blocks are
// taken), so that their pages come as huge pages and a new block costs no system call.
constexpr std::size_t blockChunkBytes = std::size_t{64} << 20;
constexpr std::size_t hugePageBytes = std::size_t{2} << 20;
// From this size on a table costs fewer faults as one huge page than as small pages, for a
// part of a huge page of memory held.
constexpr std::size_t smallestHugeMapping = hugePageBytes / 8;
// Pages are faulted in ahead only from this page of the first chunk on (32 MB): a smaller
// pool is not worth a thread, nor the page it may fault in for nothing, which is a larger
// part of its memory; and a program with one thread forks safely.
constexpr std::size_t firstPageAhead = 16;
// Kept back from the system so that the out-of-memory stop can still draw and print.
constexpr std::size_t stopReserveBytes = 256 * 1024;

constexpr const char* overflowMessage = "QStorage.Push:  Stack overflow.  Aborting.";
constexpr const char* underflowMessage = "QStorage.Pop:  Stack underflow.  Aborting.";
constexpr const char* outOfMemoryMessage = "Out of memory.  Aborting.";

struct PoolState {
  Heap* rootHeap = nullptr;
  Heap* savedHeaps[stackDepth] = {nullptr, nullptr};
  int depth = 0;
  Block* freeBlockList = nullptr;
  Heap* freeHeapList = nullptr;
  PoolCounters counters;
  // Every allocation taken from the system, so a new start can hand it back.
  std::vector<void*> systemMemory;
  struct Mapping {
    unsigned char* start;
    std::size_t size;
  };
  std::vector<Mapping> blockChunks;
  std::size_t chunkUsed = 0;  // of the last chunk
  // Mapped before it is needed, so that its first page can be faulted in ahead.
  Mapping nextChunk = {nullptr, 0};
  int64_t (*freeParagraphsProbe)() = nullptr;
  // The last measurement of free system memory, less the blocks taken since.
  int64_t estimatedFreeParagraphs = 0;
  int blocksSinceMeasurement = blocksPerMeasurement;
  void* stopReserve = nullptr;
};

PoolState& State() {
  static PoolState state;
  return state;
}

// Without an installed handler the message goes to standard error.
[[noreturn]] void StopOnStandardError(std::string_view message) {
  std::fprintf(stderr, "\n%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(nullptr);
  // No exit handlers: the pool's own records may be what ran out.
  std::_Exit(1);
}

PoolStopHandler& StopHandler() {
  static PoolStopHandler handler = StopOnStandardError;
  return handler;
}

[[noreturn]] void PoolStop(const char* message) {
  std::free(State().stopReserve);
  State().stopReserve = nullptr;
  StopHandler()(message);
  // A handler that came back still stops.
  StopOnStandardError(message);
}

// Memory outside the pool (strings, tables) ran out: the same stop as the pool's, rather than
// an uncaught exception that would leave the terminal in full-screen mode.
void SystemMemoryExhausted() {
  std::set_new_handler(nullptr);
  PoolStop(outOfMemoryMessage);
}

void* SystemAllocate(std::size_t bytes) {
  void* memory = std::malloc(bytes);
  if (memory == nullptr) PoolStop(outOfMemoryMessage);
  State().systemMemory.push_back(memory);
  return memory;
}

std::size_t RoundedToHugePages(std::size_t bytes) {
  return (bytes + hugePageBytes - 1) / hugePageBytes * hugePageBytes;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool blocksFromChunks = false;  // each block on its own, so overruns are seen
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool blocksFromChunks = false;
#else
constexpr bool blocksFromChunks = true;
#endif
#else
constexpr bool blocksFromChunks = true;
#endif

// Has the worker fault in a huge page of the last chunk; the page past its end is the first
// of the next chunk, which is then mapped early.
void PopulatePage(std::size_t page) {
  PoolState& state = State();
  const PoolState::Mapping& chunk = state.blockChunks.back();
  if (state.blockChunks.size() == 1 && page < firstPageAhead) return;
  if (page * hugePageBytes < chunk.size) {
    qstorage_internal::PopulateAhead(chunk.start + page * hugePageBytes, hugePageBytes);
    return;
  }
  if (state.nextChunk.start == nullptr) {
    void* memory = MapLargeMemory(blockChunkBytes);
    if (memory == nullptr) return;
    state.nextChunk = {static_cast<unsigned char*>(memory), blockChunkBytes};
  }
  qstorage_internal::PopulateAhead(state.nextChunk.start, hugePageBytes);
}

// Memory for one block, from the current chunk or a new one; null when the system has none.
unsigned char* ChunkMemory(std::size_t bytes) {
  if (!blocksFromChunks) return nullptr;
  PoolState& state = State();
  bytes = (bytes + dataAlignment - 1) / dataAlignment * dataAlignment;
  if (state.blockChunks.empty() || state.chunkUsed + bytes > state.blockChunks.back().size) {
    const std::size_t size = std::max(blockChunkBytes, RoundedToHugePages(bytes));
    PoolState::Mapping chunk = std::exchange(state.nextChunk, PoolState::Mapping{});
    if (chunk.start != nullptr && chunk.size < size) {
      UnmapLargeMemory(chunk.start, chunk.size);
      chunk = {};
    }
    if (chunk.start == nullptr) {
      void* memory = MapLargeMemory(size);
      if (memory == nullptr) return nullptr;
      chunk = {static_cast<unsigned char*>(memory), size};
    }
    state.blockChunks.push_back(chunk);
    state.chunkUsed = 0;
  }
  unsigned char* memory = state.blockChunks.back().start + state.chunkUsed;
  // The next page is faulted in once half of this one is taken: the worker keeps ahead even
  // when the system must first make room for a huge page, and where the pool stops growing a
  // page is faulted in for nothing only half the time.
  const std::size_t leadBytes = hugePageBytes / 2;
  const std::size_t pageAhead = (state.chunkUsed + leadBytes) / hugePageBytes;
  state.chunkUsed += bytes;
  if ((state.chunkUsed + leadBytes) / hugePageBytes != pageAhead) PopulatePage(pageAhead + 1);
  return memory;
}

int64_t MeasuredFreeParagraphs() {
  if (std::FILE* meminfo = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    long long kilobytes = -1;
    while (std::fgets(line, sizeof line, meminfo) != nullptr) {
      if (std::sscanf(line, "MemAvailable: %lld kB", &kilobytes) == 1) break;
      kilobytes = -1;
    }
    std::fclose(meminfo);
    if (kilobytes >= 0) return static_cast<int64_t>(kilobytes) * 1024 / 16;
  }
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) return static_cast<int64_t>(pages) * pageSize / 16;
  return 0;
}

int64_t FreeSystemParagraphs() {
  PoolState& state = State();
  return state.freeParagraphsProbe != nullptr ? state.freeParagraphsProbe()
                                              : MeasuredFreeParagraphs();
}

// The free memory the block-size rule goes by.
int64_t FreeParagraphsForBlock() {
  PoolState& state = State();
  if (state.freeParagraphsProbe != nullptr) return state.freeParagraphsProbe();
  if (state.blocksSinceMeasurement >= blocksPerMeasurement ||
      state.estimatedFreeParagraphs < estimateFloorParagraphs) {
    state.estimatedFreeParagraphs = MeasuredFreeParagraphs();
    state.blocksSinceMeasurement = 0;
  }
  return state.estimatedFreeParagraphs;
}

// A block from the system: the standard size while memory lasts, else what is left.
Block* SystemBlock(std::size_t size) {
  const int64_t paragraphs = FreeParagraphsForBlock();
  const int64_t blockSize =
      paragraphs >= fullBlockParagraphs ? standardBlockSize : (paragraphs - 1) * 16;
  if (blockSize < static_cast<int64_t>(size) || blockSize < blockHeaderSize)
    PoolStop(outOfMemoryMessage);
  const int32_t capacity = static_cast<int32_t>(blockSize) - blockHeaderSize;
  unsigned char* memory = ChunkMemory(blockRecordSize + capacity);
  if (memory == nullptr) memory = static_cast<unsigned char*>(SystemAllocate(blockRecordSize + capacity));
  State().estimatedFreeParagraphs -= blockSize / 16;
  ++State().blocksSinceMeasurement;
  Block* block = new (memory) Block;
  block->dataStart = memory + blockRecordSize;
  block->capacity = capacity;
  return block;
}

// Steps 2 and 3 of ALLOCATE: abandon the rest of the current block and open another.
void OpenBlock(Heap& heap, std::size_t size) {
  PoolState& state = State();
  heap.bytesWasted += heap.bytesLeft;
  Block* block = state.freeBlockList;
  if (block != nullptr) {
    state.freeBlockList = block->next;
    --state.counters.freeBlocks;
  } else {
    block = SystemBlock(size);
  }
  ++state.counters.activeBlocks;
  block->next = heap.lastBlock;
  heap.lastBlock = block;
  heap.nextFree = block->dataStart;
  heap.bytesLeft = block->capacity;
  if (heap.bytesLeft < static_cast<int64_t>(size)) PoolStop(outOfMemoryMessage);
}

// A heap without a block has no address to hand out, even for zero bytes.
bool Fits(const Heap& heap, std::size_t size) {
  return heap.lastBlock != nullptr && heap.bytesLeft >= static_cast<int64_t>(size);
}

unsigned char* Bump(Heap& heap, std::size_t size) {
  unsigned char* p = heap.nextFree;
  heap.nextFree += size;
  heap.bytesLeft -= static_cast<int32_t>(size);
  ++qstorage_internal::allocationPoint.allocateCalls;
  return p;
}

std::size_t PaddingFor(const unsigned char* address, std::size_t alignment) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  // Alignments of types are powers of two: a mask instead of two divisions.
  if ((alignment & (alignment - 1)) == 0)
    return (alignment - (at & (alignment - 1))) & (alignment - 1);
  return (alignment - at % alignment) % alignment;
}

// The pool sets itself up on first use when nobody called InitQStorage yet.
Heap& AllocationHeap() {
  if (qstorage_internal::allocationPoint.currentHeap == nullptr) InitQStorage();
  return *qstorage_internal::allocationPoint.currentHeap;
}

}  // namespace

void* MapLargeMemory(std::size_t bytes) {
  if (bytes < smallestHugeMapping) return std::calloc(1, bytes);
  // Mapped one huge page larger, then trimmed to an aligned start.
  const std::size_t size = RoundedToHugePages(bytes);
  void* mapped = mmap(nullptr, size + hugePageBytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + hugePageBytes - 1) & ~(hugePageBytes - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  if (aligned - start < hugePageBytes)
    munmap(reinterpret_cast<void*>(aligned + size), hugePageBytes - (aligned - start));
  void* memory = reinterpret_cast<void*>(aligned);
  madvise(memory, size, MADV_HUGEPAGE);
  return memory;
}

void UnmapLargeMemory(void* memory, std::size_t bytes) {
  if (memory == nullptr) return;
  if (bytes < smallestHugeMapping)
    std::free(memory);
  else
    munmap(memory, RoundedToHugePages(bytes));
}

void InitQStorage() {
  PoolState& state = State();
  for (void* memory : state.systemMemory) std::free(memory);
  for (const PoolState::Mapping& chunk : state.blockChunks) UnmapLargeMemory(chunk.start, chunk.size);
  UnmapLargeMemory(state.nextChunk.start, state.nextChunk.size);
  std::free(state.stopReserve);
  int64_t (*probe)() = state.freeParagraphsProbe;
  state = PoolState{};
  state.freeParagraphsProbe = probe;
  state.stopReserve = std::malloc(stopReserveBytes);
  std::set_new_handler(SystemMemoryExhausted);
  state.rootHeap = NewHeap();
  qstorage_internal::allocationPoint = {state.rootHeap, 0};
}

void ALLOCATE(void*& p, uint16_t size) {
  Heap& heap = AllocationHeap();
  if (!Fits(heap, size)) OpenBlock(heap, size);
  p = Bump(heap, size);
}

void* AllocateAligned(std::size_t size, std::size_t alignment) {
  if (alignment == 0) alignment = 1;
  Heap& heap = AllocationHeap();
  std::size_t padding = heap.lastBlock != nullptr ? PaddingFor(heap.nextFree, alignment) : 0;
  if (!Fits(heap, padding + size)) {
    if (size > standardBlockCapacity) PoolStop(outOfMemoryMessage);
    OpenBlock(heap, size);
    padding = PaddingFor(heap.nextFree, alignment);
    if (!Fits(heap, padding + size)) PoolStop(outOfMemoryMessage);
  }
  return Bump(heap, padding + size) + padding;
}

char* PoolCopyText(const char* text, std::size_t length) {
  auto* copy = static_cast<char*>(AllocateAligned(length + 1, 1));
  if (length > 0) std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

Heap* NewHeap() {
  PoolState& state = State();
  Heap* heap = state.freeHeapList;
  if (heap != nullptr) {
    state.freeHeapList = heap->link;
    --state.counters.freeHeaps;
  } else {
    heap = static_cast<Heap*>(SystemAllocate(sizeof(Heap)));
  }
  new (heap) Heap;
  ++state.counters.activeHeaps;
  return heap;
}

void DisposeHeap(Heap*& h) {
  if (h == nullptr) return;
  PoolState& state = State();
  Block* block = h->lastBlock;
  while (block != nullptr) {
    Block* older = block->next;
    block->next = state.freeBlockList;
    state.freeBlockList = block;
    ++state.counters.freeBlocks;
    --state.counters.activeBlocks;
    block = older;
  }
  *h = Heap{};
  h->link = state.freeHeapList;
  state.freeHeapList = h;
  ++state.counters.freeHeaps;
  --state.counters.activeHeaps;
  h = nullptr;
}

void Push(Heap* h) {
  PoolState& state = State();
  if (state.depth == stackDepth) PoolStop(overflowMessage);
  state.savedHeaps[state.depth++] = qstorage_internal::allocationPoint.currentHeap;
  qstorage_internal::allocationPoint.currentHeap = h;
}

void Pop() {
  PoolState& state = State();
  if (state.depth == 0) PoolStop(underflowMessage);
  qstorage_internal::allocationPoint.currentHeap = state.savedHeaps[--state.depth];
}

int64_t Available() {
  const Heap* root = State().rootHeap;
  return FreeSystemParagraphs() + (root != nullptr ? root->bytesLeft / 16 : 0);
}

std::vector<std::string> MemoryReport() {
  if (State().rootHeap == nullptr) InitQStorage();
  const PoolState& state = State();
  const PoolCounters c = PoolFigures();
  const Heap& root = *state.rootHeap;
  return {
      "QStorage memory report:",
      " Approximate heap available: " + std::to_string(Available() * 16) + " bytes",
      " Heaps: free/active        : " + std::to_string(c.freeHeaps) + "/" +
          std::to_string(c.activeHeaps),
      " Blocks: free/active       : " + std::to_string(c.freeBlocks) + "/" +
          std::to_string(c.activeBlocks),
      " Current: free/wasted      : " + std::to_string(root.bytesLeft) + "/" +
          std::to_string(root.bytesWasted) + " bytes",
      " Calls to ALLOCATE         : " + std::to_string(c.allocateCalls),
  };
}

void SetPoolStopHandler(PoolStopHandler handler) {
  StopHandler() = handler != nullptr ? handler : StopOnStandardError;
}

Heap* RootHeap() { return State().rootHeap; }

Heap* CurrentHeap() { return qstorage_internal::allocationPoint.currentHeap; }

PoolCounters PoolFigures() {
  PoolCounters counters = State().counters;
  counters.allocateCalls = qstorage_internal::allocationPoint.allocateCalls;
  return counters;
}

void SetFreeParagraphsProbe(int64_t (*probe)()) { State().freeParagraphsProbe = probe; }
