// Undo and redo: every kind of step is taken back and made again exactly; the note and its
// keys; the history's bounds; `changed` against what was saved or loaded.

#include <bit>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "character/character.h"
#include "edit/edit.h"
#include "menu/menu.h"
#include "edit/names.h"
#include "fixture.h"
#include "gurpsdat/gurpsdat.h"
#include "savefile/savefile.h"
#include "symlist/symlist.h"
#include "wio/wio.h"

namespace {

using namespace std::string_literals;

// Floats are written as their bit pattern, so two values that differ only in the last bit still
// give different texts. 1.0f becomes "3f800000"; the eight digits and the terminator fit in the
// buffer.
std::string Bits(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", std::bit_cast<uint32_t>(value));
  return text;
}

// The whole character: its save file, and every value the save file does not hold.
std::string WholeCharacter() {
  const Character& c = TheCharacter();
  std::string text = CharacterSaveText();
  text += "template " + std::to_string(c.isTemplate) + " date " +
          std::string(FieldText(c.dateCreated)) + "\n";
  // Derived totals such as speed, dodge, load and money are written too, so an undo that restores
  // the items but not what is computed from them is caught.
  for (int16_t value : c.attributes) text += std::to_string(value) + " ";
  text += Bits(c.basicSpeed) + " " + std::to_string(c.dodge) + " " + Bits(c.basicMove) + " " +
          std::to_string(c.move) + " " + std::to_string(c.moneySpent) + " " +
          std::to_string(c.encumbrance) + std::to_string(c.travelEncumbrance) + "\n";
  for (float weight : c.carriedWeight) text += Bits(weight) + " ";
  text += "\n";
  // Nodes are written in list order, so an item put back at another place in its list also makes
  // the texts differ.
  for (int kind = 0; kind < symbolKindCount; ++kind)
    for (const TakenNode* node = c.taken[kind]; node != nullptr; node = node->next) {
      const TakenItem& t = *node->item;
      text += std::string(t.symbol->name) + " " + std::to_string(t.level) + " " +
              std::to_string(t.freeLevels) + " " + std::to_string(t.quantity) + " " +
              std::to_string(t.sortChar) + " " + std::to_string(t.inUse) + " " +
              Bits(t.points) + " " + Bits(t.freePoints) + " " + std::to_string(t.fromDefault);
      // The order of the modifiers counts as well, which matters when one of several is detached
      // and brought back.
      for (const SymbolListNode* m = t.modifiers; m != nullptr; m = m->next)
        text += " M:" + std::string(m->symbol->name);
      // The whole buffer is copied, including the bytes after the terminator, so the rest of a
      // longer earlier comment counts as a difference. A comment must therefore point to at least
      // commentCapacity bytes.
      if (t.comment != nullptr) text += " C:" + std::string(t.comment, commentCapacity);
      text += "\n";
    }
  for (const CounterEntry* e = c.counters; e != nullptr; e = e->next)
    text += std::string(e->counter->name) + "=" + std::to_string(e->count) + "\n";
  return text;
}

class UndoTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    ASSERT_TRUE(ReadDataFile(QUORVINE_FIXTURES "/edit/undo.dta"));
    Fresh();
  }

 public:
  static void Fresh() {
    NewCharacter(false);
    ResetHistory();
  }
  // An item key on a fixture symbol, with the answers its prompts read.
  void Key(std::string_view name, SymbolKind kind, char key, std::string answers = "") {
    PushKeys(answers);
    ItemKeyHandler(::Key::Character(key), Find(name, kind));
  }
  // Alt-U or Alt-R, then the keys that reach the note (a space closes it).
  void Press(char scanCode, const std::string& inNote = " ") {
    PushKeys(inNote);
    GlobalKey(::Key::Extended(scanCode), menuContext);
  }
};

