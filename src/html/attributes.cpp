// The attribute and combat block: attributes, hits and fatigue, senses, movement, damage,
// the weapons table and the defences by hit location.

#include <algorithm>
#include <string>

#include "character/equipment.h"
#include "html/writer.h"

namespace sheet {
namespace {

enum : uint8_t { indexST = 0, indexDX = 1, indexIQ = 2, indexHT = 3 };

constexpr std::string_view centred = "align=\"center\"";
constexpr std::string_view centredImportant = "align=\"center\" class=\"important\"";

constexpr uint32_t Locations(std::initializer_list<int> numbers) {
  uint32_t set = 0;
  for (int n : numbers) set |= uint32_t{1} << n;
  return set;
}

struct LocationColumn {
  uint32_t locations;
  std::string_view toHit;
  std::string_view roll;
  int16_t addedDR;
};

constexpr LocationColumn locationColumns[] = {
    {Locations({3, 4}), "-7", "3-4", 2},        {Locations({5}), "-5", "5", 0},
    {Locations({9, 10, 11}), "", "9-11", 0},    {Locations({6, 8}), "-2", "6,8", 0},
    {Locations({7}), "-4", "7", 0},             {Locations({12, 13, 14}), "-2", "12-14", 0},
    {Locations({15, 16}), "-4", "15-16", 0},    {Locations({17, 18}), "-3", "17-18", 0},
};

int16_t Clamped(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// A count that only large negative bonuses make negative is shown with its sign.
void WriteCount(int16_t value) {
  if (value < 0)
    WriteLong(value);
  else
    WriteUnsigned(static_cast<uint16_t>(value));
}

void ColumnGroup(int columns) {
  OpenColumnGroup();
  for (int i = 0; i < columns; ++i) Column("");
  CloseColumnGroup();
}

// The shape the small tables share, up to the first value row.
void OpenSmallTable(std::string_view attributes, int columns, std::string_view titleAttributes,
                    std::string_view title) {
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
  WriteUnsigned(static_cast<uint16_t>(dice));
  WriteSigned(adds);
  CloseCell();
}

void AttributesTable(const Character& character) {
  OpenSmallTable("class=\"attributes\" width=\"100%\"", 3,
                 "colspan=\"3\" align=\"center\" class=\"grouphead\"", "ATTRIBUTES");
  for (uint8_t index : {indexST, indexDX, indexHT, indexIQ}) {
    int16_t value = character.attributes[index];
    OpenRow();
    HeaderCell("", attributeNames[index]);
    ValueCell(centredImportant, value);
    OpenCell(centred);
    int16_t cost = AttributeCost(value, index);
    if (cost == 0)
      WriteText("--");
    else
      WriteSigned(cost);
    CloseCell();
    CloseRow();
    NewLine();
  }
  CloseSmallTable();
}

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
  struct Line {
    std::string_view label;
    uint8_t attribute;
    std::string_view bonus;
  };
  for (const Line& line : {Line{"Fatigue", indexST, "Fatigue Points Bonus"},
                           Line{"Hit Points", indexHT, "Hit Points Bonus"}}) {
    OpenRow();
    HeaderCell("", line.label);
    ValueCell(centred, Clamped(int32_t{character.attributes[line.attribute]} +
                               BonusTotalInteger(opAdd, line.bonus)));
    CloseRow();
    SpacerRow();
  }
  CloseSmallTable();
}

void WillSensesTable(const Character& character) {
  OpenSmallTable("class=\"willsenses\" width=\"100%\"", 2, "colspan=\"2\" class=\"grouphead\"",
                 "WILL/SENSES");
  for (std::string_view label : {"Will", "Vision", "Hearing", "Smell"}) {
    int32_t value = int32_t{character.attributes[indexIQ]} +
                    BonusTotalInteger(opAdd, std::string(label) + " Bonus");
    OpenRow();
    HeaderCell("", label);
    ValueCell(centred, Clamped(std::max<int32_t>(value, 0)));
    CloseRow();
  }
  CloseSmallTable();
}

// Swimming level, less twice the encumbrance, in tenths.
float SwimmingMove(const Character& character) {
  int32_t level = 0;
  if (Symbol* swimming = Lookup("Swimming", SymbolKind::skill); swimming != nullptr) {
    if (TakenItem* taken = FindTaken(swimming, SymbolKind::skill); taken != nullptr)
      level = taken->level;
    else
      level = BestDefault(swimming, true);
  }
  level = std::max<int32_t>(level - 2 * int32_t{character.encumbrance}, 0);
  return static_cast<float>(level) / 10.0f;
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
  ValueCell(centredImportant,
            Clamped(std::max<int32_t>(character.move - int32_t{character.encumbrance}, 1)));
  CloseRow();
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

// Thrust adds plus a punch or kick's own adds, never below -5 in all.
int16_t StrikeAdds(int16_t thrustAdds, int32_t strikeAdds) {
  if (thrustAdds + strikeAdds < -5) strikeAdds = -5 - thrustAdds;
  return Clamped(thrustAdds + strikeAdds);
}

void DamageTable(const Character& character) {
  BasicDamageResult damage =
      BasicDamage(static_cast<uint16_t>(character.attributes[indexST]));
  SetSheetDamage(damage);
  OpenSmallTable("class=\"basedamages\" width=\"100%\"", 2, "colspan=\"2\" class=\"grouphead\"",
                 "DAMAGE");
  struct Line {
    std::string_view label;
    int16_t dice;
    int16_t adds;
  };
  int16_t punch =
      StrikeAdds(damage.thrustAdds, -2 + int32_t{BonusBestInteger(opAdd, "Punching Damage Bonus")});
  int16_t kick =
      StrikeAdds(damage.thrustAdds, BonusBestInteger(opAdd, "Kicking Damage Bonus"));
  for (const Line& line : {Line{"Thrust", damage.thrustDice, damage.thrustAdds},
                           Line{"Swing", damage.swingDice, damage.swingAdds},
                           Line{"Punch *", damage.thrustDice, punch},
                           Line{"Kick *", damage.thrustDice, kick}}) {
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
  Cell(centred, "___ +PD");
  CloseRow();

  OpenRow();
  HeaderCell(centred, "Block:");
  OpenCell(centredImportant);
  int16_t shieldLevel = ShieldSkillLevel();
  if (shieldLevel == 0)
    WriteText("__/__");
  else  // the active defense bonus counts as it does for Dodge
    WriteCount(Clamped(int32_t{shieldLevel} / 2 + BonusTotalInteger(opAdd, "Active Defense Bonus")));
  WriteText(" +PD");
  CloseCell();
  CloseRow();

  OpenRow();
  HeaderCell(centred, "Dodge:");
  OpenCell(centredImportant);
  WriteCount(Clamped(std::max<int32_t>(character.dodge - int32_t{character.encumbrance}, 0)));
  WriteText(" +PD");
  CloseCell();
  CloseRow();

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
void ShieldedPDCell(uint32_t locations) {
  OpenCell(centred);
  NewLine();
  OpenTable("");
  OpenTableBody();
  OpenRow();
  OpenCell(centredImportant);
  WriteCount(ArmourPD(locations));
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

void PassiveDefenses() {
  OpenCell("");
  NewLine();
  OpenTable("class=\"passivedefenses\" width=\"100%\"");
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

  const TakenItem* shield = FindShield();
  OpenRow();
  HeaderCell(centred, "PD:");
  for (const LocationColumn& column : locationColumns) {
    if (shield != nullptr) {
      ShieldedPDCell(column.locations);
    } else {
      ValueCell(centredImportant, ArmourPD(column.locations));
    }
  }
  CloseRow();

  MarkRows(1);
  OpenRow();
  HeaderCell(centred, "DR:");
  for (const LocationColumn& column : locationColumns)
    ValueCell(centredImportant,
              Clamped(int32_t{ArmourDR(column.locations)} + column.addedDR));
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
  OpenCell("valign=\"top\"");
  NewLine();
  writeTable();
  Indent();
  CloseCell();
}

// A layout table of one row around the given cells.
template <class WriteCells>
void LayoutTable(std::string_view attributes, int columns, WriteCells writeCells) {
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
    TopCell([&] { DamageTable(character); });
    TopCell([] { WeaponsTable(); });
  });
  Indent();
  CloseCell();
  CloseRow();

  Comment("defense block");
  OpenRow();
  OpenCell("");
  LayoutTable("class=\"combatblock\" width=\"100%\"", 1,
              [&] { TopCell([&] { DefensesTable(character); }); });
  Indent();
  CloseCell();
  CloseRow();

  CloseTableBody();
  CloseTable();
}

}  // namespace sheet
