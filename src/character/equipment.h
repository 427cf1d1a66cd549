#pragma once

// The equipment side of the character: quantities, carried locations, money spent, carried
// weight, encumbrance, armour, shields and weapons.

#include <cstdint>

#include "character/character.h"
#include "equip/equip.h"

// Changes the quantity of an equipment item; an item whose quantity reaches 0 is dropped.
void TakeEquipment(Symbol* symbol, int16_t delta);
// With a letter sets the carried location; with letter 0 sets the sorting key. While autoRecalc
// is off (a save file being read) it only stores the value.
void SetCarried(Symbol* symbol, char letter, char sortChar);
// Recomputes moneySpent, carriedWeight and the two encumbrance levels.
void RecalcEquipment();
// Cost of a taken equipment item after its modifiers, times its quantity.
int32_t EquipmentCost(const TakenItem* item);
// Weight of a taken equipment item (weight times quantity) after its modifiers.
float EquipmentWeight(const TakenItem* item);
// Weight limit of an encumbrance level as a factor of ST, bonuses included.
int16_t EncumbranceMultiplier(EncumbranceLevel level);
// The character's encumbrance level for a weight (bonuses included).
EncumbranceLevel EncumbranceLevelFor(uint16_t weight);
// DR and PD of the carried armour over a set of hit locations.
int16_t ArmourDR(uint32_t locations);
int16_t ArmourPD(uint32_t locations);
// The first carried shield, or null; its PD; the level of the "Shield" skill.
TakenItem* FindShield();
int16_t ShieldPD();
int16_t ShieldSkillLevel();
// A weapon item's damage, skill level, Malf and Acc after its modifiers.
DamageEntries WeaponDamage(const TakenItem* item);
int16_t WeaponSkillLevel(const TakenItem* item);
int16_t WeaponMalfunction(const TakenItem* item);
int16_t WeaponAccuracy(const TakenItem* item);