// One row of the table below. The steps made by `before` are dropped from the history, so only
// `step` can be undone, and `label` is the text expected after "Undone: " and "Redone: ".
struct StepCase {
  const char* name;
  std::function<void(UndoTest&)> before;  // what the character holds first
  std::function<void(UndoTest&)> step;    // the one step
  const char* label;
};

// Each case takes a snapshot before and after its step. Undo must give the first text again and
// redo the second, so no case needs to list the values that its step changes.
TEST_F(UndoTest, EveryKindOfStepIsUndoneAndRedoneExactly) {
  // The inner lambda captures the name and the kind by value, because the table calls it after
  // `take` has returned.
  auto take = [](const char* name, SymbolKind kind) {
    return [=](UndoTest& t) { t.Key(name, kind, '+'); };
  };
  auto nothing = [](UndoTest&) {};
  // A modifier is attached to the item being modified, so Magery is taken and then set as that
  // item before a modifier key can work.
  auto magery = [](UndoTest& t) {
    t.Key("Magery", SymbolKind::advantage, '+', " ");
    Symbol* symbol = Find("Magery", SymbolKind::advantage);
    SetItemBeingModified(symbol, FindTaken(symbol, SymbolKind::advantage));
  };
  const StepCase cases[] = {
      {"TakeAdvantage", nothing, take("Acute Hearing", SymbolKind::advantage),
       "Acute Hearing +1 level"},
      {"RaiseSkill", take("Knife", SymbolKind::skill), take("Knife", SymbolKind::skill),
       "Knife +1 level"},
      {"DropSkill", take("Knife", SymbolKind::skill),
       [](UndoTest& t) { t.Key("Knife", SymbolKind::skill, '-'); }, "Knife -1 level"},
      {"SetLevel", nothing, [](UndoTest& t) { t.Key("Knife", SymbolKind::skill, ' ', "L12\r"); },
       "Knife level set to 12"},
      {"PointsTheSaveFileRounds", nothing,
       [](UndoTest& t) { t.Key("Knife", SymbolKind::skill, ' ', "P1.333\r"); },
       "Knife points set to 1.333"},
      {"FreePoints", take("Knife", SymbolKind::skill),
       [](UndoTest& t) { t.Key("Knife", SymbolKind::skill, ' ', "F1.5\r"); },
       "Knife free points +1.5"},
      {"FreeLevels", take("Acute Hearing", SymbolKind::advantage),
       [](UndoTest& t) { t.Key("Acute Hearing", SymbolKind::advantage, ' ', "F2\r"); },
       "Acute Hearing free levels +2"},
      {"PackageWithWhatItGives", take("Knife", SymbolKind::skill),
       take("Soldier", SymbolKind::package), "Soldier +1 level"},
      {"EquipmentLots", nothing,
       [](UndoTest& t) { t.Key("Torch", SymbolKind::equipment, ' ', "L3\r"); },
       "Torch quantity +3"},
      {"CarriedPlace", take("Torch", SymbolKind::equipment),
       [](UndoTest& t) { t.Key("Torch", SymbolKind::equipment, ' ', "Up"); },
       "Torch carried: in pack"},
      {"SortingKey", take("Torch", SymbolKind::equipment),
       [](UndoTest& t) { t.Key("Torch", SymbolKind::equipment, ' ', "Kq"); },
       "Torch sorting key"},
      {"AttachModifier", magery, take("Limited", SymbolKind::modifier),
       "Modifier Limited added to Magery"},
      {"DetachModifier",
       [=](UndoTest& t) {
         // Two modifiers are attached and the first one is removed, so undo must restore Limited
         // to its old place beside Enhanced and not merely to an empty list.
         magery(t);
         t.Key("Limited", SymbolKind::modifier, '+');
         t.Key("Enhanced", SymbolKind::modifier, '+');
       },
       [](UndoTest& t) { t.Key("Limited", SymbolKind::modifier, '-'); },
       "Modifier Limited removed from Magery"},
      {"Comment", take("Torch", SymbolKind::equipment),
       [](UndoTest& t) { t.Key("Torch", SymbolKind::equipment, ' ', "CA fine torch\r"); },
       "Comment on Torch"},
      {"UnlistedEquipment", nothing,
       [](UndoTest& t) {
         // The answers are the name, cost 5, weight 1, quantity 2 and an empty description; the
         // space closes the last message.
         t.Key("Torch", SymbolKind::equipment, ' ', "ELamp\r5\r1\r2\r\r ");
       },
       "Unlisted item Lamp"},
      {"UnlistedQuirk", nothing,
       [](UndoTest& t) { t.Key("Hums Tunes", SymbolKind::quirk, ' ', "ESings\r "); },
       "Unlisted item Sings"},
      {"Attribute", nothing,
       [](UndoTest&) {
         // A special key is queued as a zero byte followed by its scan code. The `s` suffix is
         // needed because a plain "\0" would count as an empty string and the zero byte would be
         // lost. Down moves from ST to DX, "+" raises it and Esc leaves.
         PushKeys("\0"s + ScanCode::Down + "+\x1b");
         EditAttributes();
       },
       "DX +1 level"},
      {"AttributeLevel", nothing,
       [](UndoTest&) {
         // No Down here, so the menu opens on the first attribute, ST, and sets it to 14.
         PushKeys(" L14\r\x1b");
         EditAttributes();
       },
       "ST level set to 14"},
      {"Appearance", nothing,
       [](UndoTest&) {
         // Seven answers are typed, yet the whole dialogue must count as a single step. The space
         // closes it and the two Esc leave the menus.
         PushKeys("OA6'\r180 lbs.\rblack\rshort\rgrey eyes\rpale\rtall\r \x1b\x1b");
         EditMenu();
       },
       "Appearance"},
      {"RandomAppearance", nothing,
       [](UndoTest&) {
         // The result is random, so redo has to bring back the stored values; rolling again would
         // not reliably match `after`.
         PushKeys("OR \x1b\x1b");
         EditMenu();
       },
       "Random appearance"},
      {"Background", nothing,
       [](UndoTest&) {
         PushKeys("OBBorn in a storm\r\x1b\x1b");
         EditMenu();
       },
       "Background"},
      {"Rename", nothing,
       [](UndoTest&) {
         // Four answers are read, and only the first, the new name, appears in the label.
         PushKeys("Undone Robin\rSir\rthe Brave\rPat\r");
         RenameCharacter();
       },
       "Rename to Undone Robin"},
  };
  for (const StepCase& test : cases) {
    SCOPED_TRACE(test.name);
    Fresh();
    test.before(*this);
    // Forgets the steps of the preparation, so that the count of one below belongs to the tested
    // step alone.
    ResetHistory();
    const std::string before = WholeCharacter();
    test.step(*this);
    // The modifier steps need their item until here. It is cleared after the step so that undo and
    // redo run without an item being modified.
    SetItemBeingModified(nullptr, nullptr);
    const std::string after = WholeCharacter();
    // A step that did nothing would pass the undo check without proving anything, so the case
    // stops here if the two texts are equal.
    ASSERT_NE(before, after);
    // Exactly one step is expected even where much changes at once, as with a package that gives
    // other items.
    EXPECT_EQ(UndoableSteps(), 1u);

    // Rows from earlier screens are dropped so that the note found below comes from this undo. No
    // second clearing is needed before the redo, because its note begins with another word.
    seenRows.clear();
    Press(ScanCode::AltU);
    EXPECT_EQ(WholeCharacter(), before);
    EXPECT_TRUE(Showed("Undone: "s + test.label));
    Press(ScanCode::AltR);
    EXPECT_EQ(WholeCharacter(), after);
    EXPECT_TRUE(Showed("Redone: "s + test.label));
    EXPECT_EQ(RedoableSteps(), 0u);
  }
}

