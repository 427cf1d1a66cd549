/*
 * Lets the user add an item of their own: EnterUnlistedItem picks the dialogue by kind, and each
 * dialogue asks a name, creates the symbol with EnterUserItem, fills in what the kind needs and
 * passes it to Take. An empty name ends the dialogue before anything is created. Equipment also
 * gets a description, whose text and parsed record are built with the root heap pushed.
 */
#include <string>

#include "character/character.h"
#include "display/display.h"
#include "edit/edit.h"
#include "equip/equip.h"
#include "edit/internal.h"
#include "qstorage/qstorage.h"
#include "wio/wio.h"

using namespace edit_internal;

namespace {

constexpr uint16_t unlistedNameCapacity = 80;

std::string AskName(std::string_view question) {
  std::string name;
  AskString(question, name, unlistedNameCapacity);
  return name;
}

// Advantages and disadvantages alike become user-entered advantages; the cost decides.
void EnterAdvantage() {
  const std::string name = AskName("Enter the new advantage: ");
  if (name.empty()) return;
  // Made only after a name is given, so an empty answer makes no step; it stays in scope until the
  // function returns and so spans both the creation and Take.
  EditStep step("Unlisted item " + name);
  Symbol* item = EnterUserItem(name, SymbolKind::advantage);
  if (item == nullptr) return;
  // Set before Take, which thus gets the item with its cost in place.
  item->initialCost = AskInteger("How much does it cost (points) ?");
  Take(item, 0, 1);
  ShowNote("This will appear in the \"User Entered Advantages\" category");
}

void EnterQuirk() {
  const std::string name = AskName("Enter the new quirk: ");
  if (name.empty()) return;
  EditStep step("Unlisted item " + name);
  Symbol* item = EnterUserItem(name, SymbolKind::quirk);
  if (item == nullptr) return;
  Take(item, 0, 1);
  ShowNote("This will appear in the \"User Entered Quirks\" category");
}

// The description lives as long as the symbol does: in the root heap.
void SetDescription(Symbol* item, const std::string& description) {
  if (description.empty()) {
    item->weaponText = nullptr;
    // Nothing is parsed on this path, so the type is set here; with `other`, ArmourOf and WeaponOf
    // answer null whatever `weapon` holds.
    item->weaponType = static_cast<uint8_t>(EquipmentType::other);
    return;
  }
  // The parser builds its record in the current heap, so the root heap must stay pushed across
  // both calls, and Pop must follow to restore the caller's heap.
  Push(RootHeap());
  item->weaponText = PoolCopyText(description.data(), description.size());
  ParseEquipmentDescription(item, description);
  Pop();
}

void EnterEquipment() {
  const std::string name = AskName("Enter the new equipment: ");
  if (name.empty()) return;
  EditStep step("Unlisted item " + name);
  Symbol* item = EnterUserItem(name, SymbolKind::equipment);
  if (item == nullptr) return;
  item->cost = AskLongInteger("How much does it cost ($) ?");
  item->weight = AskReal("How much does it weigh (lbs.) ?");
  const int16_t quantity = AskInteger("How many do you have ?");
  SetDescription(item, AskName("Enter the description (Press ENTER if none): "));
  Take(item, quantity);
  ShowNote("This will appear in the \"User Entered Equipment\" category");
}

}  // namespace

void EnterUnlistedItem(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::advantage:
    case SymbolKind::disadvantage: EnterAdvantage(); break;
    case SymbolKind::quirk: EnterQuirk(); break;
    case SymbolKind::equipment: EnterEquipment(); break;
    case SymbolKind::skill:
    case SymbolKind::spell: ShowReminder("Entering your own skills is not implemented."); break;
    case SymbolKind::package: ShowReminder("Entering your own packages is not implemented."); break;
    // Other kinds do nothing and show no message.
    default: break;
  }
}
