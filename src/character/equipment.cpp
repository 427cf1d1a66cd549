// The equipment side of the character: quantities, carried locations, money and weight totals,
// encumbrance, and the armour, shield and weapon values after bonuses and modifiers.

#include "character/equipment.h"

#include <algorithm>
#include <string>

#include "character/internal.h"
#include "tables/tables.h"

namespace {

constexpr int32_t integerMin = -32768;
constexpr int32_t integerMax = 32767;

int16_t ClampToInteger(int32_t value) {
  return static_cast<int16_t>(std::clamp(value, integerMin, integerMax));
}

// Only equipment always carried or carried counts as armour, as shield and for bonuses.
bool IsWorn(const TakenItem* item) { return item->inUse <= carriedConcealed; }

// Calls visit(item) for every taken equipment item in list order.
template <class Visit>
void ForEachEquipment(Visit visit) {
  for (TakenNode* node = TheCharacter().taken[static_cast<int>(SymbolKind::equipment)]; node;
       node = node->next)
    visit(node->item);
}

// The armour record of a worn item of the type, else null.
const ArmourRecord* WornArmour(const TakenItem* item, EquipmentType type) {
  if (!IsWorn(item) || EquipmentTypeOf(item->symbol) != type) return nullptr;
  return ArmourOf(item->symbol);
}

// Weight in whole pounds, a fraction counting as the next pound. A negative total (items
// entered with negative weights) counts as nothing rather than wrapping to a huge load.
uint16_t WholePounds(float weight) {
  const int16_t pounds = TruncateToInteger(weight + 0.99f);
  return pounds < 0 ? 0 : static_cast<uint16_t>(pounds);
}

// The skill level a weapon or shield is used at: the taken skill's level, else its best default.
int16_t LevelInSkill(const Symbol* skill) {
  if (skill == nullptr) return 0;
  if (const TakenItem* taken = FindTaken(skill, skill->kind)) return SkillLevel(taken);
  return BestDefault(skill, true);
}

// An item's bonuses count once it is taken and carried; skill levels, movement and the
// encumbrance limits that read them follow at once instead of at the next unrelated change.
void FollowEquipmentBonuses(const Symbol* symbol) {
  const Character& c = TheCharacter();
  if (symbol->bonuses == nullptr || !c.autoRecalc || c.giveDepth != 0) return;
  RecalcAll();
}

}  // namespace

void TakeEquipment(Symbol* symbol, int16_t delta) {
  if (symbol == nullptr) return;
  character_internal::RulesScope scope;
  TakenItem* item = FindTaken(symbol, SymbolKind::equipment);
  const bool wasTaken = item != nullptr;
  if (item == nullptr) item = AddTaken(symbol);
  // No upper limit is set on quantities; they stop at the end of the INTEGER range.
  const int32_t quantity = int32_t{item->quantity} + delta;
  item->quantity = quantity < 0 ? 0 : ClampToInteger(quantity);
  if (item->quantity == 0) RemoveTaken(item);
  if (TheCharacter().autoRecalc) RecalcEquipment();
  if (wasTaken != (item->quantity != 0)) FollowEquipmentBonuses(symbol);
}

