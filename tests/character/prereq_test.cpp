/*
 * Checks how the rules judge, give and ask about prerequisites, and how they keep their counters.
 * Each test builds a few symbols, puts items on a character and compares the answers, with queued
 * keys and recorded alerts in place of a user. Some tests write taken items by hand to fix an
 * exact level, others go through Take. Symbols outlive NewCharacter within a test, so the tables
 * of cases renew only the character.
 */
#include "fixture.h"

using namespace testdata;

namespace {

using PrerequisitesTest = CharacterTest;

// Writes the level and points straight into a new item, past Take, so a case can have a level that
// its points would not buy.
TakenItem* TakeAt(Symbol* symbol, int16_t level, float points = 0.0f, float freePoints = 0.0f) {
  TakenItem* item = AddTaken(symbol);
  item->level = level;
  item->points = points;
  item->freePoints = freePoints;
  return item;
}

// alternativeFollows closes an alternative, so the first list reads A, or B and C together: B
// alone fails, B with C passes. Without the flag both A and B are needed.
TEST_F(PrerequisitesTest, AlternativesNeedEveryItemOfOne) {
  Symbol* a = Advantage("A", 1, 0, 1);
  Symbol* b = Advantage("B", 1, 0, 1);
  Symbol* cc = Advantage("C", 1, 0, 1);
  Symbol* withAlternatives = Spell("Either", Difficulty::MH);
  SetPrerequisites(withAlternatives, {{a, mustBeTaken, 0, true}, {b, mustBeTaken, 0},
                                      {cc, mustBeTaken, 0}});
  Symbol* allOf = Spell("Both", Difficulty::MH);
  SetPrerequisites(allOf, {{a, mustBeTaken, 0}, {b, mustBeTaken, 0}});
  struct Case { bool a, b, c; bool either, both; };
  const Case cases[] = {{false, false, false, false, false}, {true, false, false, true, false},
                        {false, true, false, false, false}, {false, true, true, true, false},
                        {true, true, false, true, true},    {false, false, true, false, false}};
  for (const Case& k : cases) {
    NewCharacter(false);
    if (k.a) TakeAt(a, 1);
    if (k.b) TakeAt(b, 1);
    if (k.c) TakeAt(cc, 1);
    EXPECT_EQ(PrerequisitesMet(withAlternatives), k.either) << k.a << k.b << k.c;
    EXPECT_EQ(PrerequisitesMet(allOf), k.both) << k.a << k.b << k.c;
  }
  // The last case left only C taken, so allOf is not met; with recalculation off the answer is
  // true all the same.
  SetAutoRecalc(false);
  EXPECT_TRUE(PrerequisitesMet(allOf));
}

TEST_F(PrerequisitesTest, OneItemByKindAndComparison) {
  Symbol* magery = Advantage("Magery", 15, 10, 3);
  Symbol* skill = Skill("Thaumatology", Difficulty::MVH, 2);
  Symbol* iq = Attribute("IQ");
  Symbol* mana = Bonus("Mana Bonus");
  Symbol* spells = Counter("Spell Count");
  Symbol* never = Lookup("Never Defined", SymbolKind::unknown);
  if (never == nullptr) never = Define("Never Defined", SymbolKind::unknown, nullptr);
  Symbol* rope = Equipment("Rope");
  NewCharacter(false);
  Symbol* subject = Spell("Subject", Difficulty::MH);
  struct Case { const char* label; Prerequisite item; void (*setup)(); bool met; };
  // The setup functions are plain function pointers, so their lambdas cannot capture; they reach
  // the symbols through these statics.
  static Symbol* sMagery; static Symbol* sSkill; static Symbol* sCount;
  sMagery = magery; sSkill = skill; sCount = spells;
  // What an item asks depends on the kind of its target. For an attribute mustBeTaken ignores the
  // level, so 50 passes; IQ is 10, so below 11 passes and below 10 fails. An advantage must be
  // taken even for levelBelow. A skill needs bought points: level 12 from free points alone fails.
  // A counter has to reach the level whatever the comparison says: 9 misses 10, and 10 meets
  // levelBelow 10. Equipment passes untaken.
  const Case cases[] = {
      {"attribute taken", {iq, mustBeTaken, 50}, nullptr, true},
      {"attribute below", {iq, levelBelow, 11}, nullptr, true},
      {"attribute not below", {iq, levelBelow, 10}, nullptr, false},
      {"attribute at least", {iq, levelAtLeast, 10}, nullptr, true},
      {"advantage not taken", {magery, levelBelow, 3}, nullptr, false},
      {"advantage below", {magery, levelBelow, 3}, [] { TakeAt(sMagery, 2); }, true},
      {"advantage at least", {magery, levelAtLeast, 3}, [] { TakeAt(sMagery, 2); }, false},
      {"skill by default only", {skill, mustBeTaken, 0},
       [] { TakeAt(sSkill, 9)->fromDefault = true; }, false},
      {"skill with points", {skill, mustBeTaken, 0}, [] { TakeAt(sSkill, 9, 1.0f); }, true},
      {"skill free points only", {skill, levelAtLeast, 12}, [] { TakeAt(sSkill, 12, 0.0f, 8.0f); },
       false},
      {"skill bought", {skill, levelAtLeast, 12}, [] { TakeAt(sSkill, 12, 8.0f); }, true},
      {"bonus absent", {mana, mustBeTaken, 0}, nullptr, false},
      {"bonus given", {mana, levelAtLeast, 2},
       [] {
         Symbol* giver = Advantage("Mana Giver", 1, 0, 1);
         giver->bonuses = nullptr;
         AddBonus(giver, "Mana Bonus", opAdd, 2);
         TakeAt(giver, 1);
       },
       true},
      {"counter below", {spells, mustBeTaken, 10}, [] { FindCounter(sCount)->count = 9; }, false},
      {"counter reached", {spells, levelBelow, 10}, [] { FindCounter(sCount)->count = 10; }, true},
      {"never defined", {never, mustBeTaken, 0}, nullptr, false},
      {"equipment", {rope, mustBeTaken, 0}, nullptr, true},
  };
  for (const Case& k : cases) {
    NewCharacter(false);
    if (k.setup != nullptr) k.setup();
    // Puts a one-item array in place of the last case's, so index 0 is the item under test.
    SetPrerequisites(subject, {{k.item.target, k.item.comparison, k.item.level}});
    EXPECT_EQ(PrerequisiteMet(subject, 0), k.met) << k.label;
  }
}

// Giving works on the items up to the first alternativeFollows: knife, axe, ST and Magery. Luck
// begins the second alternative and must stay untaken.
TEST_F(PrerequisitesTest, GivingTakesWhatTheFirstAlternativeNeeds) {
  Symbol* knife = Skill("Knife", Difficulty::PE, 1);
  Symbol* axe = Skill("Axe", Difficulty::PA, 1);
  Symbol* magery = Advantage("Magery", 15, 10, 3);
  Symbol* luck = Advantage("Luck", 15, 0, 1);
  Symbol* subject = Skill("Subject", Difficulty::PA, 1);
  SetPrerequisites(subject, {{knife, levelAtLeast, 12}, {axe, mustBeTaken, 0},
                             {Attribute("ST"), levelBelow, 14}, {magery, levelAtLeast, 2, true},
                             {luck, mustBeTaken, 0}});
  // ST at 15 breaks the condition below 14, and giving lowers it to 13, the highest value that
  // meets it.
  c().attributes[0] = 15;
  EXPECT_TRUE(GivePrerequisites(subject));
  TakenItem* given = FindTaken(knife, SymbolKind::skill);
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->level, 12);
  // A skill that must only be had is given with one point.
  ASSERT_NE(FindTaken(axe, SymbolKind::skill), nullptr);
  EXPECT_FLOAT_EQ(FindTaken(axe, SymbolKind::skill)->points, 1.0f);
  EXPECT_TRUE(PrerequisitesMet(subject));
  EXPECT_EQ(c().attributes[0], 13);
  ASSERT_NE(FindTaken(magery, SymbolKind::advantage), nullptr);
  EXPECT_EQ(FindTaken(magery, SymbolKind::advantage)->level, 2);
  EXPECT_EQ(FindTaken(luck, SymbolKind::advantage), nullptr);  // second alternative
  EXPECT_EQ(c().giveDepth, 0);
}

