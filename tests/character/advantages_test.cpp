/*
 * Checks how taking, changing and dropping items alters a character: attribute values, point
 * costs, given items, and the encumbrance and move that follow from them. A test builds symbols,
 * attaches bonuses or gives, then usually calls Take, whose arguments after the symbol are a level
 * change, a level to set, a free-level change and skill points. Results are read from the current
 * character c() or from the item FindTaken returns. Some tests fill in an item from AddTaken
 * instead, to compute a cost without going through Take. Steps within a test build on the state
 * left by earlier ones, so their order matters.
 */
#include "fixture.h"
#include "tables/tables.h"

using namespace testdata;

namespace {

using AdvantagesTest = CharacterTest;

// Searches the taken items of the symbol's own kind and gives 0 for an item not taken, so levels
// can be compared without a null check.
int16_t Level(Symbol* symbol) {
  TakenItem* item = FindTaken(symbol, symbol->kind);
  return item != nullptr ? item->level : 0;
}

TEST_F(AdvantagesTest, AttributeCostsWithoutBonuses) {
  struct Case { int16_t value; int16_t cost; };
  // The price per step is uneven and differs on the two sides of 10: going from 13 to 14 adds 15,
  // while going from 8 to 7 gives back only 5 more.
  for (const Case& k : {Case{10, 0}, Case{8, -15}, Case{7, -20}, Case{13, 30}, Case{14, 45},
                        Case{16, 80}, Case{18, 125}})
    EXPECT_EQ(AttributeCost(k.value, 0), k.cost) << k.value;
}

TEST_F(AdvantagesTest, AdditiveAttributeBonusRaisesTheValueNotTheCost) {
  Symbol* strong = Advantage("Strong", 10, 5, 3);
  AddBonus(strong, "ST Bonus", opAdd, 2);
  Take(strong, 1);
  EXPECT_EQ(c().attributes[0], 12);
  // The cost is that of the value with the bonus removed: 12 - 2 is 10, which costs 0. A bought 12
  // would cost 20.
  EXPECT_EQ(AttributeCost(c().attributes[0], 0), 0);
  // The third argument sets the level instead of changing it, so ST is 10 + 3 * 2. The bonus must
  // follow the change in level and not pile up on the 2 already added.
  Take(strong, 0, 3);
  EXPECT_EQ(c().attributes[0], 16);
  // Reaching level 0 takes back the bonus of all three levels and also removes the item from the
  // taken list.
  Take(strong, -3);
  EXPECT_EQ(c().attributes[0], 10);
  EXPECT_EQ(FindTaken(strong, SymbolKind::advantage), nullptr);
}

TEST_F(AdvantagesTest, MultiplyingAttributeBonusDoublesAndHalves) {
  Symbol* giant = Advantage("Giant", 50, 0, 1);
  AddBonus(giant, "ST Bonus", opMultiply, 2);
  Take(giant, 1);
  EXPECT_EQ(c().attributes[0], 20);
  EXPECT_EQ(AttributeCost(20, 0), 0);
  // While the doubling is in force one step moves ST by 2: the undoubled 10 becomes 11, and 11 * 2
  // is 22.
  Take(Attribute("ST"), 1);
  EXPECT_EQ(c().attributes[0], 22);
  Take(Attribute("ST"), -1);
  // An odd value, so that dropping the multiplier has to cut 10.5 down to 10.
  Take(Attribute("ST"), 0, 21);
  Take(giant, -1);
  EXPECT_EQ(c().attributes[0], 10);  // 21 div 2
}

TEST_F(AdvantagesTest, NegativeLevelOnAnItemNotTakenChangesNothing) {
  Symbol* strong = Advantage("Strong", 10, 5, 3);
  AddBonus(strong, "ST Bonus", opAdd, 1);
  Symbol* package = Package("Soldier", 25.0f);
  AddBonus(package, "DX Bonus", opAdd, 1);
  // With no item taken there is no bonus to give back. Subtracting one anyway would push ST and DX
  // below 10.
  Take(strong, 0, -3);
  Take(package, 0, -1);
  EXPECT_EQ(c().attributes[0], 10);
  EXPECT_EQ(c().attributes[1], 10);
  EXPECT_EQ(FindTaken(strong, SymbolKind::advantage), nullptr);
  EXPECT_EQ(FindTaken(package, SymbolKind::package), nullptr);
}

TEST_F(AdvantagesTest, ZeroMultiplierTotalCountsAsNoMultiplier) {
  Symbol* odd = Advantage("Odd", 1, 0, 1);
  AddBonus(odd, "ST Bonus", opMultiply, 1);
  Symbol* other = Advantage("Other", 1, 0, 1);
  AddBonus(other, "ST Bonus", opMultiply, -1);
  // AttributeCost works out the multiplier from the taken items on each call, which is why editing
  // a bonus below changes the next result.
  AddTaken(odd)->level = 1;
  AddTaken(other)->level = 1;  // sum 0 within tolerance: factor 1
  EXPECT_EQ(AttributeCost(12, 0), 20);
  other->bonuses->intValue = -2;  // a total of -1 divides with sign
  EXPECT_EQ(AttributeCost(12, 0), AttributePointCost(-12));
  other->bonuses->isReal = true;
  other->bonuses->realValue = -0.5f;  // a total of 0.5 rounds to 0: no multiplier
  EXPECT_EQ(AttributeCost(12, 0), 20);
}

TEST_F(AdvantagesTest, ItemCostWithLevelsAndFreeLevels) {
  Symbol* luck = Advantage("Luck", 10, 5, 3);
  struct Case { int16_t level; int16_t freeLevels; int16_t cost; };
  // Free levels cover the first, dearer level before the others. Level 3 costs 10 + 5 + 5 = 20;
  // with one level free, 10 remains, not the 15 that two levels bought from the start would cost.
  for (const Case& k : {Case{1, 0, 10}, Case{3, 0, 20}, Case{3, 1, 10}, Case{1, 1, 0}}) {
    NewCharacter(false);
    TakenItem* item = AddTaken(luck);
    item->level = k.level;
    item->freeLevels = k.freeLevels;
    EXPECT_EQ(ItemCost(item), k.cost) << k.level << "/" << k.freeLevels;
  }
}

TEST_F(AdvantagesTest, ItemCostUnderAPointCostModifier) {
  Symbol* modifier = Modifier("Extra");
  AddRealBonus(modifier, "Point Cost", opMultiply, 1.5f);
  TakenItem* item = AddTaken(Advantage("Luck", 15, 0, 1));
  item->level = 1;
  AttachModifier(item, modifier);
  // 15 * 1.5 is 22.5, and the half rounds up.
  EXPECT_EQ(ItemCost(item), 23);
}

TEST_F(AdvantagesTest, LevelsAreCutToTheMaximum) {
  Symbol* luck = Advantage("Luck", 10, 5, 3);
  // The limit holds for both forms: setting 5 gives 3, and adding 2 to 3 stays at 3. The request
  // is cut to fit, whereas an attribute change out of range is dropped whole.
  Take(luck, 0, 5);
  EXPECT_EQ(Level(luck), 3);
  Take(luck, 2);
  EXPECT_EQ(Level(luck), 3);
}

TEST_F(AdvantagesTest, AttributeValuesOutsideTheRangeAreRefused) {
  struct Case { int16_t delta; int16_t set; int16_t expected; };
  // The rows share one character. A change of -10 would make IQ 0 and is refused, while -9 reaches
  // 1 and is accepted. The last row starts from the 32767 set before it, where one more would not
  // fit in int16_t, so the value stays.
  for (const Case& k : {Case{0, 0, 10}, Case{-10, 0, 10}, Case{-9, 0, 1}, Case{0, 32767, 32767},
                        Case{1, 0, 32767}}) {
    Take(Attribute("IQ"), k.delta, k.set);
    EXPECT_EQ(c().attributes[2], k.expected) << k.delta << "/" << k.set;
    if (k.expected == 1) c().attributes[2] = 10;
  }
}

TEST_F(AdvantagesTest, GivesAreFreeAndTakenBack) {
  Symbol* knife = Skill("Knife", Difficulty::PE, 1);
  Symbol* toughness = Advantage("Toughness", 10, 15, 2);
  Symbol* giver = Advantage("Born Fighter", 20, 0, 1);
  AddGives(giver, knife, 2);       // relative level +2: 4 free points
  AddGives(giver, toughness, 1);   // one free level
  // Taking the giver brings in both items. Knife reaches level 12, DX 10 + 2, with its 4 points
  // booked as free and none as spent.
  Take(giver, 1);
  TakenItem* skill = FindTaken(knife, SymbolKind::skill);
  ASSERT_NE(skill, nullptr);
  EXPECT_FLOAT_EQ(skill->freePoints, 4.0f);
  EXPECT_EQ(skill->level, 12);
  TakenItem* free = FindTaken(toughness, SymbolKind::advantage);
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->level, 1);
  EXPECT_EQ(free->freeLevels, 1);
  EXPECT_EQ(ItemCost(free), 0);
  EXPECT_FLOAT_EQ(skill->points, 0.0f);
  EXPECT_FLOAT_EQ(PointsByKind(SymbolKind::skill), 0.0f);  // free points do not count
  // Nothing was bought for either item, so once the free part is gone both leave the character.
  Take(giver, -1);
  EXPECT_EQ(FindTaken(knife, SymbolKind::skill), nullptr);
  EXPECT_EQ(FindTaken(toughness, SymbolKind::advantage), nullptr);
}

