#pragma once

// Shared by the character module's files: the module state and small helpers.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "character/character.h"

namespace character_internal {

// What point totals the changes of one measurement started from: for each symbol taken,
// changed or dropped, the points its item stood for before its first change.
struct PointsJournal {
  std::unordered_map<const Symbol*, float> before;
};

// The module state: the one character, the DisplayName buffer and the replaceable services.
struct CharacterState {
  Character record{};
  char displayBuffer[symbolNameCapacity + 4] = {};
  CalendarDate (*dateSource)() = nullptr;
  RulesDialogue* dialogue = nullptr;
  PointsJournal* journal = nullptr;
  uint32_t generation = 0;  // counts the characters NewCharacter made, never reset
  // While a package is measured, the recalculations are put off (and noted as pending).
  bool recalcPutOff = false;
  bool recalcPending = false;
};
CharacterState& State();

// True (noting a recalculation as pending) while recalculations are put off.
inline bool RecalcPutOff() {
  CharacterState& state = State();
  if (!state.recalcPutOff) return false;
  state.recalcPending = true;
  return true;
}

// The points a taken item stands for in the grand total (0 for none).
float ItemPoints(const TakenItem* item);
// Notes, while a measurement runs, the points of the symbol's item before its first change.
inline void NotePointsChange(const Symbol* symbol) {
  if (PointsJournal* journal = State().journal; journal != nullptr && symbol != nullptr)
    if (!journal->before.contains(symbol))
      journal->before.emplace(symbol, ItemPoints(FindTaken(symbol, symbol->kind)));
}

// The rules' indexes and the skill graph of a character other than the current one; a fresh
// store holds those of a new, empty character.
struct StoredIndexes {
  std::shared_ptr<void> indexes;
  std::shared_ptr<void> graph;
};
// Trades the current character's indexes (index.cpp) and skill graph (order.cpp) with a store.
void SwapIndexes(std::shared_ptr<void>& stored);
void SwapSkillGraph(std::shared_ptr<void>& stored);

// The kinds a character can take (and whose taken items give bonuses).
bool IsTakenKind(SymbolKind kind);
// Names compared as whole texts up to symbolNameCapacity characters.
bool SameName(std::string_view a, std::string_view b);
// "ST Bonus" ... "HT Bonus" by attribute index.
const char* AttributeBonusName(uint8_t attributeIndex);
// The value of the attribute a skill is based on; 0 for basedOn none (4) or out of range.
int16_t BasedOnValue(const Symbol* skill);
// The value of a BonusNode or DefaultNode as a REAL.
inline float NodeValue(bool isReal, int16_t intValue, float realValue) {
  return isReal ? realValue : static_cast<float>(intValue);
}
// Points of a half-point skill cost.
inline float HalfPoints(int16_t halfPoints) { return static_cast<float>(halfPoints) / 2.0f; }
// A T in the character's pool, pushing the pool only when it is not current already.
template <class T>
T* NewInCharacterPool() {
  Heap* pool = State().record.pool;
  if (pool == nullptr || CurrentHeap() == pool) return PoolNew<T>();
  Push(pool);
  T* result = PoolNew<T>();
  Pop();
  return result;
}
// Removes a taken skill or spell, uncounting it while autoRecalc is on.
void RemoveSkillItem(TakenItem* item);

// ---- Bonus contributions ----

// Does the item's entry count at all (equipment only while carried).
inline bool Counts(const TakenItem* item) {
  return item->kind != SymbolKind::equipment || item->inUse <= carriedConcealed;
}
// What one entry of a taken item adds to its bonus.
float Contribution(const TakenItem* item, const BonusNode& entry);

// ---- Indexes (index.cpp) ----
// The taken item of each symbol mirrors the taken lists at all times. The bonus totals are
// kept only for the length of one operation of the rules (from the outermost RulesScope):
// every change the rules make to a taken list, a level or a carried location within it goes
// through ItemAdded, ItemRemoved, ListReordered or ValuesChanged, which invalidate them.

// RulesScope (character.h) marks one operation of the rules.
using ::RulesScope;
// Within a scope: the total and the best of a bonus (op add, multiply or divide) from the
// index; false outside a scope or for another op.
bool IndexedBonus(uint8_t op, std::string_view name, float& total, float& best);
// How a bonus name is made from a key: the key is the text itself (a constant that lives as
// long as the program), a Symbol whose name it is, a skill whose name (cut to 93 characters)
// is followed by " Bonus", or a category whose name is followed by " Bonus".
enum class BonusNameForm : uint8_t { text, symbolName, ownBonus, categoryBonus };
// IndexedBonus for a name made from a key, which is looked up once per key; highIqGuns tells
// whether the name is "High IQ Guns Bonus".
bool IndexedBonusOf(uint8_t op, const void* key, BonusNameForm form, float& total,
                    bool& highIqGuns);
// The name made from a key.
std::string BonusName(const void* key, BonusNameForm form);
// BonusTotal of a name made from a key (bonus.cpp).
float BonusTotalOf(uint8_t op, const void* key, BonusNameForm form);
// Its INTEGER form.
int16_t BonusTotalIntegerOf(uint8_t op, const void* key, BonusNameForm form);
// Forgets everything (a new character, or module start).
void ClearIndexes();
// The first taken item of the symbol in the list of kind, or null.
TakenItem* IndexedTaken(const Symbol* symbol, SymbolKind kind);
// A new item at the front of its list.
void ItemAdded(TakenItem* item);
// An item unlinked from its list; nextOfSymbol is the next item of the same symbol, or null.
void ItemRemoved(TakenItem* item, const TakenItem* nextOfSymbol);
// A list that was put into another order.
void ListReordered(SymbolKind kind);
// The level or carried location of a taken item changed.
void ValuesChanged(const TakenItem* item);
// Sets a taken item's level.
void SetLevel(TakenItem* item, int16_t level);

// ---- The order of skill levels (order.cpp) ----
// Levels feed one another through bonuses and defaults. The graph of who feeds whom follows
// ItemAdded and ItemRemoved; ListReordered and ClearIndexes tell it of the rest.

// Skills and spells whose levels are computed together: one that no other level in the group
// feeds, or the members of a cycle (in list order, skills before spells).
struct SkillGroup {
  std::vector<TakenItem*> members;
  bool cycle = false;
};
// A taken skill or spell joined the graph, or left it.
void SkillGraphAdded(TakenItem* item);
void SkillGraphRemoved(const TakenItem* item);
// The skill or spell list was put into another order.
void SkillOrderStale();
// Forgets the graph (a new character).
void ClearSkillGraph();
// Every taken skill and spell, in groups, each group after those that feed it.
const std::vector<SkillGroup>& SkillOrder();


}  // namespace character_internal
