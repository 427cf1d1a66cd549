#pragma once

// The figures of the character sheet, worked out once for every sheet that shows them: the
// XHTML sheet's sections and the plain-text sheet both take their values and texts from here.
// Texts are as the XHTML sheet shows them, before escaping.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "character/character.h"
#include "character/equipment.h"
#include "tables/tables.h"

namespace sheet {

// Sorts the taken lists as after loading, which is the order every sheet shows.
void SortTakenLists();

// ---- Number and name texts ----

// SignedText (tables/tables.h): "+" or "-" and the magnitude.
using ::SignedText;
// Rounded to `decimals`, trailing zeros and point removed, right-aligned to `width`.
std::string RealText(int16_t width, int16_t decimals, float value);
// A count shown unsigned, or with its sign when only large negative bonuses made it negative.
std::string CountText(int32_t value);
// Dice and adds without a letter between them: 1 die and -2 adds give 1-2.
std::string DiceText(int32_t dice, int32_t adds);
// Prefix (and a blank when there is one), name, a blank and suffix.
std::string FullNameText(const Character& character);
// The non-empty appearance entries, height to miscellaneous, separated by ", ".
std::string DescriptionText(const Character& character);
// Today's date as MM/DD/YY.
std::string TodayText();

// ---- Attribute and combat block ----

enum : uint8_t { indexST = 0, indexDX = 1, indexIQ = 2, indexHT = 3 };
// The order of the ATTRIBUTES table.
inline constexpr uint8_t attributeOrder[4] = {indexST, indexDX, indexHT, indexIQ};
// An attribute's cost, or "--" when it is 0.
std::string AttributeCostText(const Character& character, uint8_t index);
// The HITS/FATIGUE values: ST plus "Fatigue Points Bonus", HT plus "Hit Points Bonus".
int16_t FatiguePoints(const Character& character);
int16_t HitPoints(const Character& character);
// The WILL/SENSES labels; IQ plus the label's " Bonus", 0 when negative.
inline constexpr std::string_view senseLabels[4] = {"Will", "Vision", "Hearing", "Smell"};
int16_t SenseValue(const Character& character, std::string_view label);
// Move less the encumbrance level, at least 1; Dodge less it, at least 0.
int16_t ShownMove(const Character& character);
int16_t ShownDodge(const Character& character);
// Swimming level, less twice the encumbrance, in tenths.
float SwimmingMove(const Character& character);
// The four rows of the DAMAGE table: thrust, swing, punch and kick.
struct DamageLine {
  std::string_view label;
  int16_t dice;
  int16_t adds;
};
std::vector<DamageLine> DamageLines(const BasicDamageResult& damage);
// The Block figure: half the Shield level with the active defence bonus; none without the skill.
std::optional<int16_t> BlockValue();
// The Block cell before " +PD": BlockValue, or "__/__" without one.
std::string BlockText();
// The best WeaponParry of the weapons; none without a weapon that parries.
std::optional<int16_t> BestParry();

// A column of the passive defences: hit locations, to-hit and roll texts, DR added.
struct LocationColumn {
  uint32_t locations;
  std::string_view toHit;
  std::string_view roll;
  int16_t addedDR;
};
inline constexpr int locationColumnCount = 8;
extern const LocationColumn locationColumns[locationColumnCount];
// Each column's name: "Head" spans the first two columns.
extern const std::string_view locationColumnNames[locationColumnCount];
// The PD and DR figures of a column.
int16_t ColumnPD(const LocationColumn& column);
int16_t ColumnDR(const LocationColumn& column);

// ---- Weapons table ----

inline constexpr std::size_t listedWeaponCount = 5;
struct ListedWeapon {
  const TakenItem* item;
  const WeaponRecord* record;
};
// The first five weapons in equipment-list order.
std::vector<ListedWeapon> ListedWeapons();
// Every weapon, in equipment-list order.
std::vector<ListedWeapon> AllWeapons();
// Which of the optional columns Rcl, Malf and RoF any listed weapon has a value for.
struct OptionalColumns {
  bool recoil = false;
  bool malfunction = false;
  bool rateOfFire = false;
};
OptionalColumns ShownColumns(const std::vector<ListedWeapon>& weapons);
// A weapon's Parry: half the level of its skill, with the active defence bonus as Block has
// it, for a melee weapon (one without Acc) that has a skill; none for any other.
std::optional<int16_t> WeaponParry(const ListedWeapon& weapon);
// The texts of a weapon row, with the damage worked out from the sheet's basic damage.
struct WeaponCells {
  std::string label, damage, skill, accuracy, recoil, malfunction, rateOfFire;
};
WeaponCells WeaponCellsOf(const ListedWeapon& weapon, const BasicDamageResult& damage);

// ---- Traits, point summary, skills ----

// An advantage's Level cell: its level, signed, when bought in levels; empty otherwise.
std::string TraitLevelText(const TakenItem* item);
// A trait's Cost cell: the signed cost, or "---" when it is 0.
std::string TraitCostText(const TakenItem* item);
// A package's Cost cell: its value, or "---" when it is 0.
std::string PackageValueText(const TakenItem* item);
// The rows of the point summary that this character's sheet shows, in order.
struct SummaryLine {
  std::string_view label;
  float points;
  bool total;  // right-aligned label
};
std::vector<SummaryLine> PointSummaryLines();
// The skill's level as shown: Climbing and Swimming lose to encumbrance and are starred.
struct ShownLevel {
  int16_t level;
  bool starred;
};
ShownLevel EncumberedLevel(const TakenItem* item);
// The skill row's cells after the label.
std::string SkillLevelText(const TakenItem* item);
std::string SkillPointsText(const TakenItem* item);
std::string DifficultyText(const TakenItem* item);
// Base attribute and the level's distance from it ("DX+2"); empty without a base attribute.
std::string BaseText(const TakenItem* item);
inline constexpr std::string_view encumbranceFootnote = "* skill is reduced by encumbrance";

// ---- Equipment section ----

struct SpeedSizeRow {
  std::string_view range, rangeModifier, sizeModifier;
};
inline constexpr SpeedSizeRow speedSizeRows[] = {
    {"2 yards", "0", "0"},       {"3 yards", "-1", "+1"},     {"5 yards", "-2", "+2"},
    {"7 yards", "-3", "+3"},     {"10 yards", "-4", "+4"},    {"15 yards", "-5", "+5"},
    {"20 yards", "-6", "+6"},    {"100 yards", "-10", "+10"}, {"500 yards", "-14", "+14"},
};
// Group texts by CarriedLocation, without the markup the XHTML sheet puts before them.
extern const std::string_view locationTitles[carriedLocationCount];
// The `type` ForEachEquipmentGroup gives for the start of a location.
inline constexpr uint8_t noEquipmentType = 255;
// Group titles by EquipmentType.
inline constexpr uint8_t equipmentTypeCount = 4;
inline constexpr std::string_view typeTitles[equipmentTypeCount] = {
    "Armor/Clothing", "Weapons", "Shields", "Other equipment"};
// Weight carried into combat (always and concealed) and for travel (also in pack).
float CombatWeight(const Character& character);
float TravelWeight(const Character& character);
// A weight with exactly one decimal, as the money and encumbrance paragraphs show it.
std::string OneDecimal(float pounds);
std::string_view LevelName(EncumbranceLevel level);
// " move = base move", with " - " and the level when it is not 0.
std::string MoveEffectText(EncumbranceLevel level);
// A row of the encumbrance table.
struct EncumbranceRow {
  std::string level, effect, factor, pounds, move;
};
EncumbranceRow EncumbranceRowOf(const Character& character, EncumbranceLevel level);
// The texts of an equipment row.
struct EquipmentCells {
  std::string label, quantity, cost, weight, description;
};
EquipmentCells EquipmentCellsOf(const TakenItem* item);
// Visits the equipment as the list shows it: by location, then type, in list order; `group`
// is called before the first item of a location (type 255) and of a type within it.
void ForEachEquipmentGroup(const std::function<void(uint8_t location, uint8_t type)>& group,
                           const std::function<void(const TakenItem* item)>& visit);

// ---- Grimoire ----

enum GrimoireField { fieldName = 0, fieldPage, fieldTime, fieldDuration, fieldCost, fieldNotes };
inline constexpr int grimoireFieldCount = 6;
// Whether the grimoire holds records, reading the file first when it holds none yet.
bool GrimoireAvailable();
// A spell's record (its six texts), or null when the grimoire has none for it.
const std::string_view* GrimoireRecord(std::string_view spellName);
// The level of a taken spell of that name, or empty.
std::string SpellLevelText(std::string_view spellName);

// Capacity of the text built by ItemLabel.
inline constexpr std::size_t itemLabelCapacity = 500;
// The first cell of an item row: display name, ", " and each modifier's name in list order,
// ", " and the comment when there is one; at most itemLabelCapacity characters.
std::string ItemLabel(const TakenItem* item);

}  // namespace sheet
