// Attributes, advantages, disadvantages, quirks and packages: costs, taking, attribute bonuses,
// gives, and the movement values.

#include <cstdint>
#include <vector>

#include "character/character.h"
#include "character/equipment.h"
#include "character/internal.h"
#include "tables/tables.h"

using namespace character_internal;

namespace {

constexpr const char* modifiersReminder =
    "There are modifiers available for this item (press -space- then -M-)";


// The level change of a taken advantage-kind item.
void ChangeAdvantage(TakenItem* item, int16_t levelDelta, int16_t setLevel, int16_t freeDelta) {
  const Symbol* symbol = item->symbol;
  int16_t level = (levelDelta != 0 || (freeDelta != 0 && setLevel == 0))
                      ? static_cast<int16_t>(item->level + levelDelta + freeDelta)
                      : setLevel;
  item->freeLevels = static_cast<int16_t>(item->freeLevels + freeDelta);
  if (item->freeLevels < 0) item->freeLevels = 0;
  if (level > symbol->maxIncrements) level = symbol->maxIncrements;
  if (level != item->level)
    ApplyAttributeBonuses(static_cast<int16_t>(level - item->level), symbol->bonuses);
  if (level <= 0) {
    RemoveTaken(item);
    ApplyGives(symbol, -1);
  } else {
    SetLevel(item, level);
  }
}

// What is left to give of one package taken (or given) m times: the gives from next on, then
// the equipment; recalculating at the end when it was taken at the outermost level.
struct PackageStep {
  const Symbol* symbol;
  int16_t m;
  const GivesNode* next;
  bool equipment;
  bool recalcAfter;
};

// The start of taking a package: its new level, and the attribute bonuses of the change. The
// new level is in place before the gives run, so a package that gives itself (directly or
// through another package) finds its change already made instead of giving forever. Adds the
// step of what it gives to the work list, or nothing when the take takes nothing.
void EnterPackage(Symbol* symbol, int16_t levelDelta, int16_t setLevel,
                  std::vector<PackageStep>& work) {
  NotePointsChange(symbol);
  TakenItem* item = FindTaken(symbol, SymbolKind::package);
  if (item == nullptr) {
    if (levelDelta <= 0 && setLevel <= 0) return;  // as for advantages
    item = AddTaken(symbol);
  }
  int16_t level = levelDelta != 0 ? static_cast<int16_t>(item->level + levelDelta) : setLevel;
  if (level > 1) level = 1;
  int16_t change = static_cast<int16_t>(level - item->level);
  if (level <= 0) RemoveTaken(item);
  else SetLevel(item, level);
  const bool gives = change != 0 && TheCharacter().autoRecalc;
  if (change != 0) ApplyAttributeBonuses(change, symbol->bonuses);
  work.push_back({symbol, change, gives ? symbol->gives : nullptr, !gives, true});
}

// Works through the list until it is empty. A package given by a package is entered in place
// (its step goes on top), so a chain of packages is as deep in the list as it is long and never
// deeper on the stack.
void GivePackages(std::vector<PackageStep>& work) {
  Character& c = TheCharacter();
  while (!work.empty()) {
    PackageStep& step = work.back();
    const GivesNode* g = step.next;
    if (g == nullptr) {
      if (!step.equipment) {
        step.equipment = true;
        step.next = EquipmentGivenOf(step.symbol);
        continue;
      }
      const bool recalc = step.recalcAfter;
      work.pop_back();
      if (recalc && c.autoRecalc && c.giveDepth == 0) RecalcAll();
      continue;
    }
    step.next = g->next;
    Symbol* target = g->target;
    if (target == nullptr) continue;
    const int16_t times = static_cast<int16_t>(step.m * g->level);
    if (step.equipment) {
      // A name never defined as equipment is not taken as equipment.
      if (target->kind == SymbolKind::equipment) TakeEquipment(target, times);
      continue;
    }
    switch (target->kind) {
      case SymbolKind::skill: case SymbolKind::spell:
        Take(target, 0, 0, 0,
             static_cast<float>(step.m) * HalfPoints(SkillPointCost(target->difficulty, g->level)));
        break;
      case SymbolKind::package:
        EnterPackage(target, times, 0, work);  // step may now be dangling
        break;
      case SymbolKind::advantage: case SymbolKind::disadvantage: case SymbolKind::quirk:
        Take(target, times);
        break;
      default:
        break;
    }
  }
}

}  // namespace

