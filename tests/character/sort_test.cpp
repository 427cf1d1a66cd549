// SortTaken's order against the exchange sort that defines it, on many random lists.

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "character/character.h"

namespace {


// inUse outweighs sortChar, which only decides between items of equal inUse: 2 with 'a' is 2 * 256
// + 97 = 609 and comes after 1 with 'b', 354.
int Key(const TakenItem* item) { return item->inUse * 256 + item->sortChar; }

// A missing symbol or name counts as an empty string, which sorts before the others. string_view
// compares chars as unsigned bytes, so those above 127 come after the ASCII letters.
std::string_view NameOf(const Symbol* symbol) {
  return symbol != nullptr && symbol->name != nullptr ? std::string_view(symbol->name)
                                                       : std::string_view();
}

// An exchange sort isn't stable, and the order it leaves ties in is part of what is checked. With
// B1, B2, A, the A is swapped with B1, giving A, B2, B1. Putting std::stable_sort here would give
// a different order.
template <class Before>
void ReferencePass(std::vector<TakenItem*>& list, Before before) {
  for (std::size_t p = 0; p < list.size(); ++p)
    for (std::size_t q = p + 1; q < list.size(); ++q)
      if (before(list[p], list[q])) std::swap(list[p], list[q]);
}

// The three exchange-sort passes, written out as they are defined.
void ReferenceSort(std::vector<TakenItem*>& list, SymbolKind kind) {
  const bool equipment = kind == SymbolKind::equipment;
  const bool categorised = equipment || kind == SymbolKind::skill || kind == SymbolKind::spell;
  if (equipment)
    ReferencePass(list, [](const TakenItem* p, const TakenItem* q) { return Key(p) > Key(q); });
  if (categorised)
    ReferencePass(list, [equipment](const TakenItem* p, const TakenItem* q) {
      // Later passes refuse to swap across the groups made by earlier ones, so each pass refines
      // the order and the sequence of passes matters.
      if (equipment && Key(p) != Key(q)) return false;
      const Symbol* pc = p->symbol->category;
      const Symbol* qc = q->symbol->category;
      // Items without a category go ahead of those that have one; two without are a tie.
      if (qc == nullptr) return pc != nullptr;
      return pc != nullptr && NameOf(pc) > NameOf(qc);
    });
  ReferencePass(list, [&](const TakenItem* p, const TakenItem* q) {
    // Groups are told apart by the category pointer, while the pass before compared category
    // names. Items of two categories with the same name can therefore stay interleaved, sorted by
    // name only against their own category.
    if (categorised && p->symbol->category != q->symbol->category) return false;
    if (equipment && Key(p) != Key(q)) return false;
    return NameOf(p->symbol) > NameOf(q->symbol);
  });
}

// Random lists over a small stock of names, categories, locations and keys, so that ties,
// shared prefixes, bytes above 127 and two categories of one name (which the passes treat as
// different groups but equal names) all come up often.
class RandomLists {
 public:
  explicit RandomLists(uint32_t seed) : random_(seed) {
    for (const char* name : {"Arms", "Arms", "Zoo", "arms", "\xe9t\xe9"}) {
      Symbol& category = symbols_.emplace_back();
      category.name = name;
      category.kind = SymbolKind::category;
      categories_.push_back(&category);
    }
  }

  std::vector<TakenItem*> Make(std::size_t size, SymbolKind kind, int nameStock) {
    std::vector<TakenItem*> list;
    for (std::size_t i = 0; i < size; ++i) {
      Symbol& symbol = symbols_.emplace_back();
      symbol.name = names_.emplace_back(RandomName(nameStock)).c_str();
      symbol.kind = kind;
      // Two picks beyond the end of the categories stand for no category, so with five categories
      // about two items in seven have none.
      const std::size_t pick = Pick(categories_.size() + 2);
      symbol.category = pick < categories_.size() ? categories_[pick] : nullptr;
      TakenItem& item = items_.emplace_back();
      item.symbol = &symbol;
      item.kind = kind;
      item.inUse = static_cast<uint8_t>(Pick(5));
      const uint8_t keys[] = {noSortChar, noSortChar, 'a', 'b', 0};
      item.sortChar = keys[Pick(5)];
      list.push_back(&item);
    }
    return list;
  }

