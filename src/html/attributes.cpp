// The attribute and combat block: attributes, hits and fatigue, senses, movement, damage,
// the weapons table and the defences by hit location.

#include <algorithm>
#include <string>

#include "character/equipment.h"
#include "html/writer.h"

namespace sheet {
namespace {

// Writes the attribute and combat part of the HTML sheet as nested tables. AttributeAndCombatBlock
// lays out an outer table whose rows hold the attribute, attack and defence blocks, with the
// portrait beside them; LayoutTable and TopCell arrange the inner tables, and the small tables
// share their opening and closing. Output goes straight to the writer in call order, so every
// opened element must be closed in reverse order. Some helpers close what their caller opened,
// which matters when moving calls.
constexpr std::string_view centred = "align=\"center\"";
constexpr std::string_view centredImportant = "align=\"center\" class=\"important\"";

void WriteCount(int16_t value) { WriteMarkup(CountText(value)); }

// The columns get no attributes; only their number matters, and it should match the cells of the
// table's rows.
void ColumnGroup(int columns) {
  OpenColumnGroup();
  for (int i = 0; i < columns; ++i) Column("");
  CloseColumnGroup();
}

// The shape the small tables share, up to the first value row.
void OpenSmallTable(std::string_view attributes, int columns, std::string_view titleAttributes,
                    std::string_view title) {
  // Leaves the table and its body open after the title row. The caller adds its rows and must end
  // with CloseSmallTable.
  OpenTable(attributes);
  ColumnGroup(columns);
  OpenTableBody();
  OpenRow();
  HeaderCell(titleAttributes, title);
  CloseRow();
  MarkRows(1);
}

void CloseSmallTable() {
  CloseTableBody();
  CloseTable();
}

// A label already written; one value cell and the end of the row.
void ValueCell(std::string_view attributes, int16_t value) {
  OpenCell(attributes);
  WriteCount(value);
  CloseCell();
}

void RealCell(std::string_view attributes, int16_t width, int16_t decimals, float value) {
  OpenCell(attributes);
  WriteReal(width, decimals, value);
  CloseCell();
}

void DiceCell(int16_t dice, int16_t adds) {
  OpenCell(centred);
  WriteMarkup(DiceText(dice, adds));
  CloseCell();
}

void AttributesTable(const Character& character) {
  OpenSmallTable("class=\"attributes\" width=\"100%\"", 3,
                 "colspan=\"3\" align=\"center\" class=\"grouphead\"", "ATTRIBUTES");
  // One index selects the name, the value and the cost, so changing attributeOrder moves whole
  // rows and cannot mix up their cells.
  for (uint8_t index : attributeOrder) {
    OpenRow();
    HeaderCell("", attributeNames[index]);
    ValueCell(centredImportant, character.attributes[index]);
    Cell(centred, AttributeCostText(character, index));
    CloseRow();
    NewLine();
  }
  CloseSmallTable();
}

// Two header cells match the two columns of the hits and fatigue table, and the non-breaking space
// gives the row content and thereby height.
void SpacerRow() {
  OpenRow();
  OpenHeaderCell("");
  CloseHeaderCell();
  OpenHeaderCell("");
  WriteMarkup("&nbsp;");
  CloseHeaderCell();
  CloseRow();
}

void HitsFatigueTable(const Character& character) {
  OpenSmallTable("class=\"hitsfatigue\" width=\"100%\"", 2,
                 "colspan=\"2\" class=\"grouphead\"", "HITS/FATIGUE");
  // The first entry spells out the pair type because it cannot be deduced from the bare braces of
  // the second.
  for (const auto& [label, value] : {std::pair<std::string_view, int16_t>{
                                          "Fatigue", FatiguePoints(character)},
                                      {"Hit Points", HitPoints(character)}}) {
    OpenRow();
    HeaderCell("", label);
    ValueCell(centred, value);
    CloseRow();
    SpacerRow();
  }
  CloseSmallTable();
}

void WillSensesTable(const Character& character) {
  OpenSmallTable("class=\"willsenses\" width=\"100%\"", 2, "colspan=\"2\" class=\"grouphead\"",
                 "WILL/SENSES");
  // The label is both the text shown and the key passed to SenseValue, so a renamed label must be
  // one that SenseValue knows.
  for (std::string_view label : senseLabels) {
    OpenRow();
    HeaderCell("", label);
    ValueCell(centred, SenseValue(character, label));
    CloseRow();
  }
  CloseSmallTable();
}

void MovementTable(const Character& character) {
  OpenSmallTable("class=\"moves\" width=\"100%\"", 2, "colspan=\"2\" class=\"grouphead\"",
                 "MOVEMENT");
  OpenRow();
  HeaderCell(centred, "Speed");
  RealCell(centred, 6, 3, character.basicSpeed);
  CloseRow();
  OpenRow();
  HeaderCell(centred, "Move");
  ValueCell(centredImportant, ShownMove(character));
  CloseRow();
  // The base row shows basicMove with decimals beneath the whole number that ShownMove supplies
  // for the Move row.
  OpenRow();
  Cell("align=\"right\"", "base");
  RealCell(centred, 4, 3, character.basicMove);
  CloseRow();
  OpenRow();
  HeaderCell(centred, "Swim");
  RealCell(centred, 3, 1, SwimmingMove(character));
  CloseRow();
  CloseSmallTable();
}

void DamageTable(const Character& character) {
  BasicDamageResult damage =
      BasicDamage(static_cast<uint16_t>(character.attributes[indexST]));
  // The damage is handed over before its lines are built, and before AttributeAndCombatBlock goes
  // on to WeaponsTable. Keep that order for whatever reads the sheet's damage.
  SetSheetDamage(damage);
  OpenSmallTable("class=\"basedamages\" width=\"100%\"", 2, "colspan=\"2\" class=\"grouphead\"",
                 "DAMAGE");
  for (const DamageLine& line : DamageLines(damage)) {
    OpenRow();
    HeaderCell(centred, line.label);
    DiceCell(line.dice, line.adds);
    CloseRow();
  }
  OpenRow();
  Cell("colspan=\"2\" align=\"center\"", "  * includes skills");
  CloseRow();
  CloseSmallTable();
}

// Writes into a cell that DefensesTable has already opened and closes that cell itself at the end.
// Called anywhere else, it would leave an unmatched cell end.
void ActiveDefenses(const Character& character) {
  OpenTable("class=\"activedefenses\" width=\"100%\"");
  ColumnGroup(2);
  OpenTableBody();
  OpenRow();
  HeaderCell("colspan=\"9\" class=\"grouphead\"", "DEFENSES");
  CloseRow();
  OpenRow();
  HeaderCell("colspan=\"2\" class=\"grouphead\"", "Active Defenses");
  CloseRow();
  MarkRows(1);

  OpenRow();
  HeaderCell(centred, "Parry:");
  // No parry value is computed here; the underscores leave a blank on the sheet.
  Cell(centred, "___ +PD");
  CloseRow();

  OpenRow();
  HeaderCell(centred, "Block:");
  OpenCell(centredImportant);
  WriteText(BlockText());
  WriteText(" +PD");
  CloseCell();
  CloseRow();

  OpenRow();
  HeaderCell(centred, "Dodge:");
  OpenCell(centredImportant);
  WriteCount(ShownDodge(character));
  WriteText(" +PD");
  CloseCell();
  CloseRow();

  // The Other row is written inside an HTML comment, so browsers do not show it. HTML comments do
  // not nest, so nothing between these two lines may write one of its own.
  WriteLine("<!--");
  OpenRow();
  HeaderCell(centred, "Other:");
  Cell(centred, "__/__ +PD");
  CloseRow();
  WriteLine("-->");

  CloseTableBody();
  CloseTable();
  Indent();
  CloseCell();
}

// Armour PD beside the shield's bonus in a small table of its own.
void ShieldedPDCell(const LocationColumn& column) {
  // The two numbers stand side by side and are not added: an armour PD of 3 with a shield bonus of
  // 2 reads 3 (+2). The inner table keeps them in separate cells.
  OpenCell(centred);
  NewLine();
  OpenTable("");
  OpenTableBody();
  OpenRow();
  OpenCell(centredImportant);
  WriteCount(ColumnPD(column));
  CloseCell();
  OpenCell(centred);
  WriteText("(+");
  WriteCount(ShieldPD());
  WriteText(")");
  CloseCell();
  CloseRow();
  CloseTableBody();
  CloseTable();
  Indent();
  CloseCell();
}

// Opens and closes its own cell, unlike ActiveDefenses, so it has to be called while a row is open
// and no cell is.
void PassiveDefenses() {
  OpenCell("");
  NewLine();
  OpenTable("class=\"passivedefenses\" width=\"100%\"");
  // Nine columns are one for the row labels, two under Head and six for the other titles. The rows
  // below therefore need eight entries in locationColumns to line up with the headings.
  ColumnGroup(9);
  OpenTableBody();

  constexpr std::string_view headAttributes = "align=\"center\" class=\"grouphead\"";
  OpenRow();
  HeaderCell(headAttributes, "");
  HeaderCell("align=\"center\" class=\"grouphead\" colspan=\"2\"", "Head");
  for (std::string_view title : {"Torso", "Arm", "Hand", "Leg", "Foot", "Vitals"})
    HeaderCell(headAttributes, title);
  CloseRow();

  OpenRow();
  Cell("align=\"right\"", "to-hit:");
  for (const LocationColumn& column : locationColumns) Cell(centred, column.toHit);
  CloseRow();

  MarkRows(1);
  OpenRow();
  Cell("align=\"right\"", "roll:");
  for (const LocationColumn& column : locationColumns) Cell(centred, column.roll);
  CloseRow();

  // Null means no shield. The same pointer decides the form of the PD cells and whether the
  // explaining row appears, so the two cannot disagree.
  const TakenItem* shield = FindShield();
  OpenRow();
  HeaderCell(centred, "PD:");
  for (const LocationColumn& column : locationColumns) {
    if (shield != nullptr) {
      ShieldedPDCell(column);
    } else {
      ValueCell(centredImportant, ColumnPD(column));
    }
  }
  CloseRow();

  MarkRows(1);
  OpenRow();
  HeaderCell(centred, "DR:");
  // DR has the same plain cells with or without a shield.
  for (const LocationColumn& column : locationColumns)
    ValueCell(centredImportant, ColumnDR(column));
  CloseRow();

  if (shield != nullptr) {
    OpenRow();
    OpenCell("align=\"center\" colspan=\"9\"");
    NewLine();
    WriteText("(+");
    WriteCount(ShieldPD());
    WriteText(") is PD bonus with shield");
    Indent();
    CloseCell();
    CloseRow();
  }

  CloseTableBody();
  CloseTable();
  Indent();
  CloseCell();
  NewLine();
}

void DefensesTable(const Character& character) {
  OpenTable("width=\"100%\"");
  OpenTableBody();
  OpenRow();
  // This cell is closed inside ActiveDefenses, not here. PassiveDefenses then adds a second cell
  // to the same row, and only the row itself is closed below.
  OpenCell("");
  NewLine();
  ActiveDefenses(character);
  PassiveDefenses();
  CloseRow();
  CloseTableBody();
  CloseTable();
}

// A cell of a layout row holding one table of its own.
template <class WriteTable>
void TopCell(WriteTable writeTable) {
  // Tables of different heights share a row, and top alignment keeps their headings level. The
  // callback must close all that it opens, since the cell ends right after it.
  OpenCell("valign=\"top\"");
  NewLine();
  writeTable();
  Indent();
  CloseCell();
}

// A layout table of one row around the given cells.
template <class WriteCells>
void LayoutTable(std::string_view attributes, int columns, WriteCells writeCells) {
  // The column count is not checked against the cells written: the attribute block passes 4 and
  // writes four TopCells, so adding a table means changing both.
  OpenTable(attributes);
  ColumnGroup(columns);
  OpenTableBody();
  OpenRow();
  writeCells();
  CloseRow();
  CloseTableBody();
  CloseTable();
}

}  // namespace

void AttributeAndCombatBlock() {
  const Character& character = TheCharacter();
  WriteLine("<hr/>");
  OpenTable("width=\"100%\"");
  Comment("attribute block");
  // The first column holds the blocks and takes the remaining width; the second, at 10%, holds the
  // portrait.
  OpenColumnGroup();
  Column("");
  Column("width=\"10%\"");
  CloseColumnGroup();
  OpenTableBody();

  OpenRow();
  OpenCell("");
  NewLine();
  LayoutTable("class=\"attributeblock\" width=\"100%\"", 4, [&] {
    TopCell([&] { AttributesTable(character); });
    TopCell([&] { HitsFatigueTable(character); });
    TopCell([&] { WillSensesTable(character); });
    TopCell([&] { MovementTable(character); });
  });
  Indent();
  CloseCell();
  NewLine();
  // The portrait cell spans all three rows, so the attack and defence rows open just one cell
  // each. Another block row would need a span of 4.
  OpenCell("align=\"center\" rowspan=\"3\"");
  NewLine();
  OpenDiv("class=\"pictureblock\"");
  WritePortrait();
  CloseDiv();
  Indent();
  CloseCell();
  CloseRow();

  Comment("attack block");
  OpenRow();
  OpenCell("");
  NewLine();
  LayoutTable("class=\"combatblock\" width=\"100%\"", 2, [&] {
    // DamageTable also calls SetSheetDamage, so it is more than layout that it comes before
    // WeaponsTable.
    TopCell([&] { DamageTable(character); });
    TopCell([] { WeaponsTable(); });
  });
  Indent();
  CloseCell();
  CloseRow();

  Comment("defense block");
  OpenRow();
  OpenCell("");
  // A single TopCell fills this one-column layout; the active and passive defences sit side by
  // side in the table DefensesTable opens inside it.
  LayoutTable("class=\"combatblock\" width=\"100%\"", 1,
              [&] { TopCell([&] { DefensesTable(character); }); });
  Indent();
  CloseCell();
  CloseRow();

  CloseTableBody();
  CloseTable();
}

}  // namespace sheet
