// The key handlers' decisions: key sequences on one highlighted item -> the character's state.

#include <cstring>
#include <functional>
#include <string>

#include "character/character.h"
#include "edit/edit.h"
#include "character/equipment.h"
#include "fixture.h"
#include "symlist/symlist.h"
#include "wio/wio.h"

namespace {

using namespace std::string_literals;

// Drives the item and category key handlers against the fixture's symbols and checks both the
// returned flag and what the character holds afterwards. Single-key decisions are rows of this
// table: HandlerTest::Run replays a row and its check inspects the taken item. Behaviour that
// needs several prompts in sequence, a hand-built item or a direct EditComment call has a test of
// its own. Prompts read from the queue that PushKeys fills, so answers must be queued before the
// call that asks for them.
struct Case {
  const char* name;
  const char* item;
  SymbolKind kind;
  std::string before;  // keys handed to the handler first, one call each (no prompts)
  // One character, or two for an extended key, whose second character is the scan code.
  std::string key;     // the key given to the handler
  std::string answers; // what the prompts read
  // Compared apart from the state, because the two can differ: storing a comment returns false,
  // while P on an advantage returns true and leaves its level at 1.
  bool result;
  // Receives null when the item is not taken after the key, so a row that expects an item asserts
  // that first. A null check compares the result alone.
  std::function<void(TakenItem*)> check;
};

class HandlerTest : public EditTest {
 protected:
  // Hands over the setup keys before queueing the answers, so that the answers are there for the
  // tested key. A one-character key passes 0 as its second read.
  bool Run(const Case& test) {
    Symbol* symbol = Find(test.item, test.kind);
    for (char k : test.before) ItemKeyHandler(Key::Character(k), symbol);
    PushKeys(test.answers);
    return ItemKeyHandler(Key::FromReads(test.key[0], test.key.size() > 1 ? test.key[1] : 0), symbol);
  }
};

// L means different things by kind: it sets the level of an advantage or skill, but adds to the
// quantity of equipment. Five "+" on Torch and then L-2 leave 3, one "+" and L4 make 5, and L-9 on
// a quantity of 2 drops the item.
TEST_F(HandlerTest, KeysChangeTheHighlightedItem) {
  const Case cases[] = {
      {"PlusTakesOneLevel", "Acute Hearing", SymbolKind::advantage, "", "+", "", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_EQ(t->level, 1); }},
      {"EnterRaisesTheLevel", "Acute Hearing", SymbolKind::advantage, "+", "\r", "", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_EQ(t->level, 2); }},
      {"MinusLowers", "Acute Hearing", SymbolKind::advantage, "++", "-", "", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_EQ(t->level, 1); }},
      {"MinusOnLastLevelDrops", "Bad Temper", SymbolKind::disadvantage, "+", "-", "", true,
       [](TakenItem* t) { EXPECT_EQ(t, nullptr); }},
      {"LevelIsSet", "Acute Hearing", SymbolKind::advantage, "+", " ", "L4\r", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_EQ(t->level, 4); }},
      {"LevelOfASkillIsSet", "Knife", SymbolKind::skill, "", " ", "L12\r", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_EQ(t->level, 12); }},
      {"LotsChangeTheQuantity", "Torch", SymbolKind::equipment, "+++++", " ", "L-2\r", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_EQ(t->quantity, 3); }},
      {"LotsBuy", "Torch", SymbolKind::equipment, "+", " ", "L4\r", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_EQ(t->quantity, 5); }},
      {"SellingAllDrops", "Torch", SymbolKind::equipment, "++", " ", "L-9\r", true,
       [](TakenItem* t) { EXPECT_EQ(t, nullptr); }},
      {"FreeLevels", "Acute Hearing", SymbolKind::advantage, "+", " ", "F2\r", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_EQ(t->freeLevels, 2); }},
      {"SkillPointsReal", "Knife", SymbolKind::skill, "", " ", "P2.5\r", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_FLOAT_EQ(t->points, 2.5f); }},
      {"SkillPointsWhole", "Knife", SymbolKind::skill, "", " ", "P4\r", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_FLOAT_EQ(t->points, 4.0f); }},
      {"SkillPointsWithBlanks", "Knife", SymbolKind::skill, "", " ", "P 3 \r", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_FLOAT_EQ(t->points, 3.0f); }},
      {"FreeSkillPoints", "Knife", SymbolKind::skill, "+", " ", "F1.5\r", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_FLOAT_EQ(t->freePoints, 1.5f); }},
      {"InUseInPack", "Torch", SymbolKind::equipment, "+", " ", "Up", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_EQ(t->inUse, carriedInPack); }},
      {"InUseUpperCaseLetter", "Torch", SymbolKind::equipment, "+", " ", "UH", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_EQ(t->inUse, carriedOnHorse); }},
      {"InUseOtherKeyElsewhere", "Torch", SymbolKind::equipment, "+", " ", "Uz", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_EQ(t->inUse, carriedElsewhere); }},
      {"InUseExtendedKeyElsewhere", "Torch", SymbolKind::equipment, "+", " ",
       "U"s + Extended(ScanCode::F1), true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_EQ(t->inUse, carriedElsewhere); }},
      {"SortingKey", "Torch", SymbolKind::equipment, "+", " ", "Kq", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_EQ(t->sortChar, 'q'); }},
      {"LevelOnModifierAsksNothing", "Limited", SymbolKind::modifier, "", " ", "L", true,
       nullptr},
      {"PointsOnAdvantageDoNothing", "Acute Hearing", SymbolKind::advantage, "+", " ", "P", true,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_EQ(t->level, 1); }},
      {"EscapeInTheMenu", "Acute Hearing", SymbolKind::advantage, "+", " ", "\x1b", false,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_EQ(t->level, 1); }},
      {"CommentIsNoChange", "Acute Hearing", SymbolKind::advantage, "+", " ", "Cnote\r", false,
       [](TakenItem* t) { ASSERT_NE(t, nullptr); EXPECT_STREQ(t->comment, "note"); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Each row starts from a new character, so levels and quantities from one row do not carry
    // into the next.
    NewCharacter(false);
    EXPECT_EQ(Run(test), test.result);
    // The item is looked up again after the key, since the key may have taken or dropped it. An
    // ASSERT that fails inside a check leaves only that lambda, and the remaining rows still run.
    if (test.check) test.check(FindTaken(Find(test.item, test.kind), test.kind));
  }
}

