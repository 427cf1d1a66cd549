// The character record: creation, the taken lists, sorting, Take and the point totals.

#include <cmath>
#include <cstring>
#include <ctime>

#include "character/character.h"
#include "character/equipment.h"
#include "character/internal.h"
#include "genre/genre.h"
#include "tables/tables.h"

namespace character_internal {

// Keeps one character record in a static state and provides the operations on it. Items taken hang
// in linked lists, one per symbol kind; AddTaken and RemoveTaken change the links and report each
// change through ItemAdded and ItemRemoved, while FindTaken answers from an index instead of
// walking a list. InitCharacterModule blanks the state, and NewCharacter then gives the record its
// pool and starting values. Take only picks the rule function for a symbol's kind, and the point
// totals are summed afresh from the lists and attributes at each call.
bool IsTakenKind(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::advantage: case SymbolKind::disadvantage: case SymbolKind::quirk:
    case SymbolKind::skill: case SymbolKind::spell: case SymbolKind::equipment:
    case SymbolKind::package:
      return true;
    default:
      return false;
  }
}

CharacterState& State() {
  static CharacterState state;
  return state;
}

// Characters past symbolNameCapacity are ignored, so two longer names that differ only after that
// point count as the same.
bool SameName(std::string_view a, std::string_view b) {
  return a.substr(0, symbolNameCapacity) == b.substr(0, symbolNameCapacity);
}

const char* AttributeBonusName(uint8_t attributeIndex) {
  static const char* const names[4] = {"ST Bonus", "DX Bonus", "IQ Bonus", "HT Bonus"};
  return attributeIndex < 4 ? names[attributeIndex] : "";
}

int16_t BasedOnValue(const Symbol* skill) {
  // basedOn 4 (none): the relative level stands as the level.
  if (skill == nullptr) return 0;
  const uint8_t basedOn = FieldsOf(skill, SymbolPart::skill).basedOn;
  return basedOn > 3 ? 0 : State().record.attributes[basedOn];
}

float ItemPoints(const TakenItem* item) {
  if (item == nullptr) return 0.0f;
  switch (item->kind) {
    case SymbolKind::advantage: case SymbolKind::disadvantage: case SymbolKind::quirk:
      return static_cast<float>(ItemCost(item));
    // Only bought points count here, not freePoints. With 1.47 points, 2.94 + 0.1 gives 3.04, cut
    // to 3, so 1.5; with 1.3 points, 2.7 is cut to 2, so 1.0.
    case SymbolKind::skill: case SymbolKind::spell:
      // Each item's points count to the half point below, with 0.1 of tolerance.
      return static_cast<float>(TruncateToInteger(item->points * 2.0f + 0.1f)) / 2.0f;
    // The value is read from the symbol, so nothing stored on the taken item changes it.
    case SymbolKind::package: return FieldsOf(item->symbol, SymbolPart::package).packageValueA;
    default: return 0.0f;
  }
}

}  // namespace character_internal

using namespace character_internal;

namespace {

CalendarDate SystemDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become year 2024 and month 1.
  return CalendarDate{static_cast<int16_t>(local.tm_year + 1900),
                      static_cast<int16_t>(local.tm_mon + 1),
                      static_cast<int16_t>(local.tm_mday)};
}

void AppendTwoDigits(std::string& text, int value) {
  // The remainder is taken before the sign is dropped, so even the lowest int can be negated
  // without overflow. 2024 gives 24, and 5 is written as 05.
  value %= 100;
  if (value < 0) value = -value;
  text += static_cast<char>('0' + value / 10);
  text += static_cast<char>('0' + value % 10);
}


// A string_view must not be built from a null pointer, so a missing symbol or name becomes an
// empty view.
std::string_view NameOf(const Symbol* symbol) {
  return symbol != nullptr && symbol->name != nullptr ? std::string_view(symbol->name)
                                                       : std::string_view();
}

float KindTotal(SymbolKind kind) {
  float total = 0.0f;
  for (TakenNode* node = State().record.taken[static_cast<int>(kind)]; node; node = node->next)
    total += ItemPoints(node->item);
  return total;
}

float AttributeTotal() {
  float total = 0.0f;
  const Character& c = State().record;
  for (uint8_t i = 0; i < 4; ++i) total += static_cast<float>(AttributeCost(c.attributes[i], i));
  return total;
}

