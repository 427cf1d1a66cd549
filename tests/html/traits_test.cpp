// The main block: trait tables, point summary, skills and spells.

#include <gmock/gmock.h>

#include "sheet_b_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The text with the leading blanks of every line removed, for fragments whose indentation
// one shape test already pins down.
std::string Unindented(std::string_view text) {
  std::string result;
  // Starts true so that the first line loses its indentation too, although no line feed comes
  // before it.
  bool lineStart = true;
  for (char ch : text) {
    // Skipping leaves lineStart set, so a whole run of blanks goes. Blanks after the first other
    // character stay: "  <td>   1</td>" becomes "<td>   1</td>", and the padding of numbers can
    // still be checked.
    if (lineStart && ch == ' ') continue;
    // Only a line feed opens a new line, which is enough because Written() has already turned CR
    // LF into LF.
    lineStart = ch == '\n';
    result.push_back(ch);
  }
  return result;
}

// Each test takes items on the fixture's character, has Block() sort them and write the main
// block, and compares fragments of the result. A fragment that spans several rows also pins their
// order and their alternating marking, so a change to either breaks the test even when each row is
// still right.
class MainBlockTest : public SheetSectionTest {
 protected:
  void SetUp() override {
    // The base class resets the state and makes a new character, so it has to run before the
    // attribute is set or the value would be lost.
    SheetSectionTest::SetUp();
    // Expected skill levels below rest on this value: a level of 11 prints as DX-1 and one of 14
    // as DX+2.
    SetAttribute(1, 12);  // DX
  }
  void TakeTrait(std::string_view name, SymbolKind kind, int16_t level = 0) {
    // A trait without levels is taken by quantity and one with levels by level, never both: Greed
    // becomes Take(symbol, 1, 0), and Toughness at 2 becomes Take(symbol, 0, 2).
    Take(Find(name, kind), level == 0 ? 1 : 0, level);
  }
  std::string Block() {
    // The tests take items in an arbitrary order while the expected rows are sorted, so every kind
    // in the block is sorted before writing. A kind left out here would appear in whatever order
    // the list holds.
    for (SymbolKind kind : {SymbolKind::skill, SymbolKind::spell, SymbolKind::advantage,
                            SymbolKind::disadvantage, SymbolKind::quirk, SymbolKind::package})
      SortTaken(kind);
    sheet::MainBlock();
    // Written() also ends the writer's checks, so every test that calls Block() goes through them.
    return Written();
  }
};

// The one test that compares the block with its indentation intact; the others strip it and so
// survive a change in nesting depth.
TEST_F(MainBlockTest, EmptyCharacterHasTheTraitTablesButNoPackagesOrSpells) {
  std::string block = Block();
  // The column headings are followed at once by the end of the table body, which shows that an
  // empty list still gets its title and headings but no placeholder row.
  EXPECT_THAT(block, HasSubstr("<!-- main block -->\n"
                               "<hr/>\n"
                               "<table class=\"mainblock\" width=\"100%\">\n"
                               " <colgroup>\n"
                               "  <col width=\"50%\"/>\n"
                               "  <col width=\"50%\"/>\n"
                               " </colgroup>\n"
                               " <tbody>\n"
                               "  <tr>\n"
                               "   <td valign=\"top\">   <!-- Advantages -->\n"
                               "    <table class=\"advantages\" width=\"100%\">\n"
                               "     <colgroup>\n"
                               "      <col/>\n"
                               "      <col width=\"1%\"/>\n"
                               "      <col width=\"1%\"/>\n"
                               "     </colgroup>\n"
                               "     <tbody>\n"
                               "      <tr>\n"
                               "       <th colspan=\"3\" align=\"center\" class=\"grouphead\">"
                               "ADVANTAGES</th>\n"
                               "      </tr>\n"
                               "      <tr>\n"
                               "       <th align=\"left\" class=\"grouphead\">Advantage</th>\n"
                               "       <th class=\"grouphead\">Level</th>\n"
                               "       <th class=\"grouphead\">Cost</th>\n"
                               "      </tr>\n"
                               "     </tbody>\n"
                               "    </table>\n"
                               "   <br/>\n"
                               "   <!-- Disadvantages -->\n"
                               "    <table class=\"disadvantages\" width=\"100%\">\n"));
  // Quirks have no level, so their rows span two columns where advantages span three. With no
  // packages taken, the point summary comes directly after the quirks.
  EXPECT_THAT(block, HasSubstr("      <tr>\n"
                               "       <td colspan=\"2\"><hr/></td>\n"
                               "      </tr>\n"
                               "      <tr>\n"
                               "       <th colspan=\"2\" align=\"center\" class=\"grouphead\">"
                               "QUIRKS</th>\n"
                               "      </tr>\n"
                               "      <tr>\n"
                               "       <th align=\"left\" class=\"grouphead\">Quirk</th>\n"
                               "       <th class=\"grouphead\">Cost</th>\n"
                               "      </tr>\n"
                               "     </tbody>\n"
                               "    </table>\n"
                               "   <br/>\n"
                               "    <table class=\"pointsummary\" width=\"100%\">\n"));
  // The boundary between the two halves of the outer table: traits and point summary end the left
  // cell, and skills open the right one.
  EXPECT_THAT(block, HasSubstr("   </td>\n"
                               "   <td valign=\"top\">\n"
                               "\n"
                               "   <!-- Skills -->\n"));
  // With no spells, the right cell closes and then the outer row, body and table, innermost first.
  EXPECT_THAT(block, HasSubstr("   </td>\n"
                               "  </tr>\n"
                               " </tbody>\n"
                               "</table>\n"));
  // The capitals are table titles and the words between angle brackets are row labels of the point
  // summary, so both places are covered. The last word belongs to the footnote under the skills,
  // which must not appear when no skill is reduced.
  for (const char* absent : {"PACKAGES", "SPELLS", ">Spells<", ">Packages<", "encumbrance"})
    EXPECT_THAT(block, Not(HasSubstr(absent))) << absent;
}

