#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "qstorage/qstorage.h"
#include "symtable/symtable.h"

namespace {

std::vector<std::string> Names(const SymbolListNode* list) {
  std::vector<std::string> names;
  for (; list != nullptr; list = list->next) names.emplace_back(list->symbol->name);
  return names;
}

class SortedListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitQStorage();
    InitSymbolTable();
  }
  // Define gives null for a name that already exists, and the lookup then finds the earlier
  // symbol. Asking twice for a name therefore yields the same symbol, which the tests with
  // repeated names need.
  static Symbol* Item(const std::string& name, Symbol* category = nullptr) {
    Symbol* symbol = Define(name, SymbolKind::bonus, category);
    return symbol != nullptr ? symbol : Lookup(name, SymbolKind::bonus, category);
  }
};

TEST_F(SortedListTest, SortsByteWiseWithoutDuplicates) {
  const std::vector<std::string> inserted = {"b", "B", "a", "A", "_", "a", "\xE9t\xE9", "ab",
                                             "", "Ab", "b"};
  // Upper case comes before the underscore and the underscore before lower case, as in ASCII. A
  // prefix precedes the longer name, so the empty name is first. The byte 0xE9 comes last only
  // when bytes are compared as unsigned; as a negative char it would precede the letters.
  const std::vector<std::string> expected = {"", "A", "Ab", "B", "_", "a", "ab", "b",
                                             "\xE9t\xE9"};
  SymbolListNode* local = nullptr;
  for (const std::string& name : inserted) {
    InsertSorted(KindList(SymbolKind::bonus), Item(name));
    InsertSorted(local, Item(name));
  }
  EXPECT_EQ(Names(KindList(SymbolKind::bonus)), expected);
  EXPECT_EQ(Names(local), expected);
}

TEST_F(SortedListTest, EqualNameOfAnotherSymbolIsNotInserted) {
  Symbol* a = Define("Cat A", SymbolKind::category, nullptr);
  Symbol* b = Define("Cat B", SymbolKind::category, nullptr);
  Symbol* gunsA = Define("Guns", SymbolKind::skill, a);
  Symbol* gunsB = Define("Guns", SymbolKind::skill, b);
  for (Symbol* guns : {gunsA, gunsB}) {
    InsertSorted(KindList(SymbolKind::skill), guns);
    InsertSorted(guns->category->members, guns);
  }
  ASSERT_THAT(Names(KindList(SymbolKind::skill)), ::testing::ElementsAre("Guns"));
  // Duplicates are judged by name, not by symbol: the second Guns is refused because the first is
  // already in the list. Each category has its own member list, so there both are accepted.
  EXPECT_EQ(KindList(SymbolKind::skill)->symbol, gunsA);
  EXPECT_EQ(a->members->symbol, gunsA);
  EXPECT_EQ(b->members->symbol, gunsB);
}

TEST_F(SortedListTest, NullSymbolIsIgnored) {
  InsertSorted(KindList(SymbolKind::bonus), nullptr);
  EXPECT_EQ(KindList(SymbolKind::bonus), nullptr);
}

// Every kind of list head the callers pass, under many insertions in random order.
TEST_F(SortedListTest, LargeListsMatchASortedSet) {
  Symbol* list = Define("Weapons", SymbolKind::list, nullptr);
  Symbol* category = Define("Combat", SymbolKind::category, nullptr);
  SymbolListNode* local = nullptr;
  // The fixed seed gives the same sequence on every run.
  std::mt19937 random(7);
  std::set<std::string> expected;
  for (int i = 0; i < 3000; ++i) {
    std::string name = "item " + std::to_string(random() % 2000);
    // Every fifth name gets a capital, which sorts ahead of all the lower-case ones. The other
    // 2400 draws come from only 2000 numbers, so repeated names are certain.
    if (i % 5 == 0) name[0] = 'I';
    expected.insert(name);
    Symbol* symbol = Item(name);
    InsertSorted(KindList(SymbolKind::bonus), symbol);
    InsertSorted(CategoryList(SymbolKind::bonus), symbol);
    InsertSorted(list->members, symbol);
    InsertSorted(category->members, symbol);
    InsertSorted(local, symbol);
  }
  // std::set also orders strings by unsigned bytes and drops duplicates, so it serves as the
  // reference.
  const std::vector<std::string> sorted(expected.begin(), expected.end());
  EXPECT_EQ(Names(KindList(SymbolKind::bonus)), sorted);
  EXPECT_EQ(Names(CategoryList(SymbolKind::bonus)), sorted);
  EXPECT_EQ(Names(list->members), sorted);
  EXPECT_EQ(Names(category->members), sorted);
  EXPECT_EQ(Names(local), sorted);
}

