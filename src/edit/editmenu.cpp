/*
 * Runs the edit menu and its two sub-menus from tables that pair a menu text with the action it
 * starts. A menu function keeps asking PickEntry for a row and runs it until PickEntry returns
 * null, so finishing an action brings the user back to the same menu. Actions that change the
 * character directly open an EditStep first, so that Alt-U can take them back by name. The entries
 * that lead to BrowseKind open none, because the list key handlers open one per command and a step
 * held here would absorb them.
 */
#include <string>

#include "character/character.h"
#include "display/display.h"
#include "edit/edit.h"
#include "edit/internal.h"
#include "menu/menu.h"
#include "symlist/symlist.h"
#include "wio/wio.h"

using namespace edit_internal;

namespace {

void BrowseSpells() { BrowseKind(SymbolKind::spell); }
void CheckSpellPrerequisites() {
  EditStep step("Check spell prerequisites");
  CheckPrerequisites(SymbolKind::spell);
}

constexpr int16_t magicTopic = 9;
constexpr MenuEntry magicMenu[] = {
    {"S-Edit spells", BrowseSpells},
    {"C-Show spell counters", ShowCounters},
    {"P-Check spell Prerequisites", CheckSpellPrerequisites},
};

void MagicMenu() {
  while (const MenuEntry* chosen = PickEntry(magicMenu, magicTopic)) chosen->action();
}

// The text is edited in a local copy, so the character is still unchanged when the step takes its
// "before" snapshot. Opening the step after SetFieldText would make both snapshots equal and the
// step would be dropped.
void EditBackground() {
  Character& c = TheCharacter();
  std::string background(FieldText(c.background));
  EditString("Current background", "New background: ", background, backgroundCapacity);
  {
    EditStep step("Background");
    SetFieldText(c.background, background);
  }
  ShowEditScreen();
}

constexpr int16_t otherEditsTopic = 8;
constexpr MenuEntry otherMenu[] = {
    {"A-Edit appearance",
     [] {
       EditStep step("Appearance");
       EditAppearance();
       ShowDescription();
     }},
    {"B-Edit background", EditBackground},
    {"E-Buy/sell equipment", [] { BrowseKind(SymbolKind::equipment); }},
    {"R-Random Appearance",
     [] {
       EditStep step("Random appearance");
       RandomAppearance();
       ShowDescription();
     }},
    {"Q-Edit quirks", [] { BrowseKind(SymbolKind::quirk); }},
    {"C-Check Skill Prerequisites",
     [] {
       // One step spans both checks, so a single Alt-U takes back what the skill and the spell
       // pass did together.
       EditStep step("Check skill prerequisites");
       CheckPrerequisites(SymbolKind::skill);
       CheckPrerequisites(SymbolKind::spell);
     }},
};

void OtherMenu() {
  while (const MenuEntry* chosen = PickEntry(otherMenu, otherEditsTopic)) chosen->action();
}

constexpr int16_t editMenuTopic = 1;
constexpr MenuEntry editMenu[] = {
    {"A-Edit attributes", EditAttributes},
    {"V-Edit advantages", [] { BrowseKind(SymbolKind::advantage); }},
    {"D-Edit disadvantages", [] { BrowseKind(SymbolKind::disadvantage); }},
    {"P-Edit Packages", [] { BrowseKind(SymbolKind::package); }},
    {"S-Edit skills", [] { BrowseKind(SymbolKind::skill); }},
    {"M-Work with magic", MagicMenu},
    {"O-Edit others", OtherMenu},
};

}  // namespace

void EditMenu() {
  while (const MenuEntry* chosen = PickEntry(editMenu, editMenuTopic)) chosen->action();
}

void BrowseKind(SymbolKind kind) {
  // The first call, without a key handler, draws the taken list; the second browses the
  // categories, and CategoryKeyHandler acts on the keys.
  BrowseList(false, KindBit(kind), nullptr, {});
  BrowseList(true, KindBit(kind), nullptr, CategoryKeyHandler);
  ShowEditScreen();
}