TEST_F(AdvantagesTest, BoughtLevelsStayWhenGivenLevelsAreTakenBack) {
  Symbol* toughness = Advantage("Toughness", 10, 15, 2);
  Symbol* giver = Advantage("Born Fighter", 20, 0, 1);
  AddGives(giver, toughness, 1);
  Take(toughness, 1);
  // One item holds both the bought and the given level, so the level is 2 and only the given one
  // may go when the giver is dropped.
  Take(giver, 1);
  EXPECT_EQ(Level(toughness), 2);
  Take(giver, -1);
  EXPECT_EQ(Level(toughness), 1);
  EXPECT_EQ(FindTaken(toughness, SymbolKind::advantage)->freeLevels, 0);
  Take(toughness, 1);
  // The fourth argument changes the free levels. The level falls from 2 to 1 although no free
  // level was left, and the remaining level is a paid one at 10.
  Take(toughness, 0, 0, -1);  // free levels never go below 0
  EXPECT_EQ(Level(toughness), 1);
  EXPECT_EQ(FindTaken(toughness, SymbolKind::advantage)->freeLevels, 0);
  EXPECT_EQ(ItemCost(FindTaken(toughness, SymbolKind::advantage)), 10);
}

TEST_F(AdvantagesTest, PackageGivesAtNormalCostAndIsTakenOnce) {
  Symbol* knife = Skill("Knife", Difficulty::PE, 1);
  Symbol* luck = Advantage("Luck", 15, 0, 1);
  Symbol* soldier = Package("Soldier", 25.0f);
  AddGives(soldier, knife, 1);
  AddGives(soldier, luck, 1);
  AddBonus(soldier, "DX Bonus", opAdd, 1);
  Take(soldier, 1);
  TakenItem* skill = FindTaken(knife, SymbolKind::skill);
  ASSERT_NE(skill, nullptr);
  EXPECT_FLOAT_EQ(skill->points, 2.0f);
  EXPECT_EQ(Level(luck), 1);
  EXPECT_EQ(FindTaken(luck, SymbolKind::advantage)->freeLevels, 0);
  EXPECT_EQ(c().attributes[1], 11);
  // A second take changes nothing. Repeating the gives would bring the skill to 4 points and DX to
  // 12.
  Take(soldier, 1);
  EXPECT_EQ(Level(soldier), 1);
  EXPECT_FLOAT_EQ(skill->points, 2.0f);
  EXPECT_EQ(c().attributes[1], 11);
  Take(soldier, -1);
  EXPECT_EQ(FindTaken(soldier, SymbolKind::package), nullptr);
  EXPECT_EQ(FindTaken(knife, SymbolKind::skill), nullptr);
  EXPECT_EQ(FindTaken(luck, SymbolKind::advantage), nullptr);
  EXPECT_EQ(c().attributes[1], 10);
}

