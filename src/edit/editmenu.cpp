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

constexpr char editMenuItems[] =
    "A-Edit attributes,V-Edit advantages,D-Edit disadvantages,P-Edit Packages,S-Edit skills,"
    "M-Work with magic,O-Edit others";
constexpr char magicMenuItems[] =
    "S-Edit spells,C-Show spell counters,P-Check spell Prerequisites";
constexpr char otherMenuItems[] =
    "A-Edit appearance,B-Edit background,E-Buy/sell equipment,R-Random Appearance,"
    "Q-Edit quirks,C-Check Skill Prerequisites";

void MagicMenu() {
  for (;;) {
    switch (PickOne(magicMenuItems, magicTopic)) {
      case 0: return;
      case 1: BrowseKind(SymbolKind::spell); break;
      case 2: ShowCounters(); break;
      case 3: {
        EditStep step("Check spell prerequisites");
        CheckPrerequisites(SymbolKind::spell);
        break;
      }
      default: break;
    }
  }
}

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

void OtherMenu() {
  for (;;) {
    switch (PickOne(otherMenuItems, otherEditsTopic)) {
      case 0: return;
      case 1: {
        EditStep step("Appearance");
        EditAppearance();
        ShowDescription();
        break;
      }
      case 2: EditBackground(); break;
      case 3: BrowseKind(SymbolKind::equipment); break;
      case 4: {
        EditStep step("Random appearance");
        RandomAppearance();
        ShowDescription();
        break;
      }
      case 5: BrowseKind(SymbolKind::quirk); break;
      case 6: {
        EditStep step("Check skill prerequisites");
        CheckPrerequisites(SymbolKind::skill);
        CheckPrerequisites(SymbolKind::spell);
        break;
      }
      default: break;
    }
  }
}

}  // namespace

void EditMenu() {
  for (;;) {
    const uint16_t choice = PickOne(editMenuItems, editMenuTopic);
    if (choice == 0) return;
    // Entering any command counts as a change, even when nothing is changed.
    SetChanged(true);
    switch (choice) {
      case 1: EditAttributes(); break;
      case 2: BrowseKind(SymbolKind::advantage); break;
      case 3: BrowseKind(SymbolKind::disadvantage); break;
      case 4: BrowseKind(SymbolKind::package); break;
      case 5: BrowseKind(SymbolKind::skill); break;
      case 6: MagicMenu(); break;
      case 7: OtherMenu(); break;
      default: break;
    }
  }
}

void BrowseKind(SymbolKind kind) {
  BrowseList(false, KindBit(kind), nullptr, {});
  BrowseList(true, KindBit(kind), nullptr, CategoryKeyHandler);
  ShowEditScreen();
}