// The rows cover a trait with a level, one without, one that shows no cost, and a name that needs
// escaping.
TEST_F(MainBlockTest, TraitRowsShowLevelsCostsAndTheMarking) {
  // Taken first but expected last, since the advantages are sorted by name before they are
  // written.
  TakeTrait("Toughness", SymbolKind::advantage, 2);
  TakeTrait("Ambidexterity", SymbolKind::advantage);
  TakeTrait("Patron Saint", SymbolKind::advantage);
  TakeTrait("Greed", SymbolKind::disadvantage);
  TakeTrait("Hums & Whistles", SymbolKind::quirk);
  std::string block = Unindented(Block());
  // Rows alternate, beginning with a marked one, so the first and third carry markedStart and the
  // second does not. A trait without levels keeps an empty level cell so that the columns line up,
  // and dashes stand in for the missing cost of Patron Saint.
  EXPECT_THAT(block, HasSubstr("<th class=\"grouphead\">Cost</th>\n"
                               "</tr>\n"
                               "<tr class=\"markedStart\">\n"
                               "<td class=\"markedStart\">Ambidexterity</td>\n"
                               "<td align=\"center\" class=\"important markedStart\"></td>\n"
                               "<td align=\"center\" class=\"markedStart\">+10</td>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<td>Patron Saint</td>\n"
                               "<td align=\"center\" class=\"important\"></td>\n"
                               "<td align=\"center\">---</td>\n"
                               "</tr>\n"
                               "<tr class=\"markedStart\">\n"
                               "<td class=\"markedStart\">Toughness</td>\n"
                               "<td align=\"center\" class=\"important markedStart\">+2</td>\n"
                               "<td align=\"center\" class=\"markedStart\">+25</td>\n"
                               "</tr>\n"
                               "</tbody>\n"));
  // The marking starts afresh in each table: Greed is marked although the advantage table also
  // ended on a marked row.
  EXPECT_THAT(block, HasSubstr("<td class=\"markedStart\">Greed</td>\n"
                               "<td align=\"center\" class=\"important markedStart\"></td>\n"
                               "<td align=\"center\" class=\"markedStart\">-15</td>\n"));
  // The ampersand is written as an entity. A quirk row has just two cells, name and cost.
  EXPECT_THAT(block, HasSubstr("<td class=\"markedStart\">Hums &amp; Whistles</td>\n"
                               "<td align=\"center\" class=\"markedStart\">-1</td>\n"
                               "</tr>\n"
                               "</tbody>\n"));
}