TEST_F(AdvantagesTest, PackagesThatGiveThemselvesAreTakenAndDroppedOnce) {
  Symbol* knife = Skill("Knife", Difficulty::PE, 1);
  Symbol* self = Package("Self", 1.0f);
  Symbol* ping = Package("Ping", 1.0f);
  Symbol* pong = Package("Pong", 1.0f);
  // One package gives itself and two give each other, so following gives without a stop would
  // never end. Knife at 2 points, not 4, shows that the gives were applied once.
  AddGives(self, self, 1);
  AddGives(self, knife, 1);
  AddGives(ping, pong, 1);
  AddGives(pong, ping, 1);
  Take(self, 1);
  EXPECT_EQ(Level(self), 1);
  EXPECT_FLOAT_EQ(FindTaken(knife, SymbolKind::skill)->points, 2.0f);
  Take(ping, 1);
  EXPECT_EQ(Level(ping), 1);
  EXPECT_EQ(Level(pong), 1);
  Take(self, -1);
  EXPECT_EQ(FindTaken(self, SymbolKind::package), nullptr);
  EXPECT_EQ(FindTaken(knife, SymbolKind::skill), nullptr);
  Take(ping, -1);
  EXPECT_EQ(FindTaken(ping, SymbolKind::package), nullptr);
  EXPECT_EQ(FindTaken(pong, SymbolKind::package), nullptr);
}

