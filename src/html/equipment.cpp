// The equipment section: speed/range/size table, money and encumbrance, the encumbrance table
// and the equipment list by carried location and kind.

#include <string>
#include <string_view>

#include "character/equipment.h"
#include "html/writer.h"

namespace sheet {
namespace {

// Writes the equipment section of the HTML sheet straight to the output, in document order, so
// each opening call needs its closing call at the right place. EquipmentSection writes a layout
// table first, which holds the speed and encumbrance tables and the money text, and then the item
// list. The figures and texts come ready from the figures functions; the code here decides only
// their markup and place. ForEachEquipmentGroup drives the list and calls back for headings and
// items. A character without equipment gets no section at all.
constexpr std::string_view locationMarkup[carriedLocationCount] = {"<hr/>", "<br/>", "<br/>",
                                                                   "<br/>", "<br/>"};

void IndentedLine(std::string_view markup) {
  Indent();
  WriteLine(markup);
}

void SpeedSizeTable() {
  OpenTable("class=\"speedsize\"");
  OpenColumnGroup();
  // Three columns, matching the title's colspan and the three cells of each row.
  for (int i = 0; i < 3; ++i) Column({});
  CloseColumnGroup();
  OpenTableBody();
  OpenRow();
  HeaderCell("align=\"center\" colspan=\"3\" class=\"grouphead\"", "SPEED/RANGE/SIZE TABLE");
  CloseRow();
  MarkRows(1);
  OpenRow();
  for (std::string_view heading : {"Speed/Range or Size", "Speed/Range Modifier", "Size Modifier"})
    HeaderCell("align=\"center\" class=\"grouphead\"", heading);
  CloseRow();
  for (const SpeedSizeRow& row : speedSizeRows) {
    OpenRow();
    Cell("align=\"center\"", row.range);
    Cell("align=\"center\"", row.rangeModifier);
    Cell("align=\"center\"", row.sizeModifier);
    CloseRow();
  }
  CloseTableBody();
  CloseTable();
}

// Weight and level are passed in because the combat and travel loads differ in both.
void EncumbranceParagraph(std::string_view heading, float pounds, EncumbranceLevel level) {
  IndentedLine("<p>");
  Indent();
  WriteText(heading);
  NewLine();
  // The list follows the paragraph: XHTML allows no list inside one.
  IndentedLine("</p>");
  IndentedLine("<ul>");
  Indent();
  WriteMarkup("<li>");
  WriteText("weight carried: ");
  WriteText(OneDecimal(pounds));
  WriteText(" pounds");
  WriteLine("</li>");
  Indent();
  WriteMarkup("<li>");
  WriteText("encumbrance: ");
  WriteText(LevelName(level));
  WriteLine("</li>");
  Indent();
  WriteMarkup("<li>");
  WriteText(MoveEffectText(level));
  WriteLine("</li>");
  IndentedLine("</ul>");
}

// Combat weight counts what is always carried or concealed; travel weight adds the pack. Each is
// shown with the encumbrance level kept for it.
void MoneyAndEncumbrance() {
  const Character& character = TheCharacter();
  Indent();
  WriteMarkup("<p>");
  WriteText("Total money spent: $");
  WriteLong(character.moneySpent);
  WriteLine("</p>");
  EncumbranceParagraph("For combat...", CombatWeight(character), character.encumbrance);
  NewLine();
  EncumbranceParagraph("For travel...", TravelWeight(character), character.travelEncumbrance);
}

void EncumbranceTable() {
  const Character& character = TheCharacter();
  OpenTable("class=\"encumbrance\"");
  OpenColumnGroup();
  // Five columns for four headings: "Weight Limit" spans two, the multiple of ST and the resulting
  // pounds.
  for (int i = 0; i < 5; ++i) Column({});
  CloseColumnGroup();
  OpenTableBody();
  OpenRow();
  HeaderCell("align=\"center\" colspan=\"5\" class=\"grouphead\"", "ENCUMBRANCE TABLE");
  CloseRow();
  OpenRow();
  HeaderCell("align=\"center\" class=\"grouphead\"", "Level");
  HeaderCell("align=\"center\" class=\"grouphead\"", "Effect");
  HeaderCell("align=\"center\" class=\"grouphead\" colspan=\"2\"", "Weight Limit");
  HeaderCell("align=\"center\" class=\"grouphead\"", "Move");
  CloseRow();
  MarkRows(1);
  for (EncumbranceLevel level = 0; level < encumbranceLevelCount; ++level) {
    // The row is worked out for this character, so the pounds follow ST and the last cell follows
    // the character's move.
    const EncumbranceRow row = EncumbranceRowOf(character, level);
    OpenRow();
    Cell("align=\"left\"", row.level);
    for (const std::string& text : {row.effect, row.factor, row.pounds, row.move})
      Cell("align=\"center\"", text);
    CloseRow();
  }
  CloseTableBody();
  CloseTable();
}

// A layout grid of two rows. The title and the speed table share the first; money and encumbrance
// fill the second.
void SummaryTable() {
  OpenTable("class=\"equipment\" width=\"100%\"");
  OpenColumnGroup();
  Column({});
  Column({});
  Column("width=\"1%\"");
  CloseColumnGroup();
  OpenTableBody();

  OpenRow();
  HeaderCell("align=\"center\" colspan=\"2\" class=\"grouphead\"", "EQUIPMENT");
  // This cell reaches down through the second row, which therefore opens only two cells. A third
  // one there would break the grid.
  OpenCell("align=\"left\" rowspan=\"2\"");
  NewLine();
  SpeedSizeTable();
  Indent();
  CloseCell();
  CloseRow();

  OpenRow();
  OpenCell("align=\"left\"");
  NewLine();
  MoneyAndEncumbrance();
  Indent();
  CloseCell();
  OpenCell("align=\"left\"");
  EncumbranceTable();
  Indent();
  CloseCell();
  CloseRow();

  CloseTableBody();
  CloseTable();
}

// The location indexes both text tables, so it must be below carriedLocationCount.
void LocationRow(uint8_t location) {
  MarkRows(0);
  OpenRow();
  // The colspan must equal the number of columns EquipmentList sets up.
  OpenCell("align=\"left\" colspan=\"5\" class=\"carried\"");
  WriteMarkup(locationMarkup[location]);
  WriteMarkup(locationTitles[location]);
  CloseCell();
  CloseRow();
  MarkRows(1);
}

// Must not be called with noEquipmentType, as the type indexes typeTitles. MarkRows is set to 0
// for the heading and back to 1 for the items below it, as in LocationRow.
void TypeRow(uint8_t type) {
  MarkRows(0);
  OpenRow();
  OpenHeaderCell("align=\"left\" class=\"grouphead\"");
  WriteText(typeTitles[type]);
  CloseHeaderCell();
  for (std::string_view heading : {"Quantity", "Cost", "Weight"})
    HeaderCell("class=\"grouphead\"", heading);
  HeaderCell("align=\"left\" class=\"grouphead\"", "Description");
  CloseRow();
  MarkRows(1);
}

// The five cells must keep the order of the headings in TypeRow: label, quantity, cost, weight,
// description.
void ItemRow(const TakenItem* item) {
  const EquipmentCells cells = EquipmentCellsOf(item);
  OpenRow();
  Cell({}, cells.label);
  Cell("align=\"center\"", cells.quantity);
  Cell("align=\"center\"", cells.cost);
  Cell("align=\"center\"", cells.weight);
  Cell({}, cells.description);
  CloseRow();
}

void EquipmentList() {
  OpenTable("class=\"equipment\" width=\"100%\"");
  OpenColumnGroup();
  Column({});
  // The three number columns ask for 1% each, which leaves the width to label and description.
  for (int i = 0; i < 3; ++i) Column("width=\"1%\"");
  Column({});
  CloseColumnGroup();
  OpenTableBody();
  ForEachEquipmentGroup(
      [](uint8_t location, uint8_t type) {
        // The walk announces a new location with noEquipmentType and a new kind with its real
        // type, so one callback serves both heading levels.
        if (type == noEquipmentType)
          LocationRow(location);
        else
          TypeRow(type);
      },
      ItemRow);
  CloseTableBody();
  CloseTable();
}

}  // namespace

void EquipmentSection() {
  // Tested before anything is written, so that no page break or empty table appears.
  if (TheCharacter().taken[static_cast<int>(SymbolKind::equipment)] == nullptr) return;
  WriteLine("<hr class=\"pagebreakhere\"/>");
  SummaryTable();
  EquipmentList();
}

}  // namespace sheet
