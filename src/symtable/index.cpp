#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "qstorage/qstorage.h"
#include "symtable/internal.h"

namespace symtable {

void* AllocateLargeTable(std::size_t bytes) {
  void* table = nullptr;
  // As operator new does: the new handler runs (or throws) while memory is refused.
  while ((table = MapLargeMemory(bytes)) == nullptr) {
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
  return table;
}

void FreeLargeTable(void* table, std::size_t bytes) { UnmapLargeMemory(table, bytes); }

namespace {

constexpr std::size_t initialSlots = 4096;
// Doubling at seven eighths full keeps the table between 44 and 88 % full: a probe costs a
// few more slot comparisons than in a sparser table, but a table half the size leaves more of
// itself in the caches, which counts for more once it outgrows them.
constexpr std::size_t growthFactor = 2;
constexpr std::size_t fullChunk = 128;
constexpr std::size_t headBytes = sizeof(NameIndex::Key::head);
constexpr uint64_t hashMask = (uint64_t{1} << 48) - 1;
constexpr int kindShift = 48;
constexpr uint64_t kindMask = uint64_t{0xFF} << kindShift;

uint64_t WithKind(uint64_t tag, SymbolKind kind) {
  return (tag & ~kindMask) | uint64_t{static_cast<uint8_t>(kind)} << kindShift;
}

SymbolKind KindOf(uint64_t tag) { return static_cast<SymbolKind>((tag & kindMask) >> kindShift); }

uint64_t Mix(uint64_t hash, uint64_t word) {
  hash = (hash ^ word) * 0x9E3779B97F4A7C15u;
  return hash ^ (hash >> 29);
}

uint64_t LoadWord(const char* text) {
  uint64_t word;
  std::memcpy(&word, text, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

uint64_t LoadHalf(const char* text) {
  uint32_t half;
  std::memcpy(&half, text, sizeof half);
  if constexpr (std::endian::native == std::endian::big) half = __builtin_bswap32(half);
  return half;
}

// The first 16 bytes of a name, byte i at bits 8i of its word, zero padded. Short names are
// read by overlapping fixed-size loads combined in registers, not copied byte by byte.
void ReadHead(std::string_view name, uint64_t (&head)[2]) {
  const char* text = name.data();
  const std::size_t size = name.size();
  head[0] = head[1] = 0;
  if (size >= headBytes) {
    head[0] = LoadWord(text);
    head[1] = LoadWord(text + 8);
  } else if (size > 8) {
    head[0] = LoadWord(text);
    head[1] = LoadWord(text + size - 8) >> (8 * (headBytes - size));
  } else if (size == 8) {
    head[0] = LoadWord(text);
  } else if (size >= 4) {
    head[0] = LoadHalf(text) | LoadHalf(text + size - 4) << (8 * (size - 4));
  } else if (size > 0) {
    const auto byte = [&](std::size_t i) {
      return uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    };
    head[0] = byte(0) | byte(size / 2) | byte(size - 1);
  }
}

}  // namespace

// The hash reads the name eight bytes at a time, the head being its first two words; a
// last partial word is read as the name's last eight bytes.
NameIndex::Key NameIndex::KeyOf(std::string_view name) {
  NameIndex::Key key;
  key.name = name;
  const std::size_t size = name.size();
  ReadHead(name, key.head);
  uint64_t hash = Mix(Mix(size, key.head[0]), key.head[1]);
  for (std::size_t at = headBytes; at < size; at += sizeof(uint64_t))
    hash = Mix(hash, LoadWord(name.data() + std::min(at, size - sizeof(uint64_t))));
  hash = (hash ^ (hash >> 32)) * 0xD6E8FEB86659FD93u;
  hash ^= hash >> 32;
  key.tag = (hash & hashMask) | (uint64_t{std::min<std::size_t>(size, 255)} << 56);
  return key;
}

NameIndex::Key NameIndex::KeyWithTag(std::string_view name, uint64_t tag) {
  NameIndex::Key key;
  key.name = name;
  key.tag = tag;
  ReadHead(name, key.head);
  return key;
}

namespace {

// With the tags and heads equal, the names have the same length (below 255) and the same
// first 16 bytes, which is all of a name of up to 16 bytes.
bool NameMatches(const Symbol* symbol, std::string_view name) {
  if (name.size() <= headBytes) return true;
  if (name.size() < 255)
    return std::memcmp(symbol->name + headBytes, name.data() + headBytes,
                       name.size() - headBytes) == 0;
  return std::string_view(symbol->name) == name;
}

}  // namespace

void NameIndex::Clear() {
  slots_.assign(initialSlots, Slot{});
  used_ = 0;
  older_.clear();
}

std::size_t NameIndex::Find(const Key& key) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = key.tag & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.newest == nullptr ||
        ((slot.tag & ~kindMask) == key.tag && slot.head[0] == key.head[0] &&
         slot.head[1] == key.head[1] && NameMatches(slot.newest, key.name)))
      return i;
  }
}

NameIndex::Found NameIndex::Newest(const Key& key) const {
  if (slots_.empty()) return {};
  const std::size_t at = Find(key);
  return {slots_[at].newest, KindOf(slots_[at].tag), at};
}

void NameIndex::Prefetch(std::string_view name) const {
  if (!slots_.empty()) __builtin_prefetch(&slots_[KeyOf(name).tag & (slots_.size() - 1)]);
}

// A probe of a full table often runs on past the first slot's cache line: the next line is
// asked for too (the table's end is followed by its start, which the probe reaches first).
void NameIndex::PrefetchTags(const LineName* names, std::size_t count) const {
  if (slots_.empty()) return;
  const Slot* slots = slots_.data();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = names[i].tag & mask;
    __builtin_prefetch(&slots[at]);
    __builtin_prefetch(&slots[(at + 2) & mask]);
  }
}