TEST_F(PrerequisitesTest, GivingRaisesATakenSkill) {
  Symbol* knife = Skill("Knife", Difficulty::PE, 1);
  Symbol* subject = Skill("Subject", Difficulty::PA, 1);
  SetPrerequisites(subject, {{knife, levelAtLeast, 12}});
  // The knife is taken first and stands at 10 with one point, so giving meets a skill that is
  // there but too low.
  Take(knife, 0, 0, 0, 1.0f);
  ASSERT_EQ(FindTaken(knife, SymbolKind::skill)->level, 10);
  EXPECT_TRUE(GivePrerequisites(subject));
  EXPECT_EQ(FindTaken(knife, SymbolKind::skill)->level, 12);
}

// A bonus cannot be given like an item, so giving alerts and answers false. It still goes on to
// Luck, the next item.
TEST_F(PrerequisitesTest, WhatCannotBeGivenIsLeftToTheUser) {
  Symbol* subject = Skill("Subject", Difficulty::PA, 1);
  Symbol* luck = Advantage("Luck", 15, 0, 1);
  SetPrerequisites(subject, {{Bonus("Mana Bonus"), levelAtLeast, 1}, {luck, mustBeTaken, 0}});
  EXPECT_FALSE(GivePrerequisites(subject));
  EXPECT_EQ(dialogue.alerts, std::vector<std::string>{"You'll have to handle 'Mana Bonus' yourself"});
  EXPECT_NE(FindTaken(luck, SymbolKind::advantage), nullptr);  // the rest is still given
}

