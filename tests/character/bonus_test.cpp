/*
 * Checks how bonuses are gathered from a character's taken items by name and operator, and how
 * modifiers change a value. BonusTotal sums the matching entries, BonusBest picks the largest,
 * SkillBonus combines several bonus names for one skill, and the ModifiedValue forms run a base
 * value through a list of modifiers. Several tests edit a bonus, an item or an attribute between
 * checks and ask again, which relies on results being worked out from the current data at each
 * call.
 */
#include "fixture.h"

using namespace testdata;

namespace {

using BonusTest = CharacterTest;

// Writes the level straight into the item instead of calling Take, so a test gets exactly the
// level it names.
TakenItem* TakenAt(Symbol* symbol, int16_t level) {
  TakenItem* item = AddTaken(symbol);
  item->level = level;
  return item;
}

TEST_F(BonusTest, MultiplyingEntriesAreSummedNotMultiplied) {
  Symbol* a = Advantage("Strong", 10, 0, 1);
  Symbol* b = Advantage("Mighty", 10, 0, 1);
  AddBonus(a, "ST Bonus", opMultiply, 2);
  AddBonus(b, "ST Bonus", opMultiply, 2);
  TakenAt(a, 1);
  TakenAt(b, 1);
  EXPECT_FLOAT_EQ(BonusTotal(opMultiply, "ST Bonus"), 4.0f);
  // Two factors of 2 give 4 whether added or multiplied. With 1.5 the two differ: the sum is 3.5,
  // the product would be 3. Setting isReal makes realValue count instead of intValue.
  b->bonuses->isReal = true;
  b->bonuses->realValue = 1.5f;
  EXPECT_FLOAT_EQ(BonusTotal(opMultiply, "ST Bonus"), 3.5f);
  // Without a matching entry the neutral value comes back: 1 for multiplying, 0 for adding.
  // Entries with the same name but another operator do not match.
  EXPECT_FLOAT_EQ(BonusTotal(opMultiply, "DX Bonus"), 1.0f);
  EXPECT_FLOAT_EQ(BonusTotal(opAdd, "ST Bonus"), 0.0f);
}

TEST_F(BonusTest, ContributionsByKind) {
  Symbol* fast = Advantage("Fast", 5, 5, 3);
  AddRealBonus(fast, "Speed Bonus", opAdd, 0.25f);
  // An advantage multiplies its bonus by the level: 3 * 0.25.
  TakenAt(fast, 3);
  EXPECT_FLOAT_EQ(BonusTotal(opAdd, "Speed Bonus"), 0.75f);

  Symbol* running = Skill("Running", Difficulty::PH, 3);
  AddBonus(running, "Speed Bonus", opAdd, 5);
  // For a skill the bonus value divides the level instead: 15 / 5 is 3, on top of the 0.75 already
  // there.
  TakenAt(running, 15);
  EXPECT_FLOAT_EQ(BonusTotal(opAdd, "Speed Bonus"), 3.75f);
  EXPECT_FLOAT_EQ(BonusTotal(opMultiply, "Speed Bonus"), 1.0f);

  Symbol* package = Package("Athlete", 10.0f);
  AddBonus(package, "Speed Bonus", opAdd, 1);
  TakenAt(package, 1);
  EXPECT_FLOAT_EQ(BonusTotal(opAdd, "Speed Bonus"), 4.75f);
}

TEST_F(BonusTest, CarriedEquipmentCountsOncePerItem) {
  Symbol* boots = Equipment("Boots");
  AddBonus(boots, "Move Bonus", opAdd, 1);
  TakenItem* item = AddTaken(boots);
  item->quantity = 3;
  struct Case { uint8_t inUse; float total; };
  const Case cases[] = {{carriedAlways, 1.0f}, {carriedConcealed, 1.0f}, {carriedInPack, 0.0f},
                        {carriedOnHorse, 0.0f}, {carriedElsewhere, 0.0f}};
  // A quantity of 3 still gives 1, and items in a pack, on a horse or elsewhere give nothing.
  for (const Case& k : cases) {
    item->inUse = k.inUse;
    EXPECT_FLOAT_EQ(BonusTotal(opAdd, "Move Bonus"), k.total) << int{k.inUse};
  }
}

TEST_F(BonusTest, HighIqGunsBonusFollowsIq) {
  struct Case { int16_t iq; float total; };
  // No item is taken here: the bonus comes from IQ itself, 1 from IQ 10 and 2 from IQ 12. It
  // enters the total but not the best, which stays 0.
  for (const Case& k : {Case{9, 0.0f}, Case{10, 1.0f}, Case{11, 1.0f}, Case{12, 2.0f},
                        Case{14, 2.0f}}) {
    c().attributes[2] = k.iq;
    EXPECT_FLOAT_EQ(BonusTotal(opAdd, "High IQ Guns Bonus"), k.total) << k.iq;
    EXPECT_FLOAT_EQ(BonusBest(opAdd, "High IQ Guns Bonus"), 0.0f);
  }
}

TEST_F(BonusTest, BestIsTheLargestAndNeverNegative) {
  Symbol* a = Advantage("A", 1, 0, 1);
  Symbol* b = Advantage("B", 1, 0, 1);
  AddBonus(a, "Punching Damage Bonus", opAdd, -2);
  AddBonus(b, "Punching Damage Bonus", opAdd, -1);
  TakenAt(a, 1);
  TakenAt(b, 1);
  // Both entries are penalties, and 0 wins over the better of them, -1.
  EXPECT_FLOAT_EQ(BonusBest(opAdd, "Punching Damage Bonus"), 0.0f);
  AddBonus(b, "Punching Damage Bonus", opAdd, 3);
  AddBonus(a, "Punching Damage Bonus", opAdd, 2);
  // Only the largest entry counts: 3, not the 5 that the two positive ones add up to.
  EXPECT_FLOAT_EQ(BonusBest(opAdd, "Punching Damage Bonus"), 3.0f);
  EXPECT_EQ(BonusBestInteger(opAdd, "Punching Damage Bonus"), 3);
}

TEST_F(BonusTest, IntegerFormsRoundOnlyRepresentationError) {
  Symbol* a = Advantage("A", 1, 0, 1);
  AddRealBonus(a, "Will Bonus", opAdd, 0.0f);
  TakenAt(a, 1);
  struct Case { float value; int16_t expected; };
  // Values are cut toward zero, so -2.5 gives -2, unless they lie very close to a whole number:
  // 2.996 becomes 3 while 2.994 becomes 2. Negative values mirror this.
  for (const Case& k : {Case{-2.5f, -2}, Case{2.996f, 3}, Case{2.994f, 2}, Case{-2.996f, -3}}) {
    a->bonuses->realValue = k.value;
    EXPECT_EQ(BonusTotalInteger(opAdd, "Will Bonus"), k.expected) << k.value;
  }
}

TEST_F(BonusTest, SkillBonusSumsOwnCategorySpellAndModifierBonuses) {
  Symbol* magic = Category("Fire", SymbolKind::spell);
  Symbol* spell = Spell("Ignite", Difficulty::MH, magic);
  AddSkillModifier(spell, "Magery Bonus");
  Symbol* giver = Advantage("Giver", 1, 0, 1);
  // Each source has its own power of two, so the sum of 15 proves that all four were counted once,
  // and a wrong sum tells which one is missing.
  AddBonus(giver, "Ignite Bonus", opAdd, 1);
  AddBonus(giver, "Fire Bonus", opAdd, 2);
  AddBonus(giver, "Spell Bonus", opAdd, 4);
  AddBonus(giver, "Magery Bonus", opAdd, 8);
  TakenAt(giver, 1);
  EXPECT_EQ(SkillBonus(spell), 15);
  Symbol* skill = Skill("Ignite Skill", Difficulty::ME, 2);
  EXPECT_EQ(SkillBonus(skill), 0);  // "Spell Bonus" adds to spells only
  EXPECT_EQ(SkillBonus(nullptr), 0);
}

TEST_F(BonusTest, ModifiedValueAppliesEachNamedEntry) {
  Symbol* modifier = Modifier("Mod");
  SymbolListNode node{modifier, nullptr};
  struct Case { const char* label; uint8_t op; bool isReal; float value; int16_t base; int16_t expected; };
  const Case cases[] = {
      {"*1.5 of 15 rounds up", opMultiply, true, 1.5f, 15, 23},
      {"*1.5 of -15 rounds away", opMultiply, true, 1.5f, -15, -23},
      {"*2 integer", opMultiply, false, 2, 15, 30},
      {"+2.7 truncated", opAdd, true, 2.7f, 10, 12},
      {"+3 integer", opAdd, false, 3, 10, 13},
      {"/2 rounded", opDivide, false, 2, 15, 8},
      {"/0 leaves the value", opDivide, false, 0, 15, 15},
  };
  for (const Case& k : cases) {
    // Clears the entry of the previous row, which would otherwise be applied as well.
    modifier->bonuses = nullptr;
    if (k.isReal) AddRealBonus(modifier, "Point Cost", k.op, k.value);
    else AddBonus(modifier, "Point Cost", k.op, static_cast<int16_t>(k.value));
    // Multiplying and dividing round halves away from zero, so 22.5 becomes 23 and 7.5 becomes 8,
    // but a real addition is truncated: 12.7 becomes 12. An entry under another name leaves the
    // base untouched.
    EXPECT_EQ(ModifiedValue("Point Cost", k.base, &node), k.expected) << k.label;
    EXPECT_EQ(ModifiedValue("Other Name", k.base, &node), k.base) << k.label;
  }
  modifier->bonuses = nullptr;
  AddRealBonus(modifier, "Weight Bonus", opMultiply, 0.5f);
  AddBonus(modifier, "$ Cost", opMultiply, 3);
  // The real form keeps the fraction, and the long form carries results such as 300000 that do not
  // fit in int16_t.
  EXPECT_FLOAT_EQ(ModifiedValueReal("Weight Bonus", 3.0f, &node), 1.5f);
  EXPECT_EQ(ModifiedValueLong("$ Cost", 100000, &node), 300000);
}

TEST_F(BonusTest, ModifiersApplyNewestFirst) {
  Symbol* add = Modifier("Add");
  Symbol* twice = Modifier("Twice");
  AddBonus(add, "Point Cost", opAdd, 5);
  AddBonus(twice, "Point Cost", opMultiply, 2);
  TakenItem* item = AddTaken(Advantage("A", 10, 0, 1));
  AttachModifier(item, add);
  // Attached last, so applied first. The opposite order would give (10 + 5) * 2 = 30.
  AttachModifier(item, twice);
  EXPECT_EQ(ModifiedValue("Point Cost", 10, item->modifiers), 25);  // (10 * 2) + 5
}

TEST_F(BonusTest, AttachOnceDetachRemovesOnlyForModifiableKinds) {
  Symbol* modifier = Modifier("Fine");
  for (SymbolKind kind : {SymbolKind::advantage, SymbolKind::equipment}) {
    TakenItem* item = AddTaken(kind == SymbolKind::equipment ? Equipment("Sword")
                                                             : Advantage("Luck", 15, 0, 1));
    AttachModifier(item, modifier);
    // Attaching the same modifier again is ignored, so the list keeps a single node and one detach
    // empties it.
    AttachModifier(item, modifier);
    ASSERT_NE(item->modifiers, nullptr);
    EXPECT_EQ(item->modifiers->next, nullptr);
    DetachModifier(item, modifier);
    EXPECT_EQ(item->modifiers, nullptr);
  }
  TakenItem* skill = AddTaken(Skill("Axe", Difficulty::PA, 1));
  // A skill does not accept modifiers: the call leaves its list empty.
  AttachModifier(skill, modifier);
  EXPECT_EQ(skill->modifiers, nullptr);
}

}  // namespace
