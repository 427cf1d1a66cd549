#pragma once

// The memory pool: bump-allocating heaps of 32767-byte blocks, released a whole heap at a time.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

struct Block;
struct Heap {
  Block* lastBlock = nullptr;
  unsigned char* nextFree = nullptr;
  int32_t bytesLeft = 0;
  int32_t bytesWasted = 0;
  Heap* link = nullptr;
};

// Sets the pool up anew: root heap created and current, everything else empty.
void InitQStorage();
// `size` bytes from the current heap; never null (an exhausted pool stops the program).
void ALLOCATE(void*& p, uint16_t size);
Heap* NewHeap();
void DisposeHeap(Heap*& h);
void Push(Heap* h);
void Pop();
// Free memory in 16-byte paragraphs, plus the root heap's free bytes / 16.
int32_t Available();
void MemoryReport();
Heap* RootHeap();
Heap* CurrentHeap();

// Places a T in the current heap, padding the request to T's alignment first.
void* AllocateAligned(std::size_t size, std::size_t alignment);
template <class T, class... Args>
T* PoolNew(Args&&... args) {
  return new (AllocateAligned(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
}
// A NUL-ended copy of `length` bytes of text in the current heap.
char* PoolCopyText(const char* text, std::size_t length);
