/*
 * Runs a keyboard loop over the four rows of the attributes panel. Each pass highlights the
 * current row, reads a key, draws the row plain again, then moves, edits or leaves. Edits open an
 * EditStep, so that they can be undone, and reach the character through Take; the points, the
 * skill panel and the attributes are then redrawn.
 */
#include "character/character.h"
#include "display/display.h"
#include "edit/edit.h"
#include "edit/internal.h"
#include "menu/menu.h"
#include "symlist/symlist.h"
#include "wio/wio.h"

using namespace edit_internal;

namespace {

// The values index attributeNames, and MoveForKey relies on rowST being the lowest and rowHT the
// highest.
enum : uint8_t { rowST = 0, rowDX = 1, rowIQ = 2, rowHT = 3 };

void DrawRow(uint8_t row, bool highlighted) {
  Window panel = AttributesWindow();
  SelectOutput(panel);
  const ConsoleWindow colours = QueryWindow(panel);
  if (highlighted) {
    SetTextColour(colours.background);
    // The remainder keeps the background within 0 to 7: a foreground of 15 gives 7.
    SetBackColour(colours.foreground % 8);
  }
  ShowAttributeLine(row);
  SetTextColour(colours.foreground);
  SetBackColour(colours.background);
}

Symbol* AttributeSymbol(uint8_t row) {
  return Lookup(attributeNames[row], SymbolKind::attribute, nullptr);
}

void EnterNewLevel(uint8_t row) {
  if (PickOne("L-Enter new attribute level", attributesTopic) != 1) return;
  const int16_t level = AskInteger("Enter the new level: ");
  EditStep step(std::string(attributeNames[row]) + " level set to " + std::to_string(level));
  Take(AttributeSymbol(row), 0, level);
}

void ChangeByOne(uint8_t row, int16_t change) {
  EditStep step(std::string(attributeNames[row]) + (change > 0 ? " +1 level" : " -1 level"));
  Take(AttributeSymbol(row), change);
}

// What depends on the attribute just changed (the rules have recalculated it already).
void RedrawAfterChange() {
  ShowTotalPoints();
  BrowseList(false, skillPanelKinds, nullptr, {});
  ShowAttributes(attributesHomeColumn, attributesHomeRow, false);
}

// Moves the cursor for an extended key; false when the key is not a cursor key.
bool MoveForKey(char scanCode, uint8_t& row) {
  // A cursor key at the edge, such as Down on rowHT, still returns true, so it is not handed on to
  // GlobalKey.
  switch (scanCode) {
    case ScanCode::Down: if (row < rowHT) ++row; return true;
    case ScanCode::Up: if (row > rowST) --row; return true;
    case ScanCode::PgDn:
    case ScanCode::Home: row = rowST; return true;
    case ScanCode::PgUp:
    case ScanCode::End: row = rowHT; return true;
    default: return false;
  }
}

}  // namespace

void EditAttributes() {
  ShowAttributes(attributesHomeColumn, attributesHomeRow, false);
  uint8_t row = rowST;
  for (;;) {
    DrawRow(row, true);
    const char key = UpperCase(GetCommandKey());
    // An extended key arrives as '\0' and then its scan code, which must be taken now or the next
    // pass would read it as a command.
    const char scanCode = key == '\0' ? GetKey() : '\0';
    // Must run before row changes, or the old row would stay highlighted.
    DrawRow(row, false);
    if (key == '\0') {
      if (MoveForKey(scanCode, row)) continue;
      if (scanCode == ScanCode::F1)
        CallHelp(attributesTopic);
      else
        GlobalKey(scanCode, 0);
      continue;
    }
    switch (key) {
      case 'S': row = rowST; break;
      case 'D': row = rowDX; break;
      case 'I': row = rowIQ; break;
      case 'H': row = rowHT; break;
      case KeyCode::escape: return;
      case KeyCode::enter:
      case '+':
        ChangeByOne(row, 1);
        RedrawAfterChange();
        break;
      case '-':
        ChangeByOne(row, -1);
        RedrawAfterChange();
        break;
      case ' ':
        EnterNewLevel(row);
        RedrawAfterChange();
        break;
      default: ShowAlert(notUnderstood); break;
    }
  }
}
