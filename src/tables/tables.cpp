/*
 * Computes costs, damage dice, heights and weights from piecewise integer formulas. Skill costs
 * run through WideSkillPointCost, which SkillPointCost narrows and RelativeLevelFromPoints
 * searches upward to turn points back into a level. Results that could leave the 16-bit range are
 * computed in 32 bits and saturated at the end. Nothing here keeps state; RandomHeight alone
 * depends on the shared generator, through RollDice.
 */
#include "tables/tables.h"

#include <cmath>
#include <limits>
#include <string>


namespace {

constexpr int16_t integerMin = std::numeric_limits<int16_t>::min();
constexpr int16_t integerMax = std::numeric_limits<int16_t>::max();

int16_t SaturateToInteger(int32_t value) {
  if (value < integerMin) return integerMin;
  if (value > integerMax) return integerMax;
  return static_cast<int16_t>(value);
}

// The order is part of the logic: the first ten codes index doublingRows, and the range checks
// need physicalEasy to mentalSpecial to stay contiguous.
enum DifficultyCode : int16_t {
  physicalEasy = 0,
  physicalAverage,
  physicalHard,
  physicalVeryHard,
  physicalSpecial,
  mentalEasy,
  mentalAverage,
  mentalHard,
  mentalVeryHard,
  mentalSpecial,
  maneuverAverage,
  maneuverHard,
  maneuverSpecial,
  otherHard,
  otherVeryHard,
  difficultyCount
};

// Rows that double from 1 half point at the smallest level, then grow linearly.
struct DoublingRow {
  int16_t smallest;     // costs 0 below this level
  int16_t k;            // 2^(r + k) up to the switch level
  int16_t linearFrom;   // first level of the linear part
  int16_t slope, offset;
};

// Rows stand in DifficultyCode order. The two parts of a row join without a gap: P/E costs 2^(2+1)
// = 8 at level 2 and 16 * 3 - 32 = 16 at level 3.
constexpr DoublingRow doublingRows[] = {
    {-1, 1, 3, 16, -32},  // P/E
    {-2, 2, 2, 16, -16},  // P/A
    {-3, 3, 1, 16, 0},    // P/H
    {-4, 4, 0, 16, 16},   // P/VH
    {-5, 5, -1, 8, 16},   // P/S
    {-1, 1, 1, 4, 0},     // M/E
    {-2, 2, 0, 4, 4},     // M/A
    {-3, 3, -1, 4, 8},    // M/H
    {-4, 4, -1, 8, 16},   // M/VH
    {-5, 5, -1, 8, 16},   // M/S
};

// In each row smallest equals -k, so the shift count starts at 0 and cannot be negative once the
// first test has passed.
int32_t DoublingCost(const DoublingRow& row, int32_t r) {
  if (r < row.smallest) return 0;
  if (r < row.linearFrom) return int32_t{1} << (r + row.k);
  return row.slope * r + row.offset;
}

int16_t SmallestLevel(int16_t difficulty) {
  if (difficulty >= physicalEasy && difficulty <= mentalSpecial) {
    return doublingRows[difficulty].smallest;
  }
  return 0;
}

}  // namespace

char SignChar(int16_t v) { return v < 0 ? '-' : '+'; }

int16_t TruncateToInteger(float x) {
  // NaN and values out of range are handled first, because casting them to an integer is undefined
  // behaviour.
  if (std::isnan(x)) return 0;
  if (x < static_cast<float>(integerMin)) return integerMin;
  if (x > static_cast<float>(integerMax)) return integerMax;
  return static_cast<int16_t>(x);
}

int16_t AttributePointCost(int16_t v) {
  // As unsigned, -1 becomes 65535 and misses the small ranges, so it takes the last branch: 25 *
  // -1 - 325 = -350.
  const uint16_t u = static_cast<uint16_t>(v);
  const int32_t w = v;
  int32_t cost;
  if (u >= 1 && u <= 7) {
    cost = 10 * w - 90;
  } else if (u == 8) {
    cost = -15;
  } else if (u >= 9 && u <= 13) {
    cost = 10 * w - 100;
  } else if (u == 14 || u == 15) {
    cost = 15 * w - 165;
  } else if (u == 16 || u == 17) {
    cost = 20 * w - 240;
  } else {
    cost = 25 * w - 325;
  }
  return SaturateToInteger(cost);
}

// The result stays 32 bits wide for the search in RelativeLevelFromPoints: a saturated cost would
// stop at 32767, and a budget of 32767 would never be exceeded.
int32_t WideSkillPointCost(int16_t difficulty, int32_t r) {
  if (difficulty >= physicalEasy && difficulty <= mentalSpecial) {
    return DoublingCost(doublingRows[difficulty], r);
  }
  switch (difficulty) {
    case maneuverAverage:
      if (r <= 0) return 0;
      if (r <= 2) return r;
      return 4 * r - 8;
    case maneuverHard:
      if (r <= 0) return 0;
      if (r == 1) return 2;
      return 4 * r - 4;
    case otherHard:
      if (r <= 1) return 0;
      // Integer division prices levels in pairs: 2 and 3 cost 1, 4 and 5 cost 2, then level 6
      // costs 4.
      if (r <= 5) return r / 2;
      return 2 * r - 8;
    case otherVeryHard:
      if (r <= 0) return 0;
      if (r <= 5) return r;
      return 4 * r - 16;
    default:  // MA/S and codes outside 0..14
      return 0;
  }
}