TEST_F(PrerequisitesTest, CheckOffersToGiveEachItemsMissingPrerequisites) {
  Symbol* luck = Advantage("Luck", 15, 0, 1);
  Symbol* magery = Advantage("Magery", 15, 10, 3);
  Symbol* first = Spell("First", Difficulty::MH);
  Symbol* second = Spell("Second", Difficulty::MH);
  SetPrerequisites(first, {{luck, mustBeTaken, 0}});
  SetPrerequisites(second, {{magery, mustBeTaken, 0}});
  TakeAt(first, 10, 1.0f);
  TakeAt(second, 10, 1.0f);  // in front of the list: asked first
  // Second gets i, so Magery stays untaken; First gets G, which counts as g, so Luck is given.
  dialogue.Answer("iG");
  CheckPrerequisites(SymbolKind::spell);
  EXPECT_EQ(dialogue.questions,
            (std::vector<std::string>{
                "You are missing prerequisites for Second: try to <g>ive you the missing "
                "prerequisites, or <i>gnore this (g,i)?",
                "You are missing prerequisites for First: try to <g>ive you the missing "
                "prerequisites, or <i>gnore this (g,i)?"}));
  EXPECT_EQ(FindTaken(magery, SymbolKind::advantage), nullptr);
  EXPECT_NE(FindTaken(luck, SymbolKind::advantage), nullptr);
}

// Second is in front and is asked first. Its bonus cannot be given, so the check raises its own
// alert and ends; the other g is never used and First gets no Luck.
TEST_F(PrerequisitesTest, CheckStopsWhenGivingFails) {
  Symbol* luck = Advantage("Luck", 15, 0, 1);
  Symbol* first = Spell("First", Difficulty::MH);
  Symbol* second = Spell("Second", Difficulty::MH);
  SetPrerequisites(first, {{luck, mustBeTaken, 0}});
  SetPrerequisites(second, {{Bonus("Mana Bonus"), mustBeTaken, 0}});
  TakeAt(first, 10, 1.0f);
  TakeAt(second, 10, 1.0f);
  dialogue.Answer("gg");
  CheckPrerequisites(SymbolKind::spell);
  EXPECT_EQ(dialogue.questions.size(), 1u);  // the check stopped after the first item
  EXPECT_EQ(dialogue.alerts, (std::vector<std::string>{"You'll have to handle 'Mana Bonus' yourself",
                                                       "Not all the prerequisites could be given"}));
  EXPECT_EQ(FindTaken(luck, SymbolKind::advantage), nullptr);
}

