// The browser's windows and module state.

#include <cmath>
#include <cstdio>

#include "symlist/internal.h"
#include "character/equipment.h"
#include "profile/profile.h"

namespace symlist_internal {

// The state is built on the first call and lives until the program ends; callers share this one
// object by reference, so a change through it is seen everywhere.
SymlistState& State() {
  static SymlistState state;
  return state;
}

// Packages are listed with the advantages. On false the group is left unwritten, so callers must
// test the result before using it.
bool GroupOf(SymbolKind kind, KindGroup& group) {
  switch (kind) {
    case SymbolKind::advantage:
    case SymbolKind::disadvantage:
    case SymbolKind::quirk:
    case SymbolKind::package: group = advantageGroup; return true;
    case SymbolKind::skill:
    case SymbolKind::spell: group = skillGroup; return true;
    case SymbolKind::equipment: group = equipmentGroup; return true;
    case SymbolKind::modifier: group = modifierGroup; return true;
    default: return false;
  }
}

// Later calls return at once, so callers may call this whenever they need the windows. The flag is
// set only after the whole set is filled.
void OpenListWindows() {
  SymlistState& state = State();
  if (state.windowsOpen) return;
  const int16_t last = static_cast<int16_t>(screenRows() - 1);
  using namespace Profile;
  // The last argument picks the colours: the screen pair for the taken panels of the edit screen,
  // the help pair for the other lists.
  auto open = [](int16_t left, int16_t top, int16_t right, int16_t bottom, const char* title,
                 const char border[8], bool panel) {
    return OpenWindow(left, top, right, bottom, title, border, false, panel ? screenBack : helpBack,
                      panel ? screenFore : helpFore);
  };
  Window(&w)[kindGroupCount][3] = state.lists;
  // Available and category lists share one rectangle, as one replaces the other, and the taken
  // list lies in the opposite half.
  w[advantageGroup][availableMode] = open(40, 1, 79, last, "", doubleBorder, false);
  w[advantageGroup][categoryMode] = open(40, 1, 79, last, "", doubleBorder, false);
  w[advantageGroup][takenMode] =
      open(0, 9, 39, last, "Advantages/Disadvantages/Quirks/Packages", doubleBorder, true);
  // Skills mirror the advantages: taken on the right, choices on the left. Both taken panels can
  // thus stand side by side.
  w[skillGroup][availableMode] = open(0, 9, 39, last, "", doubleBorder, false);
  w[skillGroup][categoryMode] = open(0, 9, 39, last, "", doubleBorder, false);
  w[skillGroup][takenMode] = open(40, 1, 79, last, "Skills/Spells", doubleBorder, true);
  // The title doubles as the column heading, so its spacing must follow the widths used in
  // OfferedLine.
  w[equipmentGroup][availableMode] =
      open(41, 2, 78, last, "Item                       Cost   Wt", singleBorder, false);
  w[equipmentGroup][categoryMode] = open(41, 2, 78, last, "Categories", singleBorder, false);
  w[equipmentGroup][takenMode] =
      open(1, 2, 40, last, "U Qty Item                  Cost   Wt", singleBorder, false);
  w[modifierGroup][availableMode] = open(41, 1, 78, last, "Chose a modifier", doubleBorder, false);
  w[modifierGroup][categoryMode] =
      open(0, 9, 39, last, "Choose a modifier group", doubleBorder, false);
  // Two entries hold the same window here, so code that walks the set meets it twice.
  w[modifierGroup][takenMode] = w[modifierGroup][categoryMode];
  state.windowsOpen = true;
}


std::string FixedText(float value, int16_t decimals, int16_t width) {
  return RightText(FixedDecimalText(value, decimals), width);
}

std::string RightText(std::string_view text, int16_t width) {
  std::string result;
  // Text longer than the width is returned whole: width 4 turns 12 into two blanks and 12, but
  // leaves 12345 alone. Testing for a positive width first keeps a negative one from becoming a
  // huge unsigned count.
  if (width > 0 && text.size() < static_cast<size_t>(width))
    result.assign(static_cast<size_t>(width) - text.size(), ' ');
  result += text;
  return result;
}

std::string FieldOf(std::string_view text, int16_t width) {
  if (width <= 0) return {};
  // Width 3 cuts Sword to Swo; width 7 adds two blanks to it in the resize.
  std::string result(text.substr(0, static_cast<size_t>(width)));
  result.resize(static_cast<size_t>(width), ' ');
  return result;
}

}  // namespace symlist_internal

using namespace symlist_internal;

// This also clears the redraw callbacks and the item being modified, so SetEditScreenRedraw has to
// be called after it.
void InitSymlist() { State() = SymlistState{}; }

void SetItemBeingModified(Symbol* symbol, TakenItem* taken) {
  State().modifiedSymbol = symbol;
  State().modifiedTaken = taken;
}
Symbol* ItemBeingModifiedSymbol() { return State().modifiedSymbol; }
TakenItem* ItemBeingModifiedTaken() {
  const Symbol* symbol = State().modifiedSymbol;
  // The stored record is used only when no symbol is set; otherwise the symbol decides and the
  // stored pointer is ignored.
  if (symbol == nullptr) return State().modifiedTaken;
  return FindTaken(symbol, symbol->kind);
}

void SetEditScreenRedraw(void (*totalPoints)(), void (*attributesPanel)(), void (*editScreen)()) {
  State().totalPoints = totalPoints;
  State().attributesPanel = attributesPanel;
  State().editScreen = editScreen;
}

Window DetailWindow() {
  // A reference to the stored handle, so that the assignment below keeps the window for later
  // calls.
  Window& window = State().detail;
  if (!window)
    window = OpenWindow(0, 21, 79, static_cast<int16_t>(screenRows() - 1), "Current status",
                        singleBorder, true, Profile::noteBack, Profile::noteFore);
  return window;
}

Window EquipmentBackdrop() {
  Window& window = State().backdrop;
  if (!window)
    window = OpenWindow(0, 0, 79, static_cast<int16_t>(screenRows() - 1), "Equipment",
                        doubleBorder, false, Profile::screenBack, Profile::screenFore);
  return window;
}

// The figures are read from the character as they stand, so they must be up to date before the
// call.
void EquipmentStatusLine() {
  const Character& c = TheCharacter();
  SelectOutput(EquipmentBackdrop());
  ClearWindow();
  PutText("  Money spent: $       Weight carried:       lbs  Encumberance level:  ");
  // Columns count from 1: the label's dollar sign is in column 16, so the five-digit amount starts
  // right after it. The other two positions fall in the label's gaps in the same way, and a change
  // to the text must move them too.
  MoveCursor(17, 1);
  PutNumber(c.moneySpent, 5);
  MoveCursor(40, 1);
  WriteReal(c.carriedWeight[carriedAlways] + c.carriedWeight[carriedConcealed], 5, 2);
  MoveCursor(71, 1);
  PutNumber(c.encumbrance, 0);
}