TEST_F(UndoTest, AltUOrAltRClosingTheNoteActsAgain) {
  const std::string start = WholeCharacter();
  for (int i = 0; i < 5; ++i) Key("Torch", SymbolKind::equipment, '+');
  const std::string five = WholeCharacter();
  const std::string altU = "\0"s + ScanCode::AltU, altR = "\0"s + ScanCode::AltR;

  // Press makes the first undo itself; each of the four queued Alt-U closes a note and undoes once
  // more, which makes five, and the space closes the last note.
  Press(ScanCode::AltU, altU + altU + altU + altU + " ");
  EXPECT_EQ(WholeCharacter(), start);
  EXPECT_EQ(UndoableSteps(), 0u);
  EXPECT_EQ(RedoableSteps(), 5u);

  // Another key only closes the note; the next Alt-U says there is nothing left.
  seenRows.clear();
  Press(ScanCode::AltU, "x");
  EXPECT_TRUE(Showed("Nothing to undo"));
  EXPECT_EQ(RedoableSteps(), 5u);

  // Three redos and one undo take the quantity from 0 to 1, 2, 3 and back to 2, so three steps can
  // still be redone.
  Press(ScanCode::AltR, altR + altR + altU + " ");
  EXPECT_EQ(Taken("Torch", SymbolKind::equipment)->quantity, 2);
  // Four redos are asked for but only three are left: the quantity goes to 3, 4 and 5, and the
  // last press changes nothing.
  Press(ScanCode::AltR, altR + altR + altR + " ");
  EXPECT_EQ(WholeCharacter(), five);
  seenRows.clear();
  Press(ScanCode::AltR);
  EXPECT_TRUE(Showed("Nothing to redo"));
}

