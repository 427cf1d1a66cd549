#include "symtable/symtable.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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

// What the table knows of one of its sorted lists. The linked list stays the truth: `head`
// and `tail` detect a list that was emptied, replaced or extended behind our back (it is then
// walked again), and every splice the index suggests is checked against the neighbours.
// Data files mostly name items in order, so most insertions go after the tail; a short list
// is walked, and only a long one keeps an index of its nodes.
struct SortedList {
  bool known = false;   // head, tail and count describe the list
  bool sorted = false;  // strictly, so that insertion after the tail or by index is right
  SymbolListNode* head = nullptr;
  SymbolListNode* tail = nullptr;
  std::size_t count = 0;
  bool indexed = false;  // entries hold every node
  symtable::OrderedIndex entries;
  // Insertions gathered by a batch, in insertion order: nodes not yet linked into the list,
  // chained in ascending runs (the heads of the earlier runs in `runs`, the last run from
  // `gatheredHead` to `gatheredTail`).
  std::vector<SymbolListNode*> runs;
  SymbolListNode* gatheredHead = nullptr;
  SymbolListNode* gatheredTail = nullptr;
  std::size_t gatheredCount = 0;
  bool gatheredEqual = false;  // two names in a row were equal
  bool queued = false;       // in the table's list of lists to build
  uint64_t readInBatch = 0;  // the batch that read the list, which inserts into it directly
};

// A symbol that became a placeholder, and when its record was made (0: not known, found from
// its bucket when needed). The list keeps every placeholder; entries of symbols that were
// defined since are dropped from time to time.
struct PlaceholderEntry {
  Symbol* symbol;
  uint32_t created;
};

struct TableState {
  Symbol* buckets[bucketCount] = {};
  SymbolListNode* kindLists[symbolKindCount] = {};
  SymbolListNode* categoryLists[symbolKindCount] = {};
  uint32_t itemCount = 0;
  uint64_t generation = 0;
  uint32_t recordsMade = 0;
  std::vector<PlaceholderEntry> placeholders;
  std::size_t placeholdersKept = 0;  // the list's length after it was last cut down
  Symbol* userCategories[symbolKindCount] = {};
  symtable::NameIndex byName;
  // Categories and lists: the symbols whose `members` may be indexed.
  std::unordered_set<const Symbol*> listOwners;
  SortedList kindStates[symbolKindCount];
  SortedList categoryStates[symbolKindCount];
  std::unordered_map<SymbolListNode* const*, SortedList> sortedLists;
  // The members list last found there: the reader inserts into one category's at a time.
  SymbolListNode* const* lastMembers = nullptr;
  SortedList* lastMembersState = nullptr;
  // The open batches, the number of the outermost, and the lists it gathered insertions for
  // in the order first gathered.
  int batchDepth = 0;
  uint64_t batchSerial = 0;
  struct GatheredList {
    SymbolListNode** list;
    SortedList* state;
  };
  std::vector<GatheredList> gatheredLists;
  // Records that had a kind and were made placeholders: defining one again changes what was
  // read from it. A placeholder that never had a kind was never taken nor indexed.
  std::unordered_set<const Symbol*> demoted;
};

// Never destroyed: at the end of the program, taking apart a table of many thousands of
// names would only cost time.
TableState& Table() {
  static TableState* table = new TableState;
  return *table;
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

// The values a record's own fields hold before its kind sets any: zero, but for a category or
// list the kind of its items.
void ClearPart(Symbol& symbol, SymbolPart part) {
  std::fill(std::begin(symbol.partWords), std::end(symbol.partWords), 0);
  symbol.partBits = 0;
  symbol.part = part;
  if (part == SymbolPart::list) symbol.itemKind = SymbolKind::unknown;
}

void SetInitialValues(Symbol& symbol, SymbolKind kind, Symbol* category) {
  const char* name = symbol.name;
  Symbol* hashNext = symbol.hashNext;
  const uint32_t traceSlot = symbol.traceSlot;
  symbol = Symbol{};
  symbol.name = name;
  symbol.hashNext = hashNext;
  symbol.traceSlot = traceSlot;
  symbol.category = category;
  symbol.kind = kind;
  symbol.part = PartOf(kind);
  switch (symbol.part) {
    case SymbolPart::skill:
      symbol.difficulty = initialSkillDifficulty;
      symbol.basedOn = initialSkillBase;
      break;
    case SymbolPart::equipment:
      symbol.weaponType = initialWeaponType;
      break;
    case SymbolPart::list:
      symbol.itemKind = SymbolKind::unknown;
      break;
    default:
      break;
  }
}

}  // namespace

