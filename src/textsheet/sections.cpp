// The text sheet's sections, in the order of the XHTML sheet, from the same figures.

#include <string>
#include <vector>

#include "html/figures.h"
#include "textsheet/layout.h"
#include "textsheet/textsheet.h"
#include "version/version.h"

using namespace sheet;
using namespace textsheet;

namespace {

// Four blocks side by side take 4 x 20 = 80 columns, just the sheet's width; a wider block or a
// fifth one would break the 80-column limit.
constexpr std::size_t blockWidth = 20;

// Gathers the sheet in one string. Each write ends up in Line, which adds the "\n", so no section
// has to end its own lines.
class SheetText {
 public:
  void Line(std::string_view text = {}) {
    text_.append(text);
    text_ += '\n';
  }
  void Lines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) Line(line);
  }
  // A section's title after a blank line, underlined.
  void Heading(std::string_view title) {
    // The default empty text makes this the blank line between sections.
    Line();
    Line(title);
    // The title's size counts bytes, and a CP437 character is one byte, so the underline is as
    // wide as the title: "DEFENSES" gets eight signs.
    Line(std::string(title.size(), '='));
  }
  // A long text runs on in lines indented by two blanks, so that the labels stand out at the left
  // edge.
  void Labelled(std::string_view label, std::string_view text) {
    Lines(Wrapped(std::string(label) + " " + std::string(text), textSheetWidth, 0, 2));
  }
  // Moves the text out instead of copying it, so this is the last call on the object.
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// The list of each kind hangs on a pointer at the kind's own number; a null pointer means that
// nothing of the kind is taken.
bool HasTaken(SymbolKind kind) { return TheCharacter().taken[static_cast<int>(kind)] != nullptr; }

void NameBlock(SheetText& out, const Character& character) {
  out.Line(std::string("GURPS CHARACTER SHEET - Quorvine v") + versionNumber + " (" +
           versionDate + ")");
  out.Line();
  out.Labelled("Character:", FullNameText(character));
  out.Labelled("Player:", FieldText(character.playerName));
  out.Labelled("Description:", DescriptionText(character));
  out.Labelled("Background:", FieldText(character.background));
  out.Line("Created: " + std::string(FieldText(character.dateCreated)) +
           "    Printed: " + TodayText());
}

// A small table of label and value lines under its title, as one block of a row of blocks.
std::vector<std::string> Block(std::string_view title,
                               const std::vector<std::pair<std::string, std::string>>& rows) {
  std::vector<std::string> lines{std::string(title)};
  // The values line up one blank after the longest label; the title does not count. With "Fatigue"
  // (7) and "Hit Points" (10), "Fatigue" gets 10 - 7 + 1 = 4 blanks and both values start in
  // column 12. As labelWidth is the maximum, the unsigned subtraction cannot go below zero.
  std::size_t labelWidth = 0;
  for (const auto& row : rows) labelWidth = std::max(labelWidth, row.first.size());
  for (const auto& [label, value] : rows)
    lines.push_back(label + std::string(labelWidth - label.size() + 1, ' ') + value);
  return lines;
}

void AttributeBlocks(SheetText& out, const Character& character) {
  std::vector<std::pair<std::string, std::string>> attributes, hits, senses, movement;
  // The order array decides the sequence of the lines; the index it gives picks name, value and
  // cost alike, so the three stay together.
  for (uint8_t index : attributeOrder)
    attributes.push_back({attributeNames[index], CountText(character.attributes[index]) + " " +
                                                     AttributeCostText(character, index)});
  hits.push_back({"Fatigue", CountText(FatiguePoints(character))});
  hits.push_back({"Hit Points", CountText(HitPoints(character))});
  for (std::string_view label : senseLabels)
    senses.push_back({std::string(label), CountText(SenseValue(character, label))});
  movement.push_back({"Speed", RealText(0, 3, character.basicSpeed)});
  movement.push_back({"Move", CountText(ShownMove(character))});
  movement.push_back({"base", RealText(0, 3, character.basicMove)});
  movement.push_back({"Swim", RealText(0, 1, SwimmingMove(character))});
  out.Line();
  out.Lines(SideBySide({Block("ATTRIBUTES", attributes), Block("HITS/FATIGUE", hits),
                        Block("WILL/SENSES", senses), Block("MOVEMENT", movement)},
                       blockWidth));
}

