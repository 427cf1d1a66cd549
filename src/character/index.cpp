// The rules' indexes: the taken item of each symbol, and the bonus entries of the taken items
// by bonus name, so that a bonus total reads only the entries that name it.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "character/character.h"
#include "character/internal.h"

namespace character_internal {

namespace {

// Bonus names compare as whole texts up to symbolNameCapacity characters.
std::string_view BonusKey(std::string_view name) { return name.substr(0, symbolNameCapacity); }


struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// One entry of a taken item that names a bonus.
struct Contributor {
  const TakenItem* item;
  const BonusNode* entry;
};

// Everything given to one bonus name. The contributors are in the order the totals visit
// them (kind by kind, then list order, then entry order), so that a total adds the same
// REAL values in the same order as the walk over all items.
// The totals are those of the operation `epoch` (0: none): the rules' own changes within an
// operation mark them stale, and a new operation starts without any, because levels, carried
// locations and entries may be changed directly between operations (the save file reader
// sets carried locations so).
// A slot of many contributors keeps, within an operation, each contribution and the running
// totals after each contribution that is not 0, so that a changed level sums again only from
// its own place, over the contributions that are not 0 (adding 0 to a total that starts at +0
// never changes it: a level that feeds a cycle of many members costs a step, not a walk).
struct RunningTotals {
  float total[3] = {};
  float best[3] = {};
};
struct SlotSteps {
  std::vector<float> values;                      // by contributor, 0 when it does not count
  std::map<uint32_t, RunningTotals> after;        // by contributor whose value is not 0
  std::unordered_map<const TakenItem*, uint32_t> firstOf;  // an item's first contributor
  uint32_t staleFrom = noneStale;                 // the first contributor summed anew
  static constexpr uint32_t noneStale = UINT32_MAX;
};
constexpr std::size_t steppedSize = 64;

struct BonusSlot {
  std::vector<Contributor> contributors;
  uint32_t epoch = 0;
  float total[3] = {};
  float best[3] = {};
  std::unique_ptr<SlotSteps> steps;  // for slots of steppedSize contributors or more
};

// A bonus name built from a key: the slot it names, while `generation` is current. The
// names are kept in a direct-mapped table: a key whose place another key took is looked up
// by its text again.
struct InternedName {
  const void* key = nullptr;
  BonusNameForm form = BonusNameForm::text;
  bool highIqGuns = false;
  uint32_t generation = 0;
  BonusSlot* slot = nullptr;
};
constexpr std::size_t internedCapacity = 8192;  // a power of two

std::size_t InternedPlace(const void* key, BonusNameForm form) {
  const auto bits = reinterpret_cast<std::uintptr_t>(key);
  return ((bits >> 4) ^ (bits >> 17) ^ (static_cast<std::size_t>(form) * 0x9e37u)) &
         (internedCapacity - 1);
}

struct Indexes {
  std::unordered_map<const Symbol*, TakenItem*> taken[symbolKindCount];
  bool bonusesBuilt = false;
  // The symbols' generation the bonus index was built under: the index holds the bonus lists
  // the symbols had then, and a symbol is only given a new list when it is defined anew.
  uint64_t builtGeneration = 0;
  std::unordered_map<std::string, BonusSlot, StringHash, std::equal_to<>> slots;
  // Bumped whenever a slot is made or the slots are dropped: interned names then look again.
  uint32_t slotGeneration = 1;
  std::vector<InternedName> interned = std::vector<InternedName>(internedCapacity);
  uint16_t scopeDepth = 0;
  uint32_t epoch = 0;
};

// Asked for on every bonus total: a plain object, not a function-local static.
Indexes theIndexes;

Indexes& TheIndexes() { return theIndexes; }

void MarkStale(BonusSlot& slot) { slot.epoch = 0; }

bool Current(const BonusSlot& slot) {
  return slot.epoch == TheIndexes().epoch &&
         (slot.steps == nullptr || slot.steps->staleFrom == SlotSteps::noneStale);
}

float CountedContribution(const Contributor& c) {
  return Counts(c.item) ? Contribution(c.item, *c.entry) : 0.0f;
}

void Add(RunningTotals& totals, uint8_t op, float v) {
  totals.total[op] += v;
  if (v > totals.best[op]) totals.best[op] = v;
}

// The item's level or carried place changed: a stepped slot of this operation takes the new
// contributions; any other slot is summed anew.
void ContributionsChanged(BonusSlot& slot, const TakenItem* item) {
  SlotSteps* steps = slot.steps.get();
  if (steps == nullptr || slot.epoch != TheIndexes().epoch) return MarkStale(slot);
  auto first = steps->firstOf.find(item);
  if (first == steps->firstOf.end()) return;
  for (uint32_t i = first->second; i < slot.contributors.size() && slot.contributors[i].item == item;
       ++i) {
    const float v = CountedContribution(slot.contributors[i]);
    if (v == steps->values[i]) continue;
    steps->values[i] = v;
    if (v == 0.0f) steps->after.erase(i);
    else steps->after.try_emplace(i);
    if (i < steps->staleFrom) steps->staleFrom = i;
  }
}

// Sums a stepped slot again from its first stale contributor.
void SumFrom(BonusSlot& slot) {
  SlotSteps& steps = *slot.steps;
  auto at = steps.after.lower_bound(steps.staleFrom);
  RunningTotals totals = at == steps.after.begin() ? RunningTotals{} : std::prev(at)->second;
  for (; at != steps.after.end(); ++at) {
    Add(totals, slot.contributors[at->first].entry->op, steps.values[at->first]);
    at->second = totals;
  }
  std::copy(std::begin(totals.total), std::end(totals.total), slot.total);
  std::copy(std::begin(totals.best), std::end(totals.best), slot.best);
  steps.staleFrom = SlotSteps::noneStale;
}

BonusSlot* FindSlot(std::string_view name) {
  auto& slots = TheIndexes().slots;
  auto found = slots.find(BonusKey(name));
  return found != slots.end() ? &found->second : nullptr;
}

// Adds the item's entries to their slots; `front` puts them before the other items of its
// kind (a new item heads its list), otherwise after every contributor (building in order).
void IndexItem(const TakenItem* item, bool front) {
  Indexes& indexes = TheIndexes();
  for (const BonusNode* e = item->symbol->bonuses; e; e = e->next) {
    if (e->target == nullptr || e->op > opDivide) continue;
    std::string_view key = BonusKey(e->target->name);
    auto found = indexes.slots.find(key);
    if (found == indexes.slots.end()) {
      found = indexes.slots.emplace(std::string(key), BonusSlot{}).first;
      ++indexes.slotGeneration;
    }
    BonusSlot& slot = found->second;
    MarkStale(slot);
    std::vector<Contributor>& list = slot.contributors;
    if (!front) {
      list.push_back({item, e});
      continue;
    }
    // After the item's own earlier entries, before every later kind's and its kind's others.
    auto at = list.begin();
    while (at != list.end() && (at->item->kind < item->kind || at->item == item)) ++at;
    list.insert(at, {item, e});
  }
}

void BuildBonusIndex() {
  Indexes& indexes = TheIndexes();
  indexes.slots.clear();
  ++indexes.slotGeneration;
  indexes.builtGeneration = SymbolGeneration();
  const Character& c = State().record;
  for (int kind = 0; kind < symbolKindCount; ++kind) {
    if (!IsTakenKind(static_cast<SymbolKind>(kind))) continue;
    for (const TakenNode* node = c.taken[kind]; node; node = node->next)
      IndexItem(node->item, false);
  }
  indexes.bonusesBuilt = true;
}


void Recompute(BonusSlot& slot) {
  const uint32_t epoch = TheIndexes().epoch;
  if (slot.steps != nullptr && slot.epoch == epoch) return SumFrom(slot);
  RunningTotals totals;
  const std::size_t count = slot.contributors.size();
  SlotSteps* steps = nullptr;
  if (count >= steppedSize) {
    slot.steps = std::make_unique<SlotSteps>();
    steps = slot.steps.get();
    steps->values.resize(count);
  } else {
    slot.steps.reset();
  }
  for (uint32_t i = 0; i < count; ++i) {
    const Contributor& c = slot.contributors[i];
    if (!Counts(c.item)) continue;
    float v = Contribution(c.item, *c.entry);
    Add(totals, c.entry->op, v);
    if (steps == nullptr) continue;
    steps->values[i] = v;
    if (v != 0.0f) steps->after.emplace_hint(steps->after.end(), i, totals);
  }
  if (steps != nullptr)
    for (uint32_t i = count; i-- > 0;) steps->firstOf[slot.contributors[i].item] = i;
  std::copy(std::begin(totals.total), std::end(totals.total), slot.total);
  std::copy(std::begin(totals.best), std::end(totals.best), slot.best);
  slot.epoch = epoch;
}

std::string NameFor(const void* key, BonusNameForm form) {
  switch (form) {
    case BonusNameForm::text: return static_cast<const char*>(key);
    case BonusNameForm::symbolName: return static_cast<const Symbol*>(key)->name;
    case BonusNameForm::ownBonus:
      return std::string(static_cast<const Symbol*>(key)->name).substr(0, 100 - 7) + " Bonus";
    case BonusNameForm::categoryBonus:
      return std::string(static_cast<const Symbol*>(key)->name) + " Bonus";
  }
  return "";
}

}  // namespace

}  // namespace character_internal

