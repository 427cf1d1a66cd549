/*
 * Draws each view on an in-memory console and compares the character cells with expected rows. The
 * fixture resets the program, reads a small data file and starts a new character; a test then
 * changes that character, calls a show function and cuts spans out of a captured screen. Pop-ups
 * wait for a key, so their screen is captured in the key-wait hook while they are still up, and a
 * key pushed beforehand lets them return.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "character/character.h"
#include "display/display.h"
#include "character/equipment.h"
#include "genre/genre.h"
#include "gurpsdat/gurpsdat.h"
#include "profile/profile.h"
#include "qstorage/qstorage.h"
#include "quorvine/state.h"
#include "symlist/symlist.h"
#include "wio/wio.h"

namespace {

using Screen = std::vector<std::string>;

// Rows keep their full width, blanks included, so an index into a row is a screen column. The
// strings are copies and stay valid after a pop-up has closed.
Screen Capture() {
  Screen screen;
  for (int row = 0; row < screenRows(); ++row) screen.push_back(ScreenLine(row));
  return screen;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Cells [left, right] of a row, trailing blanks removed.
std::string Span(const Screen& screen, int row, int left, int right) {
  // Both ends are inclusive, hence the + 1: columns 0 to 63 are 64 cells. A row that was not
  // captured makes at() throw, so the test fails instead of reading past the end.
  return Trimmed(screen.at(static_cast<size_t>(row)).substr(static_cast<size_t>(left),
                                                            static_cast<size_t>(right - left + 1)));
}

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseMemoryConsole(25);
    ResetProgramState();
    // A fatal failure here ends SetUp, and the test framework then skips the test body, so no test
    // runs on a half-read symbol table.
    ASSERT_TRUE(ReadDataFile(QUORVINE_SOURCE_DIR "/tests/fixtures/symlist/browse.dta"));
    UseMemoryConsole(25);
    InitSymlist();
    InitDisplay();
    NewCharacter(false);
  }
  // Hooks capture locals of the test body by reference. One left installed, as in the encumbrance
  // test, has to go before another test waits for a key.
  void TearDown() override { SetKeyWaitHook({}); }

  Character& c() { return TheCharacter(); }
  Symbol* Item(const char* name, SymbolKind kind) { return Lookup(name, kind); }

  // Runs a pop-up that waits for one key and returns the screen it showed.
  template <class Show>
  Screen WhileWaiting(Show show) {
    // Stays empty if the pop-up never waits, and Span then throws on it. If it waits more than
    // once, the last screen replaces the earlier ones.
    Screen shown;
    PushKeys(" ");
    SetKeyWaitHook([&shown] { shown = Capture(); });
    show();
    SetKeyWaitHook({});
    return shown;
  }
};

TEST_F(DisplayTest, NameLineWithAndWithoutTitle) {
  struct Case { const char* prefix; const char* name; const char* suffix; const char* line; };
  // The empty prefix must not leave its separating blank behind: one blank follows the colon in
  // both cases.
  for (const Case& k : {Case{"", "Anna", "Berg", "Name: Anna Berg"},
                        Case{"Sir", "Tom", "Oak", "Name: Sir Tom Oak"}}) {
    SetFieldText(c().namePrefix, k.prefix);
    SetFieldText(c().name, k.name);
    SetFieldText(c().nameSuffix, k.suffix);
    ShowNameLine();
    // Stops at column 63 because the point total starts at column 64 of the same row.
    EXPECT_EQ(Span(Capture(), 0, 0, 63), k.line);
  }
}

TEST_F(DisplayTest, EditScreenShowsNameTotalAttributesAndPanels) {
  SetFieldText(c().name, "Anna");
  Take(Item("Knife", SymbolKind::skill), 1);
  Take(Item("Luck", SymbolKind::advantage), 1);
  ShowEditScreen();
  Screen s = Capture();
  // Luck costs 15 points and Knife 0.5, which makes 15.5.
  EXPECT_EQ(Span(s, 0, 64, 79), "   15.5 points");
  // The frame is 40 cells wide: two corners, the 10 letters of the title and 28 border cells. The
  // literal is split after \xC9 because A is a hex digit and would be read as part of the escape.
  EXPECT_EQ(s[1].substr(0, 40), "\xC9" "Attributes" + std::string(28, '\xCD') + "\xBB");
  const char* panel[] = {
      "    +0  ST:  10    Basic damage",
      "    +0  DX:  10     Thrust: 1-2",
      "    +0  IQ:  10     Swing:  1+0",
      "    +0  HT:  10",
      "      Move:   5 (5.000)  Speed: 5.000",
      "     Dodge:   5 (5)",
  };
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Span(s, 2 + i, 1, 38), panel[i]) << i;
  EXPECT_EQ(Span(s, 2, 41, 78), "1 of 1 shown");
  EXPECT_EQ(Span(s, 3, 41, 78), " Knife                     9  0.5 P/E");
  EXPECT_EQ(Span(s, 10, 1, 38), "1 of 1 shown");
  EXPECT_EQ(Span(s, 11, 1, 38), " +15 Luck");
  // The full title is wider than the panel, so it is cut at the 38 cells between the corners.
  EXPECT_EQ(s[9].substr(1, 38), "Advantages/Disadvantages/Quirks/Packag");
}

TEST_F(DisplayTest, AttributesMovedAndMoveNeverBelowZero) {
  Take(Lookup("DX", SymbolKind::attribute), 0, 3);
  // Extra Heavy at ST 10: eight 16 lb mail shirts (the panel recomputes encumbrance as it
  // draws).
  Take(Item("Mail shirt", SymbolKind::equipment), 8);
  ShowAttributes(26, 2, false);
  // Eight shirts weigh 128 lb, above the 120 lb limit of Heavy at ST 10, so the level is 4. Speed
  // is (10 + 3) / 4 = 3.25; a Move of 3 less 4 levels would be -1 and is shown as 0, with the
  // unencumbered figure in brackets. Dodge goes the same way.
  ASSERT_EQ(c().encumbrance, 4);
  Screen s = Capture();
  EXPECT_EQ(Span(s, 2, 26, 65).substr(0, 11), "\xC9" "Attributes");
  EXPECT_EQ(Span(s, 4, 27, 64), "   -60  DX:   3     Thrust: 1-2");
  EXPECT_EQ(Span(s, 7, 27, 64), "      Move:   0 (3.250)  Speed: 3.250");
  EXPECT_EQ(Span(s, 8, 27, 64), "     Dodge:   0 (3)");
  ShowAttributes(attributesHomeColumn, attributesHomeRow, true);
  // Passing true hides the panel, but its position is still set back to the home column.
  EXPECT_TRUE(QueryWindow(AttributesWindow()).hidden);
  EXPECT_EQ(QueryWindow(AttributesWindow()).left, 0);
}

TEST_F(DisplayTest, EncumbranceTableMarksLevelsAndRestoresTheWindow) {
  Take(Item("Mail shirt", SymbolKind::equipment), 1);
  Take(Item("Backpack", SymbolKind::equipment), 1);
  // Takes the backpack out of the combat weight only. Combat is then 16 lb, within the 20 lb of
  // None, while travel is 26 lb, within the 40 lb of Light, so the two marks fall on different
  // rows.
  SetCarried(Item("Backpack", SymbolKind::equipment), 'p', 0);
  RecalcEquipment();
  // The pop-up writes through the current output window, so it must put this one back or later
  // text would land in the wrong place.
  Window before = OutputWindow();
  Screen s = WhileWaiting([] { ShowEncumbrance(); });
  EXPECT_EQ(OutputWindow(), before);
  const char* rows[] = {
      "ST:  10",
      "Combat weight:   16.0  >",
      "Travel weight:   26.0  )",
      "",
      "> None   (0) =  2xST    20 lb",
      " )Light  (1) =  4xST    40 lb",
      "  Medium (2) =  6xST    60 lb",
      "  Heavy  (3) = 12xST   120 lb",
      "  Extra H(4) = 20xST   200 lb",
  };
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Span(s, 11 + i, 27, 55), rows[i]) << i;
  EXPECT_EQ(s[10].substr(27, 11), "Encumbrance");

  // The same level for combat and travel: one row with both marks, in red.
  c().travelEncumbrance = 0;
  s.clear();
  PushKeys(" ");
  uint8_t combatColour = 0, otherColour = 0;
  // A captured screen holds no colours, so WhileWaiting is not enough here: they are read while
  // the table is up. Row 15 is None, the marked level, and row 16 is Light, which must keep the
  // normal colour.
  SetKeyWaitHook([&] {
    s = Capture();
    combatColour = ScreenForeground(30, 15);
    otherColour = ScreenForeground(30, 16);
  });
  ShowEncumbrance();
  EXPECT_EQ(Span(s, 15, 27, 28), ">)");
  EXPECT_EQ(combatColour, 4);
  EXPECT_EQ(otherColour, Profile::helpFore);
}

TEST_F(DisplayTest, DescriptionJoinsAllSevenTexts) {
  SetFieldText(c().appearance[appearanceHeight], "5'10\"");
  Screen s = WhileWaiting([] { ShowDescription(); });
  // Empty texts keep their separators: seven texts give six commas, and the blank after the last
  // comma is trimmed.
  EXPECT_EQ(Span(s, 5, 7, 75), "5'10\", , , , , ,");
  EXPECT_EQ(s[4].substr(7, 21), "Character description");
}

// Seven texts of 80 characters need ten rows (with the line end after them): the window grows
// downwards from its usual seven, and the first row stays in view.
TEST_F(DisplayTest, ALongDescriptionGrowsTheWindow) {
  std::string whole;
  for (int i = 0; i < appearanceCount; ++i) {
    // Each text has its own letter, so a lost or misplaced one shows up in the comparison.
    const std::string text(79, static_cast<char>('a' + i));
    SetFieldText(c().appearance[i], text);
    whole += text + (i + 1 < appearanceCount ? ", " : "");
  }
  Screen s = WhileWaiting([] { ShowDescription(); });
  EXPECT_EQ(s[4].substr(7, 21), "Character description");
  std::string shown;
  // Seven texts of 79 and six separators of 2 make 565 characters: eight full rows of 69 and 13
  // cells of a ninth, with the tenth left blank. Rows are joined untrimmed, since a separator's
  // blank may fall at a row's end.
  for (int row = 5; row <= 14; ++row) shown += s[static_cast<size_t>(row)].substr(7, 69);
  EXPECT_EQ(Trimmed(shown), whole);
  EXPECT_EQ(s[15].substr(6, 1), "\xC0") << "the bottom border three rows lower";
}

TEST_F(DisplayTest, CountersTwoPerLineWithoutZeros) {
  // Static because the character keeps a pointer to the first entry after the test body has
  // returned.
  static CounterEntry entries[4];
  const char* names[] = {"Alpha", "Beta", "Gamma", "Delta"};
  const int16_t counts[] = {3, 0, 12, -1};
  for (int i = 0; i < 4; ++i) {
    entries[i] = CounterEntry{Define(names[i], SymbolKind::counter, nullptr), counts[i],
                              i < 3 ? &entries[i + 1] : nullptr};
  }
  c().counters = &entries[0];
  // Only a zero count is left out: Gamma moves up into the second column in place of Beta, while
  // Delta with -1 is still listed.
  Screen s = WhileWaiting([] { ShowCounters(); });
  EXPECT_EQ(Span(s, 0, 0, 79), " # Counter name");
  EXPECT_EQ(Span(s, 1, 0, 79),
            " 3 Alpha                              12 Gamma");
  EXPECT_EQ(Span(s, 2, 0, 79), "-1 Delta");
  EXPECT_TRUE(QueryWindow(MainScreen()).hidden);
}

TEST_F(DisplayTest, PointSummaryByKind) {
  Take(Lookup("ST", SymbolKind::attribute), 1);
  Take(Item("Luck", SymbolKind::advantage), 1);
  Take(Item("Bad Temper", SymbolKind::disadvantage), 1);
  Take(Item("Rich", SymbolKind::package), 1);
  // The total is 10 + 15 - 10 + 10 = 25. The last row leaves out the -10 of the disadvantage and
  // comes to 35.
  Screen s = WhileWaiting([] { ShowPointSummary(); });
  const char* rows[] = {
      " Points in attributes:               10.0",
      " Points in advantages:               15.0",
      " Points in disadvantages:           -10.0",
      " Points in quirks:                    0.0",
      " Points in skills:                    0.0",
      " Points in spells:                    0.0",
      " Points in packages:                 10.0",
      "                    TOTAL POINTS:    25.0",
      "",
      " TOTAL POINTS (no disads/quirks):    35.0",
  };
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Span(s, 4 + i, 11, 69), rows[i]) << i;
}

TEST_F(DisplayTest, ABudgetAddsPointsAndMoneyLeft) {
  Take(Lookup("ST", SymbolKind::attribute), 1);
  c().moneySpent = 1020;
  struct Case {
    const char* name;
    std::optional<int32_t> points, money;
    const char* pointsRow;  // the row after the total without disadvantages
    const char* cashNote;
  } cases[] = {
      {"no budget", std::nullopt, std::nullopt, "", "Total cash spent is $1020"},
      {"within", 100, 1500, "                        Points left: 90.0",
       "Total cash spent is $1020.  Money left: $480"},
      {"overspent", 5, 1000, "                        Points left: -5.0",
       "Total cash spent is $1020.  Money left: $-20"},
  };
  // What is left is the budget less what was spent: 100 - 10 = 90 points and 1500 - 1020 = $480.
  // Overspending is shown as a negative amount, not as zero: 5 - 10 = -5 and 1000 - 1020 = $-20.
  // With no budget the points row is blank and the note ends after the amount spent.
  for (const Case& k : cases) {
    GenreRecord genre;
    genre.startingPoints = k.points;
    genre.startingMoney = k.money;
    SetGenre(genre);
    Screen summary = WhileWaiting([] { ShowPointSummary(); });
    EXPECT_EQ(Span(summary, 11, 11, 69), "                    TOTAL POINTS:    10.0") << k.name;
    EXPECT_EQ(Span(summary, 13, 11, 69), " TOTAL POINTS (no disads/quirks):    10.0") << k.name;
    EXPECT_EQ(Span(summary, 14, 11, 69), k.pointsRow) << k.name;
    Screen cash = WhileWaiting([] { ShowCashSpent(); });
    EXPECT_EQ(Span(cash, 14, 2, 78), k.cashNote) << k.name;
  }
}

TEST_F(DisplayTest, ArmorByAreaAndShield) {
  Take(Item("Mail shirt", SymbolKind::equipment), 1);
  Take(Item("Medium shield", SymbolKind::equipment), 1);
  RecalcEquipment();
  Screen s = WhileWaiting([] { ShowArmor(); });
  const char* rows[] = {
      "Area           PD   DR", "Skull (3,4)     0    2", "Face (5)        0    0",
      "Arms (6,8)      0    0", "Hands (7)       0    0", "Torso (9,10,11) 3    4",
      "Vitals (17,18)  0    0", "Legs (12,13,14  0    0", "Feet (15,16)    0    0",
      "Shield          3",
  };
  // The shield's PD of 3 has a row of its own and is not added to the areas: the face stays at 0.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Span(s, 5 + i, 27, 55), rows[i]) << i;
}

TEST_F(DisplayTest, NotesAndReminder) {
  c().moneySpent = 1234;
  Screen cash = WhileWaiting([] { ShowCashSpent(); });
  EXPECT_EQ(Span(cash, 14, 2, 78), "Total cash spent is $1234");

  Screen reminder = WhileWaiting([] { ShowReminder("Entering your own skills is not implemented."); });
  EXPECT_EQ(reminder[8].substr(4, 8), "Reminder");
  EXPECT_EQ(Span(reminder, 9, 4, 76), "Entering your own skills is not implemented.");
  EXPECT_EQ(Span(reminder, 10, 4, 76), " -- press any key to continue --");
  // The reminder box must be gone from the top once its key has been read.
  EXPECT_TRUE(QueryWindow(TopmostWindow()).title != "Reminder");

  Window before = OutputWindow();
  Screen memory = WhileWaiting([] { ShowMemoryUsage(); });
  EXPECT_EQ(OutputWindow(), before);
  EXPECT_EQ(memory[5].substr(11, 23), "Summary of memory usage");
  // The report is longer than the window: it scrolls, ending with an empty row.
  EXPECT_EQ(Span(memory, 9, 11, 69).substr(0, 28), " Calls to ALLOCATE         :");
  EXPECT_EQ(Span(memory, 10, 11, 69), "");
}

TEST_F(DisplayTest, CharacterRulesShowTheirReminderInTheReminderBox) {
  // Take itself puts up this reminder and waits for a key, so it is run like a pop-up although no
  // show function is called.
  Screen s = WhileWaiting([this] { Take(Item("Toughness", SymbolKind::advantage), 1); });
  EXPECT_EQ(Span(s, 9, 4, 76), "There are modifiers available for this item (press -space- then -M-)");
}

}  // namespace
