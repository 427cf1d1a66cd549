// The equipment section: money, weights and encumbrance, and the list by carried location.

#include <gmock/gmock.h>

#include <regex>

#include "character/equipment.h"
#include "sheet_b_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Strips the leading spaces of each line so that expected text can be written without the page's
// indentation. Only spaces at a line start go: the padding inside a cell, as in ">    16<",
// survives and still has to match. Tabs are kept, and empty input gives an empty string.
std::string Unindented(std::string_view text) {
  std::string result;
  bool lineStart = true;
  for (char ch : text) {
    // Skipping leaves lineStart set, so a whole run of spaces is dropped and not just the first
    // one. The first character that is not a space ends the run.
    if (lineStart && ch == ' ') continue;
    // A newline is itself copied and then opens the next line, so blank lines stay in the result.
    lineStart = ch == '\n';
    result.push_back(ch);
  }
  return result;
}

// Fixture for the equipment tests. A test fills the character through Outfit() or its own Carry()
// calls, then takes the HTML from Section(). The figures in the expected texts follow from the
// items carried, so a change to Outfit() means reworking the totals, the encumbrance levels and
// the item list in the tests that call it.
class EquipmentSectionTest : public SheetSectionTest {
 protected:
  // A sword, armour and a shield always carried, torches concealed, a pack and rope in the
  // pack: 34 pounds always, 4.5 concealed, 14.27 in the pack, at ST 10.
  void Outfit() {
    // The sword goes in ahead of the armour, yet the list test expects Armor/Clothing before
    // Weapons. This shows that the page order does not simply repeat the order of entry. The last
    // argument is the carried location: 'a' always, 'c' concealed, 'p' in the pack.
    Carry("Broadsword", 1, 'a');
    Carry("Mail shirt", 1, 'a');
    Carry("Medium shield", 1, 'a');
    // Three torches at 1.5 pounds each make the 4.5 concealed pounds. A quantity above one lets
    // the tests see that cost and weight are multiplied.
    Carry("Torch", 3, 'c');
    // The pack and its rope count for travel but not for combat, which is what sets the two
    // encumbrance levels apart.
    Carry("Backpack", 1, 'p');
    Carry("Rope", 1, 'p');
  }
  // Sorts the carried equipment, writes the section and returns the text. The sort comes first, as
  // it does in MoveColumnStopsAtOne, which calls the same steps itself. Items and comments must be
  // in place before this is called.
  std::string Section() {
    SortTaken(SymbolKind::equipment);
    sheet::EquipmentSection();
    return Written();
  }
};

// With nothing carried even the headings and the two reference tables are left out. That is why
// tests interested only in those tables still carry a torch.
TEST_F(EquipmentSectionTest, NoEquipmentWritesNothing) { EXPECT_EQ(Section(), ""); }

