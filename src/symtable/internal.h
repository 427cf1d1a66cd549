#pragma once

// The symbol table's indexes: they make Lookup and InsertSorted fast, while the buckets and
// the linked lists stay the order everybody sees.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "symtable/symtable.h"

namespace symtable {

// `bytes` from the system, a mapping of its own aligned to huge pages when large.
void* AllocateLargeTable(std::size_t bytes);
void FreeLargeTable(void* table, std::size_t bytes);

// Memory for tables of several megabytes that are probed at random: asked for in huge pages
// where the system grants them, so that a probe costs a cache miss without a page walk. Each
// table is a fresh mapping: memory the C library reuses is already backed by small pages.
template <class T>
struct LargeTableAllocator {
  using value_type = T;
  LargeTableAllocator() = default;
  template <class U>
  LargeTableAllocator(const LargeTableAllocator<U>&) {}
  T* allocate(std::size_t count) {
    return static_cast<T*>(AllocateLargeTable(count * sizeof(T)));
  }
  void deallocate(T* table, std::size_t count) { FreeLargeTable(table, count * sizeof(T)); }
  friend bool operator==(const LargeTableAllocator&, const LargeTableAllocator&) { return true; }
};

// Every symbol of a name, newest first (the order of its bucket), in an open-addressing table
// of 32-byte slots: the name's hash and length, its first 16 bytes and the newest symbol, so
// that a probe for a name of up to 16 bytes reads no symbol at all, and one for a longer name
// reads a symbol's name only when the hash, length and first 16 bytes agree. The slot also
// keeps the newest symbol's kind, so that a lookup without category that the newest symbol
// answers need not read the symbol.
class NameIndex {
 public:
  // A name as the slots hold it: its hash and length, and its first 16 bytes zero padded.
  // Computed once for the several uses of one name.
  struct Key {
    uint64_t tag = 0;  // hash, with the length (at most 255) in the top byte, kind bits zero
    uint64_t head[2] = {0, 0};
    std::string_view name;
  };
  static Key KeyOf(std::string_view name);
  // KeyOf(name) when `tag` is KeyOf(name).tag.
  static Key KeyWithTag(std::string_view name, uint64_t tag);
  struct Found {
    Symbol* newest = nullptr;
    SymbolKind kind = SymbolKind::unknown;  // the newest symbol's
    std::size_t slot = noSlot;              // where the name is or would go
  };
  static constexpr std::size_t noSlot = ~std::size_t{0};
  void Clear();
  // The newest symbol of the name, or null.
  Found Newest(const Key& key) const;
  // The next older symbol of the same name, or null.
  Symbol* Older(const Symbol* symbol) const;
  // Records a new symbol of kind `kind` as the newest of its name. `found` is what Newest
  // gave for the key, with no Add since.
  void Add(Symbol* symbol, const Key& key, SymbolKind kind, const Found& found);
  // Follows a change of the kind of `symbol`.
  void KindChanged(const Symbol* symbol, const Key& key, SymbolKind kind);
  // Asks for the slot where a probe for `name` starts.
  void Prefetch(std::string_view name) const;
  void PrefetchTags(const LineName* names, std::size_t count) const;

 private:
  struct Slot {
    uint64_t tag = 0;  // the key's, with the newest symbol's kind in bits 48..55
    uint64_t head[2] = {0, 0};
    Symbol* newest = nullptr;
  };
  // The slot holding `key`, or the empty slot where it would go.
  std::size_t Find(const Key& key) const;
  void Grow();
  std::vector<Slot, LargeTableAllocator<Slot>> slots_;
  std::size_t used_ = 0;
  std::unordered_map<const Symbol*, Symbol*> older_;
};

// A name's sort key: its first 16 bytes, so that most comparisons touch no symbol. Names hold
// no NUL, so zero padding keeps byte order.
struct SortKey {
  uint64_t high = 0, low = 0;
  const char* name = "";
};
SortKey KeyOf(const char* name);
// Byte-wise order of the names, as strcmp gives it.
int Compare(const SortKey& a, const SortKey& b);

// A node of a sorted list with the first 16 bytes of its name (the rest is the symbol's).
struct IndexEntry {
  uint64_t high = 0, low = 0;
  SymbolListNode* node = nullptr;
};
IndexEntry EntryOf(SymbolListNode* node);
int Compare(const IndexEntry& entry, const SortKey& key);

// The nodes of one sorted list in name order, held in short sorted runs so that a search
// and an insertion stay within a few cache lines.
class OrderedIndex {
 public:
  struct Position {
    std::size_t chunk = 0, offset = 0;
  };
  void Clear();
  // The first entry whose key is not less than `key`.
  Position LowerBound(const SortKey& key) const;
  // The entry at `at`, or null at the end.
  const IndexEntry* At(Position at) const;
  // The entry just before `at`, or null at the start.
  const IndexEntry* Before(Position at) const;
  void Insert(Position at, const IndexEntry& entry);
  // Adds an entry after every other one (its name sorts after theirs).
  void Append(const IndexEntry& entry);

 private:
  // Makes room after an insertion filled run `chunk` past fullChunk.
  void Overflow(std::size_t chunk);
  void Split(std::size_t chunk);
  std::vector<std::vector<IndexEntry>> chunks_;
  std::vector<SortKey> lastKeys_;
};

}  // namespace symtable