// Uses the P0 answer as the yardstick: malformed entries must end exactly as it does. P4x must
// therefore not count as 4, nor P1.2.3 as 1.2.
TEST_F(HandlerTest, PointsThatAreNoNumberCountAsZero) {
  const char* answers[] = {"P0\r", "P4x\r", "P\r", "P1.2.3\r", "P.\r"};
  Symbol* knife = Find("Knife", SymbolKind::skill);
  float points[5];
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(answers[i]);
    NewCharacter(false);
    Take(knife, 0, 0, 0, 0.0f, 2.0f);
    PushKeys(answers[i]);
    ItemKeyHandler(Key::Character(' '), knife);
    TakenItem* taken = Taken("Knife", SymbolKind::skill);
    // -1 stands for Knife no longer being taken. The comparison thus holds whether zero points
    // drop the skill or leave it at zero, provided every answer does the same.
    points[i] = taken == nullptr ? -1.0f : taken->points;
    EXPECT_FLOAT_EQ(points[i], points[0]);
  }
}

TEST_F(HandlerTest, SortingKeyThenEnterRemovesIt) {
  Symbol* torch = Find("Torch", SymbolKind::equipment);
  ItemKeyHandler(Key::Character('+'), torch);
  // One queue serves both menus: the first Space reads K and q, and the second reads K and Enter.
  PushKeys("KqK\r");
  ItemKeyHandler(Key::Character(' '), torch);
  EXPECT_EQ(Taken("Torch", SymbolKind::equipment)->sortChar, 'q');
  ItemKeyHandler(Key::Character(' '), torch);
  EXPECT_EQ(Taken("Torch", SymbolKind::equipment)->sortChar, noSortChar);
}

// Walks one comment through three entries. Text is stored, a bare Enter keeps the old text, and an
// entry of blanks alone removes it, leaving a null pointer and not an empty string.
TEST_F(HandlerTest, CommentsKeptOnEmptyEntryAndRemovedWhenBlank) {
  Symbol* knife = Find("Knife", SymbolKind::skill);
  Take(knife, 0, 0, 0, 0.0f, 1.0f);
  PushKeys("Sharp edge\r");
  EditComment(knife);
  ASSERT_NE(Taken("Knife", SymbolKind::skill)->comment, nullptr);
  EXPECT_STREQ(Taken("Knife", SymbolKind::skill)->comment, "Sharp edge");
  PushKeys("\r");
  EditComment(knife);
  EXPECT_STREQ(Taken("Knife", SymbolKind::skill)->comment, "Sharp edge");
  EXPECT_TRUE(Showed("Sharp edge"));  // the old comment stands in the edit window
  PushKeys("   \r");
  EditComment(knife);
  EXPECT_EQ(Taken("Knife", SymbolKind::skill)->comment, nullptr);
}

