#include "symtable/symtable.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <unordered_set>

#include "symtable/internal.h"
#include "qstorage/qstorage.h"

const char* const kindNames[symbolKindCount] = {
    "attribute", "advantage", "disadvantage", "quirk",    "skill",   "spell",   "equipment",
    "bonus",     "category",  "counter",      "modifier", "list",    "package", "unknown"};
const char* const difficultyNames[15] = {"P/E",  "P/A", "P/H",  "P/VH", "P/S",
                                         "M/E",  "M/A", "M/H",  "M/VH", "M/S",
                                         "MA/A", "MA/H", "MA/S", "MS/H", "MS/VH"};
const char* const attributeNames[4] = {"ST", "DX", "IQ", "HT"};
const char* const damageTypeNames[5] = {"Impaling", "Cutting", "Crushing", "Other", "None"};
const char* const damageBaseNames[3] = {"Swing", "Thrust", "Dice"};

namespace {

constexpr uint8_t initialSkillDifficulty = 5;  // "M/E"
constexpr uint8_t initialSkillBase = 2;        // IQ
constexpr uint8_t initialWeaponType = 3;       // other

const char* NameOf(const SymbolListNode* node) {
  return node->symbol != nullptr && node->symbol->name != nullptr ? node->symbol->name : "";
}

// The ordered view of one of the table's sorted lists. The linked list stays the truth:
// `head` detects a list that was emptied or replaced behind our back, and every splice is
// checked against the actual neighbours.
struct SortedIndex {
  bool valid = false;
  SymbolListNode* head = nullptr;
  symtable::OrderedIndex entries;
};

struct TableState {
  Symbol* buckets[bucketCount] = {};
  SymbolListNode* kindLists[symbolKindCount] = {};
  SymbolListNode* categoryLists[symbolKindCount] = {};
  uint32_t itemCount = 0;
  uint64_t generation = 0;
  Symbol* userCategories[symbolKindCount] = {};
  symtable::NameIndex byName;
  // Categories and lists: the symbols whose `members` may be indexed.
  std::unordered_set<const Symbol*> listOwners;
  std::unordered_map<SymbolListNode* const*, SortedIndex> sortedIndexes;
};

TableState& Table() {
  static TableState table;
  return table;
}

int KindIndex(SymbolKind kind) {
  const auto index = static_cast<int>(kind);
  return index < symbolKindCount ? index : static_cast<int>(SymbolKind::unknown);
}

bool HasZeroByte(uint64_t word) {
  return ((word - 0x0101010101010101u) & ~word & 0x8080808080808080u) != 0;
}

uint64_t LoadWord(const char* text) {
  uint64_t word;
  std::memcpy(&word, text, sizeof word);
  return word;
}

// Whether a name of 8 to 80 bytes holds a NUL, by word loads (the last one overlapping)
// rather than a library call per looked-up name.
bool HoldsNul(std::string_view name) {
  const char* text = name.data();
  const std::size_t size = name.size();
  for (std::size_t at = 0; at + 8 < size; at += 8)
    if (HasZeroByte(LoadWord(text + at))) return true;
  return HasZeroByte(LoadWord(text + size - 8));
}

// Names end at a NUL and hold at most 80 characters, as stored.
std::string_view StoredName(std::string_view name) {
  if (name.size() >= 8 && name.size() <= symbolNameCapacity && !HoldsNul(name)) return name;
  const std::size_t end = name.find('\0');
  if (end != std::string_view::npos) name = name.substr(0, end);
  return name.substr(0, std::min<std::size_t>(name.size(), symbolNameCapacity));
}

bool KindMatches(SymbolKind wanted, SymbolKind kind) {
  return wanted == SymbolKind::unknown || kind == wanted || kind == SymbolKind::unknown;
}

void SetInitialValues(Symbol& symbol, SymbolKind kind, Symbol* category) {
  const char* name = symbol.name;
  Symbol* hashNext = symbol.hashNext;
  symbol = Symbol{};
  symbol.name = name;
  symbol.hashNext = hashNext;
  symbol.category = category;
  symbol.kind = kind;
  switch (kind) {
    case SymbolKind::skill:
    case SymbolKind::spell:
      symbol.difficulty = initialSkillDifficulty;
      symbol.basedOn = initialSkillBase;
      break;
    case SymbolKind::equipment:
      symbol.weaponType = initialWeaponType;
      break;
    case SymbolKind::category:
      symbol.itemKind = SymbolKind::unknown;
      break;
    default:
      break;
  }
}

bool IsSymbolMembers(SymbolListNode* const* list) {
  const auto address = reinterpret_cast<std::uintptr_t>(list) - offsetof(Symbol, members);
  return Table().listOwners.count(reinterpret_cast<const Symbol*>(address)) != 0;
}

template <std::size_t N>
bool IsIn(SymbolListNode* const* list, SymbolListNode* const (&lists)[N]) {
  return list >= &lists[0] && list < &lists[0] + N;
}

// Only the table's own lists are indexed; any other list head gets the plain walk, since
// nothing tells us when such a list dies and its address is reused.
SortedIndex* IndexFor(SymbolListNode* const* list) {
  TableState& table = Table();
  auto found = table.sortedIndexes.find(list);
  if (found != table.sortedIndexes.end()) return &found->second;
  if (!IsIn(list, table.kindLists) && !IsIn(list, table.categoryLists) && !IsSymbolMembers(list))
    return nullptr;
  return &table.sortedIndexes[list];
}

// False when the list is not strictly sorted, so the index cannot stand for it.
bool Rebuild(SortedIndex& index, SymbolListNode* list) {
  index.entries.Clear();
  index.head = list;
  index.valid = false;
  const SymbolListNode* previous = nullptr;
  for (SymbolListNode* node = list; node != nullptr; node = node->next) {
    if (previous != nullptr && std::strcmp(NameOf(previous), NameOf(node)) >= 0) {
      index.entries.Clear();
      return false;
    }
    index.entries.Append(symtable::IndexEntry{symtable::KeyOf(NameOf(node)), node});
    previous = node;
  }
  index.valid = true;
  return true;
}

SymbolListNode* NewNode(Symbol* symbol, SymbolListNode* next) {
  SymbolListNode* node = PoolNew<SymbolListNode>();
  node->symbol = symbol;
  node->next = next;
  return node;
}

// False when the index disagrees with the list around the insertion point.
bool IndexedInsert(SortedIndex& index, SymbolListNode*& list, Symbol* symbol) {
  const char* name = symbol->name != nullptr ? symbol->name : "";
  const symtable::SortKey key = symtable::KeyOf(name);
  const symtable::OrderedIndex::Position at = index.entries.LowerBound(key);
  const symtable::IndexEntry* next = index.entries.At(at);
  if (next != nullptr && symtable::Compare(next->key, key) == 0) return true;
  const symtable::IndexEntry* before = index.entries.Before(at);
  SymbolListNode* previous = before != nullptr ? before->node : nullptr;
  SymbolListNode* following = previous != nullptr ? previous->next : list;
  if (following != nullptr && (next == nullptr || following != next->node) &&
      std::strcmp(NameOf(following), name) <= 0)
    return false;
  SymbolListNode* node = NewNode(symbol, following);
  (previous != nullptr ? previous->next : list) = node;
  index.entries.Insert(at, symtable::IndexEntry{key, node});
  index.head = list;
  return true;
}

void LinearInsert(SymbolListNode*& list, Symbol* symbol) {
  const char* name = symbol->name != nullptr ? symbol->name : "";
  SymbolListNode** link = &list;
  while (*link != nullptr && std::strcmp(NameOf(*link), name) < 0) link = &(*link)->next;
  if (*link != nullptr && std::strcmp(NameOf(*link), name) == 0) return;
  *link = NewNode(symbol, *link);
}

Symbol* DefineAttribute(const char* name, uint8_t index) {
  Symbol* symbol = Define(name, SymbolKind::attribute, nullptr);
  symbol->attributeIndex = index;
  InsertSorted(KindList(SymbolKind::attribute), symbol);
  return symbol;
}

void DefineUserCategory(const char* name, SymbolKind itemKind) {
  Symbol* category = Define(name, SymbolKind::category, nullptr);
  category->itemKind = itemKind;
  InsertSorted(KindList(SymbolKind::category), category);
  InsertSorted(CategoryList(itemKind), category);
  Table().userCategories[KindIndex(itemKind)] = category;
}

}  // namespace