void SetCarried(Symbol* symbol, char letter, char sortChar) {
  TakenItem* item = FindTaken(symbol, SymbolKind::equipment);
  if (item == nullptr) return;
  if (letter != '\0') {
    item->inUse = carriedElsewhere;
    const char folded = (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
    for (uint8_t location = 0; location < carriedLocationCount; ++location)
      if (carriedLetters[location] == folded) item->inUse = location;
    character_internal::ValuesChanged(item);
    // While a save file is read, only the value is stored: the reader recalculates at its end.
    if (!TheCharacter().autoRecalc) return;
    RecalcEquipment();
    FollowEquipmentBonuses(symbol);
  } else if (sortChar != '\0') {
    item->sortChar = static_cast<uint8_t>(sortChar);
    // The reader sorts the lists once at its end.
    if (TheCharacter().autoRecalc) SortTaken(SymbolKind::equipment);
  }
}

int32_t EquipmentCost(const TakenItem* item) {
  if (item == nullptr || item->symbol == nullptr) return 0;
  const int64_t each = ModifiedValueLong("$ Cost", FieldsOf(item->symbol, SymbolPart::equipment).cost, item->modifiers);
  return static_cast<int32_t>(std::clamp<int64_t>(each * item->quantity, INT32_MIN, INT32_MAX));
}

float EquipmentWeight(const TakenItem* item) {
  if (item == nullptr || item->symbol == nullptr) return 0.0f;
  return ModifiedValueReal("Weight Bonus",
                           FieldsOf(item->symbol, SymbolPart::equipment).weight *
                               static_cast<float>(item->quantity),
                           item->modifiers);
}

void RecalcEquipment() {
  if (character_internal::RecalcPutOff()) return;
  character_internal::RulesScope scope;
  Character& c = TheCharacter();
  int64_t money = 0;
  std::fill(std::begin(c.carriedWeight), std::end(c.carriedWeight), 0.0f);
  ForEachEquipment([&](const TakenItem* item) {
    money += EquipmentCost(item);
    const int location = std::min<int>(item->inUse, carriedElsewhere);
    c.carriedWeight[location] += EquipmentWeight(item);
  });
  c.moneySpent = static_cast<int32_t>(std::clamp<int64_t>(money, INT32_MIN, INT32_MAX));
  const float combat = c.carriedWeight[carriedAlways] + c.carriedWeight[carriedConcealed];
  c.encumbrance = EncumbranceLevelFor(WholePounds(combat));
  c.travelEncumbrance = EncumbranceLevelFor(WholePounds(combat + c.carriedWeight[carriedInPack]));
}

int16_t EncumbranceMultiplier(EncumbranceLevel level) {
  if (level >= encumbranceLevelCount) level = extraHeavyEncumbrance;
  const std::string own = std::string(encumbranceLevelNames[level]) + " Encumbrance Bonus";
  constexpr std::string_view general = "Encumbrance Bonus";
  auto sum = [&](uint8_t op) {
    return int32_t{BonusTotalInteger(op, own)} + BonusTotalInteger(op, general);
  };
  return EncumbranceFactor(BaseEncumbranceMultiplier(level), sum(opAdd), sum(opMultiply),
                           sum(opDivide));
}

EncumbranceLevel EncumbranceLevelFor(uint16_t weight) {
  const auto ST = static_cast<uint16_t>(TheCharacter().attributes[0]);
  return EncumbranceLevelForFactors(weight, ST,
                                    {EncumbranceMultiplier(0), EncumbranceMultiplier(1),
                                     EncumbranceMultiplier(2), EncumbranceMultiplier(3)});
}

int16_t ArmourDR(uint32_t locations) {
  int32_t total = 0;
  ForEachEquipment([&](const TakenItem* item) {
    const ArmourRecord* armour = WornArmour(item, EquipmentType::armour);
    if (armour != nullptr && (armour->coverage & locations) != 0)
      total += ModifiedValue("DR Bonus", static_cast<int16_t>(armour->DR), item->modifiers);
  });
  return ClampToInteger(total + BonusTotalInteger(opAdd, "DR Bonus"));
}

int16_t ArmourPD(uint32_t locations) {
  int16_t best = 0;
  ForEachEquipment([&](const TakenItem* item) {
    const ArmourRecord* armour = WornArmour(item, EquipmentType::armour);
    if (armour != nullptr && (armour->coverage & locations) != 0)
      best = std::max(best, ModifiedValue("PD Bonus", static_cast<int16_t>(armour->PD),
                                          item->modifiers));
  });
  return ClampToInteger(int32_t{best} + BonusTotalInteger(opAdd, "PD Bonus"));
}

TakenItem* FindShield() {
  TakenItem* shield = nullptr;
  ForEachEquipment([&](TakenItem* item) {
    if (shield == nullptr && WornArmour(item, EquipmentType::shield) != nullptr) shield = item;
  });
  return shield;
}

int16_t ShieldPD() {
  const TakenItem* shield = FindShield();
  if (shield == nullptr) return 0;
  return ModifiedValue("PD Bonus", static_cast<int16_t>(ArmourOf(shield->symbol)->PD),
                       shield->modifiers);
}

int16_t ShieldSkillLevel() {
  const Symbol* skill = Lookup("Shield", SymbolKind::skill);
  if (skill == nullptr || skill->kind != SymbolKind::skill) return 0;
  return LevelInSkill(skill);
}

DamageEntries WeaponDamage(const TakenItem* item) {
  const WeaponRecord* weapon = item != nullptr ? WeaponOf(item->symbol) : nullptr;
  if (weapon == nullptr) return DamageEntries{};
  DamageEntries damage = weapon->damage;
  for (DamageEntry& entry : damage) {
    entry.dice = ModifiedValue("Damage Dice Bonus", entry.dice, item->modifiers);
    entry.adds = ModifiedValue("Damage Add Bonus", entry.adds, item->modifiers);
  }
  return damage;
}

int16_t WeaponSkillLevel(const TakenItem* item) {
  const WeaponRecord* weapon = item != nullptr ? WeaponOf(item->symbol) : nullptr;
  if (weapon == nullptr) return 0;
  return ModifiedValue("Weapon Skill Bonus", LevelInSkill(weapon->skill), item->modifiers);
}

int16_t WeaponMalfunction(const TakenItem* item) {
  const WeaponRecord* weapon = item != nullptr ? WeaponOf(item->symbol) : nullptr;
  if (weapon == nullptr) return 0;
  return ModifiedValue("Malf Bonus", weapon->Malf, item->modifiers);
}

int16_t WeaponAccuracy(const TakenItem* item) {
  const WeaponRecord* weapon = item != nullptr ? WeaponOf(item->symbol) : nullptr;
  if (weapon == nullptr) return 0;
  return ModifiedValue("Acc Bonus", weapon->Acc, item->modifiers);
}