// Takes at least one item of every kind in the point summary apart from attributes, so that each
// line has a known value and both totals can be worked out by hand.
TEST_F(MainBlockTest, PackagesShowTheirValueAndJoinThePointSummary) {
  TakeTrait("Ambidexterity", SymbolKind::advantage);
  TakeTrait("Bad Temper", SymbolKind::disadvantage);
  TakeTrait("Dislikes Cats", SymbolKind::quirk);
  Take(Find("Apprentice", SymbolKind::package), 1);
  // A second package that shows dashes and adds nothing to the Packages line, which stays at the
  // 12.5 of Apprentice.
  Take(Find("Kit", SymbolKind::package), 1);
  // Undoes the DX of 12 from SetUp, so that the Attributes line is 0 and stays out of the totals.
  SetAttribute(1, 10);
  // The summary adds up points, so the amounts stored for the skill and the spell are checked
  // first. A wrong total further down then points at the summary and not at the purchase.
  ASSERT_EQ(Buy("Broadsword", SymbolKind::skill, 2.0f)->points, 2.0f);
  ASSERT_EQ(Buy("Purify Air", SymbolKind::spell, 1.0f)->points, 1.0f);
  std::string block = Unindented(Block());
  // One fragment runs from the packages to the last total, which pins that the summary follows the
  // packages. The total is 0 + 10 + 2 + 1 - 10 - 1 + 12.5 = 14.5, and leaving out the -10 and -1
  // gives 25.5. Summary values are padded on the left to five characters, as in "  -10" and "
  // 12.5", while the cost in the package table is not padded. The marking alternates through all
  // nine summary rows, totals included.
  EXPECT_THAT(block, HasSubstr("<!-- Packages -->\n"
                               "<table class=\"packages\" width=\"100%\">\n"
                               "<colgroup>\n"
                               "<col/>\n"
                               "<col width=\"1%\"/>\n"
                               "</colgroup>\n"
                               "<tbody>\n"
                               "<tr>\n"
                               "<td colspan=\"2\"><hr/></td>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<th colspan=\"2\" align=\"center\" class=\"grouphead\">PACKAGES</th>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<th align=\"left\" class=\"grouphead\">Package</th>\n"
                               "<th class=\"grouphead\">Cost</th>\n"
                               "</tr>\n"
                               "<tr class=\"markedStart\">\n"
                               "<td class=\"markedStart\">Apprentice</td>\n"
                               "<td align=\"center\" class=\"markedStart\">12.5</td>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<td>Kit</td>\n"
                               "<td align=\"center\">---</td>\n"
                               "</tr>\n"
                               "</tbody>\n"
                               "</table>\n"
                               "<br/>\n"
                               "<table class=\"pointsummary\" width=\"100%\">\n"
                               "<colgroup>\n"
                               "<col/>\n"
                               "<col width=\"1%\"/>\n"
                               "</colgroup>\n"
                               "<tbody>\n"
                               "<tr>\n"
                               "<td colspan=\"2\"><hr/></td>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<th colspan=\"2\" align=\"center\" class=\"grouphead\">"
                               "CHARACTER POINT SUMMARY</th>\n"
                               "</tr>\n"
                               "<tr class=\"markedStart\">\n"
                               "<th align=\"left\" class=\"markedStart\">Attributes</th>\n"
                               "<td align=\"center\" class=\"markedStart\">    0</td>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<th align=\"left\">Advantages</th>\n"
                               "<td align=\"center\">   10</td>\n"
                               "</tr>\n"
                               "<tr class=\"markedStart\">\n"
                               "<th align=\"left\" class=\"markedStart\">Skills</th>\n"
                               "<td align=\"center\" class=\"markedStart\">    2</td>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<th align=\"left\">Spells</th>\n"
                               "<td align=\"center\">    1</td>\n"
                               "</tr>\n"
                               "<tr class=\"markedStart\">\n"
                               "<th align=\"left\" class=\"markedStart\">Disadvantages</th>\n"
                               "<td align=\"center\" class=\"markedStart\">  -10</td>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<th align=\"left\">Quirks</th>\n"
                               "<td align=\"center\">   -1</td>\n"
                               "</tr>\n"
                               "<tr class=\"markedStart\">\n"
                               "<th align=\"left\" class=\"markedStart\">Packages</th>\n"
                               "<td align=\"center\" class=\"markedStart\"> 12.5</td>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<th align=\"right\">Character Point Total </th>\n"
                               "<td align=\"center\"> 14.5</td>\n"
                               "</tr>\n"
                               "<tr class=\"markedStart\">\n"
                               "<th align=\"right\" class=\"markedStart\">"
                               "Character Point Total (no disads/quirks) </th>\n"
                               "<td align=\"center\" class=\"markedStart\"> 25.5</td>\n"
                               "</tr>\n"
                               "</tbody>\n"
                               "</table>\n"));
}

