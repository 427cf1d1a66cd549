#pragma once

// Equipment data read out of an item's description: armour, shield and weapon records, and the
// encumbrance levels with their weight limits.

#include <array>
#include <cstdint>
#include <string_view>

#include "symtable/symtable.h"

// What an equipment item's description makes of it; stored in the Symbol's `weaponType`.
enum class EquipmentType : uint8_t { armour = 0, weapon = 1, shield = 2, other = 3 };

// Damage types (names in damageTypeNames) and bases (names in damageBaseNames).
enum : uint8_t { damageImpaling = 0, damageCutting, damageCrushing, damageOther, damageNone };
enum : uint8_t { baseSwing = 0, baseThrust, baseDice };

// One damage form of a weapon; a fresh entry is type none, fixed dice, 0 dice, 0 adds.
struct DamageEntry {
  uint8_t type = damageNone;
  uint8_t base = baseDice;
  int16_t dice = 0;
  int16_t adds = 0;
};
using DamageEntries = std::array<DamageEntry, 3>;

// Armour and shield data; coverage bit n is set when hit location n (3..18) is covered.
struct ArmourRecord {
  uint16_t PD = 0;
  uint16_t DR = 0;
  uint32_t coverage = 0;
};

// The accuracy of a weapon whose description gives no "Acc+".
inline constexpr int16_t noAccuracy = -906;

// Weapon data: up to three damage forms, Acc, Rcl (negative), Malf, RoF text and the skill.
struct WeaponRecord {
  DamageEntries damage{};
  int16_t Acc = noAccuracy;
  int16_t Rcl = 0;
  int16_t Malf = 0;
  const char* RoF = nullptr;
  Symbol* skill = nullptr;
};

// Sets the symbol's `weaponType` from the description and, for armour, shields and weapons,
// builds a new record in the current pool heap; a description without data leaves `weapon`.
void ParseEquipmentDescription(Symbol* symbol, std::string_view text);

// The symbol's `weaponType` as an EquipmentType.
EquipmentType EquipmentTypeOf(const Symbol* symbol);
// The armour record of an armour or shield symbol, else null.
const ArmourRecord* ArmourOf(const Symbol* symbol);
// The weapon record of a weapon symbol, else null.
WeaponRecord* WeaponOf(const Symbol* symbol);

// Encumbrance levels 0..4, as the character's `encumbrance` and `travelEncumbrance` hold them.
using EncumbranceLevel = uint8_t;
inline constexpr int encumbranceLevelCount = 5;
inline constexpr EncumbranceLevel extraHeavyEncumbrance = 4;
// "None", "Light", "Medium", "Heavy", "Extra Heavy".
extern const char* const encumbranceLevelNames[encumbranceLevelCount];
// The weight limit of a level as a factor of ST without bonuses: 2, 4, 6, 12, 20.
int16_t BaseEncumbranceMultiplier(EncumbranceLevel level);
// (base + add) * multiply div divide, rounding toward zero and kept within the INTEGER range;
// a divisor of 0 divides by 1.
int16_t EncumbranceFactor(int32_t base, int32_t add, int32_t multiply, int32_t divide);
// The first of the levels 0..3 whose factor times ST (16-bit unsigned) is at least the weight,
// else Extra Heavy; factors[level] is the factor of that level.
EncumbranceLevel EncumbranceLevelForFactors(uint16_t weight, uint16_t ST,
                                            const std::array<int16_t, 4>& factors);
// The same with the base factors, for a character without encumbrance bonuses.
EncumbranceLevel EncumbranceLevelFor(uint16_t weight, uint16_t ST);