TEST_F(SortedListTest, ListsChangedByOthersStayCorrect) {
  // A reference to the table's own head, so the assignments below replace the table's list and not
  // a local copy.
  SymbolListNode*& kinds = KindList(SymbolKind::counter);
  for (const char* name : {"b", "d", "f"}) InsertSorted(kinds, Item(name));

  // Emptied from outside: starts again from nothing.
  kinds = nullptr;
  InsertSorted(kinds, Item("e"));
  EXPECT_THAT(Names(kinds), ::testing::ElementsAre("e"));

  // Inserted through a copy of the head: the table's own list still sees those nodes.
  InsertSorted(kinds, Item("c"));
  SymbolListNode* copy = kinds;
  // The copy is a separate head over the same nodes c and e, so d is linked between them for both.
  // The next insertion of d must then find it as a duplicate.
  InsertSorted(copy, Item("d"));
  InsertSorted(kinds, Item("d"));
  InsertSorted(kinds, Item("dd"));
  // Goes in front of c and so has to change the head it was given.
  InsertSorted(kinds, Item("a"));
  EXPECT_THAT(Names(kinds), ::testing::ElementsAre("a", "c", "d", "dd", "e"));
  // Extended at the end through a copy: the last node is no longer the end.
  SymbolListNode* end = kinds;
  InsertSorted(end, Item("zz"));
  // Must go before zz, although e was the last node when this head was last used.
  InsertSorted(kinds, Item("z"));
  EXPECT_THAT(Names(kinds), ::testing::ElementsAre("a", "c", "d", "dd", "e", "z", "zz"));

  // Replaced by another list altogether.
  SymbolListNode* other = nullptr;
  InsertSorted(other, Item("x"));
  InsertSorted(other, Item("m"));
  kinds = other;
  // A position remembered from the old list would be wrong here: p belongs between m and x, and m
  // is already present.
  InsertSorted(kinds, Item("p"));
  InsertSorted(kinds, Item("m"));
  EXPECT_THAT(Names(kinds), ::testing::ElementsAre("m", "p", "x"));
}

TEST_F(SortedListTest, RedefinedListStartsWithNoMembers) {
  Symbol* list = Define("Weapons", SymbolKind::list, nullptr);
  InsertSorted(list->members, Item("Sword"));
  InsertSorted(list->members, Item("Axe"));
  SetSymbolKind(list, SymbolKind::unknown);  // overridden by a later definition
  // The same Symbol object is used again, so its old members have to be dropped for the list to
  // start empty.
  ASSERT_EQ(Define("Weapons", SymbolKind::list, nullptr), list);
  EXPECT_EQ(list->members, nullptr);
  InsertSorted(list->members, Item("Sword"));
  InsertSorted(list->members, Item("Bow"));
  // Axe belonged to the earlier definition and must not return.
  EXPECT_THAT(Names(list->members), ::testing::ElementsAre("Bow", "Sword"));
}

// Names that tell the comparisons apart: sharing the first 16 bytes and differing after them,
// exactly 16 bytes long, a prefix of another, empty.
std::string RandomName(std::mt19937& random) {
  static const char* const stems[] = {"",  "a",  "Skill ", "Sixteen bytes...", "Sixteen bytes",
                                      "A name longer than sixteen ", "A name longer than sixteen"};
  std::string name = stems[random() % std::size(stems)];
  if (random() % 4 != 0) name += std::to_string(random() % 40);
  return name;
}

// What the lists hold, names and which symbol of equal names stayed.
std::vector<std::pair<std::string, const Symbol*>> Contents(const SymbolListNode* list) {
  std::vector<std::pair<std::string, const Symbol*>> contents;
  for (; list != nullptr; list = list->next) contents.emplace_back(list->symbol->name, list->symbol);
  return contents;
}