const Symbol& BlankRecord(SymbolPart part) {
  static const auto records = [] {
    std::array<Symbol, 7> blank;
    for (std::size_t i = 0; i < blank.size(); ++i) ClearPart(blank[i], static_cast<SymbolPart>(i));
    return blank;
  }();
  const auto index = static_cast<std::size_t>(part);
  return records[index < records.size() ? index : 0];
}

namespace {

bool IsSymbolMembers(SymbolListNode* const* list) {
  const auto address = reinterpret_cast<std::uintptr_t>(list) - offsetof(Symbol, members);
  return Table().listOwners.count(reinterpret_cast<const Symbol*>(address)) != 0;
}

template <std::size_t N>
bool IsIn(SymbolListNode* const* list, SymbolListNode* const (&lists)[N]) {
  return list >= &lists[0] && list < &lists[0] + N;
}

// Only the table's own lists are followed; any other list head gets the plain walk, since
// nothing tells us when such a list dies and its address is reused.
SortedList* StateFor(SymbolListNode* const* list) {
  TableState& table = Table();
  if (IsIn(list, table.kindLists)) return &table.kindStates[list - table.kindLists];
  if (IsIn(list, table.categoryLists)) return &table.categoryStates[list - table.categoryLists];
  if (list == table.lastMembers) return table.lastMembersState;
  auto found = table.sortedLists.find(list);
  SortedList* state = nullptr;
  if (found != table.sortedLists.end()) state = &found->second;
  else if (IsSymbolMembers(list)) state = &table.sortedLists[list];
  else return nullptr;
  table.lastMembers = list;
  table.lastMembersState = state;
  return state;
}

// Forgets what is known of the symbol's members list, its gathered nodes included. The state
// stays in place, since the lists gathered for may point to it.
void ForgetMembers(const Symbol* owner) {
  const auto found = Table().sortedLists.find(&owner->members);
  if (found != Table().sortedLists.end()) found->second = SortedList{};
}

// Lists up to this long are walked to insert; longer ones keep an index.
constexpr std::size_t walkedListLength = 64;

// Walks the list again: its tail, its length and whether it is strictly sorted.
void Resync(SortedList& state, SymbolListNode* list) {
  state.known = true;
  state.sorted = true;
  state.head = list;
  state.tail = nullptr;
  state.count = 0;
  state.indexed = false;
  state.entries.Clear();
  for (SymbolListNode* node = list; node != nullptr; node = node->next) {
    if (state.tail != nullptr && std::strcmp(NameOf(state.tail), NameOf(node)) >= 0)
      state.sorted = false;
    state.tail = node;
    ++state.count;
  }
}

bool StillKnown(const SortedList& state, SymbolListNode* list) {
  return state.known && state.head == list && (state.tail == nullptr) == (list == nullptr) &&
         (state.tail == nullptr || state.tail->next == nullptr);
}

void BuildIndex(SortedList& state, SymbolListNode* list) {
  state.entries.Clear();
  for (SymbolListNode* node = list; node != nullptr; node = node->next)
    state.entries.Append(symtable::EntryOf(node));
  state.indexed = true;
}

SymbolListNode* NewNode(Symbol* symbol, SymbolListNode* next) {
  SymbolListNode* node = PoolNew<SymbolListNode>();
  node->symbol = symbol;
  node->next = next;
  return node;
}

// False when the index disagrees with the list around the insertion point.
bool IndexedInsert(SortedList& state, SymbolListNode*& list, Symbol* symbol, const char* name) {
  const symtable::SortKey key = symtable::KeyOf(name);
  const symtable::OrderedIndex::Position at = state.entries.LowerBound(key);
  const symtable::IndexEntry* next = state.entries.At(at);
  if (next != nullptr && symtable::Compare(*next, key) == 0) return true;
  const symtable::IndexEntry* before = state.entries.Before(at);
  SymbolListNode* previous = before != nullptr ? before->node : nullptr;
  SymbolListNode* following = previous != nullptr ? previous->next : list;
  if (following != nullptr && (next == nullptr || following != next->node) &&
      std::strcmp(NameOf(following), name) <= 0)
    return false;
  SymbolListNode* node = NewNode(symbol, following);
  (previous != nullptr ? previous->next : list) = node;
  state.entries.Insert(at, symtable::EntryOf(node));
  ++state.count;
  return true;
}

// The link before the first node whose name is not less than `name`.
SymbolListNode** LinearPlace(SymbolListNode*& list, const char* name) {
  SymbolListNode** link = &list;
  while (*link != nullptr && std::strcmp(NameOf(*link), name) < 0) link = &(*link)->next;
  return link;
}

// False when a node of an equal name is there already.
bool LinearInsert(SymbolListNode*& list, Symbol* symbol) {
  const char* name = symbol->name != nullptr ? symbol->name : "";
  SymbolListNode** link = LinearPlace(list, name);
  if (*link != nullptr && std::strcmp(NameOf(*link), name) == 0) return false;
  *link = NewNode(symbol, *link);
  return true;
}

// The name is compared with the last one gathered while both are at hand, to tell where an
// ascending run ends.
void Gather(SortedList& state, SymbolListNode*& list, Symbol* symbol) {
  SymbolListNode* node = NewNode(symbol, nullptr);
  if (state.gatheredHead == nullptr) {
    state.gatheredHead = node;
  } else if (const int order = std::strcmp(NameOf(node), NameOf(state.gatheredTail)); order < 0) {
    state.runs.push_back(state.gatheredHead);
    state.gatheredHead = node;
  } else {
    state.gatheredTail->next = node;
    if (order == 0) state.gatheredEqual = true;
  }
  state.gatheredTail = node;
  ++state.gatheredCount;
  if (!state.queued) {
    state.queued = true;
    Table().gatheredLists.push_back({&list, &state});
  }
}

// The next node of one ascending run in a merge; `source` orders equal names as they were
// inserted (the list's own nodes first, then the runs in order).
struct MergeHead {
  symtable::SortKey key;
  SymbolListNode* node = nullptr;
  std::size_t source = 0;
};

MergeHead HeadOf(SymbolListNode* node, std::size_t source) {
  return {symtable::KeyOf(NameOf(node)), node, source};
}

// The heap's order: the head that pops first has the least name, of equal names the earliest
// source.
bool PopsAfter(const MergeHead& a, const MergeHead& b) {
  const int order = symtable::Compare(a.key, b.key);
  return order != 0 ? order > 0 : a.source > b.source;
}

// Runs up to this many are merged as they are; more are sorted in an array first.
constexpr std::size_t mergedRuns = 64;

// A strictly ascending chain of nodes.
struct Chain {
  SymbolListNode* head = nullptr;
  SymbolListNode* tail = nullptr;
  std::size_t count = 0;
};

// The nodes of the runs in one strictly ascending chain, of equal names the first inserted.
Chain SortedChain(const std::vector<SymbolListNode*>& runs, std::size_t count) {
  struct Entry {
    uint64_t high, low;
    SymbolListNode* node;
  };
  std::vector<Entry> entries;
  entries.reserve(count);
  for (SymbolListNode* run : runs)
    for (SymbolListNode* node = run; node != nullptr; node = node->next) {
      const symtable::SortKey key = symtable::KeyOf(NameOf(node));
      entries.push_back({key.high, key.low, node});
    }
  // The names are read only when their first 16 bytes agree.
  const auto compare = [](const Entry& a, const Entry& b) {
    if (a.high != b.high) return a.high < b.high ? -1 : 1;
    if (a.low != b.low) return a.low < b.low ? -1 : 1;
    if ((a.low & 0xFF) == 0) return 0;
    return std::strcmp(NameOf(a.node) + 16, NameOf(b.node) + 16);
  };
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const Entry& a, const Entry& b) { return compare(a, b) < 0; });
  Chain chain{entries[0].node, entries[0].node, 1};
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (compare(entries[i - 1], entries[i]) == 0) continue;
    chain.tail->next = entries[i].node;
    chain.tail = entries[i].node;
    ++chain.count;
  }
  chain.tail->next = nullptr;
  return chain;
}