void InitSymbolTable() {
  TableState& table = Table();
  table.byName.Clear();
  table.listOwners.clear();
  table.sortedIndexes.clear();
  std::fill(std::begin(table.buckets), std::end(table.buckets), nullptr);
  std::fill(std::begin(table.kindLists), std::end(table.kindLists), nullptr);
  std::fill(std::begin(table.categoryLists), std::end(table.categoryLists), nullptr);
  std::fill(std::begin(table.userCategories), std::end(table.userCategories), nullptr);
  table.itemCount = 0;
  ++table.generation;

  for (uint8_t i = 0; i < 4; ++i) DefineAttribute(attributeNames[i], i);
  DefineUserCategory("User Entered Equipment", SymbolKind::equipment);
  DefineUserCategory("User Entered Quirks", SymbolKind::quirk);
  DefineUserCategory("User Entered Skills", SymbolKind::skill);
  DefineUserCategory("User Entered Advantages", SymbolKind::advantage);
  DefineUserCategory("User Entered Disadvantages", SymbolKind::disadvantage);
}

uint16_t HashName(std::string_view name) {
  uint16_t h = 0;
  uint16_t position = 0;
  for (char c : name) {
    h = static_cast<uint16_t>(h ^ static_cast<unsigned char>(c));
    h = static_cast<uint16_t>((h << 3) | (h >> 13));
    h = static_cast<uint16_t>(h + position);
    ++position;
  }
  return h % bucketCount;
}

