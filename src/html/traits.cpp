// The main block: advantages, disadvantages, quirks, packages, the point summary, skills and
// spells.

#include <cmath>
#include <string_view>

#include "html/writer.h"

namespace sheet {
namespace {

constexpr uint8_t noBaseAttribute = 4;
constexpr int16_t difficultyCount = 15;

// One of the trait tables in the left column.
struct TraitTable {
  std::string_view comment;
  std::string_view attributes;
  SymbolKind kind;
  std::string_view title;
  std::string_view headings[3];
  uint8_t columns;
};

constexpr TraitTable advantageTable{"Advantages", "class=\"advantages\" width=\"100%\"",
                                    SymbolKind::advantage, "ADVANTAGES",
                                    {"Advantage", "Level", "Cost"}, 3};
constexpr TraitTable disadvantageTable{"Disadvantages", "class=\"disadvantages\" width=\"100%\"",
                                       SymbolKind::disadvantage, "DISADVANTAGES",
                                       {"Disadvantage", "Level", "Cost"}, 3};
constexpr TraitTable quirkTable{"Quirks", "class=\"quirks\" width=\"100%\"", SymbolKind::quirk,
                                "QUIRKS", {"Quirk", "Cost", ""}, 2};
constexpr TraitTable packageTable{"Packages", "class=\"packages\" width=\"100%\"",
                                  SymbolKind::package, "PACKAGES", {"Package", "Cost", ""}, 2};

bool HasTaken(SymbolKind kind) {
  return TheCharacter().taken[static_cast<int>(kind)] != nullptr;
}

void ColumnGroup(uint8_t columns) {
  OpenColumnGroup();
  Column({});
  for (uint8_t i = 1; i < columns; ++i) Column("width=\"1%\"");
  CloseColumnGroup();
}

void RuleRow(std::string_view attributes) {
  OpenRow();
  OpenCell(attributes);
  WriteMarkup("<hr/>");
  CloseCell();
  CloseRow();
}

void LabelCell(const TakenItem* item) { Cell({}, ItemLabel(item)); }

void CostCell(const TakenItem* item) {
  OpenCell("align=\"center\"");
  int16_t cost = ItemCost(item);
  if (cost != 0) {
    WriteSigned(cost);
  } else {
    WriteMarkup("---");
  }
  CloseCell();
}

void LevelRow(const TakenItem* item) {
  OpenRow();
  LabelCell(item);
  OpenCell("align=\"center\" class=\"important\"");
  if (item->symbol->incrementCost != 0) WriteSigned(item->level);
  CloseCell();
  CostCell(item);
  CloseRow();
}

void CostRow(const TakenItem* item) {
  OpenRow();
  LabelCell(item);
  CostCell(item);
  CloseRow();
}

void PackageRow(const TakenItem* item) {
  OpenRow();
  LabelCell(item);
  OpenCell("align=\"center\"");
  float value = item->symbol->packageValueA;
  if (std::fabs(value) < 0.0001f) {
    WriteMarkup("---");
  } else {
    WriteReal(4, 1, value);
  }
  CloseCell();
  CloseRow();
}

void WriteTraitTable(const TraitTable& table, bool first) {
  bool wide = table.columns == 3;
  Comment(table.comment);
  OpenTable(table.attributes);
  ColumnGroup(table.columns);
  OpenTableBody();
  if (!first) RuleRow(wide ? "colspan=\"3\"" : "colspan=\"2\"");
  OpenRow();
  HeaderCell(wide ? "colspan=\"3\" align=\"center\" class=\"grouphead\""
                  : "colspan=\"2\" align=\"center\" class=\"grouphead\"",
             table.title);
  CloseRow();
  OpenRow();
  HeaderCell("align=\"left\" class=\"grouphead\"", table.headings[0]);
  for (uint8_t i = 1; i < table.columns; ++i)
    HeaderCell("class=\"grouphead\"", table.headings[i]);
  CloseRow();
  MarkRows(1);
  ForEachTaken(table.kind, nullptr, [&](TakenItem* item) {
    if (table.kind == SymbolKind::package) {
      PackageRow(item);
    } else if (wide) {
      LevelRow(item);
    } else {
      CostRow(item);
    }
    return true;
  });
  CloseTableBody();
  CloseTable();
}

void LineBreakBetweenTables() {
  Indent();
  WriteLine("<br/>");
}

void SummaryRow(std::string_view label, std::string_view labelAttributes, float value) {
  OpenRow();
  HeaderCell(labelAttributes, label);
  OpenCell("align=\"center\"");
  WriteReal(5, 1, value);
  CloseCell();
  CloseRow();
}

void PointSummary() {
  LineBreakBetweenTables();
  OpenTable("class=\"pointsummary\" width=\"100%\"");
  ColumnGroup(2);
  OpenTableBody();
  RuleRow("colspan=\"2\"");
  OpenRow();
  HeaderCell("colspan=\"2\" align=\"center\" class=\"grouphead\"", "CHARACTER POINT SUMMARY");
  CloseRow();
  MarkRows(1);
  constexpr std::string_view left = "align=\"left\"";
  SummaryRow("Attributes", left, PointsByKind(SymbolKind::attribute));
  SummaryRow("Advantages", left, PointsByKind(SymbolKind::advantage));
  SummaryRow("Skills", left, PointsByKind(SymbolKind::skill));
  if (HasTaken(SymbolKind::spell)) SummaryRow("Spells", left, PointsByKind(SymbolKind::spell));
  SummaryRow("Disadvantages", left, PointsByKind(SymbolKind::disadvantage));
  SummaryRow("Quirks", left, PointsByKind(SymbolKind::quirk));
  if (HasTaken(SymbolKind::package))
    SummaryRow("Packages", left, PointsByKind(SymbolKind::package));
  SummaryRow("Character Point Total ", "align=\"right\"", PointsByKind(SymbolKind::unknown));
  SummaryRow("Character Point Total (no disads/quirks) ", "align=\"right\"",
             PointsWithoutDisadvantages(SymbolKind::unknown));
  CloseTableBody();
  CloseTable();
}

void TraitsColumn() {
  WriteTraitTable(advantageTable, true);
  LineBreakBetweenTables();
  WriteTraitTable(disadvantageTable, false);
  LineBreakBetweenTables();
  WriteTraitTable(quirkTable, false);
  if (HasTaken(SymbolKind::package)) {
    LineBreakBetweenTables();
    WriteTraitTable(packageTable, false);
  }
  PointSummary();
}

// The level shown for a skill: Climbing and Swimming lose to encumbrance.
struct ShownLevel {
  int16_t level;
  bool starred;
};

ShownLevel EncumberedLevel(const TakenItem* item) {
  int32_t level = item->level;
  bool starred = false;
  std::string_view name = item->symbol->name;
  int32_t encumbrance = TheCharacter().encumbrance;
  if (name == "Climbing") {
    level -= encumbrance;
    starred = true;
  } else if (name == "Swimming") {
    level -= 2 * encumbrance;
    starred = true;
  }
  if (level < 0) level = 0;
  return {static_cast<int16_t>(level), starred};
}

void BaseCell(const TakenItem* item) {
  OpenCell("align=\"center\"");
  uint8_t basedOn = item->symbol->basedOn;
  if (basedOn < noBaseAttribute) {
    int16_t attribute = TheCharacter().attributes[basedOn];
    int16_t level = item->level;
    WriteText(attributeNames[basedOn]);
    if (level >= attribute) {
      WriteMarkup("+");
      WriteUnsigned(static_cast<uint16_t>(level - attribute));
    } else {
      WriteMarkup("-");
      WriteUnsigned(static_cast<uint16_t>(attribute - level));
    }
  }
  CloseCell();
}

// Writes one skill or spell row; answers whether it carried the encumbrance star.
bool SkillRow(const TakenItem* item) {
  OpenRow();
  LabelCell(item);
  OpenCell("align=\"center\" class=\"important\"");
  ShownLevel shown = EncumberedLevel(item);
  WriteUnsigned(static_cast<uint16_t>(shown.level));
  if (shown.starred) WriteMarkup(" *");
  CloseCell();
  OpenCell("align=\"center\"");
  if (item->points >= 0.1f) {
    WriteReal(4, 1, item->points);
  } else {
    WriteMarkup("---");
  }
  CloseCell();
  uint8_t difficulty = item->symbol->difficulty;
  Cell("align=\"center\"", difficulty < difficultyCount ? difficultyNames[difficulty] : "");
  BaseCell(item);
  CloseRow();
  return shown.starred;
}

void CategoryRow(const Symbol* category, std::string_view headingAttributes) {
  OpenRow();
  HeaderCell("align=\"left\" class=\"grouphead\"", category->name);
  for (std::string_view heading : {"Level", "Cost", "Diff", "Base"})
    HeaderCell(headingAttributes, heading);
  CloseRow();
}

void SkillColumnGroup() { ColumnGroup(5); }

void SkillsTable() {
  Comment("Skills");
  OpenTable("class=\"skills\" width=\"100%\"");
  SkillColumnGroup();
  OpenTableBody();
  OpenRow();
  HeaderCell("colspan=\"5\" align=\"center\" class=\"grouphead\"", "SKILLS");
  CloseRow();
  const Symbol* category = nullptr;
  bool starred = false;
  ForEachTaken(SymbolKind::skill, nullptr, [&](TakenItem* item) {
    if (item->symbol->category != category) {
      category = item->symbol->category;
      if (category != nullptr) {
        MarkRows(0);
        CategoryRow(category, "class=\"grouphead\"");
        MarkRows(1);
      }
    }
    if (SkillRow(item)) starred = true;
    return true;
  });
  if (starred) {
    OpenRow();
    OpenCell({});
    WriteMarkup("&nbsp;");
    CloseCell();
    CloseRow();
    OpenRow();
    Cell("colspan=\"5\" align=\"center\"", "* skill is reduced by encumbrance");
    CloseRow();
  }
  CloseTableBody();
  CloseTable();
}

void SpellsTable() {
  WriteLine("<br/>");
  Comment("Spells");
  OpenTable("class=\"spells\" width=\"100%\"");
  SkillColumnGroup();
  OpenTableBody();
  RuleRow("colspan=\"5\"");
  OpenRow();
  HeaderCell("colspan=\"5\" align=\"center\" class=\"grouphead\"", "SPELLS");
  CloseRow();
  MarkRows(1);
  const Symbol* category = nullptr;
  ForEachTaken(SymbolKind::spell, nullptr, [&](TakenItem* item) {
    if (item->symbol->category != category) {
      category = item->symbol->category;
      if (category != nullptr) CategoryRow(category, {});
    }
    SkillRow(item);  // spells get no footnote
    return true;
  });
  CloseTableBody();
  CloseTable();
}

void SkillsColumn() {
  NewLine();
  NewLine();
  SkillsTable();
  if (HasTaken(SymbolKind::spell)) SpellsTable();
}

}  // namespace

void MainBlock() {
  Comment("main block");
  WriteLine("<hr/>");
  OpenTable("class=\"mainblock\" width=\"100%\"");
  OpenColumnGroup();
  Column("width=\"50%\"");
  Column("width=\"50%\"");
  CloseColumnGroup();
  OpenTableBody();
  OpenRow();
  OpenCell("valign=\"top\"");
  TraitsColumn();
  Indent();
  CloseCell();
  OpenCell("valign=\"top\"");
  SkillsColumn();
  Indent();
  CloseCell();
  CloseRow();
  CloseTableBody();
  CloseTable();
}

}  // namespace sheet