// Links the gathered nodes in as InsertSorted would have one by one: in name order, the
// first of equal names kept, none whose name the list holds already. The runs and the list
// are merged in one pass, each read in its own order.
// `heap` is the merge's working space; a build whose runs are merged as they are allocates
// nothing when it holds room for every run and the list, and `state.runs` room for one more.
void BuildGathered(SortedList& state, SymbolListNode*& list, std::vector<MergeHead>& heap) {
  if (state.gatheredHead == nullptr) return;
  std::vector<SymbolListNode*> runs = std::exchange(state.runs, {});
  runs.push_back(std::exchange(state.gatheredHead, nullptr));
  Chain single;  // the gathered nodes, when they are one strictly ascending run
  if (runs.size() == 1 && !state.gatheredEqual)
    single = {runs[0], state.gatheredTail, state.gatheredCount};
  state.gatheredTail = nullptr;
  state.gatheredEqual = false;
  const std::size_t count = std::exchange(state.gatheredCount, 0);
  if (!StillKnown(state, list)) Resync(state, list);
  if (!state.sorted) {
    for (SymbolListNode* run : runs)
      for (SymbolListNode* node = run; node != nullptr;) {
        SymbolListNode* next = std::exchange(node->next, nullptr);
        SymbolListNode** link = LinearPlace(list, NameOf(node));
        if (*link == nullptr || std::strcmp(NameOf(*link), NameOf(node)) != 0) {
          node->next = *link;
          *link = node;
        }
        node = next;
      }
    state.known = false;
    return;
  }
  if (runs.size() > mergedRuns) {
    single = SortedChain(runs, count);
    runs.assign(1, single.head);
  }
  // One run after the list's last name is linked on as it is.
  if (single.head != nullptr &&
      (list == nullptr ||
       (state.tail != nullptr && std::strcmp(NameOf(state.tail), NameOf(single.head)) < 0))) {
    (list == nullptr ? list : state.tail->next) = single.head;
    state.tail = single.tail;
    state.count += single.count;
    state.head = list;
    state.indexed = false;
    state.entries.Clear();
    return;
  }
  heap.clear();
  heap.reserve(runs.size() + 1);
  for (std::size_t i = 0; i < runs.size(); ++i) heap.push_back(HeadOf(runs[i], i + 1));
  // The list's nodes stay as they are when every gathered name sorts after its tail;
  // otherwise the list is one more run, merged from its head.
  SymbolListNode** link = &list;
  SymbolListNode* at = nullptr;  // the last node of the merged list
  const auto least = std::min_element(heap.begin(), heap.end(), [](const auto& a, const auto& b) {
    return PopsAfter(b, a);
  });
  if (state.tail != nullptr && std::strcmp(NameOf(state.tail), least->key.name) < 0) {
    at = state.tail;
    link = &at->next;
  } else if (list != nullptr) {
    heap.push_back(HeadOf(list, 0));
  }
  std::make_heap(heap.begin(), heap.end(), PopsAfter);
  symtable::SortKey last;
  bool linked = false;  // since the merge began
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), PopsAfter);
    MergeHead& head = heap.back();
    SymbolListNode* node = head.node;
    SymbolListNode* next = node->next;
    if (!linked || symtable::Compare(head.key, last) != 0) {
      *link = node;
      link = &node->next;
      at = node;
      last = head.key;
      linked = true;
      if (head.source != 0) ++state.count;
    }
    if (next != nullptr) {
      head = HeadOf(next, head.source);
      std::push_heap(heap.begin(), heap.end(), PopsAfter);
    } else {
      heap.pop_back();
    }
  }
  *link = nullptr;
  state.tail = at;
  state.head = list;
  state.indexed = false;
  state.entries.Clear();
}

