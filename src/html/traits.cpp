// The main block: advantages, disadvantages, quirks, packages, the point summary, skills and
// spells.

#include <string_view>

#include "html/writer.h"

namespace sheet {
namespace {

// One of the trait tables in the left column.
struct TraitTable {
  std::string_view comment;
  std::string_view attributes;
  SymbolKind kind;
  std::string_view title;
  // Only the first "columns" entries are written; two-column tables leave the last one empty.
  std::string_view headings[3];
  // Must be 3 or 2: WriteTraitTable treats 3 as the layout with a level and any other value as two
  // columns wide.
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

// The taken lists are indexed by kind, and a null head means that nothing of that kind was taken.
// It guards the optional tables, packages and spells; the others appear even when they have no
// items.
bool HasTaken(SymbolKind kind) {
  return TheCharacter().taken[static_cast<int>(kind)] != nullptr;
}

// The first column gets no width and so takes the space that the 1% columns leave. The loop starts
// at 1 for that reason: 5 columns give one free column and four narrow ones.
void ColumnGroup(uint8_t columns) {
  OpenColumnGroup();
  Column({});
  for (uint8_t i = 1; i < columns; ++i) Column("width=\"1%\"");
  CloseColumnGroup();
}

// The caller passes the colspan, which must equal the table's column count for the rule to reach
// across the whole table.
void RuleRow(std::string_view attributes) {
  OpenRow();
  OpenCell(attributes);
  WriteMarkup("<hr/>");
  CloseCell();
  CloseRow();
}

void LabelCell(const TakenItem* item) { Cell({}, ItemLabel(item)); }

void CostCell(const TakenItem* item) { Cell("align=\"center\"", TraitCostText(item)); }

void LevelRow(const TakenItem* item) {
  OpenRow();
  LabelCell(item);
  Cell("align=\"center\" class=\"important\"", TraitLevelText(item));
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
  Cell("align=\"center\"", PackageValueText(item));
  CloseRow();
}

// One routine serves all four trait tables, with the differences held in the TraitTable constants.
// The flag "first" leaves out the rule above the heading for the table at the top of the column.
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
    // Packages are tested by kind because they have two columns just as quirks do, yet their value
    // comes from PackageValueText and not from the trait cost. Testing the width first would send
    // them to CostRow.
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
  // The lines arrive already computed; this loop only lays them out, with the labels of totals set
  // to the right and the others to the left.
  for (const SummaryLine& line : PointSummaryLines())
    SummaryRow(line.label, line.total ? "align=\"right\"" : "align=\"left\"", line.points);
  CloseTableBody();
  CloseTable();
}

// The line break before the packages sits inside the condition, so a character without packages
// gets no double gap. PointSummary writes its own break.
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

// Writes one skill or spell row; answers whether it carried the encumbrance star.
bool SkillRow(const TakenItem* item) {
  OpenRow();
  LabelCell(item);
  Cell("align=\"center\" class=\"important\"", SkillLevelText(item));
  Cell("align=\"center\"", SkillPointsText(item));
  Cell("align=\"center\"", DifficultyText(item));
  Cell("align=\"center\"", BaseText(item));
  CloseRow();
  // The star is asked for again here instead of being searched for in the level text, so the
  // footnote does not depend on how that text is formatted.
  return EncumberedLevel(item).starred;
}

// The category name stands above the label column and the four headings above the rest, which
// makes the five columns that SkillRow fills. The category must not be null; both callers check
// that first.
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
    // A heading is written when the category differs from that of the item before. Items of one
    // category must therefore be adjacent: the order A, A, B, A would print the heading of A
    // twice. A null category changes the remembered value but writes no heading.
    if (item->symbol->category != category) {
      category = item->symbol->category;
      if (category != nullptr) {
        MarkRows(0);
        CategoryRow(category, "class=\"grouphead\"");
        MarkRows(1);
      }
    }
    // SkillRow has to run for every item because it also writes the row. Joining it as "starred ||
    // SkillRow(item)" would drop all rows after the first starred one.
    if (SkillRow(item)) starred = true;
    return true;
  });
  // The footnote appears once, after a blank spacer row, and only if at least one skill row
  // carried the star it explains.
  if (starred) {
    OpenRow();
    OpenCell({});
    WriteMarkup("&nbsp;");
    CloseCell();
    CloseRow();
    OpenRow();
    Cell("colspan=\"5\" align=\"center\"", encumbranceFootnote);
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

// Lays the sheet's middle part out as a single row with two halves, aligned at the top so that the
// shorter column does not sink to the middle. Traits and point summary go left, skills and spells
// right, each as complete tables nested in its cell; a table left open there would break the outer
// one as well.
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
