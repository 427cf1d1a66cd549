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

// The equipment screen's backdrop covers the panel's home place; the skill and spell lists
// leave it in view.
bool CoversAttributes(uint8_t context) {
  return context == static_cast<uint8_t>(SymbolKind::equipment);
}

// An Alt-key command, given the context of the screen it was pressed on.
using GlobalCommand = void (*)(uint8_t context);

constexpr KeyBinding<GlobalCommand> globalKeys[] = {
    {Key::Alt('X'), [](uint8_t) { QuitAskingFirst(); }, "quit"},
    {Key::Alt('S'), [](uint8_t) { SaveFromAnywhere(); }, "save"},
    {Key::Alt('P'), [](uint8_t) { ShowPointSummary(); }, "point summary"},
    {Key::Alt('A'), ShowAttributesPopup, "attributes"},
    {Key::Alt('E'), [](uint8_t) { ShowEncumbrance(); }, "encumbrance"},
    {Key::Alt('D'), [](uint8_t) { ShowArmor(); }, "armour"},
    {Key::Alt('C'), [](uint8_t) { ShowCashSpent(); }, "cash"},
    {Key::Alt('H'), [](uint8_t) { ShowDescription(); }, "description"},
    {Key::Alt('M'), [](uint8_t) { ShowMemoryUsage(); }, "memory"},
    {undoKey, [](uint8_t) { UndoOrRedo(false); }, "undo"},
    {redoKey, [](uint8_t) { UndoOrRedo(true); }, "redo"},
};

}  // namespace

std::vector<KeyGist> GlobalKeys() { return KeyGists(globalKeys); }

bool GlobalKey(Key key, uint8_t context) {
  if (const KeyBinding<GlobalCommand>* row = FindBinding(globalKeys, key))
    row->command(context);
  else
    ShowAlert(notUnderstood);
  return false;
}

void ShowAttributesPopup(uint8_t context) {
  OutputScope scope;
  Window panel = AttributesWindow();
  const Window above = WindowAbove(panel);
  ShowAttributes(popupColumn, popupRow, false);
  ShowEncumbrance();
  const bool covered = CoversAttributes(context);
  ShowAttributes(attributesHomeColumn, attributesHomeRow, covered || above != nullptr);
  // Back at home beneath the windows that were above it, so that what lay over it still does.
  if (!covered && above != nullptr) LowerWindowBeneath(panel, above);
}
