// The weapons table: the first five weapons with their damage, skill and accuracy.

#include <vector>

#include "html/writer.h"

namespace sheet {
namespace {

// Lists the character's weapons in a table of fixed minimum length. WeaponsTable decides once
// which optional columns are shown and passes that choice to the column group, heading, weapon
// rows and filler rows, so that they agree on the columns.
constexpr std::string_view centred = "align=\"center\"";

// Writes an optional column's element, inside a comment when the column is hidden.
template <class WriteElement>
void Optional(bool shown, WriteElement writeElement) {
  // The element is written in both cases and a hidden one is merely commented out. Markup comments
  // do not nest, so writeElement must not write a comment of its own.
  if (!shown) WriteLine("<!-- ");
  writeElement();
  if (!shown) WriteLine(" --> ");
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
  const WeaponCells cells = WeaponCellsOf(weapon, SheetDamage());
  OpenRow();
  Cell("", cells.label);
  Cell(centred, cells.damage);
  Cell(centred, cells.skill);
  Cell(centred, cells.accuracy);
  Optional(shown.recoil, [&] { Cell(centred, cells.recoil); });
  Optional(shown.malfunction, [&] { Cell(centred, cells.malfunction); });
  Optional(shown.rateOfFire, [&] { Cell(centred, cells.rateOfFire); });
  CloseRow();
}

void FillerRow(const OptionalColumns& shown) {
  OpenRow();
  OpenCell("");
  WriteMarkup("&nbsp;");
  CloseCell();
  // Hidden columns are left out here instead of commented out. With only recoil shown this gives 3
  // + 1 = 4 empty cells, and with the blank first cell 5, as many as the visible headings.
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
  // Pads the table up to listedWeaponCount rows: with a count of 5 and two weapons, rows 2, 3 and
  // 4 are fillers. A full list gets none.
  for (std::size_t row = weapons.size(); row < listedWeaponCount; ++row) FillerRow(shown);

  CloseTableBody();
  CloseTable();
}

}  // namespace sheet