// Compares the section with its indentation intact, unlike the tests that go through Unindented(),
// so a change in nesting depth or leading spaces shows up here.
TEST_F(EquipmentSectionTest, SummaryShowsMoneyWeightsAndEncumbranceForCombatAndTravel) {
  Outfit();
  // Checks the character's levels before the page, so that a wrong level is reported as such and
  // not as a long HTML mismatch. At ST 10 the limits are 20, 40 and 60 pounds: 38.5 falls in level
  // 1 and 52.77 in level 2.
  ASSERT_EQ(c().encumbrance, 1);
  ASSERT_EQ(c().travelEncumbrance, 2);
  std::string section = Section();
  // Anchored at the start, so nothing may come before the page-break rule. The text runs through
  // the first two rows of the speed table, enough to fix the alternation of plain and markedStart
  // rows.
  EXPECT_THAT(section, StartsWith("<hr class=\"pagebreakhere\"/>\n"
                                  "<table class=\"equipment\" width=\"100%\">\n"
                                  " <colgroup>\n"
                                  "  <col/>\n"
                                  "  <col/>\n"
                                  "  <col width=\"1%\"/>\n"
                                  " </colgroup>\n"
                                  " <tbody>\n"
                                  "  <tr>\n"
                                  "   <th align=\"center\" colspan=\"2\" class=\"grouphead\">"
                                  "EQUIPMENT</th>\n"
                                  "   <td align=\"left\" rowspan=\"2\">\n"
                                  "    <table class=\"speedsize\">\n"
                                  "     <colgroup>\n"
                                  "      <col/>\n"
                                  "      <col/>\n"
                                  "      <col/>\n"
                                  "     </colgroup>\n"
                                  "     <tbody>\n"
                                  "      <tr>\n"
                                  "       <th align=\"center\" colspan=\"3\" class=\"grouphead\">"
                                  "SPEED/RANGE/SIZE TABLE</th>\n"
                                  "      </tr>\n"
                                  "      <tr class=\"markedStart\">\n"
                                  "       <th align=\"center\" class=\"grouphead markedStart\">"
                                  "Speed/Range or Size</th>\n"
                                  "       <th align=\"center\" class=\"grouphead markedStart\">"
                                  "Speed/Range Modifier</th>\n"
                                  "       <th align=\"center\" class=\"grouphead markedStart\">"
                                  "Size Modifier</th>\n"
                                  "      </tr>\n"
                                  "      <tr>\n"
                                  "       <td align=\"center\">2 yards</td>\n"
                                  "       <td align=\"center\">0</td>\n"
                                  "       <td align=\"center\">0</td>\n"
                                  "      </tr>\n"
                                  "      <tr class=\"markedStart\">\n"
                                  "       <td align=\"center\" class=\"markedStart\">3 yards</td>\n"
                                  "       <td align=\"center\" class=\"markedStart\">-1</td>\n"
                                  "       <td align=\"center\" class=\"markedStart\">+1</td>\n"
                                  "      </tr>\n"));
  // Picks up at the last row of the speed table; the rows between 3 and 500 yards are not
  // compared. Money is 500 + 150 + 60 + 6 + 60 + 5 = 781. Combat weight is 34 + 4.5 = 38.5, and
  // travel adds the pack's 14.27 to give 52.77, printed as 52.8.
  EXPECT_THAT(section, HasSubstr("      <tr>\n"
                                 "       <td align=\"center\">500 yards</td>\n"
                                 "       <td align=\"center\">-14</td>\n"
                                 "       <td align=\"center\">+14</td>\n"
                                 "      </tr>\n"
                                 "     </tbody>\n"
                                 "    </table>\n"
                                 "   </td>\n"
                                 "  </tr>\n"
                                 "  <tr>\n"
                                 "   <td align=\"left\">\n"
                                 "   <p>Total money spent: $781</p>\n"
                                 "   <p>\n"
                                 "   For combat...\n"
                                 "   </p>\n"
                                 "   <ul>\n"
                                 "   <li>weight carried: 38.5 pounds</li>\n"
                                 "   <li>encumbrance: Light</li>\n"
                                 "   <li> move = base move - 1</li>\n"
                                 "   </ul>\n"
                                 "\n"
                                 "   <p>\n"
                                 "   For travel...\n"
                                 "   </p>\n"
                                 "   <ul>\n"
                                 "   <li>weight carried: 52.8 pounds</li>\n"
                                 "   <li>encumbrance: Medium</li>\n"
                                 "   <li> move = base move - 2</li>\n"
                                 "   </ul>\n"
                                 "   </td>\n"
                                 "   <td align=\"left\">    <table class=\"encumbrance\">\n"));
}

// One torch weighs 1.5 pounds, well under the 20 pound limit at ST 10. The closing tag directly
// after "base move" is the point of the check: a "- 0" there would break the match, although the
// encumbrance table does print "-0" for the same level.
TEST_F(EquipmentSectionTest, NoEncumbranceLeavesTheMoveLineBare) {
  Carry("Torch", 1, 'a');
  std::string section = Section();
  EXPECT_THAT(section, HasSubstr("   <li>weight carried: 1.5 pounds</li>\n"
                                 "   <li>encumbrance: None</li>\n"
                                 "   <li> move = base move</li>\n"));
}