TEST_F(UndoTest, ANewChangeDropsTheRedoStepsAndNoChangeKeepsThem) {
  Key("Torch", SymbolKind::equipment, '+');
  Key("Knife", SymbolKind::skill, '+');
  // Undoing Knife leaves Torch as the one step to undo and Knife as the one step to redo.
  Press(ScanCode::AltU);
  ASSERT_EQ(RedoableSteps(), 1u);
  // Lowering what is not taken changes nothing and is no step.
  Key("Acute Hearing", SymbolKind::advantage, '-');
  EXPECT_EQ(RedoableSteps(), 1u);
  EXPECT_EQ(UndoableSteps(), 1u);
  // A real change drops the undone Knife step. Torch and Acute Hearing are now the two steps that
  // can be undone.
  Key("Acute Hearing", SymbolKind::advantage, '+');
  EXPECT_EQ(RedoableSteps(), 0u);
  EXPECT_EQ(UndoableSteps(), 2u);
  Press(ScanCode::AltU);
  Press(ScanCode::AltU);
  // Both remaining steps are undone, and Knife must not come back with them.
  EXPECT_EQ(WholeCharacter().find("Knife"), std::string::npos);
  EXPECT_EQ(Taken("Torch", SymbolKind::equipment), nullptr);
}

TEST_F(UndoTest, TheHistoryKeepsTheNewestSteps) {
  const int extra = 20;
  // Makes 20 steps more than the history holds, so the 20 oldest must be dropped.
  for (int i = 0; i < static_cast<int>(historyLimit) + extra; ++i)
    Key("Torch", SymbolKind::equipment, '+');
  EXPECT_EQ(UndoableSteps(), historyLimit);
  std::string keys;
  // Counts from 1 because Press makes the first undo itself, which gives historyLimit undos in
  // all.
  for (std::size_t i = 1; i < historyLimit; ++i) keys += "\0"s + ScanCode::AltU;
  Press(ScanCode::AltU, keys + " ");
  // The dropped steps can no longer be taken back, so their 20 torches stay.
  EXPECT_EQ(Taken("Torch", SymbolKind::equipment)->quantity, extra);
  seenRows.clear();
  Press(ScanCode::AltU);
  EXPECT_TRUE(Showed("Nothing to undo"));
}

