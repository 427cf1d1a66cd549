/*
 * Finds how encumbered a character is by comparing the weight with limits that are multiples of
 * ST. EncumbranceFactor works bonuses into a multiplier, and EncumbranceLevelForFactors tests four
 * such factors from the lightest level up.
 */
#include "equip/equip.h"

#include <algorithm>

const char* const encumbranceLevelNames[encumbranceLevelCount] = {
    "None", "Light", "Medium", "Heavy", "Extra Heavy"};

int16_t BaseEncumbranceMultiplier(EncumbranceLevel level) {
  static constexpr int16_t factors[encumbranceLevelCount] = {2, 4, 6, 12, 20};
  // A level out of range gets the Extra Heavy factor, 20.
  return level < encumbranceLevelCount ? factors[level] : factors[extraHeavyEncumbrance];
}

int16_t EncumbranceFactor(int32_t base, int32_t add, int32_t multiply, int32_t divide) {
  // Bonuses that cancel each other out can leave a divisor of 0; the limit then stays undivided.
  if (divide == 0) divide = 1;
  // The sum is made in 64 bits, so it may pass the 32-bit range before the clamp. (6 + 1) * 3 / 2
  // gives 10.
  const int64_t factor = (int64_t{base} + add) * multiply / divide;
  return static_cast<int16_t>(std::clamp<int64_t>(factor, INT16_MIN, INT16_MAX));
}

EncumbranceLevel EncumbranceLevelForFactors(uint16_t weight, uint16_t ST,
                                            const std::array<int16_t, 4>& factors) {
  for (EncumbranceLevel level = 0; level < 4; ++level) {
    const auto limit = static_cast<uint16_t>(uint32_t{static_cast<uint16_t>(factors[level])} * ST);
    // A weight equal to the limit still fits: with ST 10 and the base factors, 40 is level 1 and
    // 41 is level 2.
    if (limit >= weight) return level;
  }
  return extraHeavyEncumbrance;
}

EncumbranceLevel EncumbranceLevelFor(uint16_t weight, uint16_t ST) {
  return EncumbranceLevelForFactors(
      weight, ST,
      {BaseEncumbranceMultiplier(0), BaseEncumbranceMultiplier(1), BaseEncumbranceMultiplier(2),
       BaseEncumbranceMultiplier(3)});
}