// The levels follow from DX 12 and IQ 10, and the Base column prints the level's distance from the
// attribute.
TEST_F(MainBlockTest, SkillsUnderCategoriesWithLevelCostDifficultyAndBase) {
  // One point in a P/A skill gives 12 - 1 = 11. Riding is also the skill without a category.
  ASSERT_EQ(Buy("Riding", SymbolKind::skill, 1.0f)->level, 11);
  // Eight points in a skill of the same difficulty give 12 + 2 = 14.
  ASSERT_EQ(Buy("Broadsword", SymbolKind::skill, 8.0f)->level, 14);
  // Half a point in a P/E skill gives 11, and its cost checks that fractions are printed.
  ASSERT_EQ(Buy("Shield", SymbolKind::skill, 0.5f)->level, 11);
  // A skill based on IQ: one point in M/A gives 10 - 1 = 9.
  ASSERT_EQ(Buy("Occultism", SymbolKind::skill, 1.0f)->level, 9);
  // Bought last because every take recomputes the levels of the other skills and would overwrite
  // the one set by hand below.
  TakenItem* meditation = Buy("Meditation", SymbolKind::skill, 4.0f);
  // The pointer is written through on the next line, so the test has to stop here if the skill was
  // not taken.
  ASSERT_NE(meditation, nullptr);
  meditation->level = 7;
  std::string block = Unindented(Block());
  // Rows are ordered by category and then by name, whatever the order of purchase. Riding has no
  // category, so it stands directly under the title, without column headings and unmarked. Each
  // category then brings its own headings, and the marking starts again with the first skill below
  // them. Meditation has an empty Base cell because its level is not tied to an attribute. Costs
  // are padded to four characters, as in "   8" and " 0.5".
  EXPECT_THAT(block, HasSubstr("<!-- Skills -->\n"
                               "<table class=\"skills\" width=\"100%\">\n"
                               "<colgroup>\n"
                               "<col/>\n"
                               "<col width=\"1%\"/>\n"
                               "<col width=\"1%\"/>\n"
                               "<col width=\"1%\"/>\n"
                               "<col width=\"1%\"/>\n"
                               "</colgroup>\n"
                               "<tbody>\n"
                               "<tr>\n"
                               "<th colspan=\"5\" align=\"center\" class=\"grouphead\">SKILLS</th>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<td>Riding</td>\n"
                               "<td align=\"center\" class=\"important\">11</td>\n"
                               "<td align=\"center\">   1</td>\n"
                               "<td align=\"center\">P/A</td>\n"
                               "<td align=\"center\">DX-1</td>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<th align=\"left\" class=\"grouphead\">Lore</th>\n"
                               "<th class=\"grouphead\">Level</th>\n"
                               "<th class=\"grouphead\">Cost</th>\n"
                               "<th class=\"grouphead\">Diff</th>\n"
                               "<th class=\"grouphead\">Base</th>\n"
                               "</tr>\n"
                               "<tr class=\"markedStart\">\n"
                               "<td class=\"markedStart\">Meditation</td>\n"
                               "<td align=\"center\" class=\"important markedStart\">7</td>\n"
                               "<td align=\"center\" class=\"markedStart\">   4</td>\n"
                               "<td align=\"center\" class=\"markedStart\">MS/H</td>\n"
                               "<td align=\"center\" class=\"markedStart\"></td>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<td>Occultism</td>\n"
                               "<td align=\"center\" class=\"important\">9</td>\n"
                               "<td align=\"center\">   1</td>\n"
                               "<td align=\"center\">M/A</td>\n"
                               "<td align=\"center\">IQ-1</td>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<th align=\"left\" class=\"grouphead\">Melee</th>\n"
                               "<th class=\"grouphead\">Level</th>\n"
                               "<th class=\"grouphead\">Cost</th>\n"
                               "<th class=\"grouphead\">Diff</th>\n"
                               "<th class=\"grouphead\">Base</th>\n"
                               "</tr>\n"
                               "<tr class=\"markedStart\">\n"
                               "<td class=\"markedStart\">Broadsword</td>\n"
                               "<td align=\"center\" class=\"important markedStart\">14</td>\n"
                               "<td align=\"center\" class=\"markedStart\">   8</td>\n"
                               "<td align=\"center\" class=\"markedStart\">P/A</td>\n"
                               "<td align=\"center\" class=\"markedStart\">DX+2</td>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<td>Shield</td>\n"
                               "<td align=\"center\" class=\"important\">11</td>\n"
                               "<td align=\"center\"> 0.5</td>\n"
                               "<td align=\"center\">P/E</td>\n"
                               "<td align=\"center\">DX-1</td>\n"
                               "</tr>\n"
                               "</tbody>\n"
                               "</table>\n"));
}