int16_t SkillPointCost(int16_t difficulty, int16_t r) {
  return SaturateToInteger(WideSkillPointCost(difficulty, r));
}

// Points become half points, rounded, and the level climbs while the next one is still affordable.
// For P/E, 2 points give 4 half points; level 1 costs 4 and level 2 costs 8, so the result is 1.
int16_t RelativeLevelFromPoints(int16_t difficulty, float points) {
  // Costs that are always 0 would never end the search below.
  if (difficulty < physicalEasy || difficulty >= difficultyCount ||
      difficulty == maneuverSpecial) {
    return noRelativeLevel;
  }
  const int32_t u = TruncateToInteger(points * 2.0f + 0.5f);
  if (u == 0) return noRelativeLevel;
  int32_t r = SmallestLevel(difficulty);
  // The starting level costs 1 or 0, so with zero already gone this turns away just negative
  // points.
  if (u < WideSkillPointCost(difficulty, r)) return noRelativeLevel;
  // The wide costs outgrow u (at most 32767), so the search ends below the INTEGER limit.
  while (u >= WideSkillPointCost(difficulty, r + 1)) ++r;
  return SaturateToInteger(r);
}

namespace {

// Adds above +2 become dice, 4 adds per die.
void CarryAdds(int32_t& dice, int32_t& adds) {
  if (adds > 2) {
    // Rounds up, which leaves adds between -1 and 2: 6 adds become one die and +2, 7 adds become
    // two dice and -1.
    const int32_t extra = (adds - 2 + 3) / 4;
    dice += extra;
    adds -= 4 * extra;
  }
}

}  // namespace

// ST 13 gives thrust 1 die +0, and swing 1 die +3, carried to 2 dice -1. Below ST 5 all four
// numbers stay 0.
BasicDamageResult BasicDamage(uint16_t ST) {
  int32_t thrustDice = 0, thrustAdds = 0, swingDice = 0, swingAdds = 0;
  const int32_t st = ST;
  if (st >= 11) {
    thrustDice = 1;
    thrustAdds = (st - 11) / 2 - 1;
    swingDice = 1;
    swingAdds = st - 10;
    CarryAdds(thrustDice, thrustAdds);
    CarryAdds(swingDice, swingAdds);
  } else if (st >= 6) {
    thrustDice = 1;
    thrustAdds = (st - 5) / 2 - 4;
    swingDice = 1;
    swingAdds = st - 10;
  } else if (st == 5) {
    thrustDice = swingDice = 1;
    thrustAdds = swingAdds = -5;
  }
  return {SaturateToInteger(thrustDice), SaturateToInteger(thrustAdds),
          SaturateToInteger(swingDice), SaturateToInteger(swingAdds)};
}

int16_t RealDigits(float x) {
  if (x <= 9.9999f) return 1;
  if (x <= 99.9999f) return 2;
  if (x <= 999.9999f) return 3;
  if (x <= 10000.0f) return 4;
  if (x <= 100000.0f) return 5;
  if (x <= 1000000.0f) return 6;
  return 7;
}

int16_t CardinalDigits(uint16_t c) {
  if (c <= 9) return 1;
  if (c <= 99) return 2;
  if (c <= 999) return 3;
  if (c <= 9999) return 4;
  return 5;
}

uint16_t HeightForRoll(uint16_t roll, uint16_t ST, bool male, bool gigantism, bool dwarfism,
                       int16_t techLevel) {
  // Unsigned arithmetic as in CARDINALs, but wide enough that an extreme ST cannot wrap.
  uint32_t h;
  if (roll < 9) {
    h = uint32_t{ST} + 68 - roll;
  } else if (roll <= 11) {
    h = uint32_t{ST} + 59;
  } else {
    h = uint32_t{ST} + 48 + roll;
  }
  // The order of the steps matters, since the later subtractions are not scaled. A height of 69
  // with gigantism becomes 82, is raised to 84, and then loses 2 when not male and 3 below tech
  // level 5, ending at 79.
  if (gigantism) {
    h = h * 120 / 100;
    if (h < 84) h = 84;
  }
  if (dwarfism) h = h * 60 / 100;
  if (!male) h = h >= 2 ? h - 2 : 0;
  if (techLevel < 5) h = h >= 3 ? h - 3 : 0;
  return h > std::numeric_limits<uint16_t>::max() ? std::numeric_limits<uint16_t>::max()
                                                  : static_cast<uint16_t>(h);
}

uint16_t RandomHeight(uint16_t ST, bool male, bool gigantism, bool dwarfism, int16_t techLevel) {
  return HeightForRoll(RollDice(3, 6), ST, male, gigantism, dwarfism, techLevel);
}

int16_t WeightForHeight(uint16_t height, bool male) {
  const int32_t h = height;
  // Both formulas give 170 at 73 inches; an inch counts 5 pounds below that and 10 above.
  int32_t weight = h <= 73 ? 170 - 5 * (73 - h) : 10 * h - 560;
  if (!male) weight -= 10;
  return SaturateToInteger(weight);
}

std::string SignedText(int32_t value) {
  // Widened before negating, because the negative of the smallest int32_t does not fit in 32 bits.
  int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
  std::string text(1, value < 0 ? '-' : '+');
  text += std::to_string(magnitude);
  return text;
}
