/*
 * Checks the arithmetic that turns a load in pounds and an ST into an encumbrance level from 0 to
 * 4. A level's limit is its factor times ST, and the first level whose limit is not below the
 * weight is chosen. Factors come from a base number reworked by add, multiply and divide totals.
 * The functions get plain numbers, so no character has to be set up.
 */
#include <gtest/gtest.h>

#include <string>

#include "equip/equip.h"

namespace {

TEST(EncumbranceLevels, NamesAndBaseFactors) {
  const char* names[] = {"None", "Light", "Medium", "Heavy", "Extra Heavy"};
  const int16_t factors[] = {2, 4, 6, 12, 20};
  for (EncumbranceLevel level = 0; level < encumbranceLevelCount; ++level) {
    EXPECT_STREQ(encumbranceLevelNames[level], names[level]);
    EXPECT_EQ(BaseEncumbranceMultiplier(level), factors[level]);
  }
}

// Limits are inclusive: at ST 13 the first one is 2 x 13 = 26, so 26 is level 0 and 27 is level 1.
TEST(EncumbranceLevels, LevelForWeightAndST) {
  struct Case {
    uint16_t weight;
    uint16_t ST;
    EncumbranceLevel level;
  };
  const Case cases[] = {
      {0, 10, 0},     {20, 10, 0},  {21, 10, 1},  {40, 10, 1},   {41, 10, 2},
      {60, 10, 2},    {61, 10, 3},  {120, 10, 3}, {121, 10, 4},  {200, 10, 4},
      {500, 10, 4},   {0, 0, 0},    {1, 0, 4},    {26, 13, 0},   {27, 13, 1},
      // The limit is a 16-bit unsigned product: 12 x 6000 = 72000 wraps to 6464.
      {36000, 6000, 2}, {40000, 6000, 4}, {65535, 32767, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.weight) + " lbs, ST " + std::to_string(c.ST));
    EXPECT_EQ(EncumbranceLevelFor(c.weight, c.ST), c.level);
  }
}

// The result is (base + add) x multiply div divide, for example (6 + 1) x 2 div 3 = 4.
TEST(EncumbranceLevels, FactorsFromBonusTotals) {
  struct Case {
    const char* name;
    int32_t base, add, multiply, divide;
    int16_t factor;
  };
  // The multiply and divide sums are 2 and 2 without bonuses.
  const Case cases[] = {
      {"no bonuses", 4, 0, 2, 2, 4},
      {"add", 4, 1, 2, 2, 5},
      {"multiply by 1.5", 4, 0, 3, 2, 6},
      {"divide rounds toward zero", 6, 1, 2, 3, 4},
      {"negative rounds toward zero", 2, -5, 2, 4, -1},
      {"zero divisor divides by 1", 4, 0, 2, 0, 8},
      {"kept within INTEGER", 20, 32767, 32767, 1, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EncumbranceFactor(c.base, c.add, c.multiply, c.divide), c.factor);
  }
}

TEST(EncumbranceLevels, NegativeFactorWrapsLikeACardinal) {
  // A factor of -1 is 65535 as an unsigned 16-bit number: x ST 1 it covers every weight.
  EXPECT_EQ(EncumbranceLevelForFactors(60000, 1, {-1, 4, 6, 12}), 0);
  // The limits run 20, 40, 20: the first that holds 30 wins, though a later factor is smaller.
  EXPECT_EQ(EncumbranceLevelForFactors(30, 10, {2, 4, 2, 12}), 1);
}

}  // namespace