// The damage is handed in ready made, so that the damage block and the weapons' cells rest on the
// same figures.
void DamageAndWeapons(SheetText& out, const BasicDamageResult& damage) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const DamageLine& line : DamageLines(damage))
    rows.push_back({std::string(line.label), DiceText(line.dice, line.adds)});
  std::vector<std::string> block = Block("DAMAGE", rows);
  block.push_back("* includes skills");
  out.Line();
  out.Lines(block);

  const std::vector<ListedWeapon> weapons = ListedWeapons();
  // Without weapons the damage block still stands, but the heading and the table are left out.
  if (weapons.empty()) return;
  const OptionalColumns shown = ShownColumns(weapons);
  // One weapon with a parry is enough to give the whole table the column.
  bool parries = false;
  for (const ListedWeapon& weapon : weapons) parries |= WeaponParry(weapon).has_value();
  std::vector<std::string> headings{"Weapon", "Damage", "Skill"};
  // The optional headings and the cells of each row below must be added under the same conditions
  // and in the same order, or the cells slide under the wrong headings. With only recoil shown and
  // no parry, both have five entries: Weapon, Damage, Skill, Acc, Rcl.
  if (parries) headings.push_back("Parry");
  headings.push_back("Acc");
  if (shown.recoil) headings.push_back("Rcl");
  if (shown.malfunction) headings.push_back("Malf");
  if (shown.rateOfFire) headings.push_back("RoF");
  TextTable table(headings);
  for (const ListedWeapon& weapon : weapons) {
    const WeaponCells cells = WeaponCellsOf(weapon, damage);
    std::vector<std::string> row{cells.label, cells.damage, cells.skill};
    if (parries) {
      const std::optional<int16_t> parry = WeaponParry(weapon);
      // A weapon without a parry gets an empty cell, which keeps its accuracy under "Acc".
      row.push_back(parry ? CountText(*parry) : std::string());
    }
    row.push_back(cells.accuracy);
    if (shown.recoil) row.push_back(cells.recoil);
    if (shown.malfunction) row.push_back(cells.malfunction);
    if (shown.rateOfFire) row.push_back(cells.rateOfFire);
    table.AddRow(row);
  }
  out.Heading("WEAPONS");
  out.Lines(table.Lines(textSheetWidth));
}

void Defenses(SheetText& out, const Character& character) {
  out.Heading("DEFENSES");
  out.Line("Active Defenses:  Parry: ___ +PD   Block: " + BlockText() + " +PD   Dodge: " +
           CountText(ShownDodge(character)) + " +PD");
  const TakenItem* shield = FindShield();
  // The shield's bonus is written beside each PD and not added to it: a PD of 3 with a shield of 2
  // reads "3(+2)". Without a shield the text is empty and the bare number remains.
  const std::string shieldBonus = shield != nullptr ? "(+" + CountText(ShieldPD()) + ")" : "";
  // The table has the body locations as columns, while AddRow takes rows, so the loop fills four
  // rows at once, one cell each per location. The row labels stand in the first column, whose
  // heading is empty.
  std::vector<std::string> headings{""};
  std::vector<std::string> toHit{"to-hit:"}, roll{"roll:"}, pd{"PD:"}, dr{"DR:"};
  for (int i = 0; i < locationColumnCount; ++i) {
    const LocationColumn& column = locationColumns[i];
    headings.emplace_back(locationColumnNames[i]);
    toHit.emplace_back(column.toHit);
    roll.emplace_back(column.roll);
    pd.push_back(CountText(ColumnPD(column)) + shieldBonus);
    dr.push_back(CountText(ColumnDR(column)));
  }
  TextTable table(headings);
  // The order of this list is the order of the rows on the sheet.
  for (auto* row : {&toHit, &roll, &pd, &dr}) table.AddRow(*row);
  out.Line();
  out.Lines(table.Lines(textSheetWidth));
  if (shield != nullptr) out.Line(shieldBonus + " is PD bonus with shield");
}