// Each weight limit is a multiple of ST, so ST 10 gives 20, 40, 60, 120 and 200 pounds, and each
// Move is the base move less the level. The torch is there only because an empty list writes no
// section.
TEST_F(EquipmentSectionTest, EncumbranceTableGivesLimitsAndMovesForST) {
  Carry("Torch", 1, 'a');
  // The expected column 5, 4, 3, 2, 1 holds only for a base move of 5, so that is settled first.
  ASSERT_EQ(c().move, 5);
  std::string section = Unindented(Section());
  // Starts at the table tag because the cell before it sits on the same line, and Unindented()
  // keeps the spaces between the two. The end of the text also closes the outer cell, row and
  // table that hold the money summary.
  EXPECT_THAT(section, HasSubstr("<table class=\"encumbrance\">\n"
                                 "<colgroup>\n"
                                 "<col/>\n<col/>\n<col/>\n<col/>\n<col/>\n"
                                 "</colgroup>\n"
                                 "<tbody>\n"
                                 "<tr>\n"
                                 "<th align=\"center\" colspan=\"5\" class=\"grouphead\">"
                                 "ENCUMBRANCE TABLE</th>\n"
                                 "</tr>\n"
                                 "<tr>\n"
                                 "<th align=\"center\" class=\"grouphead\">Level</th>\n"
                                 "<th align=\"center\" class=\"grouphead\">Effect</th>\n"
                                 "<th align=\"center\" class=\"grouphead\" colspan=\"2\">"
                                 "Weight Limit</th>\n"
                                 "<th align=\"center\" class=\"grouphead\">Move</th>\n"
                                 "</tr>\n"
                                 "<tr class=\"markedStart\">\n"
                                 "<td align=\"left\" class=\"markedStart\">None</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">-0</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">2xST</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">20 pounds</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">5</td>\n"
                                 "</tr>\n"
                                 "<tr>\n"
                                 "<td align=\"left\">Light</td>\n"
                                 "<td align=\"center\">-1</td>\n"
                                 "<td align=\"center\">4xST</td>\n"
                                 "<td align=\"center\">40 pounds</td>\n"
                                 "<td align=\"center\">4</td>\n"
                                 "</tr>\n"
                                 "<tr class=\"markedStart\">\n"
                                 "<td align=\"left\" class=\"markedStart\">Medium</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">-2</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">6xST</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">60 pounds</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">3</td>\n"
                                 "</tr>\n"
                                 "<tr>\n"
                                 "<td align=\"left\">Heavy</td>\n"
                                 "<td align=\"center\">-3</td>\n"
                                 "<td align=\"center\">12xST</td>\n"
                                 "<td align=\"center\">120 pounds</td>\n"
                                 "<td align=\"center\">2</td>\n"
                                 "</tr>\n"
                                 "<tr class=\"markedStart\">\n"
                                 "<td align=\"left\" class=\"markedStart\">Extra Heavy</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">-4</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">20xST</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">200 pounds</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">1</td>\n"
                                 "</tr>\n"
                                 "</tbody>\n"
                                 "</table>\n"
                                 "</td>\n"
                                 "</tr>\n"
                                 "</tbody>\n"
                                 "</table>\n"));
}

// The Move column never drops below 1.
TEST_F(EquipmentSectionTest, MoveColumnStopsAtOne) {
  struct Case {
    int16_t move;
    const char* expected;
  };
  // The five numbers are the levels None to Extra Heavy, each the move less 0 to 4 and held at 1.
  // A move of 3 would give 3 2 1 0 -1 and so shows as 3 2 1 1 1; a move of 0 is raised to 1 even
  // in the first row.
  const Case cases[] = {{5, "5 4 3 2 1"}, {3, "3 2 1 1 1"}, {1, "1 1 1 1 1"}, {0, "1 1 1 1 1"}};
  Carry("Torch", 1, 'a');
  // One sort serves all the cases, since the loop changes the move and not the equipment.
  SortTaken(SymbolKind::equipment);
  // Captures the cell that follows a weight limit. The newline must be directly followed by the
  // tag, so this works only on unindented text. The [^>]* admits the class attribute of the marked
  // rows, and the optional minus sign lets a negative move be captured and fail the comparison
  // instead of being passed over.
  const std::regex moveCell(R"(pounds</td>\n<td align="center"[^>]*>(-?\d+)</td>)");
  for (const Case& test : cases) {
    // Sets the move directly on the character, in place of arranging attributes that would lead to
    // it.
    c().move = test.move;
    sheet::EquipmentSection();
    // Each case expects exactly five numbers, so Written() has to return only the section just
    // written and not those of earlier cases. The text is kept in a named variable because the
    // regex iterators point into it.
    std::string section = Unindented(Written());
    std::string moves;
    for (auto it = std::sregex_iterator(section.begin(), section.end(), moveCell);
         it != std::sregex_iterator(); ++it)
      moves += (moves.empty() ? "" : " ") + (*it)[1].str();
    EXPECT_EQ(moves, test.expected) << "move " << test.move;
  }
}