// A list read within a batch is complete from then on, and takes later insertions directly.
void ReadInBatch(SymbolListNode*& list) {
  SortedList* state = StateFor(&list);
  if (state == nullptr) return;
  std::vector<MergeHead> heap;
  BuildGathered(*state, list, heap);
  state->readInBatch = Table().batchSerial;
}

// Lists gathered this long are built on other threads, a few at most, while this one builds
// the rest.
constexpr std::size_t parallelListLength = 4096;
constexpr std::size_t buildThreads = 3;

// The long lists of a batch, taken in turn by the building threads. The lists are disjoint
// and the names only read; a build allocates nothing from the pool nor reports anything, and
// is given its merge space beforehand, since running out of memory stops the program.
struct ParallelBuilds {
  struct Build {
    SortedList* state;
    SymbolListNode** list;
    std::vector<MergeHead> heap;
  };
  std::vector<Build> builds;
  std::atomic<std::size_t> next{0};

  void Run() {
    for (std::size_t at; (at = next.fetch_add(1, std::memory_order_relaxed)) < builds.size();)
      BuildGathered(*builds[at].state, *builds[at].list, builds[at].heap);
  }
};

// Threads that block every signal, so that a signal is always taken by the main thread; as
// many as can be started, none when none can.
std::vector<std::thread> StartBuilders(ParallelBuilds& parallel, std::size_t count) {
  std::vector<std::thread> threads;
  threads.reserve(count);
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    while (threads.size() < count) threads.emplace_back([&parallel] { parallel.Run(); });
  } catch (const std::system_error&) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return threads;
}