TEST_F(AdvantagesTest, MeasuringPackageCostsOnOneCharacter) {
  // As the data-file reader measures: each package on top of those taken before it.
  Symbol* knife = Skill("Knife", Difficulty::PE, 1);
  Symbol* first = Package("First", 0.0f);
  Symbol* second = Package("Second", 0.0f);
  AddGives(first, knife, 1);
  AddGives(second, knife, 1);
  AddGives(second, Advantage("Luck", 15, 0, 1), 1);
  for (Symbol* package : {first, second}) {
    // The character is not reset between packages, so the total is read before each take and the
    // difference is what that package adds. The second one lifts Knife from 2 to 4 points and
    // brings Luck for 15.
    float before = PointsByKind(SymbolKind::unknown);
    SetAutoRecalc(true);
    Take(package, 1);
    package->pointCost = PointsByKind(SymbolKind::unknown) - before;
  }
  EXPECT_FLOAT_EQ(first->pointCost, 2.0f);
  EXPECT_FLOAT_EQ(second->pointCost, 2.0f + 15.0f);
}

TEST_F(AdvantagesTest, NothingIsAppliedWhileLoading) {
  Symbol* strong = Advantage("Strong", 10, 0, 1);
  AddBonus(strong, "ST Bonus", opAdd, 2);
  AddGives(strong, Skill("Knife", Difficulty::PE, 1), 1);
  // With recalculation off, Take records the level but applies neither the bonus nor the gives.
  // Turning it on again does not make up for them.
  SetAutoRecalc(false);
  Take(strong, 0, 1);
  SetAutoRecalc(true);
  EXPECT_EQ(Level(strong), 1);
  EXPECT_EQ(c().attributes[0], 10);
  EXPECT_EQ(c().taken[static_cast<int>(SymbolKind::skill)], nullptr);
}

TEST_F(AdvantagesTest, ModifierReminderForItemsWithExtraCategories) {
  Symbol* luck = Advantage("Luck", 15, 0, 1);
  CategoryRefNode ref{Category("Luck Modifiers", SymbolKind::modifier), nullptr};
  // The symbol points at a local node, which must therefore outlive the Take call.
  luck->extraCategories = &ref;
  Take(luck, 1);
  EXPECT_EQ(dialogue.reminders, std::vector<std::string>{
                                    "There are modifiers available for this item (press -space- "
                                    "then -M-)"});
}

}  // namespace

// Every attribute change recalculates what depends on it, whichever attribute it is: ST the
// encumbrance limits, and any attribute the skills whose bonuses move the character.
TEST_F(AdvantagesTest, AttributeChangesRecalculateEncumbranceAndMovement) {
  Symbol* mail = Equipment("Chainmail");
  mail->weight = 45.0f;  // Medium at ST 10 (limit 60 but over 40), Light at ST 12 (48)
  Take(mail, 1);
  Symbol* running = Skill("Running", Difficulty::PE, 3);
  AddBonus(running, "Speed Bonus", opAdd, 4);  // level / 4 adds to speed
  Take(running, 0, 0, 0, 1.0f);                // HT 10: level 10, speed +2.5
  struct Case { const char* attribute; int16_t value; uint8_t encumbrance; int16_t move; };
  // The rows run in order on one character. HT 14 also lifts Running to level 14, so its share of
  // speed grows from 2.5 to 3.5 and move reaches 9. The ST rows change the encumbrance but leave
  // move at 7.
  const Case cases[] = {
      {"ST", 12, 1, 7}, {"ST", 10, 2, 7}, {"HT", 14, 2, 9}, {"HT", 10, 2, 7},
  };
  // Fixes the starting point: the first row expects 1, which shows a recalculation only if the
  // value was 2 before.
  ASSERT_EQ(c().encumbrance, 2);
  for (const Case& k : cases) {
    Take(Attribute(k.attribute), 0, k.value);
    EXPECT_EQ(c().encumbrance, k.encumbrance) << k.attribute << " " << k.value;
    EXPECT_EQ(c().move, k.move) << k.attribute << " " << k.value;
  }
}