using CountersTest = CharacterTest;

// The colleges counter follows colleges, not spells: with two Fire spells it stays at 1, also
// after one of them goes, and falls to 0 with the other.
TEST_F(CountersTest, CollegesAreCountedOncePerCollege) {
  Symbol* fire = Category("Fire", SymbolKind::spell);
  Symbol* fireCount = Counter("Fire Count");
  Symbol* colleges = Counter("Spell Colleges Count");
  Symbol* a = Spell("Ignite", Difficulty::MH, fire);
  Symbol* b = Spell("Fireball", Difficulty::MH, fire);
  AddCounterNode(a, fireCount);
  AddCounterNode(b, fireCount);
  // SetUp made its character before these counters were defined; a new one gets an entry for each,
  // which FindCounter then finds.
  NewCharacter(false);
  Take(a, 0, 0, 0, 1.0f);
  EXPECT_EQ(FindCounter(colleges)->count, 1);
  Take(b, 0, 0, 0, 1.0f);
  EXPECT_EQ(FindCounter(fireCount)->count, 2);
  EXPECT_EQ(FindCounter(colleges)->count, 1);
  Take(b, 0, 0, 0, -1.0f);
  EXPECT_EQ(FindCounter(colleges)->count, 1);
  Take(a, 0, 0, 0, -1.0f);
  EXPECT_EQ(FindCounter(fireCount)->count, 0);
  EXPECT_EQ(FindCounter(colleges)->count, 0);
}

// The category holds skills by its itemKind, so a spell filed in it raises its own counter but no
// college.
TEST_F(CountersTest, SkillCategoryIsNoCollege) {
  Symbol* combat = Category("Combat", SymbolKind::skill);
  Symbol* combatCount = Counter("Combat Count");
  Symbol* colleges = Counter("Spell Colleges Count");
  Symbol* spell = Spell("Strike", Difficulty::MH, combat);
  AddCounterNode(spell, combatCount);
  NewCharacter(false);
  CountItem(spell, +1);
  EXPECT_EQ(FindCounter(combatCount)->count, 1);
  EXPECT_EQ(FindCounter(colleges)->count, 0);
}

TEST_F(CountersTest, RebuildCountsOnlyLevelTwelveAndAbove) {
  Symbol* count = Counter("Spell Count");
  Symbol* low = Spell("Low", Difficulty::MH);
  Symbol* high = Spell("High", Difficulty::MH);
  AddCounterNode(low, count);
  AddCounterNode(high, count);
  NewCharacter(false);
  TakeAt(low, 11, 1.0f);
  TakeAt(high, 12, 4.0f);
  // A stale count shows that the rebuild starts from 0: adding the one spell at level 12 to it
  // would give 8.
  FindCounter(count)->count = 7;
  RebuildCounters();
  EXPECT_EQ(FindCounter(count)->count, 1);
  int entries = 0;
  for (CounterEntry* e = c().counters; e; e = e->next) ++entries;
  EXPECT_EQ(entries, 1);  // entries are made once
}

TEST_F(CountersTest, UndefinedCounterIsReportedAndIgnored) {
  Symbol* spells = Counter("Spell Count");
  Symbol* placeholder = Define("Ghost Count", SymbolKind::unknown, nullptr);
  Symbol* spell = Spell("Haunt", Difficulty::MH);
  AddCounterNode(spell, spells);
  // This node ends up in front of the Spell Count one, so the count of 1 shows that counting goes
  // on past the undefined counter.
  AddCounterNode(spell, placeholder);
  NewCharacter(false);
  CountItem(spell, +1);
  EXPECT_EQ(dialogue.alerts,
            std::vector<std::string>{"Undefined counter \"Ghost Count\" was used with \"Haunt\""});
  EXPECT_EQ(FindCounter(spells)->count, 1);
}

}  // namespace