Symbol* NameIndex::Older(const Symbol* symbol) const {
  if (older_.empty()) return nullptr;
  const auto found = older_.find(symbol);
  return found != older_.end() ? found->second : nullptr;
}

void NameIndex::Add(Symbol* symbol, const Key& key, SymbolKind kind, const Found& found) {
  if (slots_.empty()) Clear();
  const std::size_t at = found.slot != noSlot ? found.slot : Find(key);
  Slot& slot = slots_[at];
  if (slot.newest != nullptr) {
    older_[symbol] = slot.newest;
    slot.newest = symbol;
    slot.tag = WithKind(slot.tag, kind);
    return;
  }
  slot = Slot{WithKind(key.tag, kind), {key.head[0], key.head[1]}, symbol};
  if (++used_ * 8 > slots_.size() * 7) Grow();
}

void NameIndex::KindChanged(const Symbol* symbol, const Key& key, SymbolKind kind) {
  if (slots_.empty()) return;
  Slot& slot = slots_[Find(key)];
  if (slot.newest == symbol) slot.tag = WithKind(slot.tag, kind);
}

void NameIndex::Grow() {
  std::vector<Slot, LargeTableAllocator<Slot>> old(slots_.size() * growthFactor);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.newest == nullptr) continue;
    std::size_t i = slot.tag & mask;
    while (slots_[i].newest != nullptr) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

SortKey KeyOf(const char* name) {
  SortKey key;
  key.name = name;
  uint64_t head[2];
  ReadHead(std::string_view(name, strnlen(name, headBytes)), head);
  // Byte 0 goes to the top, so that the words compare as the bytes do.
  key.high = __builtin_bswap64(head[0]);
  key.low = __builtin_bswap64(head[1]);
  return key;
}

int Compare(const SortKey& a, const SortKey& b) {
  if (a.high != b.high) return a.high < b.high ? -1 : 1;
  if (a.low != b.low) return a.low < b.low ? -1 : 1;
  if ((a.low & 0xFF) == 0) return 0;  // equal names shorter than 16 bytes
  return std::strcmp(a.name + 16, b.name + 16);
}

namespace {

const char* NodeName(const SymbolListNode* node) {
  return node->symbol != nullptr && node->symbol->name != nullptr ? node->symbol->name : "";
}

SortKey KeyOf(const IndexEntry& entry) { return SortKey{entry.high, entry.low, NodeName(entry.node)}; }

}  // namespace

IndexEntry EntryOf(SymbolListNode* node) {
  const SortKey key = KeyOf(NodeName(node));
  return IndexEntry{key.high, key.low, node};
}