void BuildAllGathered() {
  TableState& table = Table();
  ParallelBuilds parallel;
  std::vector<TableState::GatheredList> serial;
  for (const TableState::GatheredList& gathered : table.gatheredLists) {
    // A list whose owner was defined again since has started anew without its gathered nodes.
    SortedList& state = *gathered.state;
    if (!state.queued) continue;
    state.queued = false;
    if (state.gatheredCount >= parallelListLength && state.runs.size() < mergedRuns) {
      state.runs.reserve(state.runs.size() + 1);
      parallel.builds.push_back({&state, gathered.list, {}});
      parallel.builds.back().heap.reserve(state.runs.size() + 2);
    } else {
      serial.push_back(gathered);
    }
  }
  table.gatheredLists = {};
  // The longest first, so that the last one taken is short.
  std::stable_sort(parallel.builds.begin(), parallel.builds.end(), [](const auto& a, const auto& b) {
    return a.state->gatheredCount > b.state->gatheredCount;
  });
  std::vector<std::thread> threads =
      StartBuilders(parallel, std::min(parallel.builds.size(), buildThreads));
  std::vector<MergeHead> heap;
  for (const TableState::GatheredList& gathered : serial)
    BuildGathered(*gathered.state, *gathered.list, heap);
  parallel.Run();
  for (std::thread& thread : threads) thread.join();
}

Symbol* DefineAttribute(const char* name, uint8_t index) {
  Symbol* symbol = Define(name, SymbolKind::attribute, nullptr);
  symbol->attributeIndex = index;
  InsertInKindList(SymbolKind::attribute, symbol);
  return symbol;
}

// Drops the entries of symbols that are no longer placeholders once the list has doubled, so
// that it stays about as long as the placeholders are many.
void NotePlaceholder(Symbol* symbol, uint32_t created) {
  TableState& table = Table();
  table.placeholders.push_back({symbol, created});
  if (table.placeholders.size() < 2 * table.placeholdersKept + 1024) return;
  std::erase_if(table.placeholders,
                [](const PlaceholderEntry& e) { return e.symbol->kind != SymbolKind::unknown; });
  table.placeholdersKept = table.placeholders.size();
}

void DefineUserCategory(const char* name, SymbolKind itemKind) {
  Symbol* category = Define(name, SymbolKind::category, nullptr);
  category->itemKind = itemKind;
  InsertInKindList(SymbolKind::category, category);
  InsertInCategoryList(itemKind, category);
  Table().userCategories[KindIndex(itemKind)] = category;
}

}  // namespace

