// The edit menu and its sub-menus, and whole browsing sessions through BrowseKind.

#include <string>

#include "character/character.h"
#include "edit/edit.h"
#include "fixture.h"
#include "wio/wio.h"

namespace {

using namespace std::string_literals;

using EditMenuTest = EditTest;

// Only a change counts: entering a command and leaving it leaves nothing to lose.
TEST_F(EditMenuTest, ChangedOnlyByWhatChangesTheCharacter) {
  struct Case {
    const char* name;
    std::string keys;
    bool changed;
  } const cases[] = {
      {"EscOnly", "\x1b", false},
      {"Attributes", "A\x1b\x1b", false},
      {"Magic", "M\x1b\x1b", false},
      {"Others", "O\x1b\x1b", false},
      {"Advantages", "V\x1b\x1b", false},
      {"RaisedST", "A+\x1b\x1b", true},
      {"RaisedAndLoweredST", "A+-\x1b\x1b", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SetChanged(false);
    PushKeys(test.keys);
    EditMenu();
    EXPECT_EQ(CharacterChanged(), test.changed);
  }
}

TEST_F(EditMenuTest, BackgroundIsEditedFromTheOthersMenu) {
  PushKeys("OBBrave and loyal\r\x1b\x1b");
  EditMenu();
  EXPECT_EQ(FieldText(c().background), "Brave and loyal");
  PushKeys("OB\r\x1b\x1b");
  EditMenu();
  EXPECT_EQ(FieldText(c().background), "Brave and loyal");
}

TEST_F(EditMenuTest, RandomAppearanceFromTheOthersMenuShowsTheDescription) {
  PushKeys("OR \x1b\x1b");
  EditMenu();
  EXPECT_NE(FieldText(c().appearance[appearanceHeight]), "");
  EXPECT_TRUE(Showed("Character description"));
}

TEST_F(EditMenuTest, TakingASkillThroughTheBrowser) {
  // S-Edit skills; Enter opens the only category (Combat); "+" takes Knife; Esc twice.
  PushKeys("S\r+\x1b\x1b\x1b");
  EditMenu();
  TakenItem* knife = Taken("Knife", SymbolKind::skill);
  ASSERT_NE(knife, nullptr);
  EXPECT_TRUE(Showed("Knife"));
}

TEST_F(EditMenuTest, ChoosingModifiersThroughTheNestedBrowser) {
  Take(Find("Rope", SymbolKind::equipment), 1);
  // O, E-equipment; Enter on Gear; "r" finds Rope; Space, M; Enter on the modifier group;
  // "l" finds Limited; "+" attaches it; Esc out of every level.
  PushKeys("OE\rr M\rl+\x1b\x1b\x1b\x1b\x1b\x1b");
  EditMenu();
  TakenItem* rope = Taken("Rope", SymbolKind::equipment);
  ASSERT_NE(rope, nullptr);
  ASSERT_NE(rope->modifiers, nullptr);
  EXPECT_EQ(rope->modifiers->symbol, Find("Limited", SymbolKind::modifier));
}

TEST_F(EditMenuTest, AltKeysWorkInEveryMenuListAndEditor) {
  const std::string altP = Extended(ScanCode::AltP) + " ";  // the summary waits for a key
  struct Case {
    const char* name;
    std::string keys;
  } const cases[] = {
      {"EditMenu", altP + "\x1b"},
      {"OthersMenu", "O" + altP + "\x1b\x1b"},
      {"AttributeEditor", "A" + altP + "\x1b\x1b"},
      {"CategoryList", "S" + altP + "\x1b\x1b"},
      {"ItemList", "S\r" + altP + "\x1b\x1b\x1b"},
      {"TakenList", "S\r+\t" + altP + "\x1b\x1b\x1b"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    seenRows.clear();
    PushKeys(test.keys);
    EditMenu();
    EXPECT_TRUE(Showed("Summary of character points"));
  }
}

}  // namespace