int Compare(const IndexEntry& entry, const SortKey& key) {
  if (entry.high != key.high) return entry.high < key.high ? -1 : 1;
  if (entry.low != key.low) return entry.low < key.low ? -1 : 1;
  if ((entry.low & 0xFF) == 0) return 0;
  return std::strcmp(NodeName(entry.node) + 16, key.name + 16);
}

void OrderedIndex::Clear() {
  chunks_.clear();
  lastKeys_.clear();
}

OrderedIndex::Position OrderedIndex::LowerBound(const SortKey& key) const {
  // Data files are often in name order: a name after the last one goes at the end.
  if (lastKeys_.empty() || Compare(lastKeys_.back(), key) < 0) return {chunks_.size(), 0};
  auto keyLess = [](const SortKey& a, const SortKey& b) { return Compare(a, b) < 0; };
  const std::size_t chunk =
      std::lower_bound(lastKeys_.begin(), lastKeys_.end(), key, keyLess) - lastKeys_.begin();
  if (chunk == chunks_.size()) return {chunk, 0};
  const std::vector<IndexEntry>& entries = chunks_[chunk];
  const auto at = std::lower_bound(
      entries.begin(), entries.end(), key,
      [](const IndexEntry& entry, const SortKey& k) { return Compare(entry, k) < 0; });
  return {chunk, static_cast<std::size_t>(at - entries.begin())};
}

const IndexEntry* OrderedIndex::At(Position at) const {
  return at.chunk < chunks_.size() ? &chunks_[at.chunk][at.offset] : nullptr;
}

const IndexEntry* OrderedIndex::Before(Position at) const {
  if (at.chunk < chunks_.size() && at.offset > 0) return &chunks_[at.chunk][at.offset - 1];
  if (at.chunk > 0) return &chunks_[at.chunk - 1].back();
  return nullptr;
}

void OrderedIndex::Insert(Position at, const IndexEntry& entry) {
  if (chunks_.empty()) {
    Append(entry);
    return;
  }
  if (at.chunk == chunks_.size()) at = {chunks_.size() - 1, chunks_.back().size()};
  std::vector<IndexEntry>& entries = chunks_[at.chunk];
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at.offset), entry);
  lastKeys_[at.chunk] = KeyOf(entries.back());
  if (entries.size() > fullChunk) Overflow(at.chunk);
}

void OrderedIndex::Overflow(std::size_t chunk) {
  // A neighbour with room takes the entry at that end, so that runs stay fuller than the
  // halves of a split leave them.
  std::vector<IndexEntry>& entries = chunks_[chunk];
  if (chunk + 1 < chunks_.size() && chunks_[chunk + 1].size() < fullChunk) {
    std::vector<IndexEntry>& next = chunks_[chunk + 1];
    next.insert(next.begin(), entries.back());
    entries.pop_back();
    lastKeys_[chunk] = KeyOf(entries.back());
  } else if (chunk > 0 && chunks_[chunk - 1].size() < fullChunk) {
    std::vector<IndexEntry>& previous = chunks_[chunk - 1];
    previous.push_back(entries.front());
    entries.erase(entries.begin());
    lastKeys_[chunk - 1] = KeyOf(previous.back());
  } else {
    Split(chunk);
  }
}

void OrderedIndex::Append(const IndexEntry& entry) {
  // A run holds at most fullChunk + 1 entries before it is split, so it is given that room at
  // once: growing by doubling would leave the run twice that.
  if (chunks_.empty() || chunks_.back().size() >= fullChunk) {
    chunks_.emplace_back().reserve(fullChunk + 1);
    lastKeys_.emplace_back();
  }
  chunks_.back().push_back(entry);
  lastKeys_.back() = KeyOf(entry);
}

void OrderedIndex::Split(std::size_t chunk) {
  std::vector<IndexEntry>& lower = chunks_[chunk];
  const auto middle = lower.begin() + static_cast<std::ptrdiff_t>(lower.size() / 2);
  std::vector<IndexEntry> upper;
  upper.reserve(fullChunk + 1);
  upper.assign(middle, lower.end());
  lower.erase(middle, lower.end());
  lastKeys_[chunk] = KeyOf(lower.back());
  const SortKey upperLast = KeyOf(upper.back());
  chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk) + 1, std::move(upper));
  lastKeys_.insert(lastKeys_.begin() + static_cast<std::ptrdiff_t>(chunk) + 1, upperLast);
}

}  // namespace symtable
