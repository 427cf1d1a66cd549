// Parses arbitrary bytes as an equipment description on a fresh symbol, then asks the
// character's equipment rules about the item carried. Built as a libFuzzer program under
// clang and as a corpus replay program always.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "character/character.h"
#include "equip/equip.h"
#include "character/equipment.h"
#include "qstorage/qstorage.h"
#include "support.h"
#include "quorvine/state.h"
#include "symtable/symtable.h"
#include "wio/wio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::UseEndlessKeys('\r');
  ResetProgramState();
  NewCharacter(false);

  Symbol* item = Define("Fuzzed item", SymbolKind::equipment, nullptr);
  ParseEquipmentDescription(item, text);
  volatile int64_t sink = 0;
  if (const ArmourRecord* armour = ArmourOf(item))
    sink = sink + armour->PD + armour->DR + armour->coverage;
  if (const WeaponRecord* weapon = WeaponOf(item)) {
    for (const DamageEntry& entry : weapon->damage)
      sink = sink + entry.type + entry.base + entry.dice + entry.adds;
    sink = sink + weapon->Acc + weapon->Rcl + weapon->Malf;
    if (weapon->RoF != nullptr) sink = sink + static_cast<int64_t>(std::strlen(weapon->RoF));
  }

  Take(item, 1);
  SetCarried(item, 'a', 0);
  if (TakenItem* taken = FindTaken(item, SymbolKind::equipment)) {
    sink = sink + ArmourDR(~uint32_t{0}) + ArmourPD(~uint32_t{0}) + ShieldPD();
    if (WeaponOf(item) != nullptr) {
      for (const DamageEntry& entry : WeaponDamage(taken)) sink = sink + entry.dice + entry.adds;
      sink = sink + WeaponSkillLevel(taken) + WeaponMalfunction(taken) + WeaponAccuracy(taken);
    }
  }
  return 0;
}