// Insertions gathered in a batch leave every kind of list as the same insertions one by one
// leave a list of the caller's own: in ascending runs (merged as they are) or in disorder
// (sorted first), with equal names of different symbols or none, into lists that hold items
// already (among the new names or before them all), and with the kind list read halfway.
TEST_F(SortedListTest, GatheredInsertionsMatchInsertionsOneByOne) {
  struct Case {
    int runs;  // 0: every insertion at random
    bool distinct;
    bool itemsBefore;  // the lists hold only names before the new ones
  };
  for (const Case c : {Case{1, true, true}, Case{1, false, true}, Case{1, false, false},
                       Case{3, false, false}, Case{64, false, true}, Case{65, false, false},
                       Case{0, false, true}, Case{0, false, false}}) {
    const int runs = c.runs;
    SCOPED_TRACE("runs " + std::to_string(runs) + (c.distinct ? " distinct" : "") +
                 (c.itemsBefore ? " after the items" : ""));
    InitQStorage();
    InitSymbolTable();
    std::mt19937 random(static_cast<unsigned>(runs) + 11);
    Symbol* categories[3] = {Define("Cat A", SymbolKind::category, nullptr),
                             Define("Cat B", SymbolKind::category, nullptr),
                             Define("Cat C", SymbolKind::category, nullptr)};
    Symbol* list = Define("Weapons", SymbolKind::list, nullptr);
    SymbolListNode* expected[4] = {};
    SymbolListNode** lists[4] = {&KindList(SymbolKind::bonus), &CategoryList(SymbolKind::bonus),
                                 &categories[0]->members, &list->members};
    // Into the kind and category lists as the reader inserts, or through their read access.
    auto insert = [&](Symbol* symbol, bool asReader) {
      if (asReader) {
        InsertInKindList(SymbolKind::bonus, symbol);
        InsertInCategoryList(SymbolKind::bonus, symbol);
      } else {
        InsertSorted(*lists[0], symbol);
        InsertSorted(*lists[1], symbol);
      }
      InsertSorted(*lists[2], symbol);
      InsertSorted(*lists[3], symbol);
      for (SymbolListNode*& each : expected) InsertSorted(each, symbol);
    };
    // Names after "!": the list's items, the new names after "#".
    auto randomItem = [&](const char* prefix) {
      return Item(prefix + RandomName(random), categories[random() % 3]);
    };
    for (int i = 0; i < 20; ++i) insert(randomItem(c.itemsBefore ? "!" : ""), false);

    std::vector<Symbol*> sequence;
    std::set<std::string> names;
    for (int i = 0; i < 600; ++i) {
      Symbol* item = randomItem(c.itemsBefore ? "#" : "");
      if (!c.distinct || names.insert(item->name).second) sequence.push_back(item);
    }
    if (runs > 0) {
      const std::size_t size = sequence.size() / static_cast<std::size_t>(runs);
      for (int run = 0; run < runs; ++run) {
        const auto begin = sequence.begin() + static_cast<std::ptrdiff_t>(run * size);
        const auto end = run + 1 == runs ? sequence.end() : begin + static_cast<std::ptrdiff_t>(size);
        std::stable_sort(begin, end, [](const Symbol* a, const Symbol* b) {
          return std::string_view(a->name) < std::string_view(b->name);
        });
      }
    }
    {
      SortedListBatch batch;
      for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (i == sequence.size() / 2) {
          SortedListBatch nested;
          EXPECT_EQ(Contents(KindList(SymbolKind::bonus)), Contents(expected[0]));
        }
        insert(sequence[i], i % 2 == 0);
      }
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Contents(*lists[i]), Contents(expected[i])) << i;
    // After the batch the lists take insertions one by one again.
    insert(Item("Skill 5x", categories[0]), true);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Contents(*lists[i]), Contents(expected[i])) << i;
  }
}