TEST_F(HandlerTest, CommentOfItemNotTakenAsksNothing) {
  EditComment(Find("Knife", SymbolKind::skill));  // no keys pushed: asking would stop the test
  // Trying to comment on the item must not take it either.
  EXPECT_EQ(Taken("Knife", SymbolKind::skill), nullptr);
}

TEST_F(HandlerTest, EmptyCommentEntryOnNewCommentLeavesNone) {
  Symbol* torch = Find("Torch", SymbolKind::equipment);
  Take(torch, 1);
  PushKeys("\r");
  EditComment(torch);
  EXPECT_EQ(Taken("Torch", SymbolKind::equipment)->comment, nullptr);
}

// Points the comment at static storage, which must never be passed to a deallocator. Removing the
// comment may only clear the pointer.
TEST_F(HandlerTest, CommentReadFromPoolIsDroppedNotFreed) {
  Symbol* torch = Find("Torch", SymbolKind::equipment);
  Take(torch, 1);
  // The buffer has the full commentCapacity because the editor writes the entry into the existing
  // comment's storage, as the final check on its text shows.
  static char fromSaveFile[commentCapacity] = "old";
  Taken("Torch", SymbolKind::equipment)->comment = fromSaveFile;
  PushKeys(" \r");
  EditComment(torch);
  EXPECT_EQ(Taken("Torch", SymbolKind::equipment)->comment, nullptr);
  EXPECT_STREQ(fromSaveFile, " ");
}

// Enters 90 characters and expects the first 80 to be kept.
TEST_F(HandlerTest, CommentIsCutToItsCapacity) {
  Symbol* torch = Find("Torch", SymbolKind::equipment);
  Take(torch, 1);
  PushKeys(std::string(90, 'x') + "\r");
  EditComment(torch);
  const char* comment = Taken("Torch", SymbolKind::equipment)->comment;
  ASSERT_NE(comment, nullptr);
  // strnlen stops at commentCapacity, so the check does not rely on a terminator after a full
  // comment.
  EXPECT_EQ(std::string(comment, strnlen(comment, commentCapacity)), std::string(80, 'x'));
}

// A modifier key acts on the item named by SetItemBeingModified, not on a taken entry of its own.
// "+" puts Limited in Magery's modifier list, and "-" empties the list back to null.
TEST_F(HandlerTest, ModifiersAttachAndDetachOnTheItemBeingModified) {
  Symbol* magery = Find("Magery", SymbolKind::advantage);
  Symbol* limited = Find("Limited", SymbolKind::modifier);
  // Queued before Take, which shows the reminder and waits for a key to close it.
  PushKeys(" ");  // the reminder that the item takes modifiers
  Take(magery, 1);
  TakenItem* taken = Taken("Magery", SymbolKind::advantage);
  ASSERT_NE(taken, nullptr);
  SetItemBeingModified(magery, taken);
  EXPECT_TRUE(ItemKeyHandler(Key::Character('+'), limited));
  ASSERT_NE(taken->modifiers, nullptr);
  EXPECT_EQ(taken->modifiers->symbol, limited);
  EXPECT_TRUE(ItemKeyHandler(Key::Character('-'), limited));
  EXPECT_EQ(taken->modifiers, nullptr);
  // Clears the target so that it does not go on pointing at this test's Magery.
  SetItemBeingModified(nullptr, nullptr);
}

TEST_F(HandlerTest, UnknownKeysAreAnsweredAndChangeNothing) {
  Symbol* knife = Find("Knife", SymbolKind::skill);
  Symbol* combat = Find("Combat", SymbolKind::category);
  // One space for each handler's message, which waits for a key.
  PushKeys("  ");
  EXPECT_FALSE(ItemKeyHandler(Key::Character('*'), knife));
  EXPECT_FALSE(CategoryKeyHandler(Key::Character('7'), combat));
  EXPECT_TRUE(Showed("I don't understand that key.  F1 will display brief help"));
  EXPECT_EQ(Taken("Knife", SymbolKind::skill), nullptr);
}

// Esc closes the menu that Space opened, and the handler reports no change.
TEST_F(HandlerTest, CategorySpaceMenuCancelledIsNoChange) {
  PushKeys("\x1b");
  EXPECT_FALSE(CategoryKeyHandler(Key::Character(' '), Find("Combat", SymbolKind::category)));
}

// The category handler can be given an item's symbol as well as a category's. It then acts as the
// item handler would, so "+" takes Knife.
TEST_F(HandlerTest, ItemsInACategoryListGoToTheItemHandler) {
  EXPECT_TRUE(CategoryKeyHandler(Key::Character('+'), Find("Knife", SymbolKind::skill)));
  EXPECT_NE(Taken("Knife", SymbolKind::skill), nullptr);
}

}  // namespace
