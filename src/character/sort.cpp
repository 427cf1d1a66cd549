// SortTaken: the display order of a taken list, in O(n log n).
//
// The order is defined by up to three exchange-sort passes (for each position p from the
// front, each later q that belongs before p swaps items with p). Such a pass leaves the items
// ordered by its rule, but the order among items the rule calls equal depends on the
// exchanges, and that order is kept here exactly:
//
// - A pass compares only items of one group (equal keys, the same category), and groups never
//   exchange with each other, so each group's positions are sorted on their own.
// - For one class C of equal items, only C and the items below it matter: at each step the
//   first item of C that is not yet behind a smaller item moves to just after the leading run
//   of C items, in place of the first smaller item. Reading C's items in list order and
//   counting the smaller items before each, this is a queue: each item joins at the back once
//   the smaller items before it are used up, and each smaller item used moves the front item
//   to the back. The queue, then the items with no smaller item after them, is C's order.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "character/character.h"
#include "character/internal.h"

namespace character_internal {

namespace {

// A position's sort fields, read once.
struct SortEntry {
  TakenItem* item;
  int32_t key;                 // equipment: inUse * 256 + sortChar
  const Symbol* category;
  std::string_view categoryName;
  std::string_view name;
};

std::string_view NameOf(const Symbol* symbol) {
  return symbol != nullptr && symbol->name != nullptr ? std::string_view(symbol->name)
                                                       : std::string_view();
}

// A queue that turns by whole runs: an implicit treap with a fixed seed, so that rotating the
// front r places to the back costs a split and a merge.
class RotatingQueue {
 public:
  void Clear() {
    nodes_.clear();
    root_ = none;
  }
  void PushBack(uint32_t value) {
    nodes_.push_back({value, NextPriority(), none, none, 1});
    root_ = Merge(root_, static_cast<int32_t>(nodes_.size() - 1));
  }
  // The front `count` entries (taken modulo the size) go to the back, in order.
  void Rotate(uint64_t count) {
    if (root_ == none) return;
    const auto size = static_cast<uint64_t>(nodes_[root_].size);
    const auto places = static_cast<int32_t>(count % size);
    if (places == 0) return;
    int32_t front = none, back = none;
    Split(root_, places, front, back);
    root_ = Merge(back, front);
  }
  template <class Visit>
  void ForEach(Visit visit) const {
    std::vector<int32_t> stack;
    int32_t at = root_;
    while (at != none || !stack.empty()) {
      while (at != none) {
        stack.push_back(at);
        at = nodes_[at].left;
      }
      at = stack.back();
      stack.pop_back();
      visit(nodes_[at].value);
      at = nodes_[at].right;
    }
  }

 private:
  static constexpr int32_t none = -1;
  struct Node {
    uint32_t value;
    uint32_t priority;
    int32_t left, right;
    int32_t size;
  };
  uint32_t NextPriority() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return seed_;
  }
  int32_t SizeOf(int32_t at) const { return at == none ? 0 : nodes_[at].size; }
  void Update(int32_t at) {
    nodes_[at].size = 1 + SizeOf(nodes_[at].left) + SizeOf(nodes_[at].right);
  }
  int32_t Merge(int32_t a, int32_t b) {
    if (a == none) return b;
    if (b == none) return a;
    if (nodes_[a].priority > nodes_[b].priority) {
      nodes_[a].right = Merge(nodes_[a].right, b);
      Update(a);
      return a;
    }
    nodes_[b].left = Merge(a, nodes_[b].left);
    Update(b);
    return b;
  }
  // The first `count` entries of the tree at `at` into `front`, the rest into `back`.
  void Split(int32_t at, int32_t count, int32_t& front, int32_t& back) {
    if (at == none) {
      front = back = none;
      return;
    }
    if (SizeOf(nodes_[at].left) < count) {
      Split(nodes_[at].right, count - SizeOf(nodes_[at].left) - 1, nodes_[at].right, back);
      front = at;
    } else {
      Split(nodes_[at].left, count, front, nodes_[at].left);
      back = at;
    }
    Update(at);
  }

  std::vector<Node> nodes_;
  int32_t root_ = none;
  uint32_t seed_ = 2463534242u;
};

// Counts of the classes below a class seen so far, by class rank (a Fenwick tree).
class RankCounts {
 public:
  explicit RankCounts(std::size_t ranks) : tree_(ranks + 1, 0) {}
  void Add(std::size_t rank) {
    for (std::size_t i = rank + 1; i < tree_.size(); i += i & (~i + 1)) ++tree_[i];
  }
  // How many added ranks are below `rank`.
  uint32_t Below(std::size_t rank) const {
    uint32_t count = 0;
    for (std::size_t i = rank; i > 0; i -= i & (~i + 1)) count += tree_[i];
    return count;
  }