// The caller's headings choose the cells: three headings add the level between name and cost, two
// leave it out. Packages are tested first, as their value comes from a function of its own.
void TraitTable(SheetText& out, std::string_view title, SymbolKind kind,
                std::vector<std::string> headings) {
  out.Heading(title);
  // The headings are copied, not moved, because the callback below still reads their number.
  TextTable table(headings);
  ForEachTaken(kind, nullptr, [&](TakenItem* item) {
    if (kind == SymbolKind::package)
      table.AddRow({ItemLabel(item), PackageValueText(item)});
    else if (headings.size() == 3)
      table.AddRow({ItemLabel(item), TraitLevelText(item), TraitCostText(item)});
    else
      table.AddRow({ItemLabel(item), TraitCostText(item)});
    return true;
  });
  out.Lines(table.Lines(textSheetWidth));
}

void PointSummary(SheetText& out) {
  out.Heading("CHARACTER POINT SUMMARY");
  // The empty headings only set the number of columns. They still come out as the first line,
  // which is erased below; that works as long as the headings take up exactly one line.
  TextTable table({"", ""});
  for (const SummaryLine& line : PointSummaryLines())
    table.AddRow({std::string(line.label), RealText(0, 1, line.points)});
  std::vector<std::string> lines = table.Lines(textSheetWidth);
  lines.erase(lines.begin());  // no headings
  out.Lines(lines);
}

void SkillTable(SheetText& out, std::string_view title, SymbolKind kind) {
  out.Heading(title);
  TextTable table({"", "Level", "Cost", "Diff", "Base"});
  // The category of the row before. It starts as null, so items without a category at the head of
  // the list get no title.
  const Symbol* category = nullptr;
  bool starred = false;
  ForEachTaken(kind, nullptr, [&](TakenItem* item) {
    // A title is written when the category differs from that of the item before, so the list must
    // hold each category's items together; otherwise a title would appear again.
    if (item->symbol->category != category) {
      category = item->symbol->category;
      if (category != nullptr) table.AddTitle(std::string("-- ") + category->name + " --");
    }
    table.AddRow({ItemLabel(item), SkillLevelText(item), SkillPointsText(item),
                  DifficultyText(item), BaseText(item)});
    // Only skills are asked for their encumbered level. One starred skill is enough for the
    // footnote under the table.
    if (kind == SymbolKind::skill && EncumberedLevel(item).starred) starred = true;
    return true;
  });
  out.Lines(table.Lines(textSheetWidth));
  if (starred) out.Line(encumbranceFootnote);
}

void EncumbranceParagraph(SheetText& out, std::string_view heading, float pounds,
                          EncumbranceLevel level) {
  out.Lines(Wrapped(std::string(heading) + " weight carried: " + OneDecimal(pounds) +
                        " pounds; encumbrance: " + std::string(LevelName(level)) + ";" +
                        MoveEffectText(level),
                    textSheetWidth, 0, 2));
}