// Checks the whole item list in one piece, so the order of locations, of kinds within a location
// and of items within a kind all count.
TEST_F(EquipmentSectionTest, ListGroupsByCarriedLocationThenKind) {
  Outfit();
  // Settles the shield's weaponType first, as the list below expects it under its own Shields
  // heading, apart from the sword under Weapons.
  ASSERT_EQ(Find("Medium shield", SymbolKind::equipment)->weaponType, 2);
  std::string section = Unindented(Section());
  // The first location opens with a rule and later ones with a line break. Kind headings are
  // repeated per location, so "Other equipment" appears twice, and the row marking starts afresh
  // under each heading: Backpack is marked, Rope is not. Cost and weight cover the full quantity,
  // as with three torches at $6 and 4.5. Weights are padded to six characters and show a decimal
  // only when needed, so the rope's 4.27 becomes "   4.3" and the mail's 16 stays whole.
  EXPECT_THAT(
      section,
      HasSubstr("</table>\n"
                "<table class=\"equipment\" width=\"100%\">\n"
                "<colgroup>\n"
                "<col/>\n"
                "<col width=\"1%\"/>\n"
                "<col width=\"1%\"/>\n"
                "<col width=\"1%\"/>\n"
                "<col/>\n"
                "</colgroup>\n"
                "<tbody>\n"
                "<tr>\n"
                "<td align=\"left\" colspan=\"5\" class=\"carried\">"
                "<hr/>...Equipment that is always carried...</td>\n"
                "</tr>\n"
                "<tr>\n"
                "<th align=\"left\" class=\"grouphead\">Armor/Clothing</th>\n"
                "<th class=\"grouphead\">Quantity</th>\n"
                "<th class=\"grouphead\">Cost</th>\n"
                "<th class=\"grouphead\">Weight</th>\n"
                "<th align=\"left\" class=\"grouphead\">Description</th>\n"
                "</tr>\n"
                "<tr class=\"markedStart\">\n"
                "<td class=\"markedStart\">Mail shirt</td>\n"
                "<td align=\"center\" class=\"markedStart\">1</td>\n"
                "<td align=\"center\" class=\"markedStart\">$150</td>\n"
                "<td align=\"center\" class=\"markedStart\">    16</td>\n"
                "<td class=\"markedStart\">PD3 DR4 Covers: 9-11</td>\n"
                "</tr>\n"
                "<tr>\n"
                "<th align=\"left\" class=\"grouphead\">Weapons</th>\n"
                "<th class=\"grouphead\">Quantity</th>\n"
                "<th class=\"grouphead\">Cost</th>\n"
                "<th class=\"grouphead\">Weight</th>\n"
                "<th align=\"left\" class=\"grouphead\">Description</th>\n"
                "</tr>\n"
                "<tr class=\"markedStart\">\n"
                "<td class=\"markedStart\">Broadsword</td>\n"
                "<td align=\"center\" class=\"markedStart\">1</td>\n"
                "<td align=\"center\" class=\"markedStart\">$500</td>\n"
                "<td align=\"center\" class=\"markedStart\">     3</td>\n"
                "<td class=\"markedStart\">Cut/sw+1,Cr/thr+1 Acc+2 Malf 17</td>\n"
                "</tr>\n"
                "<tr>\n"
                "<th align=\"left\" class=\"grouphead\">Shields</th>\n"
                "<th class=\"grouphead\">Quantity</th>\n"
                "<th class=\"grouphead\">Cost</th>\n"
                "<th class=\"grouphead\">Weight</th>\n"
                "<th align=\"left\" class=\"grouphead\">Description</th>\n"
                "</tr>\n"
                "<tr class=\"markedStart\">\n"
                "<td class=\"markedStart\">Medium shield</td>\n"
                "<td align=\"center\" class=\"markedStart\">1</td>\n"
                "<td align=\"center\" class=\"markedStart\">$60</td>\n"
                "<td align=\"center\" class=\"markedStart\">    15</td>\n"
                "<td class=\"markedStart\">PD3</td>\n"
                "</tr>\n"
                "<tr>\n"
                "<td align=\"left\" colspan=\"5\" class=\"carried\">"
                "<br/>...Equipment that is carried but concealed somehow...</td>\n"
                "</tr>\n"
                "<tr>\n"
                "<th align=\"left\" class=\"grouphead\">Other equipment</th>\n"
                "<th class=\"grouphead\">Quantity</th>\n"
                "<th class=\"grouphead\">Cost</th>\n"
                "<th class=\"grouphead\">Weight</th>\n"
                "<th align=\"left\" class=\"grouphead\">Description</th>\n"
                "</tr>\n"
                "<tr class=\"markedStart\">\n"
                "<td class=\"markedStart\">Torch</td>\n"
                "<td align=\"center\" class=\"markedStart\">3</td>\n"
                "<td align=\"center\" class=\"markedStart\">$6</td>\n"
                "<td align=\"center\" class=\"markedStart\">   4.5</td>\n"
                "<td class=\"markedStart\"></td>\n"
                "</tr>\n"
                "<tr>\n"
                "<td align=\"left\" colspan=\"5\" class=\"carried\">"
                "<br/>...Equipment carried in a backpack, bag, or other container that is not "
                "carried into combat...</td>\n"
                "</tr>\n"
                "<tr>\n"
                "<th align=\"left\" class=\"grouphead\">Other equipment</th>\n"
                "<th class=\"grouphead\">Quantity</th>\n"
                "<th class=\"grouphead\">Cost</th>\n"
                "<th class=\"grouphead\">Weight</th>\n"
                "<th align=\"left\" class=\"grouphead\">Description</th>\n"
                "</tr>\n"
                "<tr class=\"markedStart\">\n"
                "<td class=\"markedStart\">Backpack</td>\n"
                "<td align=\"center\" class=\"markedStart\">1</td>\n"
                "<td align=\"center\" class=\"markedStart\">$60</td>\n"
                "<td align=\"center\" class=\"markedStart\">    10</td>\n"
                "<td class=\"markedStart\"></td>\n"
                "</tr>\n"
                "<tr>\n"
                "<td>Rope</td>\n"
                "<td align=\"center\">1</td>\n"
                "<td align=\"center\">$5</td>\n"
                "<td align=\"center\">   4.3</td>\n"
                "<td></td>\n"
                "</tr>\n"
                "</tbody>\n"
                "</table>\n"));
  // Nothing in Outfit() is carried in these places, and a location without items must not leave
  // its heading behind.
  EXPECT_THAT(section, Not(HasSubstr("on a horse")));
  EXPECT_THAT(section, Not(HasSubstr("located elsewhere")));
}

TEST_F(EquipmentSectionTest, ModifiersAndCommentsJoinTheItemLabel) {
  TakenItem* rope = Carry("Rope", 2, 'e');
  // The 21 is the length of the text without the terminator, each escaped quote counting as one
  // character, so it has to change along with the text. The quotes and the ampersand are there to
  // exercise the HTML escaping.
  rope->comment = PoolCopyText("for \"climbing\" & such", 21);
  std::string section = Unindented(Section());
  EXPECT_THAT(section, HasSubstr("<br/>...Equipment located elsewhere...</td>\n"));
  // The comment follows the name after a comma, with its special characters escaped. Two ropes
  // weigh 2 x 4.27 = 8.54, shown as 8.5. Rounding each rope to 4.3 first would give 8.6, so this
  // also fixes that rounding comes after the multiplication.
  EXPECT_THAT(section, HasSubstr("<td class=\"markedStart\">Rope, for &quot;climbing&quot; &amp; "
                                 "such</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">2</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">$10</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">   8.5</td>\n"));
}

}  // namespace
