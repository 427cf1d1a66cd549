/*
 * Checks the rule tables for costs, levels, damage, height and weight, together with the number
 * helpers beside them. Most tests are lists of inputs and expected results, chosen at the bounds
 * of rows and at the ends of the integer types. SkillPointCost and RelativeLevelFromPoints are
 * inverses: the first gives a cost in half points, the second takes whole points and finds the
 * level they buy.
 */
#include "tables/tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>


namespace {

// The order gives the values passed as difficulty: PE is 0, ME is 5 and MSVH is 14. Hence 15 and
// -1 serve below as codes outside the table.
enum : int16_t {
  PE, PA, PH, PVH, PS, ME, MA, MH, MVH, MS, MAA, MAH, MAS, MSH, MSVH
};

TEST(SignChar, MinusOnlyBelowZero) {
  EXPECT_EQ(SignChar(-1), '-');
  EXPECT_EQ(SignChar(-32768), '-');
  EXPECT_EQ(SignChar(0), '+');
  EXPECT_EQ(SignChar(2), '+');
}

// In C++ a plain cast of a float outside the target's range is undefined, so the limits, the
// infinities and NaN each need a defined result. 32767.9 is still in range, because the fraction
// is dropped first.
TEST(TruncateToInteger, CutsTowardZeroAndSaturates) {
  struct Case {
    float x;
    int16_t expected;
  } cases[] = {
      {2.7f, 2},          {-2.7f, -2},        {-0.0005f, 0},      {0.0f, 0},
      {32767.0f, 32767},  {32767.9f, 32767},  {40000.0f, 32767},  {-32768.0f, -32768},
      {-32768.9f, -32768}, {-40000.0f, -32768}, {1e30f, 32767},   {-1e30f, -32768},
      {INFINITY, 32767},  {-INFINITY, -32768}, {NAN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TruncateToInteger(c.x), c.expected) << "x = " << c.x;
}

// From 17 up each point costs 25, so 1323 gives 175 + 25 * 1303 = 32750 and one step more would
// pass the 16-bit limit. Zero and negative values compare as large unsigned numbers and follow the
// same line: 0 gives 175 - 25 * 20 = -325.
TEST(AttributePointCost, EveryRowAndTheUnsignedComparison) {
  struct Case {
    int16_t v, expected;
  } cases[] = {
      {1, -80},  {7, -20},  {8, -15},   {9, -10},   {10, 0},    {13, 30},   {14, 45},
      {15, 60},  {16, 80},  {17, 100},  {18, 125},  {20, 175},  {0, -325},  {-1, -350},
      {-5, -450}, {1323, 32750}, {2000, 32767}, {-2000, -32768},
  };
  for (const Case& c : cases) EXPECT_EQ(AttributePointCost(c.v), c.expected) << "v = " << c.v;
}

// One row for SkillPointCost. The cost is in half points, so that the cheapest level, half a
// point, is the integer 1.
struct CostCase {
  const char* name;
  int16_t difficulty;
  int16_t r;
  int16_t halfPoints;
};

// For P/E the cost doubles from 1 at level -1 to 32 at level 4, then rises by 16 a level, which
// gives 48 at level 5. Below the lowest level the cost is 0. P/S costs 8 at both -2 and -1, a tie
// that matters for the inverse.
TEST(SkillPointCost, DoublingRowsAtTheirBounds) {
  const CostCase cases[] = {
      {"P/E below", PE, -2, 0},   {"P/E -1", PE, -1, 1},     {"P/E 0", PE, 0, 2},
      {"P/E 2", PE, 2, 8},        {"P/E 3", PE, 3, 16},      {"P/E 4", PE, 4, 32},
      {"P/E 5", PE, 5, 48},       {"P/A below", PA, -3, 0},  {"P/A -2", PA, -2, 1},
      {"P/A 1", PA, 1, 8},        {"P/A 2", PA, 2, 16},      {"P/H -3", PH, -3, 1},
      {"P/H 0", PH, 0, 8},        {"P/H 1", PH, 1, 16},      {"P/VH -4", PVH, -4, 1},
      {"P/VH -1", PVH, -1, 8},    {"P/VH 0", PVH, 0, 16},    {"P/S below", PS, -6, 0},
      {"P/S -5", PS, -5, 1},      {"P/S -2", PS, -2, 8},     {"P/S -1", PS, -1, 8},
      {"P/S 0", PS, 0, 16},       {"M/E -1", ME, -1, 1},     {"M/E 0", ME, 0, 2},
      {"M/E 1", ME, 1, 4},        {"M/E 2", ME, 2, 8},       {"M/A -2", MA, -2, 1},
      {"M/A -1", MA, -1, 2},      {"M/A 0", MA, 0, 4},       {"M/A 1", MA, 1, 8},
      {"M/A 2", MA, 2, 12},       {"M/H -3", MH, -3, 1},     {"M/H -1", MH, -1, 4},
      {"M/H 0", MH, 0, 8},        {"M/VH -4", MVH, -4, 1},   {"M/VH -2", MVH, -2, 4},
      {"M/VH -1", MVH, -1, 8},    {"M/S -2", MS, -2, 8},     {"M/S -1", MS, -1, 8},
      {"M/S 1", MS, 1, 24},       {"P/E huge", PE, 32767, 32767},
  };
  for (const CostCase& c : cases) {
    EXPECT_EQ(SkillPointCost(c.difficulty, c.r), c.halfPoints) << c.name;
  }
}

TEST(SkillPointCost, OtherRowsAndUnknownCodes) {
  const CostCase cases[] = {
      {"MA/A 0", MAA, 0, 0},     {"MA/A -3", MAA, -3, 0},   {"MA/A 1", MAA, 1, 1},
      {"MA/A 2", MAA, 2, 2},     {"MA/A 3", MAA, 3, 4},     {"MA/A 4", MAA, 4, 8},
      {"MA/H 0", MAH, 0, 0},     {"MA/H 1", MAH, 1, 2},     {"MA/H 2", MAH, 2, 4},
      {"MA/H 3", MAH, 3, 8},     {"MA/S 5", MAS, 5, 0},     {"MA/S -5", MAS, -5, 0},
      {"MS/H 1", MSH, 1, 0},     {"MS/H 2", MSH, 2, 1},     {"MS/H 3", MSH, 3, 1},
      {"MS/H 5", MSH, 5, 2},     {"MS/H 6", MSH, 6, 4},     {"MS/H 7", MSH, 7, 6},
      {"MS/VH 0", MSVH, 0, 0},   {"MS/VH 1", MSVH, 1, 1},   {"MS/VH 5", MSVH, 5, 5},
      {"MS/VH 6", MSVH, 6, 8},   {"code 15", 15, 3, 0},     {"code -1", -1, 3, 0},
  };
  for (const CostCase& c : cases) {
    EXPECT_EQ(SkillPointCost(c.difficulty, c.r), c.halfPoints) << c.name;
  }
}

TEST(RelativeLevelFromPoints, ExamplesAndRounding) {
  struct Case {
    const char* name;
    int16_t difficulty;
    float points;
    int16_t expected;
  } cases[] = {
      {"P/E half", PE, 0.5f, -1},       {"P/E 0.2 rounds to 0", PE, 0.2f, -6},
      {"P/E 0.25 rounds up", PE, 0.25f, -1}, {"P/E none", PE, 0.0f, -6},
      {"P/E negative", PE, -4.0f, -6},  {"P/E 1", PE, 1.0f, 0},
      {"P/E 8", PE, 8.0f, 3},           {"P/E 24", PE, 24.0f, 5},
      {"P/E 23.7", PE, 23.7f, 4},       {"P/E 23.75 rounds up", PE, 23.75f, 5},
      {"M/H 4", MH, 4.0f, 0},
      {"P/A 3 between levels", PA, 3.0f, 0}, {"P/S 4 skips -2", PS, 4.0f, -1},
      {"M/S 4 skips -2", MS, 4.0f, -1}, {"P/S 2", PS, 2.0f, -3},
      {"M/A half", MA, 0.5f, -2},       {"M/A 2", MA, 2.0f, 0},
      {"MA/A half", MAA, 0.5f, 1},      {"MA/A 4", MAA, 4.0f, 4},
      {"MA/H 1", MAH, 1.0f, 1},         {"MA/H half", MAH, 0.5f, 0},
      {"MS/H half", MSH, 0.5f, 3},      {"MS/VH 4", MSVH, 4.0f, 6},
      {"MA/S any", MAS, 50.0f, -6},     {"code 15", 15, 10.0f, -6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RelativeLevelFromPoints(c.difficulty, c.points), c.expected) << c.name;
  }
}

TEST(RelativeLevelFromPoints, IsTheInverseOfTheCostForEveryDifficulty) {
  for (int16_t d = PE; d <= MSVH; ++d) {
    // Points never buy a level here: the result is -6 whatever is spent.
    if (d == MAS) continue;
    for (int16_t r = -5; r <= 20; ++r) {
      const int16_t cost = SkillPointCost(d, r);
      // A cost of 0 names no single level. Where the next level costs the same, the inverse
      // returns the higher one, so P/S -2 is skipped because -1 also costs 8.
      if (cost == 0 || cost == SkillPointCost(d, static_cast<int16_t>(r + 1))) continue;
      EXPECT_EQ(RelativeLevelFromPoints(d, cost / 2.0f), r) << "difficulty " << d << " r " << r;
    }
  }
}

// The cost stops at 32767, so a search that waits for it to exceed the budget would not end. For
// P/E level 2049 costs 32752, and the next would need 32768.
TEST(RelativeLevelFromPoints, EndsForPointsBeyondTheIntegerRange) {
  EXPECT_EQ(RelativeLevelFromPoints(PE, 16383.5f), 2049);
  EXPECT_EQ(RelativeLevelFromPoints(PE, 1e9f), 2049);
  EXPECT_EQ(RelativeLevelFromPoints(MSH, 1e9f), 16387);
  EXPECT_EQ(RelativeLevelFromPoints(ME, 1e9f), 8191);
}

// Writes thrust and swing as 1d-2/1d, leaving out adds of zero, so that one string covers all four
// fields.
std::string DamageText(const BasicDamageResult& d) {
  auto one = [](int16_t dice, int16_t adds) {
    std::string text = std::to_string(dice) + "d";
    if (adds != 0) text += SignChar(adds) + std::to_string(std::abs(adds));
    return text;
  };
  return one(d.thrustDice, d.thrustAdds) + "/" + one(d.swingDice, d.swingAdds);
}

TEST(BasicDamage, RowsOfTheTable) {
  struct Case {
    uint16_t ST;
    const char* expected;
  } cases[] = {
      {0, "0d/0d"},        {4, "0d/0d"},        {5, "1d-5/1d-5"},   {6, "1d-4/1d-4"},
      {8, "1d-3/1d-2"},    {10, "1d-2/1d"},     {11, "1d-1/1d+1"},  {12, "1d-1/1d+2"},
      {13, "1d/2d-1"},     {17, "1d+2/3d-1"},   {20, "2d-1/3d+2"},  {25, "2d+2/5d-1"},
      {30, "3d/6d"},       {65535, "8191d+1/16382d+1"},
  };
  for (const Case& c : cases) EXPECT_EQ(DamageText(BasicDamage(c.ST)), c.expected) << c.ST;
}

// Just below 10 the float 9.99995 already counts as two digits, while 9.9999 counts as one.
// Negative numbers give 1.
TEST(RealDigits, BoundsAsStoredInFloats) {
  struct Case {
    float x;
    int16_t expected;
  } cases[] = {
      {-500.0f, 1},   {0.0f, 1},        {9.9999f, 1},     {9.99995f, 2},    {10.0f, 2},
      {99.9999f, 2},  {100.0f, 3},      {999.9999f, 3},   {1000.0f, 4},     {10000.0f, 4},
      {10000.5f, 5},  {100000.0f, 5},   {100001.0f, 6},   {1000000.0f, 6},  {1000001.0f, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(RealDigits(c.x), c.expected) << "x = " << c.x;
}

TEST(CardinalDigits, EachWidth) {
  struct Case {
    uint16_t c;
    int16_t expected;
  } cases[] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {999, 3},
               {1000, 4}, {9999, 4}, {10000, 5}, {65535, 5}};
  for (const Case& c : cases) EXPECT_EQ(CardinalDigits(c.c), c.expected) << c.c;
}

// Rolls 9 to 11 give 69, and each step outside them adds an inch: roll 3 gives 69 + 6 = 75. The
// female rows are 2 lower and the low tech rows 3, together 5. A giant is at least 84, and the
// last row stops at the largest uint16_t.
TEST(HeightForRoll, WorkedExamples) {
  struct Case {
    const char* name;
    uint16_t roll, ST;
    bool male, gigantism, dwarfism;
    int16_t techLevel;
    uint16_t expected;
  } cases[] = {
      {"roll 10", 10, 10, true, false, false, 7, 69},
      {"roll 3", 3, 10, true, false, false, 7, 75},
      {"roll 8", 8, 10, true, false, false, 7, 70},
      {"roll 9", 9, 10, true, false, false, 7, 69},
      {"roll 11", 11, 10, true, false, false, 7, 69},
      {"roll 12", 12, 10, true, false, false, 7, 70},
      {"roll 18", 18, 10, true, false, false, 7, 76},
      {"female", 10, 10, false, false, false, 7, 67},
      {"low tech", 10, 10, true, false, false, 4, 66},
      {"female low tech", 10, 10, false, false, false, 4, 64},
      {"giant raised to 84", 10, 5, true, true, false, 7, 84},
      {"giant by 120%", 10, 20, true, true, false, 7, 94},
      {"dwarf", 10, 10, true, false, true, 7, 41},
      {"giant dwarf", 10, 20, true, true, true, 7, 56},
      {"extreme ST saturates", 18, 65535, true, true, false, 7, 65535},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HeightForRoll(c.roll, c.ST, c.male, c.gigantism, c.dwarfism, c.techLevel),
              c.expected)
        << c.name;
  }
}

// Up to 73 inches each inch adds 5, above that 10: 73 gives 170 and 74 gives 180. The female
// figure is 10 lower. Small heights are not held at zero, so 30 gives 150 - 5 * 39 = -45.
TEST(WeightForHeight, BothSidesOf73Inches) {
  struct Case {
    uint16_t height;
    bool male;
    int16_t expected;
  } cases[] = {
      {68, true, 145}, {73, true, 170}, {74, true, 180}, {69, true, 150},
      {67, false, 130}, {84, true, 280}, {39, true, 0}, {30, true, -45}, {0, false, -205},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WeightForHeight(c.height, c.male), c.expected) << c.height << " " << c.male;
  }
}

}  // namespace
