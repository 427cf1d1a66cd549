#include <algorithm>
#include <cstring>
#include <functional>

#include "internal.h"

namespace symtable {

namespace {

constexpr std::size_t initialSlots = 1024;
constexpr std::size_t fullChunk = 128;
constexpr std::size_t builtChunk = 64;

uint64_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

bool NameIs(const Symbol* symbol, std::string_view name) {
  return std::string_view(symbol->name) == name;
}

}  // namespace

void NameIndex::Clear() {
  slots_.assign(initialSlots, Slot{});
  used_ = 0;
  older_.clear();
}

std::size_t NameIndex::Find(std::string_view name, uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].newest != nullptr &&
         (slots_[i].hash != hash || !NameIs(slots_[i].newest, name)))
    i = (i + 1) & mask;
  return i;
}

Symbol* NameIndex::Newest(std::string_view name) const {
  if (slots_.empty()) return nullptr;
  return slots_[Find(name, HashOf(name))].newest;
}

Symbol* NameIndex::Older(const Symbol* symbol) const {
  if (older_.empty()) return nullptr;
  const auto found = older_.find(symbol);
  return found != older_.end() ? found->second : nullptr;
}

void NameIndex::Add(Symbol* symbol, std::string_view name) {
  if (slots_.empty()) Clear();
  const uint64_t hash = HashOf(name);
  Slot& slot = slots_[Find(name, hash)];
  if (slot.newest != nullptr) {
    older_[symbol] = slot.newest;
    slot.newest = symbol;
    return;
  }
  slot = Slot{hash, symbol};
  if (++used_ * 2 > slots_.size()) Grow();
}

void NameIndex::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.newest == nullptr) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].newest != nullptr) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

SortKey KeyOf(const char* name) {
  SortKey key;
  key.name = name;
  for (int i = 0; i < 16 && name[i] != '\0'; ++i) {
    const uint64_t byte = static_cast<unsigned char>(name[i]);
    if (i < 8)
      key.high |= byte << (8 * (7 - i));
    else
      key.low |= byte << (8 * (15 - i));
  }
  return key;
}

int Compare(const SortKey& a, const SortKey& b) {
  if (a.high != b.high) return a.high < b.high ? -1 : 1;
  if (a.low != b.low) return a.low < b.low ? -1 : 1;
  if ((a.low & 0xFF) == 0) return 0;  // equal names shorter than 16 bytes
  return std::strcmp(a.name + 16, b.name + 16);
}

void OrderedIndex::Clear() {
  chunks_.clear();
  lastKeys_.clear();
}

OrderedIndex::Position OrderedIndex::LowerBound(const SortKey& key) const {
  auto keyLess = [](const SortKey& a, const SortKey& b) { return Compare(a, b) < 0; };
  const std::size_t chunk =
      std::lower_bound(lastKeys_.begin(), lastKeys_.end(), key, keyLess) - lastKeys_.begin();
  if (chunk == chunks_.size()) return {chunk, 0};
  const std::vector<IndexEntry>& entries = chunks_[chunk];
  const auto at = std::lower_bound(
      entries.begin(), entries.end(), key,
      [](const IndexEntry& entry, const SortKey& k) { return Compare(entry.key, k) < 0; });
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
  lastKeys_[at.chunk] = entries.back().key;
  if (entries.size() > fullChunk) Split(at.chunk);
}

void OrderedIndex::Append(const IndexEntry& entry) {
  if (chunks_.empty() || chunks_.back().size() >= builtChunk) {
    chunks_.emplace_back();
    chunks_.back().reserve(fullChunk + 1);
    lastKeys_.emplace_back();
  }
  chunks_.back().push_back(entry);
  lastKeys_.back() = entry.key;
}

void OrderedIndex::Split(std::size_t chunk) {
  std::vector<IndexEntry> upper;
  upper.reserve(fullChunk + 1);
  std::vector<IndexEntry>& lower = chunks_[chunk];
  const auto middle = lower.begin() + static_cast<std::ptrdiff_t>(lower.size() / 2);
  upper.assign(middle, lower.end());
  lower.erase(middle, lower.end());
  lastKeys_[chunk] = lower.back().key;
  const SortKey upperLast = upper.back().key;
  chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(chunk) + 1, std::move(upper));
  lastKeys_.insert(lastKeys_.begin() + static_cast<std::ptrdiff_t>(chunk) + 1, upperLast);
}

}  // namespace symtable
