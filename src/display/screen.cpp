// The edit screen: name line, total points, attributes panel and the two taken panels.

#include <algorithm>

#include "character/character.h"
#include "display/display.h"
#include "display/internal.h"
#include "profile/profile.h"
#include "symlist/symlist.h"
#include "tables/tables.h"

namespace display_internal {

// The one set of window handles for the display's files. A null handle means not opened yet, and
// the functions that use a window open it then.
DisplayState& State() {
  static DisplayState state;
  return state;
}


}  // namespace display_internal

using namespace display_internal;

namespace {

constexpr int16_t panelWidth = 40, panelHeight = 8;

Window NameLineWindow() {
  Window& window = State().nameLine;
  if (!window)
    window = OpenWindow(0, 0, 63, 0, "", noBorder, false, Profile::screenBack, Profile::screenFore);
  return window;
}

Window TotalPointsWindow() {
  Window& window = State().totalPoints;
  if (!window)
    window =
        OpenWindow(64, 0, 79, 0, "", noBorder, false, Profile::screenBack, Profile::screenFore);
  return window;
}

// A level less the encumbrance level, never below 0.
int16_t LessEncumbrance(int16_t value, uint8_t encumbrance) {
  // Compared before subtracting: 5 with encumbrance 2 gives 3, 1 with encumbrance 2 gives 0.
  return encumbrance > value ? int16_t{0} : static_cast<int16_t>(value - encumbrance);
}

// Wraps `ShowAttributes` without parameters, to be installed as a redraw beside the other two
// functions.
void RedrawAttributesAtHome() { ShowAttributes(attributesHomeColumn, attributesHomeRow, false); }

}  // namespace

void InitDisplay() {
  // Every handle goes back to null, so each window is opened anew on its next use.
  State() = DisplayState{};
  SetRulesDialogue(&ScreenDialogue());
  SetEditScreenRedraw(ShowTotalPoints, RedrawAttributesAtHome, ShowEditScreen);
}

Window AttributesWindow() {
  Window& window = State().attributes;
  if (!window)
    window = OpenWindow(attributesHomeColumn, attributesHomeRow,
                        attributesHomeColumn + panelWidth - 1, attributesHomeRow + panelHeight - 1,
                        "Attributes", doubleBorder, false, Profile::screenBack,
                        Profile::screenFore);
  return window;
}

void ShowEditScreen() {
  // Comes first, so that the panels below are laid out for the terminal's present size.
  AdoptTerminalSize();
  SetEditScreenRedraw(ShowTotalPoints, RedrawAttributesAtHome, ShowEditScreen);
  ShowNameLine();
  ShowAttributes(attributesHomeColumn, attributesHomeRow, false);
  BrowseList(false, skillPanelKinds, nullptr, {});
  BrowseList(false, advantagePanelKinds, nullptr, {});
  ShowTotalPoints();
}

void ShowNameLine() {
  const Character& c = TheCharacter();
  RaiseWindow(NameLineWindow());
  ClearWindow();
  PutText("Name: ");
  // An empty prefix is skipped along with its blank, or the name would start one column too far
  // right.
  if (!FieldText(c.namePrefix).empty()) {
    PutText(FieldText(c.namePrefix));
    PutText(" ");
  }
  PutText(FieldText(c.name));
  PutText(" ");
  PutText(FieldText(c.nameSuffix));
}

void ShowTotalPoints() {
  RaiseWindow(TotalPointsWindow());
  ClearWindow();
  // `unknown` asks for the total of all kinds. The figure's 7 columns and the 7 of " points" fit
  // the window's 16.
  WriteReal(PointsByKind(SymbolKind::unknown), 7, 1);
  PutText(" points");
}

void ShowAttributeLine(uint8_t attribute) {
  // Only the four attributes 0..3 have a row here.
  if (attribute > 3) return;
  const Character& c = TheCharacter();
  // Selects the panel itself, so it can be called alone. It leaves the cursor just after the
  // level, where `ShowAttributes` goes on writing the same row.
  SelectOutput(AttributesWindow());
  MoveCursor(1, static_cast<int16_t>(attribute + 1));
  PutRightAligned(SignedText(AttributeCost(c.attributes[attribute], attribute)), 6);
  PutText("  ");
  PutText(attributeNames[attribute]);
  PutText(":");
  PutNumber(c.attributes[attribute], 4);
}

void ShowAttributes(int16_t column, int16_t row, bool hidden) {
  Window panel = AttributesWindow();
  MoveWindow(panel, column, row, static_cast<int16_t>(column + panelWidth - 1),
             static_cast<int16_t>(row + panelHeight - 1));
  if (hidden) {
    HideWindow(panel);
    // Output must still go to the panel once it is hidden, or the clearing and drawing below would
    // land in another window.
    SelectOutput(panel);
  } else {
    RaiseWindow(panel);
  }
  ClearWindow();
  Character& c = TheCharacter();
  // Damage is worked out from ST, attribute 0, at each redraw.
  BasicDamageResult damage = BasicDamage(static_cast<uint16_t>(c.attributes[0]));

  ShowAttributeLine(0);
  PutText("    Basic damage");
  ShowAttributeLine(1);
  PutText("     Thrust:");
  PutNumber(damage.thrustDice, 2);
  PutText(SignedText(damage.thrustAdds));
  ShowAttributeLine(2);
  PutText("     Swing:");
  // One column wider than the thrust dice because "Swing:" is one letter shorter than "Thrust:";
  // both figures end in the same column.
  PutNumber(damage.swingDice, 3);
  PutText(SignedText(damage.swingAdds));
  ShowAttributeLine(3);

  MoveCursor(1, 5);
  PutText("      Move:");
  // The first figure is reduced by the encumbrance level; the one in brackets is the basic move,
  // unreduced.
  PutNumber(LessEncumbrance(c.move, c.encumbrance), 4);
  PutText(" (");
  WriteReal(c.basicMove, 0, 3);
  PutText(")  Speed: ");
  WriteReal(c.basicSpeed, 0, 3);
  MoveCursor(1, 6);
  PutText("     Dodge:");
  // Dodge 6 at encumbrance level 2 shows as 4 with (6) behind it.
  PutNumber(LessEncumbrance(c.dodge, c.encumbrance), 4);
  PutText(" (");
  PutNumber(c.dodge, 0);
  PutText(")");
}