void InitSymbolTable() {
  TableState& table = Table();
  table.byName.Clear();
  table.listOwners.clear();
  for (SortedList& state : table.kindStates) state = SortedList{};
  for (SortedList& state : table.categoryStates) state = SortedList{};
  table.lastMembers = nullptr;
  table.lastMembersState = nullptr;
  table.sortedLists.clear();
  table.gatheredLists.clear();
  table.demoted.clear();
  std::fill(std::begin(table.buckets), std::end(table.buckets), nullptr);
  std::fill(std::begin(table.kindLists), std::end(table.kindLists), nullptr);
  std::fill(std::begin(table.categoryLists), std::end(table.categoryLists), nullptr);
  std::fill(std::begin(table.userCategories), std::end(table.userCategories), nullptr);
  table.itemCount = 0;
  ++table.generation;
  table.recordsMade = 0;
  table.placeholders.clear();
  table.placeholdersKept = 0;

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

namespace {

// The names of the line being read whose tags are known (SetLineNames).
struct LineNames {
  std::uintptr_t start = 0;
  std::size_t size = 0;
  const LineName* names = nullptr;
  std::size_t count = 0;
  // The parse looks the names up mostly in their order: the search starts after the last found.
  std::size_t next = 0;
};

LineNames currentLine;

// The key of a name as stored: its tag from the line's names when it is one of them.
symtable::NameIndex::Key KeyFor(std::string_view name) {
  LineNames& line = currentLine;
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(name.data()) - line.start;
  if (offset < line.size) {
    const auto matches = [&](std::size_t i) {
      return line.names[i].offset == offset && line.names[i].length == name.size();
    };
    std::size_t i = line.next;
    while (i < line.count && !matches(i)) ++i;
    if (i == line.count) {
      i = 0;
      while (i < line.next && !matches(i)) ++i;
    }
    if (i < line.count && matches(i)) {
      line.next = i + 1;
      return symtable::NameIndex::KeyWithTag(StoredName(name), line.names[i].tag);
    }
  }
  return symtable::NameIndex::KeyOf(StoredName(name));
}

// Lookup for a name whose key is computed, with what the name index found for it.
Symbol* LookupKey(const symtable::NameIndex::Key& key, SymbolKind kind, Symbol* category,
                  symtable::NameIndex::Found& found) {
  const symtable::NameIndex& byName = Table().byName;
  found = byName.Newest(key);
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

}  // namespace

Symbol* Lookup(std::string_view name, SymbolKind kind, Symbol* category) {
  symtable::NameIndex::Found found;
  return LookupKey(KeyFor(name), kind, category, found);
}

void PrefetchName(std::string_view name) { Table().byName.Prefetch(StoredName(name)); }

uint64_t NameTag(std::string_view name) {
  return symtable::NameIndex::KeyOf(StoredName(name)).tag;
}

void SetLineNames(std::string_view line, const LineName* names, std::size_t count) {
  currentLine = {reinterpret_cast<std::uintptr_t>(line.data()), line.size(), names,
                        line.empty() ? 0 : count, 0};
}

void PrefetchNames(const LineName* names, std::size_t count) {
  Table().byName.PrefetchTags(names, count);
}

Symbol* LookupEither(std::string_view name, SymbolKind first, SymbolKind partner) {
  const symtable::NameIndex& byName = Table().byName;
  const symtable::NameIndex::Found found =
      byName.Newest(KeyFor(name));
  auto ofKind = [&](SymbolKind kind) -> Symbol* {
    if (found.newest != nullptr && KindMatches(kind, found.kind)) return found.newest;
    for (Symbol* symbol = found.newest; symbol != nullptr; symbol = byName.Older(symbol))
      if (KindMatches(kind, symbol->kind)) return symbol;
    return nullptr;
  };
  if (Symbol* symbol = ofKind(first)) return symbol;
  if (partner != SymbolKind::unknown)
    if (Symbol* symbol = ofKind(partner)) return symbol;
  return found.newest;
}

Symbol* Define(std::string_view name, SymbolKind kind, Symbol* category) {
  TableState& table = Table();
  // One key for the lookup, the kind change or the addition.
  const symtable::NameIndex::Key key = KeyFor(name);
  const std::string_view stored = key.name;
  symtable::NameIndex::Found found;
  Symbol* symbol = LookupKey(key, kind, category, found);
  if (symbol != nullptr && symbol->kind != SymbolKind::unknown) return nullptr;
  const bool reused = symbol != nullptr;
  if (symbol != nullptr) {
    // Only a record that held a list can have members the table knows of.
    if (symbol->part == SymbolPart::list) ForgetMembers(symbol);
    if (kind != SymbolKind::unknown) table.byName.KindChanged(symbol, key, kind);
  } else {
    symbol = PoolNew<Symbol>();
    const char* copy = PoolCopyText(stored.data(), stored.size());
    symbol->name = copy;
    const uint16_t bucket = HashName(stored);
    symbol->hashNext = table.buckets[bucket];
    table.buckets[bucket] = symbol;
    table.byName.Add(symbol, key, kind, found);
    ++table.recordsMade;
    if (kind == SymbolKind::unknown) NotePlaceholder(symbol, table.recordsMade);
  }
  if (kind == SymbolKind::category || kind == SymbolKind::list) table.listOwners.insert(symbol);
  // Only a record that had a kind can be out of date for what was read from it: a new one or
  // a placeholder was never taken or indexed, so reading new items keeps what the rules built.
  if (reused && table.demoted.erase(symbol) != 0) ++table.generation;
  SetInitialValues(*symbol, kind, category);
  ++table.itemCount;
  return symbol;
}

void SetSymbolKind(Symbol* symbol, SymbolKind kind) {
  if (symbol == nullptr || symbol->kind == kind) return;
  if (kind == SymbolKind::unknown) Table().demoted.insert(symbol);
  // A placeholder keeps what it held; another kind's fields start as a record's do before
  // its kind sets them.
  if (kind != SymbolKind::unknown && PartOf(kind) != symbol->part) {
    // Members gathered for the list the record held go with it.
    if (symbol->part == SymbolPart::list) ForgetMembers(symbol);
    ClearPart(*symbol, PartOf(kind));
  }
  symbol->kind = kind;
  Table().byName.KindChanged(symbol, symtable::NameIndex::KeyOf(StoredName(symbol->name)), kind);
  ++Table().generation;
  if (kind == SymbolKind::unknown) NotePlaceholder(symbol, 0);
}

void InsertSorted(SymbolListNode*& list, Symbol* symbol) {
  if (symbol == nullptr) return;
  SortedList* state = StateFor(&list);
  if (state == nullptr) {
    LinearInsert(list, symbol);
    return;
  }
  const TableState& table = Table();
  if (table.batchDepth > 0 && state->readInBatch != table.batchSerial) {
    Gather(*state, list, symbol);
    return;
  }
  if (!StillKnown(*state, list)) Resync(*state, list);
  if (!state->sorted) {
    LinearInsert(list, symbol);
    state->known = false;
    return;
  }
  const char* name = symbol->name != nullptr ? symbol->name : "";
  const int order = state->tail != nullptr ? std::strcmp(NameOf(state->tail), name) : -1;
  if (order == 0) return;
  if (order < 0) {
    SymbolListNode* node = NewNode(symbol, nullptr);
    (state->tail != nullptr ? state->tail->next : list) = node;
    state->tail = node;
    ++state->count;
    if (state->indexed) state->entries.Append(symtable::EntryOf(node));
  } else {
    if (!state->indexed && state->count > walkedListLength) BuildIndex(*state, list);
    if (!state->indexed) {
      if (LinearInsert(list, symbol)) ++state->count;
    } else if (!IndexedInsert(*state, list, symbol, name)) {
      Resync(*state, list);
      LinearInsert(list, symbol);
      state->known = false;
    }
  }
  state->head = list;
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
    InsertInKindList(kind, symbol);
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

bool IsUserEntered(const Symbol* symbol) {
  if (symbol == nullptr || symbol->category == nullptr) return false;
  const auto& categories = Table().userCategories;
  return std::find(std::begin(categories), std::end(categories), symbol->category) !=
         std::end(categories);
}

SymbolListNode*& KindList(SymbolKind kind) {
  TableState& table = Table();
  SymbolListNode*& list = table.kindLists[KindIndex(kind)];
  if (table.batchDepth > 0) ReadInBatch(list);
  return list;
}

SymbolListNode*& CategoryList(SymbolKind itemKind) {
  TableState& table = Table();
  SymbolListNode*& list = table.categoryLists[KindIndex(itemKind)];
  if (table.batchDepth > 0) ReadInBatch(list);
  return list;
}

void InsertInKindList(SymbolKind kind, Symbol* symbol) {
  InsertSorted(Table().kindLists[KindIndex(kind)], symbol);
}

void InsertInCategoryList(SymbolKind itemKind, Symbol* symbol) {
  InsertSorted(Table().categoryLists[KindIndex(itemKind)], symbol);
}

SortedListBatch::SortedListBatch() {
  if (Table().batchDepth++ == 0) ++Table().batchSerial;
}

SortedListBatch::~SortedListBatch() {
  if (--Table().batchDepth == 0) BuildAllGathered();
}

uint32_t ItemCount() { return Table().itemCount; }

uint64_t SymbolGeneration() { return Table().generation; }

std::vector<Symbol*> UndefinedSymbols() {
  TableState& table = Table();
  std::vector<PlaceholderEntry>& list = table.placeholders;
  std::erase_if(list, [](const PlaceholderEntry& e) { return e.symbol->kind != SymbolKind::unknown; });
  // One entry per symbol, the one that knows when the record was made if any does.
  std::sort(list.begin(), list.end(), [](const PlaceholderEntry& a, const PlaceholderEntry& b) {
    if (a.symbol != b.symbol) return std::less<const Symbol*>{}(a.symbol, b.symbol);
    return a.created > b.created;
  });
  list.erase(std::unique(list.begin(), list.end(),
                         [](const PlaceholderEntry& a, const PlaceholderEntry& b) {
                           return a.symbol == b.symbol;
                         }),
             list.end());
  table.placeholdersKept = list.size();
  // Newest first within a bucket: by the order records were made, or where that is not known
  // for some entry of a bucket, by the place in the bucket's chain.
  struct Ordered {
    uint16_t bucket;
    uint64_t rank;
    Symbol* symbol;
  };
  std::vector<Ordered> ordered;
  ordered.reserve(list.size());
  std::vector<bool> walkBucket(bucketCount, false);
  for (const PlaceholderEntry& e : list) {
    const uint16_t bucket = HashName(e.symbol->name);
    ordered.push_back({bucket, ~uint64_t{0} - e.created, e.symbol});
    if (e.created == 0) walkBucket[bucket] = true;
  }
  std::unordered_map<const Symbol*, uint64_t> chainPlace;
  for (const Ordered& o : ordered)
    if (walkBucket[o.bucket]) chainPlace.emplace(o.symbol, 0);
  if (!chainPlace.empty()) {
    for (uint16_t b = 0; b < bucketCount; ++b) {
      if (!walkBucket[b]) continue;
      uint64_t place = 0;
      for (const Symbol* s = table.buckets[b]; s != nullptr; s = s->hashNext, ++place)
        if (auto found = chainPlace.find(s); found != chainPlace.end()) found->second = place;
    }
    for (Ordered& o : ordered)
      if (walkBucket[o.bucket]) o.rank = chainPlace[o.symbol];
  }
  std::sort(ordered.begin(), ordered.end(), [](const Ordered& a, const Ordered& b) {
    return a.bucket != b.bucket ? a.bucket < b.bucket : a.rank < b.rank;
  });
  std::vector<Symbol*> symbols;
  symbols.reserve(ordered.size());
  for (const Ordered& o : ordered) symbols.push_back(o.symbol);
  return symbols;
}

Symbol* BucketHead(uint16_t bucket) {
  return bucket < bucketCount ? Table().buckets[bucket] : nullptr;
}