// A point total; withDisadvantages false leaves out disadvantages and quirks.
float Points(SymbolKind selector, bool withDisadvantages) {
  switch (selector) {
    case SymbolKind::attribute: return AttributeTotal();
    case SymbolKind::advantage:
    case SymbolKind::skill:
    case SymbolKind::spell:
    case SymbolKind::package: return KindTotal(selector);
    case SymbolKind::disadvantage:
    case SymbolKind::quirk: return withDisadvantages ? KindTotal(selector) : 0.0f;
    // As a selector, unknown asks for the grand total: attributes plus every kind that has points.
    // Equipment adds nothing.
    case SymbolKind::unknown: {
      float total = AttributeTotal() + KindTotal(SymbolKind::advantage);
      if (withDisadvantages)
        total += KindTotal(SymbolKind::disadvantage) + KindTotal(SymbolKind::quirk);
      return total + KindTotal(SymbolKind::skill) + KindTotal(SymbolKind::spell) +
             KindTotal(SymbolKind::package);
    }
    default:
      // Other kinds have no points.
      return 0.0f;
  }
}

}  // namespace

// This is a range test, so it depends on the order of the Difficulty values: one inserted between
// MAA and MAS would count as a maneuver too. IsMental works the same way.
bool IsManeuver(uint8_t difficulty) {
  return difficulty >= static_cast<uint8_t>(Difficulty::MAA) &&
         difficulty <= static_cast<uint8_t>(Difficulty::MAS);
}

bool IsMental(uint8_t difficulty) {
  return difficulty >= static_cast<uint8_t>(Difficulty::ME) &&
         difficulty <= static_cast<uint8_t>(Difficulty::MS);
}

void InitCharacterModule() {
  CharacterState& state = State();
  state.record = Character{};
  state.record.autoRecalc = true;
  state.record.giveDepth = 0;
  state.record.pool = nullptr;
  // With these pointers null, Today falls back to the system clock and TheRulesDialogue to its
  // fixed answerer.
  state.dateSource = nullptr;
  state.dialogue = nullptr;
  state.journal = nullptr;
  ClearIndexes();
}

void ResetGameState() {
  InitQStorage();
  InitSymbolTable();
  SetGenre(GenreRecord{});
  InitCharacterModule();
}

Character& TheCharacter() { return State().record; }

void SetDateSource(CalendarDate (*source)()) { State().dateSource = source; }

CalendarDate Today() {
  return State().dateSource != nullptr ? State().dateSource() : SystemDate();
}

// Each part has exactly two digits, so the text is always eight characters: 5 March 2024 gives
// 03/05/24.
std::string DateText(const CalendarDate& date) {
  std::string text;
  AppendTwoDigits(text, date.month);
  text += '/';
  AppendTwoDigits(text, date.day);
  text += '/';
  AppendTwoDigits(text, date.year);
  return text;
}

void SetRulesDialogue(RulesDialogue* dialogue) { State().dialogue = dialogue; }

RulesDialogue& TheRulesDialogue() {
  // Static because a reference to it is returned and must outlive the call.
  static FixedAnswerer answerer;
  RulesDialogue* dialogue = State().dialogue;
  return dialogue != nullptr ? *dialogue : answerer;
}

// autoRecalc and giveDepth keep their values here, which is why ScratchCharacter sets them itself
// before calling this.
void NewCharacter(bool isTemplate) {
  Character& c = State().record;
  DisposeHeap(c.pool);
  ClearIndexes();
  ++State().generation;
  c.pool = NewHeap();
  // Paired with the Pop at the end; a return added between them would leave the pool pushed.
  Push(c.pool);

  SetFieldText(c.name, "None");
  SetFieldText(c.playerName, "None");
  SetFieldText(c.namePrefix, "");
  SetFieldText(c.nameSuffix, "");
  c.isTemplate = isTemplate;

  const std::string created = DateText(Today());
  // Copies dateCapacity bytes whatever the text's length, so that constant may be at most 9: the
  // eight characters of DateText and the closing null.
  std::memcpy(c.dateCreated, created.data(), dateCapacity);

  for (auto& text : c.appearance) SetFieldText(text, "");
  SetFieldText(c.background, "");
  for (auto& value : c.attributes) value = 10;
  c.basicSpeed = 5.0f;
  c.dodge = 5;
  c.basicMove = 5.0f;
  c.move = 5;
  c.moneySpent = 0;
  for (auto& weight : c.carriedWeight) weight = 0.0f;
  c.encumbrance = 0;
  c.travelEncumbrance = 0;
  // The old nodes belonged to the disposed pool, so the heads are dropped without walking the
  // lists.
  for (auto& list : c.taken) list = nullptr;
  c.counters = nullptr;
  RebuildCounters();
  Pop();
}

void SetAutoRecalc(bool on) { State().record.autoRecalc = on; }