int16_t AttributeCost(int16_t value, uint8_t attributeIndex) {
  const char* name = AttributeBonusName(attributeIndex);
  int16_t m = BonusTotalInteger(opMultiply, name);
  int16_t a = BonusTotalInteger(opAdd, name);
  // A multiplier total that rounds to 0 counts as no multiplier.
  if (m == 0) m = 1;
  return AttributePointCost(static_cast<int16_t>(value / m - a));
}

int16_t ItemCost(const TakenItem* item) {
  if (item == nullptr || item->symbol == nullptr) return 0;
  const Symbol& symbol = FieldsOf(item->symbol, SymbolPart::advantage);
  int16_t level = item->level;
  int16_t free = item->freeLevels;
  // Free levels make the initial cost disappear altogether.
  int16_t base = free != 0
                     ? static_cast<int16_t>((level - free) * symbol.incrementCost)
                     : static_cast<int16_t>((level - 1) * symbol.incrementCost +
                                            symbol.initialCost);
  return ModifiedValue("Point Cost", base, item->modifiers);
}

void ChangeAttribute(Symbol* attribute, int16_t delta, int16_t newValue) {
  if (attribute == nullptr) return;
  const uint8_t index = FieldsOf(attribute, SymbolPart::attribute).attributeIndex;
  if (index > 3) return;
  RulesScope scope;
  int16_t& value = TheCharacter().attributes[index];
  // Worked in 32 bits, so a step too large for an INTEGER is refused, not wrapped.
  int32_t wanted = newValue;
  if (delta != 0) {
    int32_t step = delta;
    int16_t m = BonusTotalInteger(opMultiply, AttributeBonusName(index));
    if (m != 0) step *= m;
    wanted = int32_t{value} + step;
  }
  if (wanted >= 1 && wanted <= 32767) value = static_cast<int16_t>(wanted);
  // Whatever the attribute: ST sets the encumbrance limits, and every attribute can reach
  // movement and encumbrance through the skills and bonuses it feeds.
  RecalcAll();
}

void TakeAdvantage(Symbol* symbol, int16_t levelDelta, int16_t setLevel, int16_t freeDelta) {
  if (symbol == nullptr || !IsAdvantageKind(symbol->kind)) return;
  RulesScope scope;
  NotePointsChange(symbol);
  Character& c = TheCharacter();
  TakenItem* item = FindTaken(symbol, symbol->kind);
  if (item == nullptr) {
    // A level of 0 or below set on an item not taken takes nothing (and so cannot take back
    // attribute bonuses and gives it never applied).
    if (levelDelta <= 0 && freeDelta <= 0 && setLevel <= 0) return;
    item = AddTaken(symbol);
    ++c.giveDepth;
    ChangeAdvantage(item, levelDelta, setLevel, freeDelta);
    --c.giveDepth;
    ApplyGives(symbol, +1);
    if (symbol->extraCategories != nullptr && c.autoRecalc) TheRulesDialogue().Remind(modifiersReminder);
  } else {
    ChangeAdvantage(item, levelDelta, setLevel, freeDelta);
  }
  // Bonuses reach skill levels, movement and the encumbrance limits alike.
  if (c.autoRecalc && c.giveDepth == 0) RecalcAll();
}

void TakePackage(Symbol* symbol, int16_t levelDelta, int16_t setLevel) {
  if (symbol == nullptr || symbol->kind != SymbolKind::package) return;
  RulesScope scope;
  std::vector<PackageStep> work;
  EnterPackage(symbol, levelDelta, setLevel, work);
  GivePackages(work);
}