// Long lists built together at the batch's end, on other threads while this one sorts a list
// of many runs: each as the same insertions one by one leave a list (of equal names the first
// symbol, names it held before, some sorting after the new ones).
TEST_F(SortedListTest, LongGatheredListsBuiltTogetherMatchInsertionsOneByOne) {
  std::mt19937 random(7);
  Symbol* categories[3] = {Define("Cat A", SymbolKind::category, nullptr),
                           Define("Cat B", SymbolKind::category, nullptr),
                           Define("Cat C", SymbolKind::category, nullptr)};
  auto randomItem = [&] {
    return Item(RandomName(random) + std::to_string(random() % 3000), categories[random() % 3]);
  };
  const int runCounts[] = {1, 4, 16, 40, 63, 200};
  constexpr int listCount = std::size(runCounts);
  // The last of each is the kind list; the lists one by one are indexed as they grow.
  SymbolListNode** gathered[listCount + 1];
  SymbolListNode** expected[listCount + 1];
  for (int i = 0; i <= listCount; ++i) {
    gathered[i] = &Define("List " + std::to_string(i), SymbolKind::list, nullptr)->members;
    expected[i] = &Define("Expected " + std::to_string(i), SymbolKind::list, nullptr)->members;
  }
  gathered[listCount] = &KindList(SymbolKind::bonus);
  // The lists' own items, and which of them each list holds before the batch.
  std::vector<Symbol*> before;
  for (int i = 0; i < 50; ++i) before.push_back(randomItem());
  for (int i = 0; i <= listCount; ++i)
    for (Symbol* item : before) {
      InsertSorted(*gathered[i], item);
      InsertSorted(*expected[i], item);
    }
  std::vector<std::vector<Symbol*>> sequences(listCount);
  for (int i = 0; i < listCount; ++i) {
    std::vector<Symbol*>& sequence = sequences[static_cast<std::size_t>(i)];
    for (int n = 0; n < 5000 + 500 * i; ++n) sequence.push_back(randomItem());
    const std::size_t size = sequence.size() / static_cast<std::size_t>(runCounts[i]);
    for (auto begin = sequence.begin(); begin + static_cast<std::ptrdiff_t>(size) <= sequence.end();
         begin += static_cast<std::ptrdiff_t>(size))
      std::stable_sort(begin, begin + static_cast<std::ptrdiff_t>(size), [](const Symbol* a, const Symbol* b) {
        return std::string_view(a->name) < std::string_view(b->name);
      });
  }
  auto insertAll = [&](SymbolListNode** (&lists)[listCount + 1], bool asReader) {
    for (std::size_t n = 0; n < sequences.back().size(); ++n)
      for (int i = 0; i < listCount; ++i) {
        const std::vector<Symbol*>& sequence = sequences[static_cast<std::size_t>(i)];
        if (n >= sequence.size()) continue;
        InsertSorted(*lists[i], sequence[n]);
        if (asReader) InsertInKindList(SymbolKind::bonus, sequence[n]);
        else InsertSorted(*lists[listCount], sequence[n]);
      }
  };
  {
    SortedListBatch batch;
    insertAll(gathered, true);
  }
  insertAll(expected, false);
  for (int i = 0; i <= listCount; ++i) EXPECT_EQ(Contents(*gathered[i]), Contents(*expected[i])) << i;
}

// A category defined again within a batch starts with no members, its gathered ones dropped;
// a list whose record becomes another kind's leaves that kind's fields alone.
TEST_F(SortedListTest, ListOwnersRedefinedWithinABatchDropTheirGatheredMembers) {
  Symbol* category = Define("Weapons", SymbolKind::category, nullptr);
  Symbol* list = Define("Kit", SymbolKind::list, nullptr);
  {
    SortedListBatch batch;
    InsertSorted(category->members, Item("Sword"));
    InsertSorted(category->members, Item("Axe"));
    SetSymbolKind(category, SymbolKind::unknown);
    ASSERT_EQ(Define("Weapons", SymbolKind::category, nullptr), category);
    InsertSorted(category->members, Item("Sword"));
    InsertSorted(category->members, Item("Bow"));
    InsertSorted(list->members, Item("Rope"));
    SetSymbolKind(list, SymbolKind::skill);
  }
  EXPECT_THAT(Names(category->members), ::testing::ElementsAre("Bow", "Sword"));
  EXPECT_EQ(list->defaults, nullptr);
}

TEST_F(SortedListTest, InitClearsTheIndexes) {
  for (const char* name : {"b", "d"}) InsertSorted(KindList(SymbolKind::bonus), Item(name));
  InitQStorage();
  InitSymbolTable();
  EXPECT_EQ(KindList(SymbolKind::bonus), nullptr);
  // With b and d still remembered, c would be linked to nodes from before the restart; it has to
  // become the only node.
  InsertSorted(KindList(SymbolKind::bonus), Item("c"));
  EXPECT_THAT(Names(KindList(SymbolKind::bonus)), ::testing::ElementsAre("c"));
}

}  // namespace
