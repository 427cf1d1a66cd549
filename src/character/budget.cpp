// The campaign budget of the genre: points and money left.

#include <algorithm>

#include "character/character.h"
#include "genre/genre.h"

// Works out the points and money still unspent afresh at each call, storing nothing.
std::optional<float> PointsLeft() {
  const std::optional<int32_t> budget = Genre().startingPoints;
  if (!budget) return std::nullopt;
  return static_cast<float>(*budget) - PointsByKind(SymbolKind::unknown);
}

std::optional<int32_t> MoneyLeft() {
  const std::optional<int32_t> budget = Genre().startingMoney;
  if (!budget) return std::nullopt;
  // The subtraction is done in 64 bits because a negative moneySpent could carry the result past
  // INT32_MAX; it then stops there.
  const int64_t left = int64_t{*budget} - TheCharacter().moneySpent;
  return static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
}

bool OverBudget(float total, float budget) { return total > budget + 0.05f; }
