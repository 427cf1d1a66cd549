// The attribute and combat block.

#include <fstream>

#include "sheet_fixture.h"

using namespace sheet;
using sheettest::Element;
using sheettest::Expected;

namespace {

class CombatBlockTest : public SheetTest {
 protected:
  // The block for the character as it stands, the writer emptied first.
  std::string Block() {
    // A test may render the block several times, so the writer and the recorded screens are
    // emptied first; otherwise Table() could find a table from an earlier rendering.
    ResetWriter();
    screens.clear();
    PushKeys(std::string(4, ' '));
    AttributeAndCombatBlock();
    return Output();
  }
  // Cuts one table out of what was last written, so Block() must run before it. The class name has
  // to match up to its closing quote.
  std::string Table(std::string_view cls) {
    return Element(Output(), "<table class=\"" + std::string(cls) + "\"", "table");
  }
};

TEST_F(CombatBlockTest, ArmouredCharacterWithShieldAndSevenWeapons) {
  SetFieldText(c().name, "Sir Robin the Brave");
  Arm();
  EXPECT_EQ(Block(), Expected("combat-armoured.htm"));
  EXPECT_EQ(Shown("count should"), 0);
}

TEST_F(CombatBlockTest, AttributeRowsInOrderWithTheirCosts) {
  c().attributes[0] = 11;  // ST
  c().attributes[1] = 9;   // DX
  Block();
  // Starts at the first row that carries a class, which is the ST row, and so skips the table's
  // heading. From there the comparison is exact to the end of the table. An 11 costs +10, a 9
  // gives -10 back, and the untouched 10s show "--" instead of a zero.
  EXPECT_EQ(Table("attributes").substr(Table("attributes").find("          <tr class")),
            "          <tr class=\"markedStart\">\r\n"
            "           <th class=\"markedStart\">ST</th>\r\n"
            "           <td align=\"center\" class=\"important markedStart\">11</td>\r\n"
            "           <td align=\"center\" class=\"markedStart\">+10</td>\r\n"
            "          </tr>\r\n"
            "\r\n"
            "          <tr>\r\n"
            "           <th>DX</th>\r\n"
            "           <td align=\"center\" class=\"important\">9</td>\r\n"
            "           <td align=\"center\">-10</td>\r\n"
            "          </tr>\r\n"
            "\r\n"
            "          <tr class=\"markedStart\">\r\n"
            "           <th class=\"markedStart\">HT</th>\r\n"
            "           <td align=\"center\" class=\"important markedStart\">10</td>\r\n"
            "           <td align=\"center\" class=\"markedStart\">--</td>\r\n"
            "          </tr>\r\n"
            "\r\n"
            "          <tr>\r\n"
            "           <th>IQ</th>\r\n"
            "           <td align=\"center\" class=\"important\">10</td>\r\n"
            "           <td align=\"center\">--</td>\r\n"
            "          </tr>\r\n"
            "\r\n"
            "         </tbody>\r\n"
            "        </table>\r\n");
}

TEST_F(CombatBlockTest, MoveAndDodgeLoseTheEncumbranceLevel) {
  struct Case {
    int16_t move, dodge;
    uint8_t encumbrance;
    const char* moveCell;
    const char* dodgeCell;
  };
  // Both values lose one per level but stop at different floors: Move at 1, Dodge at 0. Move 5 and
  // Dodge 6 at level 2 give 3 and 4. Move 3 at level 3 would be 0 and shows 1, while Dodge 2 would
  // be -1 and shows 0.
  const Case cases[] = {
      {5, 6, 2, ">3</td>", ">4 +PD</td>"},
      {3, 2, 3, ">1</td>", ">0 +PD</td>"},
      {2, 2, 4, ">1</td>", ">0 +PD</td>"},
  };
  for (const Case& test : cases) {
    c().move = test.move;
    c().dodge = test.dodge;
    c().encumbrance = test.encumbrance;
    Block();
    EXPECT_NE(Table("moves").find(std::string("<td align=\"center\" class=\"important\"") +
                                  test.moveCell),
              std::string::npos)
        << "move " << test.move << " level " << int{test.encumbrance};
    // The level is converted to int for the failure message, since a uint8_t would be streamed as
    // a character.
    EXPECT_NE(Table("activedefenses")
                  .find(std::string("<td align=\"center\" class=\"important markedStart\"") +
                        test.dodgeCell),
              std::string::npos)
        << "dodge " << test.dodge << " level " << int{test.encumbrance};
  }
}

TEST_F(CombatBlockTest, DamageWithPunchAndKickNeverBelowMinusFive) {
  struct Case {
    const char* name;
    int16_t ST;
    bool brawler;
    std::vector<std::string> cells;  // Thrust, Swing, Punch, Kick
  };
  // With ST 10, Punch is two below Thrust and Kick equals it; Brawler raises Punch alone, from 1-4
  // to 1-3. With ST 5, Thrust is already 1-5, so Punch would come to 1-7 without the limit.
  const Case cases[] = {
      {"ST 10", 10, false, {"1-2", "1+0", "1-4", "1-2"}},
      {"punching bonus", 10, true, {"1-2", "1+0", "1-3", "1-2"}},
      {"ST 5", 5, false, {"1-5", "1-5", "1-5", "1-5"}},
  };
  for (const Case& test : cases) {
    c().attributes[0] = test.ST;
    if (test.brawler) Take(Find("Brawler", SymbolKind::advantage), 1);
    Block();
    std::string table = Table("basedamages");
    std::size_t at = 0;
    for (const std::string& cell : test.cells) {
      // Searching from one past the previous match moves on to the next cell, so the four texts
      // are compared in column order.
      at = table.find("<td align=\"center\"", at + 1);
      ASSERT_NE(at, std::string::npos) << test.name;
      std::size_t from = table.find('>', at) + 1;
      EXPECT_EQ(table.substr(from, table.find('<', from) - from), cell) << test.name;
    }
    // Gives the advantage back, so that the ST 5 case runs without the punching bonus.
    if (test.brawler) Take(Find("Brawler", SymbolKind::advantage), -1);
  }
}

TEST_F(CombatBlockTest, SwimmingMoveInTenths) {
  Take(Find("Swimming", SymbolKind::skill), 0, 0, 0, 0.0f, 1.0f);
  TakenItem* swimming = FindTaken(Find("Swimming", SymbolKind::skill), SymbolKind::skill);
  ASSERT_NE(swimming, nullptr);
  struct Case {
    int16_t level;
    uint8_t encumbrance;
    const char* cell;
  };
  // Level 14 without encumbrance gives 14 tenths. Level 13 at encumbrance 1 gives 11, two tenths
  // less. Level 1 at encumbrance 1 would fall to -1, so it stops at zero, padded to three
  // characters.
  const Case cases[] = {{14, 0, "1.4"}, {13, 1, "1.1"}, {1, 1, "  0"}};
  for (const Case& test : cases) {
    swimming->level = test.level;
    c().encumbrance = test.encumbrance;
    Block();
    EXPECT_NE(Table("moves").find(std::string("<td align=\"center\">") + test.cell + "</td>"),
              std::string::npos)
        << test.level << "\n" << Table("moves");
  }
}

TEST_F(CombatBlockTest, BlockFromTheShieldSkill) {
  // (Reading a data file starts a new character: read before taking anything.)
  std::ofstream("reflexes.dta") << "GURPS data file (this MUST be the first line!)\n"
                                   "type advantage\nReflexes;15/0;1;+1 Active Defense Bonus\n";
  // The stream above is a temporary, closed at the end of its statement, so the whole file is on
  // disk before it is read here.
  ASSERT_TRUE(ReadDataFile("reflexes.dta"));
  c().attributes[1] = 4;  // DX 4: no default to the Shield skill
  Block();
  // With no usable Shield level the cell keeps blanks to fill in by hand instead of a number.
  EXPECT_NE(Table("activedefenses").find(">__/__ +PD</td>"), std::string::npos);
  c().attributes[1] = 10;
  Take(Find("Shield", SymbolKind::skill), 0, 0, 0, 0.0f, 8.0f);
  // Block is half the skill, rounded down: 13 gives 6. The check on the level keeps a change in
  // skill costs from looking like a fault in the Block cell.
  ASSERT_EQ(ShieldSkillLevel(), 13);
  Block();
  EXPECT_NE(Table("activedefenses").find("<td align=\"center\" class=\"important\">6 +PD</td>"),
            std::string::npos);
  // An active defense bonus adds to Block as it does to Dodge.
  Take(Find("Reflexes", SymbolKind::advantage), 1);
  Block();
  EXPECT_NE(Table("activedefenses").find("<td align=\"center\" class=\"important\">7 +PD</td>"),
            std::string::npos);
}

TEST_F(CombatBlockTest, ArmourWithoutShieldGivesPlainPassiveDefenses) {
  // PD 1, DR 3, location 4 only: the skull (3-4) adds 2, the face (5) nothing.
  TakeItem("Leather helm");
  Block();
  std::string table = Table("passivedefenses");
  EXPECT_NE(table.find("              <tr>\r\n"
                       "               <th align=\"center\">PD:</th>\r\n"
                       "               <td align=\"center\" class=\"important\">1</td>\r\n"
                       "               <td align=\"center\" class=\"important\">0</td>\r\n"),
            std::string::npos)
      << table;
  // The DR row starts with the skull: the helm's 3 plus 2 makes 5. The PD row above gets no such
  // addition and stays at 1. The following columns are 0 because the helm covers location 4 alone.
  EXPECT_NE(table.find("               <th align=\"center\" class=\"markedStart\">DR:</th>\r\n"
                       "               <td align=\"center\" class=\"important markedStart\">5</td>\r\n"
                       "               <td align=\"center\" class=\"important markedStart\">0</td>\r\n"
                       "               <td align=\"center\" class=\"important markedStart\">0</td>\r\n"),
            std::string::npos);
  // The nested table and the note about the PD bonus belong to a character with a shield, so
  // neither may appear here.
  EXPECT_EQ(table.find("<table>"), std::string::npos);
  EXPECT_EQ(table.find("is PD bonus with shield"), std::string::npos);
}

}  // namespace