TEST_F(UndoTest, ChangedIsClearExactlyAtWhatWasSavedOrLoaded) {
  InTemporaryDirectory directory;
  SetFieldText(c().name, "Keeper");
  Key("Torch", SymbolKind::equipment, '+');
  ASSERT_TRUE(CharacterChanged());
  PushKeys(" ");
  GlobalKey(::Key::Alt('S'), attributeEditorContext);  // saves
  ASSERT_FALSE(CharacterChanged());
  const std::string saved = WholeCharacter();

  // After the save: back is changed, forward again is the saved character.
  Press(ScanCode::AltU);
  EXPECT_TRUE(CharacterChanged());
  Press(ScanCode::AltR);
  EXPECT_FALSE(CharacterChanged());
  Key("Knife", SymbolKind::skill, '+');
  Press(ScanCode::AltU);
  EXPECT_FALSE(CharacterChanged());
  EXPECT_EQ(WholeCharacter(), saved);

  // Loading empties the history; undo then comes back to what was loaded.
  PushKeys("Keeper\r");
  ChooseCharacter(false);
  const std::string loaded = WholeCharacter();
  seenRows.clear();
  Press(ScanCode::AltU);
  EXPECT_TRUE(Showed("Nothing to undo"));
  EXPECT_EQ(WholeCharacter(), loaded);
  Key("Acute Hearing", SymbolKind::advantage, '+');
  EXPECT_TRUE(CharacterChanged());
  Press(ScanCode::AltU);
  EXPECT_FALSE(CharacterChanged());
  EXPECT_EQ(WholeCharacter(), loaded);
}

}  // namespace

// The screens seen at each key wait, for checks of what one screen showed.
class BrowseUndoTest : public UndoTest {
 protected:
  // The screen of the first key wait whose screen holds the text (empty when none).
  std::vector<std::string> ScreenWith(std::string_view text) const {
    const std::size_t rows = static_cast<std::size_t>(screenRows());
    // seenRows is one flat list with screenRows() rows for each key wait, so the search goes one
    // screen at a time. With 25 rows the third screen is rows 50 to 74. The bound keeps an
    // incomplete last screen from being read.
    for (std::size_t at = 0; at + rows <= seenRows.size(); at += rows)
      for (std::size_t r = at; r < at + rows; ++r)
        if (seenRows[r].find(text) != std::string::npos)
          return {seenRows.begin() + static_cast<std::ptrdiff_t>(at),
                  seenRows.begin() + static_cast<std::ptrdiff_t>(at + rows)};
    return {};
  }
  // Whether the text stands between the columns on any of the rows.
  static bool InColumns(const std::vector<std::string>& screen, std::string_view text,
                        std::size_t first, std::size_t last, std::size_t fromRow = 1) {
    // Both columns are included, so 40 to 79 cuts out 40 characters, and a text that crosses
    // either edge is not found. Each row must reach at least column `first`, or substr throws. Row
    // 0 is skipped unless the caller passes 0.
    for (std::size_t r = fromRow; r < screen.size(); ++r)
      if (screen[r].substr(first, last - first + 1).find(text) != std::string::npos) return true;
    // An empty screen also ends here. Callers first assert that their screen is not empty, because
    // otherwise an EXPECT_FALSE on this result would pass without a screen.
    return false;
  }
};

TEST_F(BrowseUndoTest, UndoInAListRedrawsItBeforeTheNote) {
  // Combat holds Knife; taken, then undone from the taken side, which becomes empty.
  PushKeys("\r+\t\0"s + ScanCode::AltU + " +\x1b\x1b");
  // Enter opens Combat, "+" takes Knife, Tab goes to the taken side and Alt-U undoes. The space
  // closes the note, the second "+" takes Knife again and two Esc leave.
  BrowseKind(SymbolKind::skill);
  const std::vector<std::string> noted = ScreenWith("Undone: Knife +1 level");
  ASSERT_FALSE(noted.empty());
  EXPECT_FALSE(InColumns(noted, "Knife", 40, 79));  // the taken list is redrawn empty
  EXPECT_TRUE(InColumns(noted, "0 of 0 Combat shown", 40, 79));
  // The points stand on the top row, so the search starts at row 0.
  EXPECT_TRUE(InColumns(noted, "0.0 points", 64, 79, 0));
  // The browser went on in the offered list, where "+" took Knife again.
  ASSERT_NE(Taken("Knife", SymbolKind::skill), nullptr);
  // The second "+" is the only step left, as the first one was undone.
  EXPECT_EQ(UndoableSteps(), 1u);
}

