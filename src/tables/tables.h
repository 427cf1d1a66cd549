#pragma once

// The fixed numbers of the game rules: attribute and skill costs, basic damage, random height
// and weight, dice, and the number helpers used everywhere.

#include <cstdint>
#include <string>

// Basic thrust and swing damage: dice and adds.
struct BasicDamageResult {
  int16_t thrustDice = 0;
  int16_t thrustAdds = 0;
  int16_t swingDice = 0;
  int16_t swingAdds = 0;
};

// The relative level that stands for no level at all.
inline constexpr int16_t noRelativeLevel = -6;

// '-' when v < 0, else '+'.
char SignChar(int16_t v);
// The value with its sign always written: "+3", "-2", "+0".
std::string SignedText(int32_t value);
// The integer part of x toward zero, saturated to -32768..32767.
int16_t TruncateToInteger(float x);
// Point cost of an attribute value (v compared as unsigned: 0 and negatives cost 25 v - 325).
int16_t AttributePointCost(int16_t v);
// Cost in half points of relative level r of a skill of the difficulty (0..14; others cost 0).
int16_t SkillPointCost(int16_t difficulty, int16_t r);
// The highest relative level the points pay for, or noRelativeLevel.
int16_t RelativeLevelFromPoints(int16_t difficulty, float points);
// Basic thrust and swing damage for ST.
BasicDamageResult BasicDamage(uint16_t ST);
// Digits before the decimal point of x (1..7; negative x gives 1).
int16_t RealDigits(float x);
// Digits of c (1..5).
int16_t CardinalDigits(uint16_t c);
// A uniform number 1..n (0 when n is 0).
uint16_t RollDie(uint16_t n);
// The sum of count rolls of RollDie(sides).
uint16_t RollDice(uint16_t count, uint16_t sides);
// A random height in inches for a new character's appearance.
uint16_t RandomHeight(uint16_t ST, bool male, bool gigantism, bool dwarfism, int16_t techLevel);
// Weight in pounds for a height in inches (negative for heights below 39 inches).
int16_t WeightForHeight(uint16_t height, bool male);
// Seeds the random generator (tests); the program seeds it from the clock at start.
void SeedRandom(uint32_t seed);

// Step 2 onwards of RandomHeight for a given 3d6 roll.
uint16_t HeightForRoll(uint16_t roll, uint16_t ST, bool male, bool gigantism, bool dwarfism,
                       int16_t techLevel);
// SkillPointCost before it is narrowed to an INTEGER.
int32_t WideSkillPointCost(int16_t difficulty, int32_t r);