RulesScope::RulesScope() {
  character_internal::Indexes& indexes = character_internal::TheIndexes();
  if (indexes.scopeDepth++ != 0) return;
  if (++indexes.epoch == 0) indexes.epoch = 1;
  // Built on the first total asked for, so that operations that ask none (the save-file
  // reader's takes) do not keep it up to date.
  if (indexes.bonusesBuilt && indexes.builtGeneration != SymbolGeneration())
    indexes.bonusesBuilt = false;
}

RulesScope::~RulesScope() { --character_internal::TheIndexes().scopeDepth; }

namespace character_internal {

bool IndexedBonus(uint8_t op, std::string_view name, float& total, float& best) {
  Indexes& indexes = TheIndexes();
  if (indexes.scopeDepth == 0 || op > opDivide) return false;
  if (!indexes.bonusesBuilt) BuildBonusIndex();
  BonusSlot* slot = FindSlot(name);
  if (slot == nullptr) {
    total = best = 0.0f;
    return true;
  }
  if (!Current(*slot)) Recompute(*slot);
  total = slot->total[op];
  best = slot->best[op];
  return true;
}

bool IndexedBonusOf(uint8_t op, const void* key, BonusNameForm form, float& total,
                    bool& highIqGuns) {
  Indexes& indexes = TheIndexes();
  if (indexes.scopeDepth == 0 || op > opDivide) return false;
  if (!indexes.bonusesBuilt) BuildBonusIndex();
  InternedName& name = indexes.interned[InternedPlace(key, form)];
  if (name.generation != indexes.slotGeneration || name.key != key || name.form != form) {
    const std::string text = NameFor(key, form);
    name.key = key;
    name.form = form;
    name.slot = FindSlot(text);
    name.highIqGuns = SameName(text, "High IQ Guns Bonus");
    name.generation = indexes.slotGeneration;
  }
  highIqGuns = name.highIqGuns;
  if (name.slot == nullptr) {
    total = 0.0f;
    return true;
  }
  if (!Current(*name.slot)) Recompute(*name.slot);
  total = name.slot->total[op];
  return true;
}

std::string BonusName(const void* key, BonusNameForm form) { return NameFor(key, form); }

void ClearIndexes() {
  Indexes& indexes = TheIndexes();
  for (auto& map : indexes.taken) map.clear();
  indexes.bonusesBuilt = false;
  indexes.slots.clear();
  ++indexes.slotGeneration;
  ClearSkillGraph();
}

void SwapIndexes(std::shared_ptr<void>& stored) {
  if (!stored) stored = std::make_shared<Indexes>();
  std::swap(theIndexes, *static_cast<Indexes*>(stored.get()));
}

TakenItem* IndexedTaken(const Symbol* symbol, SymbolKind kind) {
  auto& map = TheIndexes().taken[static_cast<int>(kind)];
  auto found = map.find(symbol);
  return found != map.end() ? found->second : nullptr;
}

void ItemAdded(TakenItem* item) {
  Indexes& indexes = TheIndexes();
  // The newest item heads its list, so it is the one a walk would find first.
  indexes.taken[static_cast<int>(item->kind)][item->symbol] = item;
  if (item->kind == SymbolKind::skill || item->kind == SymbolKind::spell) SkillGraphAdded(item);
  if (indexes.bonusesBuilt && IsTakenKind(item->kind)) IndexItem(item, true);
}

void ItemRemoved(TakenItem* item, const TakenItem* nextOfSymbol) {
  Indexes& indexes = TheIndexes();
  auto& map = indexes.taken[static_cast<int>(item->kind)];
  auto found = map.find(item->symbol);
  if (found != map.end() && found->second == item) {
    if (nextOfSymbol != nullptr) found->second = const_cast<TakenItem*>(nextOfSymbol);
    else map.erase(found);
  }
  if (item->kind == SymbolKind::skill || item->kind == SymbolKind::spell) SkillGraphRemoved(item);
  if (!indexes.bonusesBuilt || !IsTakenKind(item->kind)) return;
  for (const BonusNode* e = item->symbol->bonuses; e; e = e->next) {
    if (e->target == nullptr) continue;
    BonusSlot* slot = FindSlot(e->target->name);
    if (slot == nullptr) continue;
    MarkStale(*slot);
    std::erase_if(slot->contributors, [item](const Contributor& c) { return c.item == item; });
  }
}

void ListReordered(SymbolKind kind) {
  Indexes& indexes = TheIndexes();
  auto& map = indexes.taken[static_cast<int>(kind)];
  map.clear();
  // The first item of a symbol in list order is the one FindTaken answers.
  for (TakenNode* node = State().record.taken[static_cast<int>(kind)]; node; node = node->next)
    map.emplace(node->item->symbol, node->item);
  // The order of the contributions follows the list.
  if (IsTakenKind(kind)) indexes.bonusesBuilt = false;
  if (kind == SymbolKind::skill || kind == SymbolKind::spell) SkillOrderStale();
}

void ValuesChanged(const TakenItem* item) {
  if (!TheIndexes().bonusesBuilt || !IsTakenKind(item->kind)) return;
  for (const BonusNode* e = item->symbol->bonuses; e; e = e->next)
    if (e->target != nullptr)
      if (BonusSlot* slot = FindSlot(e->target->name)) ContributionsChanged(*slot, item);
}

void SetLevel(TakenItem* item, int16_t level) {
  if (item->level == level) return;
  item->level = level;
  ValuesChanged(item);
}

}  // namespace character_internal