 private:
  std::vector<uint32_t> tree_;
};

// One exchange-sort pass over `group` (list order) under the strict weak order `less`, as the
// pass would leave it.
template <class Less>
void ExchangeSortGroup(std::vector<SortEntry>& group, Less less) {
  const std::size_t n = group.size();
  if (n < 2) return;
  // Positions by class, each class in list order.
  std::vector<uint32_t> byClass(n);
  for (uint32_t i = 0; i < n; ++i) byClass[i] = i;
  std::stable_sort(byClass.begin(), byClass.end(),
                   [&](uint32_t a, uint32_t b) { return less(group[a], group[b]); });
  std::vector<uint32_t> rank(n);
  std::vector<uint32_t> classStart;
  for (std::size_t i = 0; i < n; ++i) {
    if (i == 0 || less(group[byClass[i - 1]], group[byClass[i]])) classStart.push_back(i);
    rank[byClass[i]] = static_cast<uint32_t>(classStart.size() - 1);
  }
  if (classStart.size() == n) {
    // No two items are equal: the pass simply sorts.
    std::vector<SortEntry> sorted;
    sorted.reserve(n);
    for (uint32_t at : byClass) sorted.push_back(group[at]);
    group.swap(sorted);
    return;
  }
  // For each position, the number of smaller items before it.
  std::vector<uint32_t> smallerBefore(n);
  RankCounts counts(classStart.size());
  for (uint32_t i = 0; i < n; ++i) {
    smallerBefore[i] = counts.Below(rank[i]);
    counts.Add(rank[i]);
  }
  std::vector<SortEntry> result;
  result.reserve(n);
  RotatingQueue queue;
  for (std::size_t c = 0; c < classStart.size(); ++c) {
    const std::size_t begin = classStart[c];
    const std::size_t end = c + 1 < classStart.size() ? classStart[c + 1] : n;
    const auto smaller = static_cast<uint32_t>(begin);  // items of lower classes
    if (end - begin == 1 || smaller == 0) {
      for (std::size_t i = begin; i < end; ++i) result.push_back(group[byClass[i]]);
      continue;
    }
    queue.Clear();
    uint32_t used = 0;  // smaller items used up so far
    std::size_t tail = end;
    for (std::size_t i = begin; i < end; ++i) {
      const uint32_t at = byClass[i];
      if (smallerBefore[at] == smaller) {
        tail = i;
        break;
      }
      queue.Rotate(smallerBefore[at] - used);
      used = smallerBefore[at];
      queue.PushBack(at);
    }
    queue.Rotate(smaller - used);
    queue.ForEach([&](uint32_t at) { result.push_back(group[at]); });
    for (std::size_t i = tail; i < end; ++i) result.push_back(group[byClass[i]]);
  }
  group.swap(result);
}

// One pass over the whole list: the items are split into groups by the `groupLess` order (items
// of different groups are never compared), and each group is sorted in its own positions.
template <class GroupLess, class Less>
void ExchangePass(std::vector<SortEntry>& entries, GroupLess groupLess, Less less) {
  const std::size_t n = entries.size();
  std::vector<uint32_t> positions(n);
  for (uint32_t i = 0; i < n; ++i) positions[i] = i;
  std::stable_sort(positions.begin(), positions.end(), [&](uint32_t a, uint32_t b) {
    return groupLess(entries[a], entries[b]);
  });
  std::vector<SortEntry> group;
  for (std::size_t begin = 0; begin < n;) {
    std::size_t end = begin + 1;
    while (end < n && !groupLess(entries[positions[begin]], entries[positions[end]])) ++end;
    group.clear();
    for (std::size_t i = begin; i < end; ++i) group.push_back(entries[positions[i]]);
    ExchangeSortGroup(group, less);
    // The group's positions are in list order within the stable sort.
    for (std::size_t i = begin; i < end; ++i) entries[positions[i]] = group[i - begin];
    begin = end;
  }
}

}  // namespace

}  // namespace character_internal

void SortTakenItems(std::vector<TakenItem*>& items, SymbolKind kind) {
  using namespace character_internal;
  const bool equipment = kind == SymbolKind::equipment;
  const bool categorised = equipment || kind == SymbolKind::skill || kind == SymbolKind::spell;
  std::vector<SortEntry> entries;
  entries.reserve(items.size());
  for (TakenItem* item : items) {
    const Symbol* category = item->symbol->category;
    entries.push_back({item, item->inUse * 256 + item->sortChar, category, NameOf(category),
                       NameOf(item->symbol)});
  }
  const auto oneGroup = [](const SortEntry&, const SortEntry&) { return false; };
  const auto byKey = [](const SortEntry& a, const SortEntry& b) { return a.key < b.key; };
  if (equipment) ExchangePass(entries, oneGroup, byKey);
  // Items without a category first, then by the category's name.
  const auto byCategoryName = [](const SortEntry& a, const SortEntry& b) {
    if (a.category == nullptr || b.category == nullptr)
      return a.category == nullptr && b.category != nullptr;
    return a.categoryName < b.categoryName;
  };
  if (equipment) ExchangePass(entries, byKey, byCategoryName);
  else if (categorised) ExchangePass(entries, oneGroup, byCategoryName);
  const auto byName = [](const SortEntry& a, const SortEntry& b) { return a.name < b.name; };
  const auto byCategory = [](const SortEntry& a, const SortEntry& b) {
    return std::less<const Symbol*>{}(a.category, b.category);
  };
  const auto byKeyAndCategory = [&](const SortEntry& a, const SortEntry& b) {
    return a.key != b.key ? a.key < b.key : byCategory(a, b);
  };
  if (equipment) ExchangePass(entries, byKeyAndCategory, byName);
  else if (categorised) ExchangePass(entries, byCategory, byName);
  else ExchangePass(entries, oneGroup, byName);
  for (std::size_t i = 0; i < items.size(); ++i) items[i] = entries[i].item;
}

void SortTaken(SymbolKind kind) {
  using namespace character_internal;
  if (static_cast<int>(kind) >= symbolKindCount) return;
  TakenNode* list = State().record.taken[static_cast<int>(kind)];
  std::vector<TakenItem*> items;
  for (TakenNode* node = list; node != nullptr; node = node->next) items.push_back(node->item);
  SortTakenItems(items, kind);
  std::size_t i = 0;
  for (TakenNode* node = list; node != nullptr; node = node->next) node->item = items[i++];
  ListReordered(kind);
}
