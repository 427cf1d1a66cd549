// The weapons table: the first five weapons with their damage, skill and accuracy.

#include <cstdlib>
#include <vector>

#include "character/equipment.h"
#include "html/writer.h"

namespace sheet {
namespace {

constexpr std::size_t listedWeaponCount = 5;
constexpr std::size_t rofCapacity = 80;
constexpr std::string_view centred = "align=\"center\"";

struct ListedWeapon {
  const TakenItem* item;
  const WeaponRecord* record;
};

// Which of the optional columns Rcl, Malf and RoF any listed weapon has a value for.
struct OptionalColumns {
  bool recoil = false;
  bool malfunction = false;
  bool rateOfFire = false;
};

std::vector<ListedWeapon> ListedWeapons() {
  std::vector<ListedWeapon> weapons;
  ForEachTaken(SymbolKind::equipment, nullptr, [&](TakenItem* item) {
    if (item->symbol != nullptr && EquipmentTypeOf(item->symbol) == EquipmentType::weapon) {
      if (const WeaponRecord* record = WeaponOf(item->symbol); record != nullptr)
        weapons.push_back({item, record});
    }
    return weapons.size() < listedWeaponCount;
  });
  return weapons;
}

bool HasRateOfFire(const WeaponRecord& record) {
  return record.RoF != nullptr && record.RoF[0] != '\0';
}

OptionalColumns ShownColumns(const std::vector<ListedWeapon>& weapons) {
  OptionalColumns shown;
  for (const ListedWeapon& weapon : weapons) {
    shown.recoil |= weapon.record->Rcl != 0;
    shown.malfunction |= weapon.record->Malf != 0;
    shown.rateOfFire |= HasRateOfFire(*weapon.record);
  }
  return shown;
}

// Writes an optional column's element, inside a comment when the column is hidden.
template <class WriteElement>
void Optional(bool shown, WriteElement writeElement) {
  if (!shown) WriteLine("<!-- ");
  writeElement();
  if (!shown) WriteLine(" --> ");
}

void WriteSignAndMagnitude(int16_t value) {
  WriteMarkup(std::string(1, SignChar(value)));
  WriteUnsigned(static_cast<uint16_t>(std::abs(int32_t{value})));
}

void WriteDamage(const TakenItem* item) {
  const BasicDamageResult& basic = SheetDamage();
  DamageEntries entries = WeaponDamage(item);
  bool first = true;
  for (const DamageEntry& entry : entries) {
    if (entry.type >= damageNone) break;
    if (!first) WriteText(", ");
    first = false;
    int32_t dice = entry.dice;
    int32_t adds = entry.adds;
    if (entry.base == baseSwing) {
      dice += basic.swingDice;
      adds += basic.swingAdds;
    } else if (entry.base == baseThrust) {
      dice += basic.thrustDice;
      adds += basic.thrustAdds;
    }
    WriteUnsigned(static_cast<uint16_t>(dice));
    WriteSignAndMagnitude(static_cast<int16_t>(adds));
    WriteMarkup(" ");
    WriteMarkup(std::string_view(damageTypeNames[entry.type]).substr(0, 3));
  }
}

void HeaderRow(const OptionalColumns& shown) {
  OpenRow();
  for (std::string_view title : {"Weapon", "Damage", "Skill", "Acc"})
    HeaderCell("class=\"grouphead\"", title);
  Optional(shown.recoil, [] { HeaderCell("class=\"grouphead\"", "Rcl"); });
  Optional(shown.malfunction, [] { HeaderCell("class=\"grouphead\"", "Malf"); });
  Optional(shown.rateOfFire, [] { HeaderCell("class=\"grouphead\"", "RoF"); });
  CloseRow();
}

void WeaponRow(const ListedWeapon& weapon, const OptionalColumns& shown) {
  const TakenItem* item = weapon.item;
  const WeaponRecord& record = *weapon.record;
  OpenRow();
  Cell("", ItemLabel(item));

  OpenCell(centred);
  WriteDamage(item);
  CloseCell();

  OpenCell(centred);
  if (record.skill != nullptr) WriteUnsigned(static_cast<uint16_t>(WeaponSkillLevel(item)));
  CloseCell();

  OpenCell(centred);
  if (record.Acc != noAccuracy) WriteSignAndMagnitude(WeaponAccuracy(item));
  CloseCell();

  Optional(shown.recoil, [&] {
    OpenCell(centred);
    if (record.Rcl != 0) WriteSignAndMagnitude(record.Rcl);
    CloseCell();
  });
  Optional(shown.malfunction, [&] {
    OpenCell(centred);
    if (record.Malf != 0)
      WriteUnsigned(static_cast<uint16_t>(std::abs(int32_t{WeaponMalfunction(item)})));
    CloseCell();
  });
  Optional(shown.rateOfFire, [&] {
    OpenCell(centred);
    if (HasRateOfFire(record)) WriteText(std::string_view(record.RoF).substr(0, rofCapacity));
    CloseCell();
  });
  CloseRow();
}

void FillerRow(const OptionalColumns& shown) {
  OpenRow();
  OpenCell("");
  WriteMarkup("&nbsp;");
  CloseCell();
  int emptyCells = 3 + int{shown.recoil} + int{shown.malfunction} + int{shown.rateOfFire};
  for (int i = 0; i < emptyCells; ++i) Cell("", "");
  CloseRow();
}

}  // namespace

void WeaponsTable() {
  std::vector<ListedWeapon> weapons = ListedWeapons();
  OptionalColumns shown = ShownColumns(weapons);

  OpenTable("class=\"weapons\" width=\"100%\"");
  OpenColumnGroup();
  for (int i = 0; i < 4; ++i) Column("");
  Optional(shown.recoil, [] { Column(""); });
  Optional(shown.malfunction, [] { Column(""); });
  Optional(shown.rateOfFire, [] { Column(""); });
  CloseColumnGroup();
  OpenTableBody();

  HeaderRow(shown);
  MarkRows(1);
  for (const ListedWeapon& weapon : weapons) WeaponRow(weapon, shown);
  for (std::size_t row = weapons.size(); row < listedWeaponCount; ++row) FillerRow(shown);

  CloseTableBody();
  CloseTable();
}

}  // namespace sheet
