// The text of each list line, by list and kind.

#include <cmath>

#include "character/equipment.h"
#include "symlist/internal.h"

namespace symlist_internal {

namespace {

// A package value: whole values as sign and digits, fractions with one decimal (as
// WriteSignedReal).
std::string SignedRealText(float value, int16_t width) {
  constexpr float wholeTolerance = 0.001f;
  float magnitude = std::fabs(value);
  float whole = std::trunc(magnitude);
  std::string text;
  // A fraction within the tolerance is dropped, so 2.0005 prints as +2, while 2.5 goes to the
  // branch with one decimal.
  if (magnitude - whole < wholeTolerance) {
    // The sign is added by hand because the digits come from the magnitude. Zero, and a negative
    // value that is only rounding noise such as -0.0005, gets a plus: +0, never -0.
    text = value > -wholeTolerance ? '+' : '-';
    text += FixedText(whole, 0);
  } else {
    if (value > wholeTolerance) text = "+";
    text += FixedText(value, 1);
  }
  return RightText(text, width);
}

std::string_view DifficultyName(const Symbol* symbol) {
  const uint8_t difficulty = FieldsOf(symbol, SymbolPart::skill).difficulty;
  // The bound keeps a difficulty outside the name table from indexing past it; such a symbol shows
  // an empty name.
  return difficulty < 15 ? difficultyNames[difficulty] : "";
}

std::string_view AttributeName(const Symbol* symbol) {
  const uint8_t basedOn = FieldsOf(symbol, SymbolPart::skill).basedOn;
  return basedOn < 4 ? attributeNames[basedOn] : "";
}

}  // namespace

std::string OfferedLine(const Symbol* symbol) {
  std::string name = SymbolDisplayName(symbol);
  switch (symbol->kind) {
    case SymbolKind::advantage:
    case SymbolKind::disadvantage:
    case SymbolKind::quirk: {
      // The cost fills at least four columns, the increment exactly four and a space follows, so
      // names line up as long as the cost fits its field.
      std::string line = RightText(SignedText(symbol->initialCost), 4);
      std::string increment(1, '/');
      increment += SignedText(symbol->incrementCost);
      // Four blanks stand in for a zero increment to hold the column.
      line += symbol->incrementCost != 0 ? FieldOf(increment, 4) : std::string(4, ' ');
      return line + " " + name;
    }
    case SymbolKind::skill:
    case SymbolKind::spell:
      return FieldOf(name, 27) + "  " + std::string(DifficultyName(symbol)) + " (" +
             std::string(AttributeName(symbol)) + ")";
    case SymbolKind::equipment:
      // Name 22, the dollar sign with its space 2, cost 6, space 1 and weight 5 make 36 columns.
      return FieldOf(name, 22) + " $" + RightText(std::to_string(symbol->cost), 6) + " " +
             FixedText(symbol->weight, 2, 5);
    case SymbolKind::category:
    case SymbolKind::modifier: return name;
    case SymbolKind::package: return SignedRealText(symbol->pointCost, 6) + "   " + name;
    default: return {};
  }
}

std::string TakenLine(const TakenItem* item) {
  const Symbol* symbol = item->symbol;
  std::string name = DisplayName(item);
  switch (item->kind) {
    case SymbolKind::advantage:
    case SymbolKind::disadvantage:
    case SymbolKind::quirk: {
      std::string line = RightText(SignedText(ItemCost(item)), 4) + " " + name;
      // Level 1 is the ordinary case and is left unsaid; other levels follow the name in
      // parentheses.
      if (item->level != 1) line += " (" + SignedText(item->level) + ")";
      return line;
    }
    case SymbolKind::skill:
    case SymbolKind::spell:
    {
      std::string line(1, ' ');
      line += FieldOf(name, 24);
      line += RightText(std::to_string(item->level), 3);
      // The dashes are padded to five characters, the width of the points they replace, so the
      // difficulty stays in its column.
      line += item->points < 0.1f ? std::string("  ---") : FixedText(item->points, 1, 5);
      line += ' ';
      line += DifficultyName(symbol);
      return line;
    }
    case SymbolKind::equipment: {
      // A location outside the letter table is shown as e instead of reading past its end.
      std::string line(1, item->inUse < carriedLocationCount ? carriedLetters[item->inUse] : 'e');
      line += item->sortChar == noSortChar ? ' ' : static_cast<char>(item->sortChar);
      return line + RightText(std::to_string(item->quantity), 3) + " " + FieldOf(name, 17) + " " +
             RightText(std::to_string(EquipmentCost(item)), 7) +
             FixedText(EquipmentWeight(item), 1, 6);
    }
    case SymbolKind::modifier: return SymbolDisplayName(symbol);
    case SymbolKind::package:
      // A taken package shows a value from its package fields, where the offered line shows the
      // point cost.
      return SignedRealText(FieldsOf(symbol, SymbolPart::package).packageValueA, 4) + " " + name;
    default: return {};
  }
}

}  // namespace symlist_internal
