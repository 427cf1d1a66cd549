/*
 * Carries out the Alt keys for the lists, the menus and the attribute editor. GlobalKey maps a
 * scan code to one command and returns false, which the list handlers hand back as their own
 * result. Quitting and saving share the changed flag: quitting asks while it is set, and a
 * successful save clears it.
 */
#include "display/display.h"
#include "edit/edit.h"
#include "edit/internal.h"
#include "savefile/savefile.h"
#include "wio/wio.h"

using namespace edit_internal;

namespace {

constexpr char quitQuestion[] =
    "This character may have been changed since it was last saved.  Do you really want to "
    "quit? (y/n)";
// Where Alt-A shows the attributes panel.
constexpr int16_t popupColumn = 26, popupRow = 2;

[[noreturn]] void Quit() {
  RaiseWindow(MainScreen());
  ShowCursor();
  NormalStop();
}

void QuitAskingFirst() {
  // The question comes only when the flag is set; a key other than Y or y then keeps the program
  // running.
  if (CharacterChanged() && UpperCase(AskKey(quitQuestion)) != 'Y') return;
  Quit();
}

void SaveFromAnywhere() {
  // A save that failed (the alert has told the user) leaves the changes unsaved.
  if (SaveCharacter(false)) CharacterSaved();
}

// The screens of these kinds cover the panel's home place.
bool CoversAttributes(uint8_t context) {
  return context == static_cast<uint8_t>(SymbolKind::skill) ||
         context == static_cast<uint8_t>(SymbolKind::spell) ||
         context == static_cast<uint8_t>(SymbolKind::equipment);
}

}  // namespace

bool GlobalKey(char extendedKey, uint8_t context) {
  switch (extendedKey) {
    case ScanCode::AltX: QuitAskingFirst(); break;
    case ScanCode::AltS: SaveFromAnywhere(); break;
    case ScanCode::AltP: ShowPointSummary(); break;
    case ScanCode::AltM: ShowMemoryUsage(); break;
    case ScanCode::AltE: ShowEncumbrance(); break;
    case ScanCode::AltD: ShowArmor(); break;
    case ScanCode::AltC: ShowCashSpent(); break;
    case ScanCode::AltH: ShowDescription(); break;
    case ScanCode::AltA: ShowAttributesPopup(context); break;
    case ScanCode::AltU: UndoOrRedo(false); break;
    case ScanCode::AltR: UndoOrRedo(true); break;
    default: ShowAlert(notUnderstood); break;
  }
  return false;
}

void ShowAttributesPopup(uint8_t context) {
  // Kept so that the caller goes on writing to its own window after the pop-up.
  Window previous = OutputWindow();
  ShowAttributes(popupColumn, popupRow, false);
  ShowEncumbrance();
  // Puts the panel back at its home place; the last argument is true when the current screen, such
  // as the skill list, covers that place.
  ShowAttributes(attributesHomeColumn, attributesHomeRow, CoversAttributes(context));
  SelectOutput(previous);
}
