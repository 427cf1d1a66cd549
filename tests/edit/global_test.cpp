// The Alt keys: quitting, the pop-ups, and the attributes pop-up's way back home.

#include <filesystem>
#include <string>

#include "display/display.h"
#include "edit/edit.h"
#include "genre/genre.h"
#include "fixture.h"
#include "menu/menu.h"
#include "wio/wio.h"

namespace {

using GlobalKeyTest = EditTest;
using GlobalKeyDeathTest = EditTest;


TEST_F(GlobalKeyDeathTest, AltXWithoutChangesQuitsAtOnce) {
  SetChanged(false);
  // Quitting ends the process, so the call runs in a child process of the test framework. No key
  // is pushed: without changes there is no question to answer.
  EXPECT_EXIT(GlobalKey(Key::Extended(ScanCode::AltX), menuContext), ::testing::ExitedWithCode(0), "");
}

TEST_F(GlobalKeyDeathTest, AltXWithChangesQuitsOnYes) {
  const char* answers[] = {"y", "Y"};
  for (const char* answer : answers) {
    SCOPED_TRACE(answer);
    SetChanged(true);
    // The answer is pushed inside the statement, so it is queued in the child process and none is
    // left over in this one for the next round.
    EXPECT_EXIT(
        {
          PushKeys(answer);
          GlobalKey(Key::Extended(ScanCode::AltX), menuContext);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

TEST_F(GlobalKeyTest, AltXWithChangesAsksAndStaysOnOtherKeys) {
  SetChanged(true);
  PushKeys("n");
  EXPECT_FALSE(GlobalKey(Key::Extended(ScanCode::AltX), menuContext));
  // Pressing Alt-X again at the question does not count as yes. The key is a zero byte followed by
  // its scan code.
  PushKeys(std::string(1, '\0') + ScanCode::AltX);
  EXPECT_FALSE(GlobalKey(Key::Extended(ScanCode::AltX), menuContext));
  // The question wraps in the prompt window.
  EXPECT_TRUE(Showed("This character may have been changed since it was last saved.  Do you re"));
  EXPECT_TRUE(Showed("ally want to quit? (y/n)"));
  EXPECT_TRUE(CharacterChanged());
}

TEST_F(GlobalKeyTest, AltSSavesAndClearsChanged) {
  InTemporaryDirectory directory;
  SetFieldText(c().name, "Hero");
  SetChanged(true);
  PushKeys(" ");
  EXPECT_FALSE(GlobalKey(Key::Extended(ScanCode::AltS), static_cast<uint8_t>(SymbolKind::skill)));
  // The file is named after the character and lands in the current directory, which the guard
  // above has made the scratch one.
  EXPECT_TRUE(std::filesystem::exists(directory.path() / "Hero.SAV"));
  EXPECT_FALSE(CharacterChanged());
}

TEST_F(GlobalKeyTest, AltSThatFailsKeepsChanged) {
  InTemporaryDirectory directory;
  SetFieldText(c().name, "Hero");
  std::filesystem::create_directory(directory.path() / "Hero.SAV");  // cannot be written
  SetChanged(true);
  PushKeys("  ");
  GlobalKey(Key::Extended(ScanCode::AltS), 0);
  // The mark has to survive a failed save, or a following Alt-X would quit without asking.
  EXPECT_TRUE(CharacterChanged());
}

TEST_F(GlobalKeyTest, ASaveNotesOnceThatTheCharacterWentOverTheBudget) {
  InTemporaryDirectory directory;
  GenreRecord genre;
  genre.startingPoints = 15;
  SetGenre(genre);
  SetFieldText(c().name, "Hero");
  ResetHistory();
  Symbol* ST = Find("ST", SymbolKind::attribute);
  const std::string note = "Hero is 5 points over the budget of 15.";
  // The steps build on each other, since one character carries its ST along: 11, 12, 12, 11, 12,
  // 12, costing 10, 20, 20, 10, 20, 20 points against a budget of 15. The note is due only when a
  // save finds the total over and the one before it did not, with 20 - 15 = 5 points in its text.
  struct Step {
    const char* name;
    int16_t stDelta;  // ST 11 costs 10 points, ST 12 20
    bool reload;      // ResetHistory, as after loading
    bool noted;
  } steps[] = {
      {"within the budget", 1, false, false},
      {"newly over", 1, false, true},
      {"still over", 0, false, false},
      {"back within", -1, false, false},
      {"over again", 1, false, true},
      {"loaded over", 0, true, false},
  };
  for (const Step& step : steps) {
    if (step.stDelta != 0) Take(ST, step.stDelta);
    // Makes the present total the starting point, so a character that is already over when loaded
    // brings no note.
    if (step.reload) ResetHistory();
    SetChanged(true);
    // Without this a note seen in an earlier step would still be found and the steps that expect
    // none would fail.
    seenRows.clear();
    // The note waits for a key of its own, after the one for the saved message.
    PushKeys(step.noted ? "  " : " ");
    GlobalKey(Key::Alt('S'), menuContext);
    EXPECT_TRUE(Showed("Character saved to disk")) << step.name;
    EXPECT_EQ(Showed(note), step.noted) << step.name;
    EXPECT_FALSE(CharacterChanged()) << step.name;
  }
}

TEST_F(GlobalKeyTest, InitEditInstallsTheHandlerForTheMenus) {
  c().moneySpent = 120;
  PushKeys(" ");
  // Goes through the installed handler instead of calling GlobalKey directly, so it fails if
  // InitEdit, run by the fixture, did not set it.
  EXPECT_FALSE(CallGlobalKey(Key::Extended(ScanCode::AltC), menuContext));
  EXPECT_TRUE(Showed("Total cash spent is $120"));
}

TEST_F(GlobalKeyTest, EachAltKeyOpensItsView) {
  struct Case {
    char scanCode;
    const char* shown;
  } const cases[] = {
      {ScanCode::AltP, "Summary of character points"},
      {ScanCode::AltM, "Summary of memory usage"},
      {ScanCode::AltE, "Encumbrance"},
      {ScanCode::AltD, "Armor/Shield information"},
      {ScanCode::AltH, "Character description"},
      {ScanCode::AltA, "Attributes"},
      {ScanCode::F1, "I don't understand that key.  F1 will display brief help"},
  };
  // The F1 case covers a key that opens no view here: it gets the same answer as an unknown key.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.shown);
    seenRows.clear();
    PushKeys(" ");
    EXPECT_FALSE(GlobalKey(Key::Extended(test.scanCode), menuContext));
    EXPECT_TRUE(Showed(test.shown));
  }
}

TEST_F(GlobalKeyTest, AttributesPopupShowsThePanelMidScreenThenHome) {
  std::string panelTop;
  // Replaces the fixture's hook, so seenRows stays empty in this test and only row 2 is kept.
  SetKeyWaitHook([&] { panelTop = ScreenLine(2); });
  PushKeys(" ");
  ShowAttributesPopup(menuContext);
  // While the encumbrance pop-up waits, the panel's frame stands at columns 26-65 of row 2.
  EXPECT_EQ(panelTop.substr(26, 1), "\xC9");
  EXPECT_EQ(panelTop.substr(65, 1), "\xBB");
  // Afterwards the panel is visible again at its home, column 0 and row 1.
  EXPECT_FALSE(QueryWindow(AttributesWindow()).hidden);
  EXPECT_EQ(QueryWindow(AttributesWindow()).left, 0);
  EXPECT_EQ(QueryWindow(AttributesWindow()).top, 1);
}

// Only the equipment screen covers the panel's home; the skill and spell lists leave it in view.
TEST_F(GlobalKeyTest, AttributesPopupGoesBackHiddenOnlyUnderTheEquipmentScreen) {
  struct Case {
    SymbolKind kind;
    bool hidden;
  } const cases[] = {{SymbolKind::skill, false},
                     {SymbolKind::spell, false},
                     {SymbolKind::advantage, false},
                     {SymbolKind::equipment, true}};
  for (const Case& test : cases) {
    SCOPED_TRACE(kindNames[static_cast<int>(test.kind)]);
    PushKeys(" ");
    ShowAttributesPopup(static_cast<uint8_t>(test.kind));
    EXPECT_EQ(QueryWindow(AttributesWindow()).hidden, test.hidden);
  }
}

// The panel goes back beneath what lay over it: a window above it stays above it.
TEST_F(GlobalKeyTest, AttributesPopupPutsThePanelBackBeneathWhatCoveredIt) {
  ShowAttributes(attributesHomeColumn, attributesHomeRow, false);
  // Covers the panel from row 3 down, leaving its top two rows in view.
  Window over = OpenWindow(0, 3, 39, 12, "Over", doubleBorder, false, 0, 15);
  RaiseWindow(over);
  const std::string before = ScreenLine(3);
  PushKeys(" ");
  ShowAttributesPopup(static_cast<uint8_t>(SymbolKind::skill));
  EXPECT_EQ(WindowAbove(AttributesWindow()), over);
  // Row 3 holds the top border of the covering window; a panel put back on top would show its DX
  // line there instead.
  EXPECT_EQ(ScreenLine(3), before);
}

TEST_F(GlobalKeyTest, AltAOnAnEquipmentCategoryLeavesThePanelHidden) {
  PushKeys(" ");
  // The symbol's own kind is category, but the items under it are equipment, so the panel must end
  // up hidden as it does under the equipment screen.
  CategoryKeyHandler(Key::Alt('A'), Find("Gear", SymbolKind::category));
  EXPECT_TRUE(QueryWindow(AttributesWindow()).hidden);
}

}  // namespace
