// The equipment section: speed/range/size table, money and encumbrance, the encumbrance table
// and the equipment list by carried location and kind.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "character/equipment.h"
#include "html/writer.h"
#include "wio/wio.h"

namespace sheet {
namespace {

constexpr std::size_t descriptionCapacity = 80;

struct SpeedSizeRow {
  std::string_view range, rangeModifier, sizeModifier;
};

constexpr SpeedSizeRow speedSizeRows[] = {
    {"2 yards", "0", "0"},       {"3 yards", "-1", "+1"},     {"5 yards", "-2", "+2"},
    {"7 yards", "-3", "+3"},     {"10 yards", "-4", "+4"},    {"15 yards", "-5", "+5"},
    {"20 yards", "-6", "+6"},    {"100 yards", "-10", "+10"}, {"500 yards", "-14", "+14"},
};

// Group texts by CarriedLocation; they carry their own markup.
constexpr std::string_view locationTexts[carriedLocationCount] = {
    "<hr/>...Equipment that is always carried...",
    "<br/>...Equipment that is carried but concealed somehow...",
    "<br/>...Equipment carried in a backpack, bag, or other container that is not carried "
    "into combat...",
    "<br/>...Equipment carried on a horse or in a vehicle...",
    "<br/>...Equipment located elsewhere...",
};

// Group titles by EquipmentType.
constexpr std::string_view typeTitles[] = {"Armor/Clothing", "Weapons", "Shields",
                                           "Other equipment"};
constexpr uint8_t typeCount = 4;

void IndentedLine(std::string_view markup) {
  Indent();
  WriteLine(markup);
}

void SpeedSizeTable() {
  OpenTable("class=\"speedsize\"");
  OpenColumnGroup();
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

// A weight with exactly one decimal, as the money and encumbrance paragraphs show it.
std::string OneDecimal(float pounds) {
  return FixedDecimalText(pounds, 1);
}

std::string_view LevelName(EncumbranceLevel level) {
  return level < encumbranceLevelCount ? encumbranceLevelNames[level] : "";
}

void EncumbranceParagraph(std::string_view heading, float pounds, EncumbranceLevel level) {
  IndentedLine("<p>");
  Indent();
  WriteText(heading);
  NewLine();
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
  WriteText(" move = base move");
  if (level != 0) {
    WriteText(" - ");
    WriteUnsigned(level);
  }
  WriteLine("</li>");
  IndentedLine("</ul>");
  IndentedLine("</p>");
}

void MoneyAndEncumbrance() {
  const Character& character = TheCharacter();
  Indent();
  WriteMarkup("<p>");
  WriteText("Total money spent: $");
  WriteLong(character.moneySpent);
  WriteLine("</p>");
  float combat = character.carriedWeight[carriedAlways] + character.carriedWeight[carriedConcealed];
  float travel = combat + character.carriedWeight[carriedInPack];
  EncumbranceParagraph("For combat...", combat, character.encumbrance);
  NewLine();
  EncumbranceParagraph("For travel...", travel, character.travelEncumbrance);
}

void EncumbranceTable() {
  const Character& character = TheCharacter();
  OpenTable("class=\"encumbrance\"");
  OpenColumnGroup();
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
  int32_t ST = character.attributes[0];
  for (EncumbranceLevel level = 0; level < encumbranceLevelCount; ++level) {
    int16_t factor = EncumbranceMultiplier(level);
    OpenRow();
    Cell("align=\"left\"", LevelName(level));
    OpenCell("align=\"center\"");
    WriteMarkup("-");
    WriteUnsigned(level);
    CloseCell();
    OpenCell("align=\"center\"");
    WriteLong(factor);
    WriteMarkup("xST");
    CloseCell();
    OpenCell("align=\"center\"");
    WriteUnsigned(static_cast<uint16_t>(factor * ST));
    WriteMarkup(" pounds");
    CloseCell();
    OpenCell("align=\"center\"");
    int16_t move = character.move > level ? static_cast<int16_t>(character.move - level) : 1;
    WriteLong(move);
    CloseCell();
    CloseRow();
  }
  CloseTableBody();
  CloseTable();
}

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

void LocationRow(uint8_t location) {
  MarkRows(0);
  OpenRow();
  OpenCell("align=\"left\" colspan=\"5\" class=\"carried\"");
  WriteMarkup(locationTexts[location]);
  CloseCell();
  CloseRow();
  MarkRows(1);
}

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

void ItemRow(const TakenItem* item) {
  OpenRow();
  Cell({}, ItemLabel(item));
  OpenCell("align=\"center\"");
  WriteUnsigned(static_cast<uint16_t>(item->quantity));
  CloseCell();
  OpenCell("align=\"center\"");
  WriteMarkup("$");
  WriteLong(EquipmentCost(item));
  CloseCell();
  OpenCell("align=\"center\"");
  WriteReal(6, 1, EquipmentWeight(item));
  CloseCell();
  OpenCell({});
  if (const char* description = item->symbol->weaponText; description != nullptr)
    WriteText(std::string_view(description, strnlen(description, descriptionCapacity)));
  CloseCell();
  CloseRow();
}

void EquipmentList() {
  OpenTable("class=\"equipment\" width=\"100%\"");
  OpenColumnGroup();
  Column({});
  for (int i = 0; i < 3; ++i) Column("width=\"1%\"");
  Column({});
  CloseColumnGroup();
  OpenTableBody();
  for (uint8_t location = 0; location < carriedLocationCount; ++location) {
    bool locationStarted = false;
    for (uint8_t type = 0; type < typeCount; ++type) {
      bool typeStarted = false;
      ForEachTaken(SymbolKind::equipment, nullptr, [&](TakenItem* item) {
        if (item->inUse != location || item->symbol->weaponType != type) return true;
        if (!locationStarted) {
          LocationRow(location);
          locationStarted = true;
        }
        if (!typeStarted) {
          TypeRow(type);
          typeStarted = true;
        }
        ItemRow(item);
        return true;
      });
    }
  }
  CloseTableBody();
  CloseTable();
}

}  // namespace

void EquipmentSection() {
  if (TheCharacter().taken[static_cast<int>(SymbolKind::equipment)] == nullptr) return;
  WriteLine("<hr class=\"pagebreakhere\"/>");
  SummaryTable();
  EquipmentList();
}

}  // namespace sheet
