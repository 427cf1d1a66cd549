#pragma once

// The memory pool: bump-allocating heaps of 32767-byte blocks, released a whole heap at a time.

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct Block;
struct Heap {
  Block* lastBlock = nullptr;
  unsigned char* nextFree = nullptr;
  int32_t bytesLeft = 0;
  int32_t bytesWasted = 0;
  Heap* link = nullptr;
};

// Standard block size and the header counted inside it; capacity = block size - header.
inline constexpr int32_t standardBlockSize = 32767;
inline constexpr int32_t blockHeaderSize = 12;
inline constexpr int32_t standardBlockCapacity = standardBlockSize - blockHeaderSize;

// Sets the pool up anew: root heap created and current, everything else empty. From then on
// memory refused to `new` anywhere in the program stops it as an exhausted pool does.
void InitQStorage();
// `size` bytes from the current heap; never null (an exhausted pool stops the program).
void ALLOCATE(void*& p, uint16_t size);
// A fresh, empty heap (a recycled record when one is free), counted as active.
Heap* NewHeap();
// Recycles every block and the record of `h`, then sets `h` to null; null is ignored.
void DisposeHeap(Heap*& h);
// Saves the current heap (two deep) and makes `h` current.
void Push(Heap* h);
// Makes the most recently saved heap current again.
void Pop();
// Free memory in 16-byte paragraphs, plus the root heap's free bytes / 16.
int64_t Available();
// The lines of the pool's report of its figures (written after an empty line).
std::vector<std::string> MemoryReport();
// How the pool stops the program on exhaustion or misuse: the handler gets the message
// ("Out of memory.  Aborting." and the like) and must not return. The program installs the
// console's fatal stop; without one the message goes to standard error and the exit status
// is 1. Null restores that.
using PoolStopHandler = void (*)(std::string_view message);
void SetPoolStopHandler(PoolStopHandler handler);
// The heap created at start-up, never disposed.
Heap* RootHeap();
// The heap ALLOCATE takes memory from.
Heap* CurrentHeap();

// The pool's counters, as MemoryReport prints them.
struct PoolCounters {
  int32_t freeHeaps = 0;
  int32_t activeHeaps = 0;
  int32_t freeBlocks = 0;
  int32_t activeBlocks = 0;
  uint16_t allocateCalls = 0;
};
PoolCounters PoolFigures();
// Replaces the measurement of free system memory (in paragraphs); null restores the real one.
// For tests of the low-memory block rule.
void SetFreeParagraphsProbe(int64_t (*probe)());

// `bytes` of zeroed memory in a mapping of its own, aligned to huge pages and advised to use
// them (whole huge pages) when it is at least an eighth of one; null when the system refuses.
// For large tables and the pool's blocks, which are touched at random or in bulk.
void* MapLargeMemory(std::size_t bytes);
void UnmapLargeMemory(void* memory, std::size_t bytes);

// What the worker that faults in the pool's next pages ahead of the blocks has done: whether
// it runs (not before the first block, nor where the system lacks the means) and the bytes
// it faulted in.
struct PopulationFigures {
  bool running = false;
  int64_t bytes = 0;
};
PopulationFigures PopulatedAhead();

// Places `size` bytes in the current heap, padding the request to `alignment` first.
void* AllocateAligned(std::size_t size, std::size_t alignment);

namespace qstorage_internal {
// The part of the pool's state that PoolNew's inline path reads and updates.
struct AllocationPoint {
  Heap* currentHeap = nullptr;
  uint16_t allocateCalls = 0;
};
extern AllocationPoint allocationPoint;

// AllocateAligned when the current block has room, without a call; null otherwise.
inline void* BumpInCurrentBlock(std::size_t size, std::size_t alignment) {
  Heap* heap = allocationPoint.currentHeap;
  if (heap == nullptr || heap->lastBlock == nullptr) return nullptr;
  const auto at = reinterpret_cast<std::uintptr_t>(heap->nextFree);
  const std::size_t padding = (alignment - (at & (alignment - 1))) & (alignment - 1);
  const std::size_t taken = padding + size;
  if (heap->bytesLeft < static_cast<int64_t>(taken)) return nullptr;
  unsigned char* p = heap->nextFree + padding;
  heap->nextFree += taken;
  heap->bytesLeft -= static_cast<int32_t>(taken);
  ++allocationPoint.allocateCalls;
  return p;
}
}  // namespace qstorage_internal

// Places a T in the current heap, padding the request to T's alignment first.
template <class T, class... Args>
T* PoolNew(Args&&... args) {
  void* memory = qstorage_internal::BumpInCurrentBlock(sizeof(T), alignof(T));
  if (memory == nullptr) memory = AllocateAligned(sizeof(T), alignof(T));
  return new (memory) T(std::forward<Args>(args)...);
}
// A NUL-ended copy of `length` bytes of text in the current heap.
char* PoolCopyText(const char* text, std::size_t length);