TEST_F(BrowseUndoTest, UndoOnTheEquipmentScreenRedrawsTheStatusLine) {
  // Torch is taken twice and the second is undone, so one torch and 1 dollar must already stand on
  // the screen that shows the note.
  PushKeys("\rt++\0"s + ScanCode::AltU + " \x1b\x1b");
  BrowseKind(SymbolKind::equipment);
  const std::vector<std::string> noted = ScreenWith("Undone: Torch quantity +1");
  ASSERT_FALSE(noted.empty());
  EXPECT_NE(noted[1].find("Money spent: $    1"), std::string::npos) << noted[1];
  EXPECT_TRUE(InColumns(noted, "a   1 Torch", 1, 40));
  EXPECT_EQ(Taken("Torch", SymbolKind::equipment)->quantity, 1);
}

TEST_F(BrowseUndoTest, UndoingTheItemBeingModifiedLeavesTheModifierListHarmless) {
  Key("Magery", SymbolKind::advantage, '+', " ");
  // Space M: the groups; Enter: Power Modifiers; "+" attaches Limited. Alt-U twice takes back
  // the modifier and Magery itself; "+" then has no item to attach to.
  const std::string keys = "M\r+\0"s + ScanCode::AltU + "\0"s + ScanCode::AltU + " +\x1b\x1b";
  // The second Alt-U closes the first note and undoes again, so the item being modified disappears
  // while its modifier list is still open.
  Key("Magery", SymbolKind::advantage, ' ', keys);
  EXPECT_EQ(Taken("Magery", SymbolKind::advantage), nullptr);
  EXPECT_TRUE(Showed("Undone: Magery +1 level"));
  // Both steps were undone and the last "+" recorded none, so the history is empty.
  EXPECT_EQ(UndoableSteps(), 0u);
}

TEST_F(BrowseUndoTest, FindListsMatchesAcrossCategoriesAndTakesFromThem) {
  // Spells "Extinguish Fire" (Water) and "Fireball" (Fire) hold "fire"; "Ignite" does not.
  PushKeys("/fire\r+\x1b\x1b");
  BrowseKind(SymbolKind::spell);
  const std::vector<std::string> found = ScreenWith("2 of 2 Found: fire shown");
  ASSERT_FALSE(found.empty());
  EXPECT_TRUE(InColumns(found, "Extinguish Fire", 0, 39));
  EXPECT_TRUE(InColumns(found, "Fireball", 0, 39));
  EXPECT_FALSE(InColumns(found, "Ignite", 0, 39));
  // "+" acts on the first match in the found list, so that spell is the one taken.
  EXPECT_NE(Taken("Extinguish Fire", SymbolKind::spell), nullptr);
  // Esc came back to the categories.
  EXPECT_FALSE(ScreenWith("2 of 2 spell categories shown").empty());
}

// A search from a found list replaces it: one Esc from any found list comes back to where the
// first search began (more Esc than that would run out of keys).
TEST_F(BrowseUndoTest, FindFromAFoundListReplacesIt) {
  std::string keys;
  for (int i = 0; i < 6; ++i) keys += "/fire\r";
  PushKeys(keys + "/ball\r\t\t+\x1b\x1b");
  BrowseKind(SymbolKind::spell);
  const std::vector<std::string> found = ScreenWith("1 of 1 Found: ball shown");
  ASSERT_FALSE(found.empty());
  EXPECT_TRUE(InColumns(found, "Fireball", 0, 39));
  EXPECT_FALSE(InColumns(found, "Extinguish Fire", 0, 39));
  EXPECT_NE(Taken("Fireball", SymbolKind::spell), nullptr);
  EXPECT_EQ(Taken("Extinguish Fire", SymbolKind::spell), nullptr);
}