void ApplyAttributeBonuses(int16_t change, const BonusNode* bonuses) {
  Character& c = TheCharacter();
  if (!c.autoRecalc) return;
  for (uint8_t i = 0; i < 4; ++i) {
    const Symbol* bonus = Lookup(AttributeBonusName(i), SymbolKind::bonus, nullptr);
    Symbol* attribute = Lookup(attributeNames[i], SymbolKind::attribute, nullptr);
    if (bonus == nullptr || attribute == nullptr || attribute->kind != SymbolKind::attribute)
      continue;
    for (const BonusNode* e = bonuses; e; e = e->next) {
      if (e->target != bonus || e->op != opAdd) continue;
      int16_t amount = e->isReal ? TruncateToInteger(e->realValue * static_cast<float>(change))
                                 : static_cast<int16_t>(change * e->intValue);
      Take(attribute, amount);
    }
    int16_t f = 1;
    for (const BonusNode* e = bonuses; e; e = e->next) {
      if (e->target != bonus || e->op != opMultiply) continue;
      f = e->isReal ? TruncateToInteger(e->realValue * static_cast<float>(f))
                    : static_cast<int16_t>(f * e->intValue);
    }
    if (f > 1) {
      if (change > 0) {
        Take(attribute, static_cast<int16_t>(c.attributes[i] * (f - 1) * change));
      } else {
        // Dropping divides once, whatever the size of the change.
        c.attributes[i] = static_cast<int16_t>(c.attributes[i] / f);
        Take(attribute);
      }
    }
  }
}

void ApplyGives(const Symbol* symbol, int16_t m) {
  Character& c = TheCharacter();
  if (symbol == nullptr || !c.autoRecalc) return;
  ++c.giveDepth;
  for (const GivesNode* g = GivesOf(symbol); g; g = g->next) {
    Symbol* target = g->target;
    if (target == nullptr) continue;
    switch (target->kind) {
      case SymbolKind::skill: case SymbolKind::spell:
        Take(target, 0, 0, 0, 0.0f, 0.0f,
             static_cast<float>(m) * HalfPoints(SkillPointCost(target->difficulty, g->level)));
        break;
      case SymbolKind::package:
        Take(target, static_cast<int16_t>(m * g->level));
        break;
      case SymbolKind::advantage: case SymbolKind::disadvantage: case SymbolKind::quirk:
        Take(target, 0, 0, static_cast<int16_t>(m * g->level));
        break;
      default:
        break;
    }
  }
  --c.giveDepth;
}

void ApplyPackageGives(const Symbol* symbol, int16_t m) {
  if (symbol == nullptr || !TheCharacter().autoRecalc) return;
  std::vector<PackageStep> work{{symbol, m, GivesOf(symbol), false, false}};
  GivePackages(work);
}

void RecalcMovement() {
  RulesScope scope;
  Character& c = TheCharacter();
  c.basicSpeed = BonusTotal(opAdd, "Speed Bonus") +
                 static_cast<float>(static_cast<int16_t>(c.attributes[1] + c.attributes[3])) / 4.0f;
  float mb = BonusTotal(opAdd, "Move Bonus");
  c.dodge = static_cast<int16_t>(TruncateToInteger(c.basicSpeed + mb + 0.0001f) +
                                 BonusTotalInteger(opAdd, "Active Defense Bonus") +
                                 BonusTotalInteger(opAdd, "Dodge Bonus"));
  c.basicMove = c.basicSpeed + BonusTotal(opAdd, "MoveOnly Bonus") + mb;
  c.move = TruncateToInteger(c.basicMove + 0.0001f);
}

void RecalcAll() {
  if (RecalcPutOff()) return;
  RulesScope scope;
  RecalcSkills();
  RecalcMovement();
  RecalcEquipment();
}

