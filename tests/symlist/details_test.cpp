/*
 * Checks the wording, placement and growth of the window that describes one symbol. The tests take
 * symbols from the fixture's data file, optionally take or modify them, show the details and read
 * the window back from the in-memory console. Most compare the joined text, so they do not depend
 * on where lines break; the last two also check exact rows, because the window grows away from the
 * screen edge it is placed at.
 */
#include "character/equipment.h"
#include "fixture.h"

namespace {

using DetailsTest = BrowserTest;

// The detail window's interior rows joined, trailing blanks removed.
std::string DetailText() {
  ConsoleWindow d = QueryWindow(DetailWindow());
  std::string text;
  // Rows are joined without a separator because the window may break a line inside a word: "al" at
  // the end of one row and "lowed" at the start of the next become "allowed" again.
  for (int row = d.top + 1; row < d.bottom; ++row) text += ScreenLine(row).substr(1, 78);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Title() { return QueryWindow(DetailWindow()).title; }

void Details(Symbol* symbol) {
  // Cursor row 2 in a list window 14 rows high puts the details at the bottom of the screen, where
  // they grow upwards. For an item that has not been taken there is no taken record to show.
  ShowItemDetails(symbol, FindTaken(symbol, symbol->kind), 2, 14);
}

TEST_F(DetailsTest, TextOfEachKind) {
  struct Case {
    const char* name;
    SymbolKind kind;
    const char* text;
  };
  // Nothing is taken in this test, so the advantages read "Not taken" or, when they have several
  // levels, "None of up to". Broadsword is both a skill and a piece of equipment, and the kind
  // picks the symbol.
  const Case cases[] = {
      {"Luck", SymbolKind::advantage, "Not taken"},
      {"Toughness", SymbolKind::advantage,
       "None of up to 2 levels.  Modifiers allowed: Enhancements.  Bonuses: +1 DR Bonus"},
      {"Alertness", SymbolKind::advantage,
       "None of up to 5 levels.  Bonuses: * 1.50 Hearing Bonus, +1 Vision Bonus.  Gives: Combat "
       "Reflexes"},
      {"Knife", SymbolKind::skill, "Current level: 0 (from default).  P/E"},
      {"Axe", SymbolKind::skill, "Current level: 0 (from default).  P/A based on ST"},
      {"Broadsword", SymbolKind::skill,
       "Current level: 5 (from default).  P/A.  Defaults: Shortsword-2, DX-5"},
      {"Tactics", SymbolKind::skill,
       "Current level: 5 (from default).  M/H based on DX.  Defaults: IQ*0.500.  3 "
       "prerequisites: Broadsword@12 OR Knife and Axe<14"},
      {"Zoology", SymbolKind::skill, "Current level: 0 (from default).  M/A.  Opt'l spec'l"},
      {"Broadsword", SymbolKind::equipment,
       "Cost: $    500, weight:   3.00  Weapon: Swing+1 Cutting, Thrust+1 Crushing, Acc+2, "
       "Weapon skill: Broadsword.  Modifiers allowed: Weapon Mods  Description: Cut/sw+1,Cr/"
       "thr+1 Acc+2 Malf 17"},
      {"Blank weapon", SymbolKind::equipment,
       "Cost: $     10, weight:   1.00  Weapon: Swing+0 Cutting  Description: Cut/sw+0"},
      // Plain text longer than the rows left grows the window first.
      {"Odd plates", SymbolKind::equipment,
       "Cost: $     40, weight:   8.50  Armor:  PD 1, DR 2, covers: 5,7,16-18  Description: PD1 "
       "DR2 Covers: 5,7,16-18"},
      {"Medium shield", SymbolKind::equipment,
       "Cost: $     60, weight:  15.00  Shield:  PD 3  Description: PD3"},
      {"Backpack", SymbolKind::equipment, "Cost: $     60, weight:  10.00"},
      {"Rich", SymbolKind::package, "additional $ cost: 500, total point cost: 10.0"},
      {"Soldier", SymbolKind::package,
       "$ cost discount: -100.  Gives: Backpack@+1, total point cost: 27.0.  Gives: Knife@+1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same window serves case after case. As the whole text is compared, remains of a longer
    // description would make the next case fail.
    Details(Item(c.name, c.kind));
    EXPECT_EQ(DetailText(), c.text);
    EXPECT_EQ(Title(), c.name);
  }
}

TEST_F(DetailsTest, ArmorCoverageRangesAndListsAsModifierGroups) {
  Symbol* plates = Item("Odd plates", SymbolKind::equipment);
  // Without this text the "Description:" part disappears, while the armour values, which come from
  // other fields, stay. Changing the symbol is confined to this test because SetUp reads the data
  // again.
  plates->weaponText = nullptr;
  Details(plates);
  EXPECT_EQ(DetailText(), "Cost: $     40, weight:   8.50  Armor:  PD 1, DR 2, covers: 5,7,16-18");
  Symbol* sword = Item("Broadsword", SymbolKind::equipment);
  sword->weaponText = nullptr;
  // The extra category now points to a list instead of a category. The text then names the list's
  // members, "Cheap, Fine", where the table above has "Weapon Mods".
  sword->extraCategories->symbol = Item("Weapon Mods", SymbolKind::list);
  Details(sword);
  EXPECT_EQ(DetailText(),
            "Cost: $    500, weight:   3.00  Weapon: Swing+1 Cutting, Thrust+1 Crushing, Acc+2, "
            "Weapon skill: Broadsword.  Modifiers allowed: Cheap, Fine");
}

TEST_F(DetailsTest, TakenItemsShowLevelsCostModifiersAndComment) {
  Symbol* toughness = Item("Toughness", SymbolKind::advantage);
  Take(toughness, 1);
  TakenItem* taken = FindTaken(toughness, SymbolKind::advantage);
  ASSERT_NE(taken, nullptr);
  // An attached modifier is shown in brackets before everything else.
  AttachModifier(taken, Item("Fine", SymbolKind::modifier));
  static char comment[commentCapacity] = "scarred";
  taken->comment = comment;
  Details(toughness);
  EXPECT_EQ(DetailText(),
            "(Fine)  1 of up to 2 levels at cost +10.  Modifiers allowed: Enhancements.  Bonuses: "
            "+1 DR Bonus  Current comment: scarred");

  Symbol* knife = Item("Knife", SymbolKind::skill);
  // The last two arguments are the points spent and the free points, which the text shows as "2.0
  // points, 1.5 free/bonus points".
  Take(knife, 0, 0, 0, 0, 2.0f, 1.5f);
  Details(knife);
  TakenItem* skill = FindTaken(knife, SymbolKind::skill);
  // The expected level is read from the taken record, so the test checks the wording and not the
  // level calculation.
  EXPECT_EQ(DetailText(), "Current level: " + std::to_string(skill->level) +
                              ", 2.0 points, 1.5 free/bonus points.  P/E");
  // With so few points the text goes back to the wording for a default level, although the skill
  // is still taken.
  skill->points = 0.05f;
  Details(knife);
  // The 19 characters are "Current level: " (15) and " (fr" (4); the digits of the level are added
  // to them.
  EXPECT_EQ(DetailText().substr(0, 19 + std::to_string(skill->level).size()),
            "Current level: " + std::to_string(skill->level) + " (fr");
}

TEST_F(DetailsTest, TakenCostIsSigned) {
  struct Case {
    const char* name;
    SymbolKind kind;
    int16_t level;
    const char* text;
  };
  const Case cases[] = {
      {"Luck", SymbolKind::advantage, 1, "Taken at cost +15"},
      {"Toughness", SymbolKind::advantage, 2, "2 of up to 2 levels at cost +20."},
      {"Bad Temper", SymbolKind::disadvantage, 1, "Taken at cost -10"},
      {"Hums", SymbolKind::quirk, 1, "Taken at cost -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Symbol* item = Item(c.name, c.kind);
    Take(item, c.level);
    Details(item);
    // Only the beginning is compared, as bonuses and other parts may follow the cost.
    EXPECT_EQ(DetailText().substr(0, std::string(c.text).size()), c.text);
  }
}

TEST_F(DetailsTest, ModifierShowsTheItemBeingModified) {
  Symbol* toughness = Item("Toughness", SymbolKind::advantage);
  Take(toughness, 1);
  SetItemBeingModified(toughness, FindTaken(toughness, SymbolKind::advantage));
  // The modifier itself has no taken record. The item in brackets comes from SetItemBeingModified.
  ShowItemDetails(Item("Fine", SymbolKind::modifier), nullptr, 2, 14);
  ConsoleWindow d = QueryWindow(DetailWindow());
  // Grown upwards: once for the bracketed part, once before each list element on a last row.
  EXPECT_EQ(d.top, 19);
  // The bonus text is 28 characters long, so its last one is at index 27. The rest of the row must
  // be blank, because the bracketed part starts on a row of its own.
  EXPECT_EQ(ScreenLine(20).substr(1, 78).find_last_not_of(' '), 27u);
  EXPECT_EQ(ScreenLine(20).substr(1, 28), "Bonuses: +1 Damage Add Bonus");
  EXPECT_EQ(ScreenLine(21).substr(1, 78),
            "[Item being modified: Toughness 1 of up to 2 levels at cost +10.  Modifiers al");
  // The bracketed part fills all 78 cells of row 21 and goes on here in the middle of "allowed".
  EXPECT_EQ(ScreenLine(22).substr(1, 44), "lowed: Enhancements.  Bonuses: +1 DR Bonus ]");
  SetItemBeingModified(nullptr, nullptr);
}

TEST_F(DetailsTest, PlacementFollowsTheCursorAndGrowthDirection) {
  struct Case {
    int16_t cursorRow;
    uint16_t height;
    int16_t top, bottom;
  };
  // Above half of the list window's height the window goes to the top of the screen.
  for (const Case& c : {Case{2, 14, 22, 24}, Case{7, 14, 22, 24}, Case{8, 14, 1, 3}}) {
    ShowItemDetails(Item("Luck", SymbolKind::advantage), nullptr, c.cursorRow, c.height);
    ConsoleWindow d = QueryWindow(DetailWindow());
    EXPECT_EQ(d.top, c.top) << c.cursorRow;
    EXPECT_EQ(d.bottom, c.bottom) << c.cursorRow;
  }
  // Long details at the top grow downwards, one row per element needed.
  Symbol* broadsword = Item("Broadsword", SymbolKind::equipment);
  ShowItemDetails(broadsword, nullptr, 10, 14);
  ConsoleWindow d = QueryWindow(DetailWindow());
  EXPECT_EQ(d.top, 1);
  EXPECT_EQ(d.bottom, 5);
  ShowItemDetails(broadsword, nullptr, 2, 14);
  // The same text needs three inner rows in both places. At the top row 1 stays fixed and the
  // bottom moves to 5; at the bottom row 24 stays fixed and the top moves to 20.
  d = QueryWindow(DetailWindow());
  EXPECT_EQ(d.top, 20);
  EXPECT_EQ(d.bottom, 24);
}

}  // namespace
