/*
 * Checks the layout of list rows, for items on offer and for items already taken. Offered lists
 * run through Browse with Escape as the only key, so the first shot is the list as first drawn.
 * Taken lists are drawn by BrowseList with its first argument false and captured directly.
 * Trailing blanks are ignored, but leading blanks and column spacing must match.
 */
#include "character/equipment.h"
#include "fixture.h"

namespace {

using LinesTest = BrowserTest;

// The text of a list window's interior row (screen row) between its side frames.
std::string Interior(const Screen& screen, int row, int left, int right) {
  // The frame columns themselves are left out: 40 and 79 give the 38 cells from column 41.
  return BrowserTest::Cells(screen, row, left + 1, right - left - 1);
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST_F(LinesTest, OfferedLinesByKind) {
  struct Case {
    const char* category;
    SymbolKind itemKind;
    int left, right;  // window columns
    int row;          // screen row of the line
    const char* line;
  };
  // Lines that begin with a cost reserve nine cells for it, so the names line up: "  +5/+5  " with
  // a second figure is as wide as " +15     " without one.
  const Case cases[] = {
      {"Physical", SymbolKind::advantage, 40, 79, 3, "  +5/+5  Alertness"},
      {"Physical", SymbolKind::advantage, 40, 79, 5, " +15     Luck"},
      {"Physical", SymbolKind::advantage, 40, 79, 6, " +10/+10 Toughness"},
      {"Mental", SymbolKind::disadvantage, 40, 79, 3, " -10     Bad Temper"},
      {"Quirks", SymbolKind::quirk, 40, 79, 3, "  -1     Hums"},
      {"Combat", SymbolKind::skill, 0, 39, 11, "Axe                          P/A (ST)"},
      {"Knowledge", SymbolKind::skill, 0, 39, 11, "Tactics                      M/H (DX)"},
      {"Weapons", SymbolKind::equipment, 41, 78, 4, "A very long sword name $   900  7.25"},
      {"Gear", SymbolKind::equipment, 41, 78, 4, "Backpack               $    60 10.00"},
      {"Templates", SymbolKind::package, 40, 79, 3, "   +10   Rich"},
      {"Enhancements", SymbolKind::modifier, 41, 78, 3, "Cheap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Symbol* category = Item(c.category, SymbolKind::category);
    auto shots = Browse(KindBit(c.itemKind), category, {"\x1b"});
    // Stops here when nothing was captured, since shots[0] would not exist.
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(Trimmed(Interior(shots[0], c.row, c.left, c.right)), c.line);
  }
}

TEST_F(LinesTest, CategoryListAndHeaders) {
  auto shots = Browse(KindBit(SymbolKind::skill), nullptr, {"\x1b"});
  // One shot for one key: the browser waited exactly once.
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(Trimmed(Interior(shots[0], 10, 0, 39)), "3 of 3 skill categories shown");
  EXPECT_EQ(Trimmed(Interior(shots[0], 11, 0, 39)), "Combat");
  EXPECT_EQ(Trimmed(Interior(shots[0], 12, 0, 39)), "Knowledge");

  // Given a category, the same window lists its members, and the header names the category instead
  // of the kind.
  shots = Browse(KindBit(SymbolKind::skill), Item("Combat", SymbolKind::category), {"\x1b"});
  EXPECT_EQ(Trimmed(Interior(shots[0], 10, 0, 39)), "3 of 3 Combat shown");
}

TEST_F(LinesTest, TakenLinesByKind) {
  Take(Item("Broadsword", SymbolKind::skill), 0, 0, 0, 0, 4.0f);
  Take(Item("Knife", SymbolKind::skill), 1);
  Take(Item("Alertness", SymbolKind::advantage), 0, 3);
  Take(Item("Luck", SymbolKind::advantage), 1);
  Take(Item("Bad Temper", SymbolKind::disadvantage), 1);
  Take(Item("Rich", SymbolKind::package), 1);
  SortTaken(SymbolKind::skill);
  SortTaken(SymbolKind::advantage);
  TakenItem* knife = FindTaken(Item("Knife", SymbolKind::skill), SymbolKind::skill);
  ASSERT_NE(knife, nullptr);
  knife->points = 0.05f;  // below 0.1: shown as none

  // Both panels can be drawn before a single capture because they lie side by side: skills from
  // column 40, advantages from column 0.
  BrowseList(false, skillPanelKinds, nullptr, {});
  BrowseList(false, advantagePanelKinds, nullptr, {});
  Screen screen = Capture();
  EXPECT_EQ(Trimmed(Interior(screen, 2, 40, 79)), "2 of 2 shown");
  EXPECT_EQ(Trimmed(Interior(screen, 3, 40, 79)), " Broadsword               11  4.0 P/A");
  EXPECT_EQ(Trimmed(Interior(screen, 4, 40, 79)), " Knife                     9  --- P/E");

  // Alertness gives Combat Reflexes; kinds follow each other in kind order.
  EXPECT_EQ(Trimmed(Interior(screen, 10, 0, 39)), "5 of 5 shown");
  // The 3 passed to Take shows as (+3) and is charged at 5 each, which makes 15.
  EXPECT_EQ(Trimmed(Interior(screen, 11, 0, 39)), " +15 Alertness (+3)");
  // Came along with Alertness, so it is listed at no cost of its own and brings the count to five
  // after four calls to Take.
  EXPECT_EQ(Trimmed(Interior(screen, 12, 0, 39)), "  +0 Combat Reflexes");
  EXPECT_EQ(Trimmed(Interior(screen, 13, 0, 39)), " +15 Luck");
  EXPECT_EQ(Trimmed(Interior(screen, 14, 0, 39)), " -10 Bad Temper");
  EXPECT_EQ(Trimmed(Interior(screen, 15, 0, 39)), " +10 Rich");
}

TEST_F(LinesTest, TakenEquipmentLinesAndStatusLine) {
  Symbol* sword = Item("A very long sword name indeed", SymbolKind::equipment);
  Take(sword, 2);
  Take(Item("Backpack", SymbolKind::equipment), 1);
  // Each call sets one of the two marks and passes zero for the other. Zero leaves a mark as it
  // was, so the row ends up with both p and z.
  SetCarried(Item("Backpack", SymbolKind::equipment), 'p', 0);
  SetCarried(Item("Backpack", SymbolKind::equipment), 0, 'z');
  SortTaken(SymbolKind::equipment);
  BrowseList(false, KindBit(SymbolKind::equipment), nullptr, {});
  Screen screen = Capture();
  // The column titles are part of the top frame row. Cells is read from column 1 because Interior
  // would drop the corner characters at both ends.
  EXPECT_EQ(Trimmed(Cells(screen, 2, 1, 40)).substr(0, 40),
            "\xDAU Qty Item                  Cost   Wt\xC4\xBF");
  EXPECT_EQ(Trimmed(Interior(screen, 3, 1, 40)), "2 of 2 equipments shown");
  // Cost and weight are multiplied by the quantity: two swords at 900 and 7.25 give 1800 and 14.5.
  // The name is cut to fit its column.
  EXPECT_EQ(Trimmed(Interior(screen, 4, 1, 40)), "a   2 A very long sword    1800  14.5");
  EXPECT_EQ(Trimmed(Interior(screen, 5, 1, 40)), "pz  1 Backpack               60  10.0");
  // Money counts both items, 1800 + 60 = 1860, but the weight is that of the swords alone: the
  // backpack marked p and z adds nothing.
  EXPECT_EQ(Trimmed(Interior(screen, 1, 0, 79)),
            "  Money spent: $ 1860  Weight carried: 14.50 lbs  Encumberance level: 0");
}

}  // namespace
