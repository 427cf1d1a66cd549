#pragma once

// The list browser (category, available and taken lists of game items) and the item detail
// window that tells everything about the highlighted item.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "character/character.h"
#include "symtable/symtable.h"
#include "wio/wio.h"

// A set of kinds, one bit per SymbolKind value.
using KindSet = uint16_t;
// The bit of one kind.
constexpr KindSet KindBit(SymbolKind kind) {
  return static_cast<KindSet>(1u << static_cast<unsigned>(kind));
}
// The set of the given kinds.
constexpr KindSet MakeKindSet(std::initializer_list<SymbolKind> kinds) {
  KindSet set = 0;
  for (SymbolKind kind : kinds) set = static_cast<KindSet>(set | KindBit(kind));
  return set;
}
// The edit screen's two taken panels.
inline constexpr KindSet advantagePanelKinds =
    MakeKindSet({SymbolKind::advantage, SymbolKind::disadvantage, SymbolKind::quirk,
                 SymbolKind::package});
inline constexpr KindSet skillPanelKinds = MakeKindSet({SymbolKind::skill, SymbolKind::spell});

// The key and the highlighted Symbol; true when the character may have changed.
using KeyHandler = std::function<bool(Key key, Symbol* symbol)>;

// The documented rows of the key table of the interactive lists.
std::vector<KeyGist> ListKeys();

// Forgets the browser's windows and state (program start and every test).
void InitSymlist();
// Draw-only (interactive false): the taken list of the kinds, filtered by the item's category
// when an item is given. Interactive: browses until Esc, calling the handler for other keys.
void BrowseList(bool interactive, KindSet kinds, Symbol* item, const KeyHandler& handler);
// After the character was replaced (undo, redo) and the edit screen redrawn: collects and
// draws every list being browsed again, outermost first, each with the windows beside it; an
// open detail window stays on top.
void RedrawBrowsers();
// Recalculates the equipment and writes money, combat weight and encumbrance on the backdrop.
void EquipmentStatusLine();

// The item whose modifiers are being chosen (set by the edit commands; null when none). The
// taken record is looked up again each time, as an undo replaces the taken records; null when
// the item is no longer taken.
void SetItemBeingModified(Symbol* symbol, TakenItem* taken);
Symbol* ItemBeingModifiedSymbol();
TakenItem* ItemBeingModifiedTaken();

// The edit-screen panels the browser redraws after a change: total points, the attributes
// panel and the whole screen (installed by the display module, which sits above the browser).
void SetEditScreenRedraw(void (*totalPoints)(), void (*attributesPanel)(), void (*editScreen)());

// Opens the detail window for the symbol (its taken record or null) above or below the cursor
// row of a list window whose interior is listHeight rows high.
void ShowItemDetails(Symbol* symbol, TakenItem* taken, int16_t cursorRow, uint16_t listHeight);
// The "Current status" detail window and the "Equipment" backdrop (opened on first use).
Window DetailWindow();
Window EquipmentBackdrop();