TEST_F(MainBlockTest, ClimbingAndSwimmingAreReducedByEncumbranceAndStarred) {
  // Levels set by hand once every skill is bought (each take recomputes the others).
  TakenItem* climbing = Buy("Climbing", SymbolKind::skill, 2.0f);
  // The pointers from Buy() are used after further purchases, so the test relies on a take leaving
  // earlier items where they are.
  TakenItem* swimming = Buy("Swimming", SymbolKind::skill, 1.0f);
  // Its name begins with that of a reduced skill, which catches a comparison by prefix instead of
  // by whole name.
  TakenItem* wall = Buy("Climbing Wall", SymbolKind::skill, 1.0f);
  // One point gives level 11, and that level is kept when the points are cleared below.
  TakenItem* heldAtDefault = Buy("Broadsword", SymbolKind::skill, 1.0f);
  // Becomes 12 - 2 = 10 on the sheet.
  climbing->level = 12;
  // Low enough to reach the floor. Taking off 2 as for Climbing would leave 1, so the expected 0
  // also shows that Swimming loses more per encumbrance level.
  swimming->level = 3;
  wall->level = 9;
  // A skill with a level but no points, whose cost has to appear as dashes.
  heldAtDefault->points = 0.0f;
  // Set directly, with no gear carried, so the reduction does not depend on item weights.
  c().encumbrance = 2;
  std::string block = Unindented(Block());
  // The star and the reduction touch only the Level column. Base is still worked out from the
  // unreduced level: Climbing shows DX+0 from 12 and Swimming DX-9 from 3. Climbing Wall keeps its
  // 9 and has no star.
  EXPECT_THAT(block, HasSubstr("<th class=\"grouphead\">Base</th>\n"
                               "</tr>\n"
                               "<tr class=\"markedStart\">\n"
                               "<td class=\"markedStart\">Climbing</td>\n"
                               "<td align=\"center\" class=\"important markedStart\">10 *</td>\n"
                               "<td align=\"center\" class=\"markedStart\">   2</td>\n"
                               "<td align=\"center\" class=\"markedStart\">P/A</td>\n"
                               "<td align=\"center\" class=\"markedStart\">DX+0</td>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<td>Climbing Wall</td>\n"
                               "<td align=\"center\" class=\"important\">9</td>\n"
                               "<td align=\"center\">   1</td>\n"
                               "<td align=\"center\">P/A</td>\n"
                               "<td align=\"center\">DX-3</td>\n"
                               "</tr>\n"
                               "<tr class=\"markedStart\">\n"
                               "<td class=\"markedStart\">Swimming</td>\n"
                               "<td align=\"center\" class=\"important markedStart\">0 *</td>\n"
                               "<td align=\"center\" class=\"markedStart\">   1</td>\n"
                               "<td align=\"center\" class=\"markedStart\">P/E</td>\n"
                               "<td align=\"center\" class=\"markedStart\">DX-9</td>\n"
                               "</tr>\n"));
  // Broadsword is neither reduced nor starred, although the same encumbrance applies to the whole
  // character.
  EXPECT_THAT(block, HasSubstr("<td class=\"markedStart\">Broadsword</td>\n"
                               "<td align=\"center\" class=\"important markedStart\">11</td>\n"
                               "<td align=\"center\" class=\"markedStart\">---</td>\n"));
  // The footnote comes once, after the last skill, set off by a row that holds only a non-breaking
  // space. It spans all five columns and is marked, whatever the rows above it were.
  EXPECT_THAT(block, HasSubstr("</tr>\n"
                               "<tr>\n"
                               "<td>&nbsp;</td>\n"
                               "</tr>\n"
                               "<tr class=\"markedStart\">\n"
                               "<td colspan=\"5\" align=\"center\" class=\"markedStart\">"
                               "* skill is reduced by encumbrance</td>\n"
                               "</tr>\n"
                               "</tbody>\n"
                               "</table>\n"));
}

