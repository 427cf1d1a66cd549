// The note of a save that finds the character newly over the genre's budget of points.

#include <string>

#include "character/character.h"
#include "edit/internal.h"
#include "genre/genre.h"
#include "wio/wio.h"

namespace {

// Whether the character was over the budget when it was last saved or loaded.
bool& OverAtLastSave() {
  static bool over = false;
  return over;
}

bool OverNow() {
  const std::optional<int32_t> budget = Genre().startingPoints;
  return budget && OverBudget(PointsByKind(SymbolKind::unknown), static_cast<float>(*budget));
}

// Points with one decimal, a whole number without it.
std::string PointsText(float points) {
  std::string text = FixedDecimalText(points, 1);
  if (text.ends_with(".0")) text.resize(text.size() - 2);
  return text;
}

}  // namespace

namespace edit_internal {

void RememberBudgetState() { OverAtLastSave() = OverNow(); }

void NoteNewBudgetOverrun() {
  const bool over = OverNow();
  if (over && !OverAtLastSave()) {
    const float budget = static_cast<float>(*Genre().startingPoints);
    ShowNote(std::string(FieldText(TheCharacter().name)) + " is " +
             PointsText(PointsByKind(SymbolKind::unknown) - budget) +
             " points over the budget of " + PointsText(budget) + ".");
  }
  OverAtLastSave() = over;
}

}  // namespace edit_internal
