#include "character/character.h"
#include "display/display.h"
#include "edit/edit.h"
#include "edit/internal.h"
#include "menu/menu.h"
#include "symlist/symlist.h"
#include "wio/wio.h"

using namespace edit_internal;

namespace {

enum : uint8_t { rowST = 0, rowDX = 1, rowIQ = 2, rowHT = 3 };
// F1's topic in the attribute editor and its menu, beside the key table below.
constexpr int16_t attributesTopic = 3;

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

void AskNewLevel(uint8_t row) {
  const int16_t level = AskInteger("Enter the new level: ");
  EditStep step(std::string(attributeNames[row]) + " level set to " + std::to_string(level));
  Take(AttributeSymbol(row), 0, level);
}

// Space's menu.
constexpr MenuRow<void (*)(uint8_t row)> attributeMenu[] = {
    {"L-Enter new attribute level", AskNewLevel},
};

void EnterNewLevel(uint8_t row) {
  if (const auto* chosen = PickRow(attributeMenu, attributesTopic)) chosen->action(row);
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

// What a key does in the attribute editor to the row under the cursor; false leaves the editor.
using AttributeCommand = bool (*)(uint8_t& row);

template <uint8_t target>
bool CursorTo(uint8_t& row) {
  row = target;
  return true;
}
bool NextRow(uint8_t& row) {
  if (row < rowHT) ++row;
  return true;
}
bool PreviousRow(uint8_t& row) {
  if (row > rowST) --row;
  return true;
}
bool Raise(uint8_t& row) {
  ChangeByOne(row, 1);
  RedrawAfterChange();
  return true;
}
bool Lower(uint8_t& row) {
  ChangeByOne(row, -1);
  RedrawAfterChange();
  return true;
}
bool NewLevel(uint8_t& row) {
  EnterNewLevel(row);
  RedrawAfterChange();
  return true;
}
bool Help(uint8_t&) {
  CallHelp(attributesTopic);
  return true;
}
bool Leave(uint8_t&) { return false; }

// Letters are matched folded to upper case.
constexpr KeyBinding<AttributeCommand> attributeKeys[] = {
    {Key::Character('S'), CursorTo<rowST>, "to ST"},
    {Key::Character('D'), CursorTo<rowDX>, "to DX"},
    {Key::Character('I'), CursorTo<rowIQ>, "to IQ"},
    {Key::Character('H'), CursorTo<rowHT>, "to HT"},
    {Keys::Down, NextRow, "next attribute"},
    {Keys::Up, PreviousRow, "previous attribute"},
    {Keys::PgDn, CursorTo<rowST>, "to ST"},
    {Keys::Home, CursorTo<rowST>, "to ST"},
    {Keys::PgUp, CursorTo<rowHT>, "to HT"},
    {Keys::End, CursorTo<rowHT>, "to HT"},
    {Keys::F1, Help, "help on the attributes"},
    {Keys::Enter, Raise, "one level more"},
    {Key::Character('+'), Raise, "one level more"},
    {Key::Character('-'), Lower, "one level less"},
    {Keys::Space, NewLevel, "enter a new level"},
    {Keys::Escape, Leave, "leave the attributes"},
};

}  // namespace

std::vector<KeyGist> AttributeKeys() { return KeyGists(attributeKeys); }

void EditAttributes() {
  ShowAttributes(attributesHomeColumn, attributesHomeRow, false);
  uint8_t row = rowST;
  for (;;) {
    // A resize an Alt window saw while it waited, then one while this key was awaited: the
    // edit screen is laid out for the new height before the key acts.
    if (AdoptTerminalSize()) ShowEditScreen();
    DrawRow(row, true);
    const Key key = ReadCommandKey().Upper();
    if (AdoptTerminalSize()) ShowEditScreen();
    DrawRow(row, false);
    if (const KeyBinding<AttributeCommand>* binding = FindBinding(attributeKeys, key)) {
      if (!binding->command(row)) return;
    } else if (key.IsExtended()) {
      GlobalKey(key, attributeEditorContext);
    } else {
      ShowAlert(notUnderstood);
    }
  }
}