TEST_F(BrowseUndoTest, FindWithoutMatchEmptyOrEscapedStaysInTheList) {
  // Three searches: one without a match, whose note the space closes, one with an empty text and
  // one left by Esc. The literal is split because "\x1bf" would be read as a single hexadecimal
  // escape.
  PushKeys("/zzz\r /\r/ab\x1b" "f\x1b");
  BrowseKind(SymbolKind::spell);
  EXPECT_TRUE(Showed("Nothing matches \"zzz\""));
  EXPECT_TRUE(Showed("Find: "));
  // None of the three searches may open a list of results.
  EXPECT_TRUE(ScreenWith("Found:").empty());
}

TEST_F(BrowseUndoTest, FindFromTheTakenListIgnoresCaseAndFiltersTheTakenSide) {
  Key("Knife", SymbolKind::skill, '+');
  Key("Broadsword", SymbolKind::skill, '+');
  // Tab to the taken list, find "SWORD", Tab to the found list's taken side, Esc back.
  PushKeys("\t/SWORD\r\t\x1b\x1b");
  BrowseKind(SymbolKind::skill);
  const std::vector<std::string> offered = ScreenWith("1 of 1 Found: SWORD shown");
  ASSERT_FALSE(offered.empty());
  // Starts at row 10, so the name higher up on the screen does not count.
  EXPECT_TRUE(InColumns(offered, "Broadsword", 0, 39, 10));
  EXPECT_TRUE(InColumns(offered, "Broadsword", 40, 79));
  // Knife is taken but does not match, so the taken side must leave it out too.
  EXPECT_FALSE(InColumns(offered, "Knife", 40, 79));
}

TEST_F(BrowseUndoTest, FindIncludesUserItemsAndModifiersOfTheItem) {
  Key("Torch", SymbolKind::equipment, ' ', "EFire Lamp\r5\r1\r1\r\r ");
  // The item was typed as "Fire Lamp", so the search must reach user items and ignore case.
  PushKeys("/LAMP\r\x1b\x1b");
  BrowseKind(SymbolKind::equipment);
  const std::vector<std::string> found = ScreenWith("1 of 1 Found: LAMP shown");
  ASSERT_FALSE(found.empty());
  EXPECT_TRUE(InColumns(found, "Fire Lamp", 41, 78));

  Key("Magery", SymbolKind::advantage, '+', " ");
  // Here the search runs in the modifier list of Magery, and "+" attaches the match to it.
  Key("Magery", SymbolKind::advantage, ' ', "M/enh\r+\x1b\x1b");
  const TakenItem* magery = Taken("Magery", SymbolKind::advantage);
  ASSERT_NE(magery->modifiers, nullptr);
  EXPECT_STREQ(magery->modifiers->symbol->name, "Enhanced");
}

TEST_F(BrowseUndoTest, EscFromTheFoundListComesBackToTheCategoryItEnteredFrom) {
  // Combat's items, a find from there (same window), Esc back, and "+" there takes Knife.
  PushKeys("\r/sword\r+\x1b" "+\x1b\x1b");
  // The "+" after the first Esc shows where the cursor came back to; one more Esc would have been
  // a different list without Knife.
  BrowseKind(SymbolKind::skill);
  EXPECT_FALSE(ScreenWith("1 of 1 Found: sword shown").empty());
  EXPECT_NE(Taken("Broadsword", SymbolKind::skill), nullptr);
  // Only Combat's list had Knife under the cursor.
  EXPECT_NE(Taken("Knife", SymbolKind::skill), nullptr);
}
