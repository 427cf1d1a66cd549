// The sheet's figures: every value a sheet shows, and its text, in one place.

#include "html/figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "text/text.h"

namespace sheet {
namespace {

// Works out the numbers a character sheet shows and turns them into text, so that the writers of
// the sheet only place them. Numeric functions such as ShownMove or WeaponParry come first, and
// text functions build on them. Some take the character as an argument while others read
// TheCharacter(), so both must mean the same character. Many sums are formed in 32 bits and
// clamped back to 16. SortTakenLists reorders the taken lists and belongs before any walk whose
// order matters.
constexpr uint8_t noBaseAttribute = 4;
constexpr int16_t difficultyCount = 15;
constexpr std::size_t rofCapacity = 80;
constexpr std::size_t descriptionCapacity = 80;

// Limits a value instead of letting it wrap: 40000 becomes 32767.
int16_t Clamped(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// Bit n stands for location number n, so {3, 4} gives 8 + 16 = 24. Numbers must stay below 32.
constexpr uint32_t Locations(std::initializer_list<int> numbers) {
  uint32_t set = 0;
  for (int n : numbers) set |= uint32_t{1} << n;
  return set;
}

// Thrust adds plus a punch or kick's own adds, never below -5 in all.
int16_t StrikeAdds(int16_t thrustAdds, int32_t strikeAdds) {
  // With thrust adds of -4 and strike adds of -2 the sum would be -6, so the strike adds become -1
  // and the result is -5.
  if (thrustAdds + strikeAdds < -5) strikeAdds = -5 - thrustAdds;
  return Clamped(thrustAdds + strikeAdds);
}

bool HasTaken(SymbolKind kind) {
  return TheCharacter().taken[static_cast<int>(kind)] != nullptr;
}

bool HasRateOfFire(const WeaponRecord& record) {
  return record.RoF != nullptr && record.RoF[0] != '\0';
}

// The sign is written separately, so the number is printed without its own minus.
std::string SignAndMagnitude(int32_t value) {
  std::string text(1, SignChar(static_cast<int16_t>(value)));
  text += std::to_string(std::abs(value));
  return text;
}

// Joins a weapon's damage entries with commas. An entry based on swing or thrust has the
// character's dice and adds added: 0 dice and 2 adds on a swing of 1 die and 1 add print as 1 die
// and 3 adds. Other entries stand as they are.
std::string DamageText(const TakenItem* item, const BasicDamageResult& basic) {
  std::string text;
  for (const DamageEntry& entry : WeaponDamage(item)) {
    // The first entry without a damage type ends the list, which also keeps the index into
    // damageTypeNames in range.
    if (entry.type >= damageNone) break;
    if (!text.empty()) text += ", ";
    int32_t dice = entry.dice;
    int32_t adds = entry.adds;
    if (entry.base == baseSwing) {
      dice += basic.swingDice;
      adds += basic.swingAdds;
    } else if (entry.base == baseThrust) {
      dice += basic.thrustDice;
      adds += basic.thrustAdds;
    }
    text += std::to_string(static_cast<uint16_t>(dice));
    text += SignAndMagnitude(static_cast<int16_t>(adds));
    text += ' ';
    // Only the first three letters of the type name are shown.
    text += std::string_view(damageTypeNames[entry.type]).substr(0, 3);
  }
  return text;
}

}  // namespace

void SortTakenLists() {
  // The kinds are listed by hand, so another kind that needs sorting has to be added here.
  for (SymbolKind kind : {SymbolKind::skill, SymbolKind::spell, SymbolKind::advantage,
                          SymbolKind::disadvantage, SymbolKind::quirk, SymbolKind::equipment,
                          SymbolKind::package})
    SortTaken(kind);
}

// ---- Number and name texts ----

std::string RealText(int16_t width, int16_t decimals, float value) {
  // Decimals are limited to 0 to 9. With width 4 and one decimal, 2.5 becomes " 2.5" and 3.0
  // becomes "   3".
  std::string text = FixedDecimalText(value, static_cast<int16_t>(std::clamp<int>(decimals, 0, 9)));
  // Zeros are removed only when there is a decimal point; otherwise 10 would turn into 1.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // Pads on the left only. Text longer than the width is kept whole.
  if (width > 0 && text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

// Negative values keep their sign. Others pass through 16 unsigned bits, so 0 to 65535 print
// unchanged.
std::string CountText(int32_t value) {
  return value < 0 ? std::to_string(value) : std::to_string(static_cast<uint16_t>(value));
}

std::string DiceText(int32_t dice, int32_t adds) {
  return std::to_string(static_cast<uint16_t>(dice)) + SignedText(static_cast<int16_t>(adds));
}

std::string FullNameText(const Character& character) {
  std::string text;
  std::string_view prefix = FieldText(character.namePrefix);
  // The blank belongs to the prefix, so a name without one doesn't start with a space.
  if (!prefix.empty()) text.append(prefix).append(" ");
  text.append(FieldText(character.name)).append(" ").append(FieldText(character.nameSuffix));
  return text;
}

std::string DescriptionText(const Character& character) {
  std::string text;
  for (const auto& entry : character.appearance) {
    std::string_view part = FieldText(entry);
    // Skipping empty entries before the separator is added prevents doubled or leading commas.
    if (part.empty()) continue;
    if (!text.empty()) text += ", ";
    text += part;
  }
  return text;
}

std::string TodayText() { return DateText(Today()); }

// ---- Attribute and combat block ----

std::string AttributeCostText(const Character& character, uint8_t index) {
  int16_t cost = AttributeCost(character.attributes[index], index);
  // An attribute that costs nothing shows dashes in place of a zero.
  return cost == 0 ? std::string("--") : SignedText(cost);
}

// Based on ST, while HitPoints starts from HT. Both add the named bonus from the data.
int16_t FatiguePoints(const Character& character) {
  return Clamped(int32_t{character.attributes[indexST]} +
                 BonusTotalInteger(opAdd, "Fatigue Points Bonus"));
}

int16_t HitPoints(const Character& character) {
  return Clamped(int32_t{character.attributes[indexHT]} +
                 BonusTotalInteger(opAdd, "Hit Points Bonus"));
}

// The label is also the key to the bonus: " Bonus" is appended and the result looked up, so
// rewording a label on the sheet cuts it off from its bonus. The value doesn't go below 0.
int16_t SenseValue(const Character& character, std::string_view label) {
  int32_t value = int32_t{character.attributes[indexIQ]} +
                  BonusTotalInteger(opAdd, std::string(label) + " Bonus");
  return Clamped(std::max<int32_t>(value, 0));
}

// The encumbrance level is subtracted as a number: move 5 at level 2 gives 3. The lowest result is
// 1 here but 0 in ShownDodge.
int16_t ShownMove(const Character& character) {
  return Clamped(std::max<int32_t>(character.move - int32_t{character.encumbrance}, 1));
}

int16_t ShownDodge(const Character& character) {
  return Clamped(std::max<int32_t>(character.dodge - int32_t{character.encumbrance}, 0));
}

// A tenth of the swimming level after encumbrance: level 12 at encumbrance 1 gives 12 - 2 = 10, so
// a move of 1.0. If the skill isn't taken, its best default is used; if the data has no such
// skill, the level is 0.
float SwimmingMove(const Character& character) {
  int32_t level = 0;
  if (Symbol* swimming = Lookup("Swimming", SymbolKind::skill); swimming != nullptr) {
    if (TakenItem* taken = FindTaken(swimming, SymbolKind::skill); taken != nullptr)
      level = taken->level;
    else
      level = BestDefault(swimming, true);
  }
  level = std::max<int32_t>(level - 2 * int32_t{character.encumbrance}, 0);
  return static_cast<float>(level) / 10.0f;
}

std::vector<DamageLine> DamageLines(const BasicDamageResult& damage) {
  // Punch and kick use the thrust dice and differ only in adds. Thrust adds of -1 with no bonuses
  // give -3 for a punch and -1 for a kick.
  int16_t punch = StrikeAdds(damage.thrustAdds,
                             -2 + int32_t{BonusBestInteger(opAdd, "Punching Damage Bonus")});
  int16_t kick = StrikeAdds(damage.thrustAdds, BonusBestInteger(opAdd, "Kicking Damage Bonus"));
  return {{"Thrust", damage.thrustDice, damage.thrustAdds},
          {"Swing", damage.swingDice, damage.swingAdds},
          {"Punch *", damage.thrustDice, punch},
          {"Kick *", damage.thrustDice, kick}};
}

// Half the shield level, rounded down, plus the bonus: level 13 gives 6 before bonuses. Level 0
// means no block at all, which callers must keep apart from a block of 0.
std::optional<int16_t> BlockValue() {
  int16_t shieldLevel = ShieldSkillLevel();
  if (shieldLevel == 0) return std::nullopt;
  // The active defense bonus counts as it does for Dodge.
  return Clamped(int32_t{shieldLevel} / 2 + BonusTotalInteger(opAdd, "Active Defense Bonus"));
}

std::string BlockText() {
  const std::optional<int16_t> block = BlockValue();
  // Without a block the sheet shows an empty blank to fill in.
  return block ? CountText(*block) : std::string("__/__");
}

// Only a weapon with a skill and no accuracy value can parry. Its value is half the skill level,
// rounded down, plus the bonus, so level 15 gives 7 before bonuses.
std::optional<int16_t> WeaponParry(const ListedWeapon& weapon) {
  if (weapon.record->skill == nullptr || weapon.record->Acc != noAccuracy) return std::nullopt;
  return Clamped(int32_t{WeaponSkillLevel(weapon.item)} / 2 +
                 BonusTotalInteger(opAdd, "Active Defense Bonus"));
}

// Looks at all weapons, not only the listed ones, so a good parry counts even if its weapon has no
// row in the table. The result is empty if no weapon can parry.
std::optional<int16_t> BestParry() {
  std::optional<int16_t> best;
  for (const ListedWeapon& weapon : AllWeapons())
    if (const std::optional<int16_t> parry = WeaponParry(weapon); parry && (!best || *parry > *best))
      best = parry;
  return best;
}

// One entry per armour column; the last number is added to the armour's DR. The order must match
// locationColumnNames, where the first two columns are both "Head".
const LocationColumn locationColumns[locationColumnCount] = {
    {Locations({3, 4}), "-7", "3-4", 2},        {Locations({5}), "-5", "5", 0},
    {Locations({9, 10, 11}), "", "9-11", 0},    {Locations({6, 8}), "-2", "6,8", 0},
    {Locations({7}), "-4", "7", 0},             {Locations({12, 13, 14}), "-2", "12-14", 0},
    {Locations({15, 16}), "-4", "15-16", 0},    {Locations({17, 18}), "-3", "17-18", 0},
};

const std::string_view locationColumnNames[locationColumnCount] = {
    "Head", "Head", "Torso", "Arm", "Hand", "Leg", "Foot", "Vitals"};

int16_t ColumnPD(const LocationColumn& column) { return ArmourPD(column.locations); }

// For the 3-4 column, which adds 2, an armour DR of 4 is shown as 6.
int16_t ColumnDR(const LocationColumn& column) {
  return Clamped(int32_t{ArmourDR(column.locations)} + column.addedDR);
}

// ---- Weapons table ----

namespace {

// Collects weapons in list order, leaving out items with no weapon record. The callback returns
// false to end the walk once enough are found.
std::vector<ListedWeapon> WeaponsUpTo(std::size_t count) {
  std::vector<ListedWeapon> weapons;
  ForEachTaken(SymbolKind::equipment, nullptr, [&](TakenItem* item) {
    if (item->symbol != nullptr && EquipmentTypeOf(item->symbol) == EquipmentType::weapon) {
      if (const WeaponRecord* record = WeaponOf(item->symbol); record != nullptr)
        weapons.push_back({item, record});
    }
    return weapons.size() < count;
  });
  return weapons;
}

}  // namespace

std::vector<ListedWeapon> ListedWeapons() { return WeaponsUpTo(listedWeaponCount); }

// SIZE_MAX is a limit the list can't reach, so the walk runs to its end.
std::vector<ListedWeapon> AllWeapons() { return WeaponsUpTo(SIZE_MAX); }

// An optional column appears as soon as one weapon has a value for it. The tests must agree with
// those in WeaponCellsOf, or a value could be left without a column.
OptionalColumns ShownColumns(const std::vector<ListedWeapon>& weapons) {
  OptionalColumns shown;
  for (const ListedWeapon& weapon : weapons) {
    shown.recoil |= weapon.record->Rcl != 0;
    shown.malfunction |= weapon.record->Malf != 0;
    shown.rateOfFire |= HasRateOfFire(*weapon.record);
  }
  return shown;
}

WeaponCells WeaponCellsOf(const ListedWeapon& weapon, const BasicDamageResult& damage) {
  const TakenItem* item = weapon.item;
  const WeaponRecord& record = *weapon.record;
  // A cell whose value the weapon lacks stays empty.
  WeaponCells cells;
  cells.label = ItemLabel(item);
  cells.damage = DamageText(item, damage);
  if (record.skill != nullptr)
    cells.skill = std::to_string(static_cast<uint16_t>(WeaponSkillLevel(item)));
  // Missing accuracy has its own marker, noAccuracy, so the test is not against 0 as it is for
  // recoil and malfunction.
  if (record.Acc != noAccuracy) cells.accuracy = SignAndMagnitude(WeaponAccuracy(item));
  if (record.Rcl != 0) cells.recoil = SignAndMagnitude(record.Rcl);
  if (record.Malf != 0)
    cells.malfunction =
        std::to_string(static_cast<uint16_t>(std::abs(int32_t{WeaponMalfunction(item)})));
  if (HasRateOfFire(record)) cells.rateOfFire = std::string(record.RoF).substr(0, rofCapacity);
  return cells;
}

// ---- Traits, point summary, skills ----

std::string TraitLevelText(const TakenItem* item) {
  // Only a trait that costs points per level has a level worth showing; others give an empty text.
  return FieldsOf(item->symbol, SymbolPart::advantage).incrementCost != 0 ? SignedText(item->level)
                                                                          : std::string();
}

std::string TraitCostText(const TakenItem* item) {
  int16_t cost = ItemCost(item);
  return cost != 0 ? SignedText(cost) : std::string("---");
}

std::string PackageValueText(const TakenItem* item) {
  float value = FieldsOf(item->symbol, SymbolPart::package).packageValueA;
  // A float is compared with a small tolerance, not with exact zero. The sign is ignored in that
  // test, so negative package values are printed.
  return std::fabs(value) < 0.0001f ? std::string("---") : RealText(4, 1, value);
}

// The lines come in the order they are shown. Spells and packages appear only if the character has
// some, while the other lines are there even at zero points. The flag is true for the two totals.
std::vector<SummaryLine> PointSummaryLines() {
  std::vector<SummaryLine> lines = {
      {"Attributes", PointsByKind(SymbolKind::attribute), false},
      {"Advantages", PointsByKind(SymbolKind::advantage), false},
      {"Skills", PointsByKind(SymbolKind::skill), false},
  };
  if (HasTaken(SymbolKind::spell)) lines.push_back({"Spells", PointsByKind(SymbolKind::spell), false});
  lines.push_back({"Disadvantages", PointsByKind(SymbolKind::disadvantage), false});
  lines.push_back({"Quirks", PointsByKind(SymbolKind::quirk), false});
  if (HasTaken(SymbolKind::package))
    lines.push_back({"Packages", PointsByKind(SymbolKind::package), false});
  // SymbolKind::unknown here asks for the points of all kinds together, not for one kind.
  lines.push_back({"Character Point Total ", PointsByKind(SymbolKind::unknown), true});
  lines.push_back({"Character Point Total (no disads/quirks) ",
                   PointsWithoutDisadvantages(SymbolKind::unknown), true});
  return lines;
}

// Only Climbing and Swimming, matched by exact name, lose levels to encumbrance. At encumbrance 2,
// level 12 becomes 10 for Climbing and 8 for Swimming. The star is set even when the load is 0,
// and the level stops at 0.
ShownLevel EncumberedLevel(const TakenItem* item) {
  int32_t level = item->level;
  bool starred = false;
  std::string_view name = item->symbol->name;
  int32_t encumbrance = TheCharacter().encumbrance;
  if (name == "Climbing") {
    level -= encumbrance;
    starred = true;
  } else if (name == "Swimming") {
    level -= 2 * encumbrance;
    starred = true;
  }
  if (level < 0) level = 0;
  return {static_cast<int16_t>(level), starred};
}

std::string SkillLevelText(const TakenItem* item) {
  ShownLevel shown = EncumberedLevel(item);
  std::string text = std::to_string(static_cast<uint16_t>(shown.level));
  if (shown.starred) text += " *";
  return text;
}

std::string SkillPointsText(const TakenItem* item) {
  // Points are printed with one decimal, so amounts under 0.1 are shown as dashes.
  return item->points >= 0.1f ? RealText(4, 1, item->points) : std::string("---");
}

std::string DifficultyText(const TakenItem* item) {
  uint8_t difficulty = FieldsOf(item->symbol, SymbolPart::skill).difficulty;
  // An index past the table gives an empty text and never reads beyond the names.
  return difficulty < difficultyCount ? difficultyNames[difficulty] : "";
}

// Shows the level relative to its attribute. With an IQ of 12, level 14 gives "IQ+2", level 11
// "IQ-1" and level 12 "IQ+0". A skill based on no attribute gives an empty text.
std::string BaseText(const TakenItem* item) {
  uint8_t basedOn = FieldsOf(item->symbol, SymbolPart::skill).basedOn;
  if (basedOn >= noBaseAttribute) return {};
  int16_t attribute = TheCharacter().attributes[basedOn];
  int16_t level = item->level;
  std::string text = attributeNames[basedOn];
  text += level >= attribute ? '+' : '-';
  text += std::to_string(static_cast<uint16_t>(level >= attribute ? level - attribute
                                                                    : attribute - level));
  return text;
}

// ---- Equipment section ----

const std::string_view locationTitles[carriedLocationCount] = {
    "...Equipment that is always carried...",
    "...Equipment that is carried but concealed somehow...",
    "...Equipment carried in a backpack, bag, or other container that is not carried "
    "into combat...",
    "...Equipment carried on a horse or in a vehicle...",
    "...Equipment located elsewhere...",
};

float CombatWeight(const Character& character) {
  return character.carriedWeight[carriedAlways] + character.carriedWeight[carriedConcealed];
}

// Adds the pack to the combat load. Gear on a horse, in a vehicle or elsewhere counts in neither
// weight.
float TravelWeight(const Character& character) {
  return CombatWeight(character) + character.carriedWeight[carriedInPack];
}

std::string OneDecimal(float pounds) { return FixedDecimalText(pounds, 1); }

std::string_view LevelName(EncumbranceLevel level) {
  return level < encumbranceLevelCount ? encumbranceLevelNames[level] : "";
}

std::string MoveEffectText(EncumbranceLevel level) {
  std::string text = " move = base move";
  // Level 0 takes nothing off, so the subtraction is left out.
  if (level != 0) text += " - " + std::to_string(level);
  return text;
}

// With ST 10 and a factor of 4 the limit cells read "4xST" and "40 pounds".
EncumbranceRow EncumbranceRowOf(const Character& character, EncumbranceLevel level) {
  int32_t ST = character.attributes[indexST];
  int16_t factor = EncumbranceMultiplier(level);
  // Move falls by one per level but not below 1.
  int16_t move = character.move > level ? static_cast<int16_t>(character.move - level) : 1;
  std::string penalty(1, '-');
  penalty += std::to_string(level);
  return {std::string(LevelName(level)), std::move(penalty),
          std::to_string(factor) + "xST",
          std::to_string(static_cast<uint16_t>(factor * ST)) + " pounds", std::to_string(move)};
}

EquipmentCells EquipmentCellsOf(const TakenItem* item) {
  EquipmentCells cells;
  cells.label = ItemLabel(item);
  cells.quantity = std::to_string(static_cast<uint16_t>(item->quantity));
  cells.cost = '$';
  cells.cost += std::to_string(EquipmentCost(item));
  cells.weight = RealText(6, 1, EquipmentWeight(item));
  // The description may be null, which leaves the cell empty. At most 80 characters are read, so a
  // text that fills its space needs no terminator.
  if (const char* description = FieldsOf(item->symbol, SymbolPart::equipment).weaponText;
      description != nullptr)
    cells.description = std::string(description, strnlen(description, descriptionCapacity));
  return cells;
}

// Walks the whole equipment list once for each pair of location and type, so items come out
// grouped while keeping their list order within a group. A heading is announced only when its
// first item turns up, so empty groups leave no trace.
void ForEachEquipmentGroup(const std::function<void(uint8_t location, uint8_t type)>& group,
                           const std::function<void(const TakenItem* item)>& visit) {
  for (uint8_t location = 0; location < carriedLocationCount; ++location) {
    bool locationStarted = false;
    for (uint8_t type = 0; type < equipmentTypeCount; ++type) {
      bool typeStarted = false;
      ForEachTaken(SymbolKind::equipment, nullptr, [&](TakenItem* item) {
        // Returning true for an item of another group keeps the walk going; false would end it.
        if (item->inUse != location ||
            FieldsOf(item->symbol, SymbolPart::equipment).weaponType != type)
          return true;
        // The location must be announced before the type, because its heading stands above the
        // type's.
        if (!locationStarted) {
          group(location, noEquipmentType);
          locationStarted = true;
        }
        if (!typeStarted) {
          group(location, type);
          typeStarted = true;
        }
        visit(item);
        return true;
      });
    }
  }
}

// ---- Item label ----

std::string ItemLabel(const TakenItem* item) {
  // Builds "name, modifier, modifier, comment", with each separator added along with its part so
  // that none is left over.
  std::string label = DisplayName(item);
  for (const SymbolListNode* node = item->modifiers; node != nullptr; node = node->next) {
    if (node->symbol == nullptr) continue;
    label.append(", ").append(node->symbol->name);
  }
  if (item->comment != nullptr) {
    // The length is bounded because a comment that fills its space may have no terminator. An
    // empty comment adds nothing.
    std::size_t length = strnlen(item->comment, commentCapacity);
    if (length > 0) label.append(", ").append(item->comment, length);
  }
  // The cut comes after everything is joined, so with many modifiers it is the comment at the end
  // that is lost first.
  if (label.size() > itemLabelCapacity) label.resize(itemLabelCapacity);
  return label;
}

}  // namespace sheet
