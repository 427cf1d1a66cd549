// Equipment and package lines.

#include <cmath>

#include "character/character.h"
#include "equip/equip.h"
#include "gurpsdat/internal.h"
#include "qstorage/qstorage.h"

namespace gurpsdat_internal {

// A bad cost or weight ends the line early: the symbol stays defined but gets no bonuses and
// enters no list.
void ParseEquipmentLine() {
  Symbol* symbol = DefineItem();
  if (symbol == nullptr) return;
  // A reference, so each NextField shortens the reader's own line and leaves the rest there for
  // the list parsers.
  std::string_view& line = Reader().line;
  const std::string_view description = NextField(line, ';');
  std::string_view costAndWeight = NextField(line, ';');
  const std::string_view weaponSkill = NextField(line, ';');

  // From "10,100" this takes 10 and leaves "100" for the weight.
  const std::optional<int32_t> cost = ReadLongField(costAndWeight, ',');
  if (!cost) {
    ReportError("No item cost found for %1, proper form is 'cost, weight' (e.g., '10, 100')",
                symbol->name);
    return;
  }
  symbol->cost = *cost;
  const std::optional<float> weight = ReadRealField(costAndWeight, ';');
  if (!weight) {
    ReportError("No item weight found for %1, proper form is 'cost, weight' (e.g., '10, 100')",
                symbol->name);
    return;
  }
  symbol->weight = *weight;

  if (description.empty()) {
    symbol->weaponText = nullptr;
    symbol->weaponType = static_cast<uint8_t>(EquipmentType::other);
  } else {
    const std::string_view text = description.substr(0, weaponTextCapacity);
    // The description is a view into the reader's line, so the symbol gets a pooled copy.
    symbol->weaponText = PoolCopyText(text.data(), text.size());
    ParseEquipmentDescription(symbol, symbol->weaponText);
    // Lookup makes no placeholder, so a skill not yet known leaves a null here.
    if (EquipmentTypeOf(symbol) == EquipmentType::weapon && !weaponSkill.empty()) {
      if (WeaponRecord* weapon = WeaponOf(symbol))
        weapon->skill = Lookup(weaponSkill, SymbolKind::skill, nullptr);
    }
  }
  symbol->bonuses = ParseBonusList();
  symbol->extraCategories = ParseCategoryRefs();
  AddToLists(symbol, Reader().currentKind);
}

// Unlike an equipment line, a bad cost is reported but the package is still completed, with zero
// for each missing part.
void ParsePackageLine() {
  Symbol* symbol = DefineItem();
  if (symbol == nullptr) return;
  std::string_view& line = Reader().line;
  std::string_view value = NextField(line, ';');
  std::optional<float> points = ReadRealField(value, '/');
  std::optional<float> money;
  // "25/1000" gives 25 and 1000. If the first part fails, the second is not read and both become
  // zero.
  if (points) money = ReadRealField(value, ';');
  if (!points || !money) ReportError("No package cost found");
  symbol->packageValueA = points.value_or(0.0f);
  // Truncated toward zero and kept within the LONGINT range.
  const double extra = std::trunc(static_cast<double>(money.value_or(0.0f)));
  // Converting an out-of-range double to an integer is undefined, so the bounds are tested first:
  // 3000000000 becomes INT32_MAX, -12.9 becomes -12.
  symbol->packageValueB = extra >= 2147483647.0    ? INT32_MAX
                          : extra <= -2147483648.0 ? INT32_MIN
                                                   : static_cast<int32_t>(extra);
  symbol->bonuses = ParseBonusList();
  // Only the order of these two calls tells the lists apart.
  symbol->gives = ParseGivesList();
  symbol->gives2 = ParseGivesList();
  AddToLists(symbol, Reader().currentKind);

  // The cost is what taking the package adds to the packages before it in this file.
  if (ScratchCharacter* scratch = Reader().scratch) symbol->pointCost = scratch->MeasurePackage(symbol);
}

}  // namespace gurpsdat_internal
