#pragma once

// The command layer of the edit screen: the edit menu and its sub-menus, the key handlers of
// the list browser, the attribute editor, unlisted items, comments, the global Alt keys and
// the appearance commands.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "symtable/symtable.h"
#include "wio/key.h"

// Clears the edit state (what was saved, the comments it made) and installs GlobalKey as the
// menu's global key handler.
void InitEdit();

// Whether the character differs from what was last saved or loaded: its save text is not the
// one it had then, wherever the change or the save was made.
bool CharacterChanged();
// True: the character as it stands is in no file (a recovered copy, a template) until it is
// saved. False: the character as it is now counts as saved.
void SetChanged(bool changed);

// ---- Undo and redo ----

// How many steps the history keeps at least; older ones are dropped.
inline constexpr std::size_t historyLimit = 500;
// Empties the history; the character as it is now counts as the one loaded (a new character,
// a loaded one or a template).
void ResetHistory();
// After a successful save: the character as it is now counts as saved.
void CharacterSaved();
// The keys of undo and redo.
inline constexpr Key undoKey = Key::Alt('U'), redoKey = Key::Alt('R');
// Alt-U (redo false) and Alt-R: takes back or makes again one step, redraws the screen and
// names the step in a note; Alt-U or Alt-R closing the note acts again at once.
void UndoOrRedo(bool redo);
// The steps that can be undone and redone (the step in progress is closed first).
std::size_t UndoableSteps();
std::size_t RedoableSteps();

// The edit menu; returns when the user leaves it with Esc.
void EditMenu();
// Draws the taken list of a kind, browses its categories, then redraws the edit screen.
void BrowseKind(SymbolKind kind);
// Key handler of category lists; passes items on to ItemKeyHandler. True when the character
// may have changed.
bool CategoryKeyHandler(Key key, Symbol* symbol);
// Key handler of item lists. True when the character may have changed.
bool ItemKeyHandler(Key key, Symbol* symbol);
// The documented rows of the two handlers' key tables.
std::vector<KeyGist> CategoryKeys();
std::vector<KeyGist> ItemKeys();
// The attribute editor over the attributes panel; returns on Esc.
void EditAttributes();
// Asks for a user-entered item of a kind and takes it.
void EnterUnlistedItem(SymbolKind kind);
// Edits the comment of a taken item; nothing when the symbol is not taken.
void EditComment(Symbol* symbol);
// The Alt-key commands; context is the highlighted item's kind, attributeEditorContext in the
// attribute editor, menuContext from the menus. Always false.
bool GlobalKey(Key key, uint8_t context);
// The documented rows of the Alt-key table.
std::vector<KeyGist> GlobalKeys();
// The context the attribute editor gives the Alt-key commands.
inline constexpr uint8_t attributeEditorContext = 0;
// The documented rows of the attribute editor's key table.
std::vector<KeyGist> AttributeKeys();
// Alt-A: the attributes panel and the encumbrance pop-up in the middle of the screen.
void ShowAttributesPopup(uint8_t context);

// Asks for the seven appearance texts in turn.
void EditAppearance();
// Rolls height, weight, complexion, hair color and eyes (asks before overwriting).
void RandomAppearance();
// The height text in feet and inches, e.g. 69 -> 5'9".
std::string HeightText(uint16_t inches);