void Equipment(SheetText& out, const Character& character) {
  // With no equipment taken, the encumbrance and speed/range tables are left out too, not just the
  // list.
  if (!HasTaken(SymbolKind::equipment)) return;
  out.Heading("EQUIPMENT");
  out.Line("Total money spent: $" + std::to_string(character.moneySpent));
  // The weights are worked out here, while the two encumbrance levels are read as stored in the
  // character.
  EncumbranceParagraph(out, "For combat...", CombatWeight(character), character.encumbrance);
  EncumbranceParagraph(out, "For travel...", TravelWeight(character), character.travelEncumbrance);

  out.Heading("ENCUMBRANCE TABLE");
  // The fourth heading is empty because the limit takes two columns, the factor and the pounds,
  // under one title.
  TextTable encumbrance({"Level", "Effect", "Weight Limit", "", "Move"});
  for (EncumbranceLevel level = 0; level < encumbranceLevelCount; ++level) {
    const EncumbranceRow row = EncumbranceRowOf(character, level);
    encumbrance.AddRow({row.level, row.effect, row.factor, row.pounds, row.move});
  }
  out.Lines(encumbrance.Lines(textSheetWidth));

  out.Heading("SPEED/RANGE/SIZE TABLE");
  TextTable speedSize({"Speed/Range or Size", "Speed/Range Modifier", "Size Modifier"});
  for (const SpeedSizeRow& row : speedSizeRows)
    speedSize.AddRow({std::string(row.range), std::string(row.rangeModifier),
                      std::string(row.sizeModifier)});
  out.Lines(speedSize.Lines(textSheetWidth));

  out.Heading("EQUIPMENT LIST");
  TextTable list({"Item", "Quantity", "Cost", "Weight"});
  // The first callback writes the titles as groups begin, the second the items. Both add to the
  // same table, so the order of the calls is the order of the lines.
  ForEachEquipmentGroup(
      [&](uint8_t location, uint8_t type) {
        // This value marks the start of a location and is no index into typeTitles, so it must be
        // tested before the type's title is looked up. The empty title sets the location off from
        // the lines above.
        if (type == noEquipmentType) {
          list.AddTitle("");
          list.AddTitle(std::string(locationTitles[location]));
        } else {
          list.AddTitle(std::string(typeTitles[type]) + ":");
        }
      },
      [&](const TakenItem* item) {
        const EquipmentCells cells = EquipmentCellsOf(item);
        list.AddRow({cells.label, cells.quantity, cells.cost, cells.weight});
        // A note belongs to the row before it, so it has to follow its AddRow directly.
        list.AddNote(cells.description);
      });
  out.Lines(list.Lines(textSheetWidth));
}

void Grimoire(SheetText& out) {
  // Needs both a taken spell and a grimoire to read from; if either is missing, not even the
  // heading appears.
  if (!HasTaken(SymbolKind::spell) || !GrimoireAvailable()) return;
  out.Heading("GRIMOIRE");
  TextTable table({"Spell name", "Skill", "Page", "Time", "Duration", "Cost"});
  const Symbol* category = nullptr;
  ForEachTaken(SymbolKind::spell, nullptr, [&](TakenItem* item) {
    if (item->symbol->category != category) {
      category = item->symbol->category;
      if (category != nullptr) table.AddTitle(std::string("-- ") + category->name + " --");
    }
    const std::string name = DisplayName(item);
    // The record is an array of texts indexed by the field constants, found by the spell's display
    // name. Null means that the grimoire has no such spell.
    if (const std::string_view* record = GrimoireRecord(name); record != nullptr) {
      table.AddRow({std::string(record[fieldName]), SpellLevelText(name),
                    std::string(record[fieldPage]), std::string(record[fieldTime]),
                    std::string(record[fieldDuration]), std::string(record[fieldCost])});
      table.AddNote(std::string(record[fieldNotes]));
    } else {
      // A spell without a record is still listed, by its name alone.
      table.AddRow({name});
    }
    return true;
  });
  out.Lines(table.Lines(textSheetWidth));
}

}  // namespace

std::string TextSheet() {
  // Must come before the sections: they walk the lists in their stored order, and the category
  // titles depend on it.
  SortTakenLists();
  const Character& character = TheCharacter();
  const BasicDamageResult damage =
      BasicDamage(static_cast<uint16_t>(character.attributes[indexST]));
  SheetText out;
  NameBlock(out, character);
  AttributeBlocks(out, character);
  DamageAndWeapons(out, damage);
  Defenses(out, character);
  TraitTable(out, "ADVANTAGES", SymbolKind::advantage, {"Advantage", "Level", "Cost"});
  TraitTable(out, "DISADVANTAGES", SymbolKind::disadvantage, {"Disadvantage", "Level", "Cost"});
  TraitTable(out, "QUIRKS", SymbolKind::quirk, {"Quirk", "Cost"});
  // Packages and, below, spells vanish with their headings when none are taken; advantages,
  // disadvantages, quirks and skills keep theirs even when empty.
  if (HasTaken(SymbolKind::package))
    TraitTable(out, "PACKAGES", SymbolKind::package, {"Package", "Cost"});
  PointSummary(out);
  SkillTable(out, "SKILLS", SymbolKind::skill);
  if (HasTaken(SymbolKind::spell)) SkillTable(out, "SPELLS", SymbolKind::spell);
  Equipment(out, character);
  Grimoire(out);
  return out.Take();
}