  // count must be at least 1, since count - 1 would wrap around for 0.
  std::size_t Pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
  }

 private:
  std::string RandomName(int stock) {
    // stock limits the draw to the first pieces of the table. A stock of 1 leaves "Axe" repeated
    // one to three times; the full 7 can also give an empty name.
    static const char* const pieces[] = {"Axe", "Ax", "a", "B", "\xc0", "Axe ", ""};
    std::string name;
    const std::size_t length = Pick(3) + 1;
    for (std::size_t i = 0; i < length; ++i) name += pieces[Pick(std::min<std::size_t>(7, stock))];
    return name;
  }

  std::mt19937 random_;
  // Deques, because emplace_back leaves existing elements where they are. The lists hold pointers
  // to the items, the items to the symbols, and the symbols to the characters of the strings, so
  // all of them stay valid for the life of this object.
  std::deque<Symbol> symbols_;
  std::deque<std::string> names_;
  std::deque<TakenItem> items_;
  std::vector<Symbol*> categories_;
};

TEST(SortTakenTest, GivesTheExchangeSortOrderForRandomLists) {
  RandomLists lists(20240314);
  const SymbolKind kinds[] = {SymbolKind::equipment, SymbolKind::skill, SymbolKind::spell,
                              SymbolKind::advantage, SymbolKind::package};
  int compared = 0;
  for (int round = 0; round < 4000; ++round) {
    // Rounds divisible by 50 are also divisible by 5, so the long lists here are all equipment;
    // the next test brings long lists of skills and advantages.
    const SymbolKind kind = kinds[round % 5];
    // Mostly short lists, some long enough for long runs of equal items.
    const std::size_t size = round % 50 == 0 ? 300 + lists.Pick(200) : lists.Pick(40);
    const int stock = 1 + static_cast<int>(lists.Pick(7));
    std::vector<TakenItem*> list = lists.Make(size, kind, stock);
    // Both sorts have to start from the same order, because the order of ties depends on it.
    std::vector<TakenItem*> expected = list;
    ReferenceSort(expected, kind);
    SortTakenItems(list, kind);
    ASSERT_EQ(list.size(), expected.size());
    // Pointers are compared, not names, so two equal items in the wrong order count as a failure.
    for (std::size_t i = 0; i < list.size(); ++i)
      ASSERT_EQ(list[i], expected[i]) << "round " << round << ", kind " << kindNames[int(kind)]
                                      << ", size " << size << ", position " << i;
    compared += static_cast<int>(size);
  }
  // Guards against a test that passes because its lists were nearly all empty.
  EXPECT_GT(compared, 50000);
}

// Lists that are already sorted, reversed, or all equal: the shapes where exchanges pile up.
TEST(SortTakenTest, GivesTheExchangeSortOrderForOrderedShapes) {
  RandomLists lists(7);
  for (SymbolKind kind : {SymbolKind::equipment, SymbolKind::skill, SymbolKind::advantage}) {
    for (int shape = 0; shape < 3; ++shape) {
      std::vector<TakenItem*> list = lists.Make(400, kind, shape == 2 ? 1 : 7);
      if (shape < 2) {
        ReferenceSort(list, kind);
        if (shape == 1) std::reverse(list.begin(), list.end());
      }
      std::vector<TakenItem*> expected = list;
      // The reversed list is sorted anew instead of reusing the first result, since reversing also
      // turns the ties around and they may settle differently.
      ReferenceSort(expected, kind);
      SortTakenItems(list, kind);
      EXPECT_EQ(list, expected) << kindNames[int(kind)] << ", shape " << shape;
    }
  }
}

}  // namespace
