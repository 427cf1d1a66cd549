// User-entered items of each kind, through the Space menus of the two handlers.

#include <string>

#include "character/character.h"
#include "edit/edit.h"
#include "equip/equip.h"
#include "fixture.h"
#include "wio/wio.h"

namespace {

// The handlers add typed-in items to category symbols, so the tests find an item by its name and
// kind and compare its category pointer with the symbol that UserCategory looks up by the
// category's name.
class UnlistedTest : public EditTest {
 protected:
  static Symbol* UserCategory(std::string_view name) {
    return Lookup(name, SymbolKind::category);
  }
};

// The menu is opened on the Mental category, yet the item must come out as an advantage. The
// negative cost of -15 changes neither its kind nor its category.
TEST_F(UnlistedTest, DisadvantageListEntersAnAdvantageOfTheTypedCost) {
  // The adjacent literals join into one key script, split here by answer: the menu choice, the
  // name, the cost and a closing blank.
  PushKeys("E" "Nightmares\r" "-15\r" " ");
  EXPECT_TRUE(CategoryKeyHandler(Key::Character(' '), Find("Mental", SymbolKind::category)));
  Symbol* item = Lookup("Nightmares", SymbolKind::advantage);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->kind, SymbolKind::advantage);
  EXPECT_EQ(item->category, UserCategory("User Entered Advantages"));
  EXPECT_EQ(item->initialCost, -15);
  TakenItem* taken = FindTaken(item, SymbolKind::advantage);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->level, 1);
  // One level at a cost of -15 gives -15 points. The sum runs over the whole kind, so it also
  // shows that no other advantage adds to it.
  EXPECT_FLOAT_EQ(PointsByKind(SymbolKind::advantage), -15.0f);
  EXPECT_TRUE(Showed("Enter the new advantage: "));
  EXPECT_TRUE(Showed("This will appear in the \"User Entered Advantages\" category"));
}

TEST_F(UnlistedTest, QuirkFromTheItemMenu) {
  PushKeys("E" "Collects spoons\r" " ");
  EXPECT_TRUE(ItemKeyHandler(Key::Character(' '), Find("Hums Tunes", SymbolKind::quirk)));
  Symbol* item = Lookup("Collects spoons", SymbolKind::quirk);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->category, UserCategory("User Entered Quirks"));
  ASSERT_NE(FindTaken(item, SymbolKind::quirk), nullptr);
  EXPECT_TRUE(Showed("This will appear in the \"User Entered Quirks\" category"));
}

TEST_F(UnlistedTest, EquipmentWithoutDescription) {
  // The answers follow the order of the questions: name, cost 25, weight 2.5, quantity 3, then a
  // bare Enter for the description.
  PushKeys("E" "Lantern\r" "25\r" "2.5\r" "3\r" "\r" " ");
  EXPECT_TRUE(ItemKeyHandler(Key::Character(' '), Find("Torch", SymbolKind::equipment)));
  Symbol* item = Lookup("Lantern", SymbolKind::equipment);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->category, UserCategory("User Entered Equipment"));
  EXPECT_EQ(item->cost, 25);
  EXPECT_FLOAT_EQ(item->weight, 2.5f);
  // An empty description is stored as a null pointer, not as an empty string, and the type stays
  // other.
  EXPECT_EQ(item->weaponText, nullptr);
  EXPECT_EQ(item->weaponType, static_cast<uint8_t>(EquipmentType::other));
  TakenItem* taken = FindTaken(item, SymbolKind::equipment);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->quantity, 3);
  // The cost is charged for each piece: 3 lanterns at 25 make 75.
  EXPECT_EQ(c().moneySpent, 75);
  EXPECT_TRUE(Showed("This will appear in the \"User Entered Equipment\" category"));
}

TEST_F(UnlistedTest, EquipmentDescriptionIsReadAsArmour) {
  // No menu key comes first here, because EnterUnlistedItem is called directly and begins with the
  // name.
  PushKeys("Leather Cap\r" "10\r" "1\r" "1\r" "PD2 DR3 Covers: 3-4\r" " ");
  EnterUnlistedItem(SymbolKind::equipment);
  Symbol* item = Lookup("Leather Cap", SymbolKind::equipment);
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->weaponText, "PD2 DR3 Covers: 3-4");
  EXPECT_EQ(EquipmentTypeOf(item), EquipmentType::armour);
  ASSERT_NE(ArmourOf(item), nullptr);
  EXPECT_EQ(ArmourOf(item)->DR, 3);
}

TEST_F(UnlistedTest, EmptyNameEndsTheDialogueForEveryKind) {
  const SymbolKind kinds[] = {SymbolKind::advantage, SymbolKind::disadvantage,
                              SymbolKind::quirk, SymbolKind::equipment};
  // The count is taken once, before the loop, so an item added for one kind would fail the later
  // passes as well.
  const uint32_t before = ItemCount();
  for (SymbolKind kind : kinds) {
    SCOPED_TRACE(kindNames[static_cast<int>(kind)]);
    PushKeys("\r");  // nothing more is asked
    EnterUnlistedItem(kind);
    EXPECT_EQ(ItemCount(), before);
  }
}

TEST_F(UnlistedTest, SkillsSpellsAndPackagesAreRefusedWithAReminder) {
  struct Kinds {
    SymbolKind kind;
    const char* reminder;
  } const cases[] = {
      {SymbolKind::skill, "Entering your own skills is not implemented."},
      {SymbolKind::spell, "Entering your own skills is not implemented."},
      {SymbolKind::package, "Entering your own packages is not implemented."},
  };
  for (const Kinds& test : cases) {
    SCOPED_TRACE(test.reminder);
    // Skills and spells share one reminder. Without this the spell case would pass on the text
    // left by the skill case.
    seenRows.clear();
    PushKeys(" ");
    EnterUnlistedItem(test.kind);
    EXPECT_TRUE(Showed(test.reminder));
  }
  // No key is queued for this call, so a question would find no answer waiting.
  EnterUnlistedItem(SymbolKind::modifier);  // other kinds: nothing, not even a question
}

}  // namespace