// Differs from the skills in that a college heading takes part in the alternating marking instead
// of standing outside it.
TEST_F(MainBlockTest, SpellsFollowTheSkillsWithTheirCollegesInTheMarking) {
  // With IQ 10, one point in an M/H spell gives 10 - 2 = 8.
  ASSERT_EQ(Buy("Purify Air", SymbolKind::spell, 1.0f)->level, 8);
  // A second point raises the level by one, to IQ-1. Bought before Fireball but expected after it,
  // since spells are sorted by name within a college.
  ASSERT_EQ(Buy("Ignite Fire", SymbolKind::spell, 2.0f)->level, 9);
  ASSERT_EQ(Buy("Fireball", SymbolKind::spell, 1.0f)->level, 8);
  std::string block = Unindented(Block());
  // The fragment starts at the end of the skill table, which is written even though no skill was
  // bought, and ends with the close of the cell, so nothing may follow the spells in the right
  // half. Air is marked and Purify Air is not; Fire is marked again, Fireball is not, and Ignite
  // Fire is. Colleges come in alphabetical order, each repeating the column headings, and only the
  // college name has the grouphead class.
  EXPECT_THAT(block, HasSubstr("</table>\n"
                               "<br/>\n"
                               "<!-- Spells -->\n"
                               "<table class=\"spells\" width=\"100%\">\n"
                               "<colgroup>\n"
                               "<col/>\n"
                               "<col width=\"1%\"/>\n"
                               "<col width=\"1%\"/>\n"
                               "<col width=\"1%\"/>\n"
                               "<col width=\"1%\"/>\n"
                               "</colgroup>\n"
                               "<tbody>\n"
                               "<tr>\n"
                               "<td colspan=\"5\"><hr/></td>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<th colspan=\"5\" align=\"center\" class=\"grouphead\">SPELLS</th>\n"
                               "</tr>\n"
                               "<tr class=\"markedStart\">\n"
                               "<th align=\"left\" class=\"grouphead markedStart\">Air</th>\n"
                               "<th class=\"markedStart\">Level</th>\n"
                               "<th class=\"markedStart\">Cost</th>\n"
                               "<th class=\"markedStart\">Diff</th>\n"
                               "<th class=\"markedStart\">Base</th>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<td>Purify Air</td>\n"
                               "<td align=\"center\" class=\"important\">8</td>\n"
                               "<td align=\"center\">   1</td>\n"
                               "<td align=\"center\">M/H</td>\n"
                               "<td align=\"center\">IQ-2</td>\n"
                               "</tr>\n"
                               "<tr class=\"markedStart\">\n"
                               "<th align=\"left\" class=\"grouphead markedStart\">Fire</th>\n"
                               "<th class=\"markedStart\">Level</th>\n"
                               "<th class=\"markedStart\">Cost</th>\n"
                               "<th class=\"markedStart\">Diff</th>\n"
                               "<th class=\"markedStart\">Base</th>\n"
                               "</tr>\n"
                               "<tr>\n"
                               "<td>Fireball</td>\n"
                               "<td align=\"center\" class=\"important\">8</td>\n"
                               "<td align=\"center\">   1</td>\n"
                               "<td align=\"center\">M/H</td>\n"
                               "<td align=\"center\">IQ-2</td>\n"
                               "</tr>\n"
                               "<tr class=\"markedStart\">\n"
                               "<td class=\"markedStart\">Ignite Fire</td>\n"
                               "<td align=\"center\" class=\"important markedStart\">9</td>\n"
                               "<td align=\"center\" class=\"markedStart\">   2</td>\n"
                               "<td align=\"center\" class=\"markedStart\">M/H</td>\n"
                               "<td align=\"center\" class=\"markedStart\">IQ-1</td>\n"
                               "</tr>\n"
                               "</tbody>\n"
                               "</table>\n"
                               "</td>\n"));
  // The summary gains its Spells line once a spell is taken; the empty character has none. The
  // line is unmarked here, as it is in the test with packages.
  EXPECT_THAT(block, HasSubstr("<th align=\"left\">Spells</th>\n"));
}

}  // namespace