TakenItem* FindTaken(const Symbol* symbol, SymbolKind kind) {
  if (symbol == nullptr || !IsTakenKind(kind)) return nullptr;
  return IndexedTaken(symbol, kind);
}

void ForEachTaken(SymbolKind kind, const Symbol* category,
                  const std::function<bool(TakenItem*)>& visit) {
  if (static_cast<int>(kind) >= symbolKindCount) return;
  for (TakenNode* node = State().record.taken[static_cast<int>(kind)]; node;) {
    // Read the next node first, so a visit may remove the item it is given.
    TakenNode* next = node->next;
    // A null category lets every item through; otherwise the same Symbol object is required, not
    // just an equal name. A visit that returns false ends the walk.
    if (category == nullptr || node->item->symbol->category == category)
      if (!visit(node->item)) return;
    node = next;
  }
}

// New items go to the front, so an unsorted list runs from newest to oldest. No check is made for
// an item already taken with this symbol, and points and levels are left to the caller.
TakenItem* AddTaken(Symbol* symbol) {
  TakenItem* item = NewInCharacterPool<TakenItem>();
  item->symbol = symbol;
  item->kind = symbol->kind;
  TakenNode* node = NewInCharacterPool<TakenNode>();
  node->item = item;
  TakenNode*& list = State().record.taken[static_cast<int>(symbol->kind)];
  node->next = list;
  list = node;
  ItemAdded(item);
  return item;
}

// The item must stay readable after it is unlinked, because RemoveSkillItem still reads its
// symbol.
void RemoveTaken(TakenItem* item) {
  if (item == nullptr || static_cast<int>(item->kind) >= symbolKindCount) return;
  // Holding the address of the link itself lets the head and a middle node be unlinked by the same
  // assignment.
  for (TakenNode** link = &State().record.taken[static_cast<int>(item->kind)]; *link;
       link = &(*link)->next) {
    if ((*link)->item == item) {
      *link = (*link)->next;
      // Looks behind the removed place for another item of the same symbol to hand to ItemRemoved.
      // Removing the first A from A, B, A passes the second A; with none behind, null is passed.
      const TakenItem* next = nullptr;
      for (const TakenNode* node = *link; node != nullptr && next == nullptr; node = node->next)
        if (node->item->symbol == item->symbol) next = node->item;
      ItemRemoved(item, next);
      return;
    }
  }
}

// For a skill with techLevel the result lies in one shared buffer, so the next such call
// overwrites it; otherwise the symbol's own name is returned.
const char* DisplayName(const TakenItem* item) {
  if (item == nullptr || item->symbol == nullptr) return "";
  const Symbol* symbol = item->symbol;
  if (symbol->kind != SymbolKind::skill || !symbol->techLevel) return symbol->name;
  char* buffer = State().displayBuffer;
  // Cutting three characters leaves room for the suffix within symbolNameCapacity.
  std::string_view name = NameOf(symbol).substr(0, symbolNameCapacity - 3);
  std::memcpy(buffer, name.data(), name.size());
  // Four bytes, so the closing null is copied along with the suffix.
  std::memcpy(buffer + name.size(), "/TL", 4);
  return buffer;
}

// Which amounts matter depends on the kind: the point amounts reach only skills and spells,
// freeDelta only advantages, disadvantages and quirks, and equipment uses levelDelta alone. A null
// symbol or another kind changes nothing.
void Take(Symbol* symbol, int16_t levelDelta, int16_t setLevel, int16_t freeDelta,
          float pointsDelta, float setPoints, float freePointsDelta) {
  if (symbol == nullptr) return;
  RulesScope scope;
  switch (symbol->kind) {
    case SymbolKind::attribute:
      ChangeAttribute(symbol, levelDelta, setLevel);
      break;
    case SymbolKind::advantage: case SymbolKind::disadvantage: case SymbolKind::quirk:
      TakeAdvantage(symbol, levelDelta, setLevel, freeDelta);
      break;
    case SymbolKind::skill: case SymbolKind::spell:
      TakeSkill(symbol, levelDelta, setLevel, pointsDelta, setPoints, freePointsDelta);
      break;
    case SymbolKind::equipment:
      TakeEquipment(symbol, levelDelta);
      break;
    case SymbolKind::package:
      TakePackage(symbol, levelDelta, setLevel);
      break;
    default:
      break;
  }
}

float PointsByKind(SymbolKind selector) {
  RulesScope scope;
  return Points(selector, true);
}

// Asked for disadvantages or quirks alone, this gives 0; asked for unknown, it gives the grand
// total less those two kinds.
float PointsWithoutDisadvantages(SymbolKind selector) {
  RulesScope scope;
  return Points(selector, false);
}