Symbol* Lookup(std::string_view name, SymbolKind kind, Symbol* category) {
  const symtable::NameIndex& byName = Table().byName;
  const symtable::NameIndex::Found found = byName.Newest(StoredName(name));
  assert(found.newest == nullptr || found.newest->kind == found.kind);
  if (found.newest != nullptr && category == nullptr && KindMatches(kind, found.kind))
    return found.newest;
  for (Symbol* symbol = found.newest; symbol != nullptr; symbol = byName.Older(symbol)) {
    const bool kindMatches = KindMatches(kind, symbol->kind);
    const bool categoryMatches =
        category == nullptr || symbol->category == category || symbol->category == nullptr;
    if (kindMatches && categoryMatches) return symbol;
  }
  return nullptr;
}

Symbol* Define(std::string_view name, SymbolKind kind, Symbol* category) {
  TableState& table = Table();
  const std::string_view stored = StoredName(name);
  Symbol* symbol = Lookup(stored, kind, category);
  if (symbol != nullptr && symbol->kind != SymbolKind::unknown) return nullptr;
  const bool reused = symbol != nullptr;
  if (symbol != nullptr) {
    table.sortedIndexes.erase(&symbol->members);
    if (kind != SymbolKind::unknown) table.byName.KindChanged(symbol, stored, kind);
  } else {
    symbol = PoolNew<Symbol>();
    const char* copy = PoolCopyText(stored.data(), stored.size());
    symbol->name = copy;
    const uint16_t bucket = HashName(stored);
    symbol->hashNext = table.buckets[bucket];
    table.buckets[bucket] = symbol;
    table.byName.Add(symbol, std::string_view(copy, stored.size()), kind);
  }
  if (kind == SymbolKind::category || kind == SymbolKind::list) table.listOwners.insert(symbol);
  // Only a record used before can be out of date for what was read from it: a new one was
  // never taken or indexed, so reading new items keeps what the rules built.
  if (reused) ++table.generation;
  SetInitialValues(*symbol, kind, category);
  ++table.itemCount;
  return symbol;
}

void SetSymbolKind(Symbol* symbol, SymbolKind kind) {
  if (symbol == nullptr || symbol->kind == kind) return;
  symbol->kind = kind;
  Table().byName.KindChanged(symbol, StoredName(symbol->name), kind);
  ++Table().generation;
}

void InsertSorted(SymbolListNode*& list, Symbol* symbol) {
  if (symbol == nullptr) return;
  SortedIndex* index = IndexFor(&list);
  if (index == nullptr) {
    LinearInsert(list, symbol);
    return;
  }
  if (index->valid && index->head == list && IndexedInsert(*index, list, symbol)) return;
  if (Rebuild(*index, list) && IndexedInsert(*index, list, symbol)) return;
  LinearInsert(list, symbol);
}

std::string SymbolDisplayName(const Symbol* symbol) {
  if (symbol == nullptr || symbol->name == nullptr) return "";
  std::string name = symbol->name;
  if (symbol->kind == SymbolKind::skill && symbol->techLevel) name += "/TL";
  if (name.size() > symbolNameCapacity) name.resize(symbolNameCapacity);
  return name;
}

Symbol* EnterUserItem(std::string_view name, SymbolKind kind) {
  Symbol* category = nullptr;
  switch (kind) {
    case SymbolKind::advantage:
    case SymbolKind::disadvantage:
    case SymbolKind::quirk:
    case SymbolKind::skill:
    case SymbolKind::equipment:
      category = Table().userCategories[KindIndex(kind)];
      break;
    default:
      return nullptr;
  }
  if (category == nullptr) return nullptr;
  Symbol* symbol = Lookup(name, kind, category);
  // A placeholder would match any kind; the user asked for a real item, so it becomes one.
  if (symbol == nullptr || symbol->kind == SymbolKind::unknown) {
    symbol = Define(name, kind, category);
    if (symbol == nullptr) return nullptr;
    InsertSorted(KindList(kind), symbol);
    InsertSorted(category->members, symbol);
  }
  switch (kind) {
    case SymbolKind::advantage:
      symbol->initialCost = 10;
      symbol->maxIncrements = 1;
      break;
    case SymbolKind::disadvantage:
      symbol->initialCost = -10;
      symbol->maxIncrements = 1;
      break;
    case SymbolKind::quirk:
      symbol->initialCost = -1;
      symbol->maxIncrements = 1;
      break;
    default:
      break;
  }
  return symbol;
}

SymbolListNode*& KindList(SymbolKind kind) { return Table().kindLists[KindIndex(kind)]; }

SymbolListNode*& CategoryList(SymbolKind itemKind) {
  return Table().categoryLists[KindIndex(itemKind)];
}

uint32_t ItemCount() { return Table().itemCount; }

uint64_t SymbolGeneration() { return Table().generation; }

Symbol* BucketHead(uint16_t bucket) {
  return bucket < bucketCount ? Table().buckets[bucket] : nullptr;
}
