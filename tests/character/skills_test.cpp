#include "fixture.h"

using namespace testdata;

namespace {

using SkillsTest = CharacterTest;

// Bypasses Take, so no prerequisite, minimum purchase or recalculation comes into play. The points
// go in before SkillLevel is called because it reads them from the item. The stored level is a
// snapshot: a later change to an attribute or a bonus doesn't reach it from here.
TakenItem* WithPoints(Symbol* skill, float points, float freePoints = 0.0f) {
  TakenItem* item = AddTaken(skill);
  item->points = points;
  item->freePoints = freePoints;
  item->level = SkillLevel(item);
  return item;
}

// Points buy a level relative to the attribute, which is then added. At DX 12 a P/E skill gets -1,
// +0 and +3 for 0.5, 1 and 8 points, giving 11, 12 and 15. With neither points nor a default the
// level is 0, not the bare attribute.
TEST_F(SkillsTest, LevelFromPointsDifficultyAndAttribute) {
  struct Case { const char* label; Difficulty difficulty; uint8_t basedOn; float points; int16_t level; };
  const Case cases[] = {
      {"P/E 1 point at DX 12", Difficulty::PE, 1, 1.0f, 12},
      {"P/E 0.5 point at DX 12", Difficulty::PE, 1, 0.5f, 11},
      {"P/E 8 points at DX 12", Difficulty::PE, 1, 8.0f, 15},
      {"M/H 4 points at IQ 10", Difficulty::MH, 2, 4.0f, 10},
      {"basedOn none keeps the relative level", Difficulty::MSVH, 4, 2.0f, 4},
      {"no points and no default", Difficulty::PE, 1, 0.0f, 0},
  };
  for (const Case& k : cases) {
    // Each case starts from a new character, so DX has to be set again after this call and before
    // SkillLevel reads it.
    NewCharacter(false);
    c().attributes[1] = 12;
    Symbol* skill = Skill("S", k.difficulty, k.basedOn);
    TakenItem* item = AddTaken(skill);
    item->points = k.points;
    EXPECT_EQ(SkillLevel(item), k.level) << k.label;
  }
}

// Maneuvers add their relative level to the best default, not to the attribute as such. Feint
// defaults to DX + 0, so 12 + 3 = 15. Stance stays at its default, 12 - 1 = 11: the 5 points and 3
// free points offered to it are both discarded, yet the entry is still made.
TEST_F(SkillsTest, ManeuversCountFromTheirBestDefault) {
  c().attributes[1] = 12;
  Symbol* feint = Skill("Feint", Difficulty::MAA, 1);
  AddDefault(feint, Attribute("DX"), opAdd, 0);
  Take(feint, 0, 0, 0, 2.0f);  // MA/A: 4 half points buy relative level 3
  ASSERT_NE(FindTaken(feint, SymbolKind::skill), nullptr);
  EXPECT_EQ(FindTaken(feint, SymbolKind::skill)->level, 15);
  EXPECT_FLOAT_EQ(FindTaken(feint, SymbolKind::skill)->freePoints, 0.0f);
  Symbol* stance = Skill("Stance", Difficulty::MAS, 1);
  AddDefault(stance, Attribute("DX"), opAdd, -1);
  Take(stance, 0, 0, 0, 5.0f, 0.0f, 3.0f);  // MA/S never holds points
  TakenItem* item = FindTaken(stance, SymbolKind::skill);
  ASSERT_NE(item, nullptr);
  EXPECT_FLOAT_EQ(item->points, 0.0f);
  EXPECT_FLOAT_EQ(item->freePoints, 0.0f);
  EXPECT_EQ(item->level, 11);
}

TEST_F(SkillsTest, SkillPointBonusMultipliesMentalSkillsOnly) {
  Symbol* eidetic = Advantage("Eidetic Memory", 30, 0, 1);
  AddBonus(eidetic, "Skill Point Bonus", opMultiply, 2);
  // The advantage needs its level before the skills below are added, since WithPoints computes
  // their levels at once and would miss a bonus that came later.
  AddTaken(eidetic)->level = 1;
  TakenItem* mental = WithPoints(Skill("Law", Difficulty::MA, 2), 2.0f);
  TakenItem* physical = WithPoints(Skill("Axe", Difficulty::PA, 1), 2.0f);
  TakenItem* spell = WithPoints(Spell("Light", Difficulty::MA), 2.0f);
  EXPECT_EQ(mental->level, 11);    // counts as 4 points: M/A relative +1
  EXPECT_EQ(physical->level, 10);  // P/A 2 points: relative 0
  EXPECT_EQ(spell->level, 10);     // spells are not touched
}

// BestDefault looks at the character afresh on each call, so the same skill gives 7 from DX (12 -
// 5) until the sword is taken, then 14 - 2 = 12. A default given before its source skill is taken
// is passed over, not counted as 0 less 2.
TEST_F(SkillsTest, DefaultsFromAttributesAndSkills) {
  c().attributes[1] = 12;
  Symbol* sword = Skill("Broadsword", Difficulty::PA, 1);
  Symbol* shortsword = Skill("Shortsword", Difficulty::PA, 1);
  Symbol* halved = Skill("Halved", Difficulty::PA, 1);
  AddDefault(shortsword, Attribute("DX"), opAdd, -5);
  EXPECT_EQ(BestDefault(shortsword, false), 7);
  AddDefault(shortsword, sword, opAdd, -2);
  EXPECT_EQ(BestDefault(shortsword, false), 7);  // Broadsword is not taken
  WithPoints(sword, 8.0f);                        // P/A relative +2: 14
  EXPECT_EQ(BestDefault(shortsword, false), 12);
  // Division replaces the subtraction for this default: 14 / 2 = 7.
  AddDefault(halved, sword, opDivide, 2);
  EXPECT_EQ(BestDefault(halved, false), 7);
  Symbol* negative = Skill("Negative", Difficulty::PA, 1);
  // 12 - 12 lands exactly on 0, the same value that BestDefault gives for a null skill or one
  // without a usable default, so callers can't tell these cases apart by the result.
  AddDefault(negative, Attribute("DX"), opAdd, -12);
  EXPECT_EQ(BestDefault(negative, false), 0);
  EXPECT_EQ(BestDefault(nullptr, true), 0);
}

// A category bonus reaches both skills, so passing it on through the default as well would count
// it twice. The sword's 11 gives 11 - 1 - 2 = 8 with false. With true the result is one higher, 9,
// which has the category bonus in it once.
TEST_F(SkillsTest, DefaultFromSkillOfSameCategoryLosesTheCategoryBonus) {
  Symbol* swords = Category("Swords", SymbolKind::skill);
  Symbol* sword = Skill("Broadsword", Difficulty::PA, 1, swords);
  Symbol* shortsword = Skill("Shortsword", Difficulty::PA, 1, swords);
  AddDefault(shortsword, sword, opAdd, -2);
  Symbol* school = Advantage("Sword School", 5, 0, 1);
  AddBonus(school, "Swords Bonus", opAdd, 1);
  AddTaken(school)->level = 1;
  TakenItem* taken = WithPoints(sword, 2.0f);
  EXPECT_EQ(taken->level, 11);  // 10 + 1 bonus
  EXPECT_EQ(BestDefault(shortsword, false), 8);
  EXPECT_EQ(BestDefault(shortsword, true), 9);
}

TEST_F(SkillsTest, SkillKnownOnlyByDefaultLendsNoDefault) {
  Symbol* sword = Skill("Broadsword", Difficulty::PA, 1);
  Symbol* shortsword = Skill("Shortsword", Difficulty::PA, 1);
  AddDefault(shortsword, sword, opAdd, -2);
  TakenItem* item = AddTaken(sword);
  // The level is set by hand so that there is something to lend: without the fromDefault flag, 12
  // - 2 = 10 would be the answer. The flag stops defaults from being chained, one unlearned skill
  // propping up another.
  item->level = 12;
  item->fromDefault = true;
  EXPECT_EQ(BestDefault(shortsword, false), 0);
}

// The caps apply to the source before the modifier, not to the result. DX 15 counts as 12, giving
// 12 - 5 = 7; capping the result would leave 15 - 5 = 10 untouched. In the same way the sword
// counts as 11 and lends 11 - 2 = 9, which then beats the 7 from DX.
TEST_F(SkillsTest, GenreCapsDefaults) {
  GenreRecord genre;
  genre.maximumAttributeDefault = 12;
  genre.maximumSkillDefault = 11;
  SetGenre(genre);
  c().attributes[1] = 15;
  Symbol* shortsword = Skill("Shortsword", Difficulty::PA, 1);
  AddDefault(shortsword, Attribute("DX"), opAdd, -5);
  EXPECT_EQ(BestDefault(shortsword, false), 7);
  Symbol* sword = Skill("Broadsword", Difficulty::PA, 1);
  WithPoints(sword, 16.0f);
  AddDefault(shortsword, sword, opAdd, -2);
  EXPECT_EQ(BestDefault(shortsword, false), 9);
}

// Raising an untaken skill by one step buys the cheapest way in. Without defaults that is half a
// point; with a default the skill enters at its default level, 10 - 5 = 5, for no points and is
// flagged fromDefault. A spell asked for at half a point is stored with a full one.
TEST_F(SkillsTest, NewSkillPointsFollowTheLeastPurchase) {
  Symbol* noDefaults = Skill("Alchemy", Difficulty::MVH, 2);
  Symbol* withDefaults = Skill("Climbing", Difficulty::PA, 1);
  AddDefault(withDefaults, Attribute("DX"), opAdd, -5);
  Symbol* spell = Spell("Light", Difficulty::MH);
  Take(noDefaults, 1);
  TakenItem* alchemy = FindTaken(noDefaults, SymbolKind::skill);
  ASSERT_NE(alchemy, nullptr);
  EXPECT_FLOAT_EQ(alchemy->points, 0.5f);
  Take(withDefaults, 1);
  TakenItem* climbing = FindTaken(withDefaults, SymbolKind::skill);
  ASSERT_NE(climbing, nullptr);
  EXPECT_FLOAT_EQ(climbing->points, 0.0f);
  EXPECT_TRUE(climbing->fromDefault);
  EXPECT_EQ(climbing->level, 5);
  Take(spell, 0, 0, 0, 0.5f);
  ASSERT_NE(FindTaken(spell, SymbolKind::spell), nullptr);
  EXPECT_FLOAT_EQ(FindTaken(spell, SymbolKind::spell)->points, 1.0f);
}

// One step up or down moves to the next price, not by a fixed number of points: 1 to 2 going up,
// then 2 to 1 to 0.5 going down. A step below 0.5 removes the entry, so item must not be used
// after the last Take.
TEST_F(SkillsTest, RaisingAndLoweringByLevel) {
  Symbol* knife = Skill("Knife", Difficulty::PE, 1);
  Take(knife, 0, 0, 0, 1.0f);
  Take(knife, 1);
  TakenItem* item = FindTaken(knife, SymbolKind::skill);
  ASSERT_NE(item, nullptr);
  EXPECT_FLOAT_EQ(item->points, 2.0f);
  EXPECT_EQ(item->level, 11);
  Take(knife, -1);
  Take(knife, -1);
  EXPECT_FLOAT_EQ(item->points, 0.5f);
  Take(knife, -1);
  EXPECT_EQ(FindTaken(knife, SymbolKind::skill), nullptr);
}

TEST_F(SkillsTest, SettingALevelCountsTheBonuses) {
  Symbol* knife = Skill("Knife", Difficulty::PE, 1);
  Symbol* giver = Advantage("Knife Master", 5, 0, 1);
  AddBonus(giver, "Knife Bonus", opAdd, 2);
  AddTaken(giver)->level = 1;
  Take(knife, 0, 0, 0, 1.0f);
  // The third argument is the level wanted, with bonuses included. Knife already stands at 10 + 2
  // = 12 for its 1 point, so 14 needs relative +2. Ignoring the bonus would buy +4 instead.
  Take(knife, 0, 14);
  TakenItem* item = FindTaken(knife, SymbolKind::skill);
  ASSERT_NE(item, nullptr);
  EXPECT_FLOAT_EQ(item->points, 4.0f);  // relative +2 costs 4 points
  EXPECT_EQ(item->level, 14);
}

// Climbing is held at default, so raising DX by 4 must move it without another Take of the skill:
// 14 - 5 = 9.
TEST_F(SkillsTest, RecalcDefaultsKeepsDefaultSkillsCurrent) {
  Symbol* climbing = Skill("Climbing", Difficulty::PA, 1);
  AddDefault(climbing, Attribute("DX"), opAdd, -5);
  Take(climbing, 1);
  TakenItem* item = FindTaken(climbing, SymbolKind::skill);
  ASSERT_NE(item, nullptr);
  Take(Attribute("DX"), 4);
  EXPECT_EQ(item->level, 9);
  // The default level of 9 is relative -5 for P/A: worth no points at all.
  EXPECT_FLOAT_EQ(item->freePoints, 0.0f);
}

TEST_F(SkillsTest, ImprovedSkillWhoseDefaultFallsToNothingLosesTheMark) {
  Symbol* climbing = Skill("Climbing", Difficulty::PA, 1);
  AddDefault(climbing, Attribute("IQ"), opAdd, -1);
  Take(climbing, 1);
  Take(climbing, 1);  // improved from IQ-1 at IQ 10: relative -1, worth a point
  TakenItem* item = FindTaken(climbing, SymbolKind::skill);
  ASSERT_NE(item, nullptr);
  EXPECT_FLOAT_EQ(item->points, 1.0f);
  EXPECT_FLOAT_EQ(item->freePoints, 1.0f);
  EXPECT_TRUE(item->fromDefault);
  Take(Attribute("IQ"), -4);  // the default falls to relative -5: worth nothing
  EXPECT_FLOAT_EQ(item->points, 1.0f);
  EXPECT_FLOAT_EQ(item->freePoints, 0.0f);
  EXPECT_FALSE(item->fromDefault);
  EXPECT_EQ(item->level, 9);
}

// Free points of a skill without defaults are the character's own, not a default's.
TEST_F(SkillsTest, SkillWithoutDefaultsKeepsItsFreePoints) {
  Symbol* knife = Skill("Knife", Difficulty::PE, 1);
  Take(knife, 0, 0, 0, 0.0f, 0.0f, 0.2f);
  TakenItem* item = FindTaken(knife, SymbolKind::skill);
  ASSERT_NE(item, nullptr);
  RecalcDefaults();
  EXPECT_FLOAT_EQ(item->points, 0.0f);
  EXPECT_FLOAT_EQ(item->freePoints, 0.2f);
  EXPECT_FALSE(item->fromDefault);
}

// Either case of n refuses, and g gives the prerequisite along with the spell. A key outside the
// offered ones, such as x, acts like a: the spell is taken and the prerequisite stays missing.
TEST_F(SkillsTest, MissingPrerequisitesAskTheUser) {
  Symbol* magery = Advantage("Magery", 15, 10, 3);
  Symbol* fireball = Spell("Fireball", Difficulty::MH);
  SetPrerequisites(fireball, {{magery, mustBeTaken, 0}});
  struct Case { const char* keys; bool spellTaken; bool mageryTaken; };
  const Case cases[] = {{"n", false, false}, {"N", false, false}, {"a", true, false},
                        {"x", true, false},  {"g", true, true}};
  for (const Case& k : cases) {
    NewCharacter(false);
    // Questions pile up in the dialogue, so they are cleared for each case; otherwise the
    // comparison with a single question would fail from the second case on.
    dialogue.Clear();
    dialogue.Answer(k.keys);
    Take(fireball, 0, 0, 0, 1.0f);
    EXPECT_EQ(dialogue.questions,
              std::vector<std::string>{
                  "You are missing prerequisites: <a>llow it without the prerequisites, try to "
                  "<g>ive you the missing prerequisites, or <n>ot take this (a,g,n)?"})
        << k.keys;
    EXPECT_EQ(FindTaken(fireball, SymbolKind::spell) != nullptr, k.spellTaken) << k.keys;
    EXPECT_EQ(FindTaken(magery, SymbolKind::advantage) != nullptr, k.mageryTaken) << k.keys;
  }
}

// A bonus can't be handed out as a prerequisite, so choosing g fails. The alerts come in order,
// first the item that couldn't be given and then the overall result, and the spell is left out
// rather than taken without its prerequisite.
TEST_F(SkillsTest, FailedGiveLeavesTheSkillUntaken) {
  Symbol* fireball = Spell("Fireball", Difficulty::MH);
  Symbol* mana = Bonus("Mana Bonus");
  SetPrerequisites(fireball, {{mana, levelAtLeast, 1}});
  dialogue.Answer("g");
  Take(fireball, 0, 0, 0, 1.0f);
  EXPECT_EQ(dialogue.alerts, (std::vector<std::string>{"You'll have to handle 'Mana Bonus' yourself",
                                                       "Not all the prerequisites could be given"}));
  EXPECT_EQ(FindTaken(fireball, SymbolKind::spell), nullptr);
}

// The spell arrives two gives deep: the talent gives the package, which gives the spell. No answer
// is queued here, because nested takes settle prerequisites by themselves. Magery goes up to 2,
// just enough for levelAtLeast 2.
TEST_F(SkillsTest, AutomaticTakesGiveMissingPrerequisitesWithoutAsking) {
  Symbol* magery = Advantage("Magery", 15, 10, 3);
  Symbol* fireball = Spell("Fireball", Difficulty::MH);
  SetPrerequisites(fireball, {{magery, levelAtLeast, 2}});
  Symbol* wizard = Package("Wizard", 40.0f);
  AddGives(wizard, fireball, 1);
  Symbol* talent = Advantage("Fire Talent", 10, 0, 1);
  AddGives(talent, wizard, 1);
  Take(talent, 1);
  TakenItem* item = FindTaken(magery, SymbolKind::advantage);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->level, 2);
  ASSERT_NE(FindTaken(fireball, SymbolKind::spell), nullptr);
}

// Half a point puts the knife at level 9, yet the counter moves by 1, not by 9 or 0.5. The step
// down from half a point removes the skill and takes the 1 back.
TEST_F(SkillsTest, TakingSkillsCountsThemWithoutRegardToLevel) {
  Symbol* count = Counter("Skill Count");
  Symbol* knife = Skill("Knife", Difficulty::PE, 1);
  AddCounterNode(knife, count);
  // The new character is started after the counter and its node are defined, so it begins with
  // both known.
  NewCharacter(false);
  Take(knife, 0, 0, 0, 0.5f);
  EXPECT_EQ(FindCounter(count)->count, 1);
  Take(knife, -1);
  EXPECT_EQ(FindCounter(count)->count, 0);
}

TEST_F(SkillsTest, TakingBackFreePointsOfAnAbsentSkillAddsNothing) {
  Symbol* knife = Skill("Knife", Difficulty::PE, 1);
  Take(knife, 0, 0, 0, 0.0f, 0.0f, -1.0f);
  EXPECT_EQ(FindTaken(knife, SymbolKind::skill), nullptr);
}

// Basic speed is (DX + HT) / 4, here (12 + 11) / 4 = 5.75, and move drops the fraction. The move
// bonus raises dodge too, since both end at 6.
TEST_F(SkillsTest, MovementFollowsDexterityAndHealth) {
  Take(Attribute("DX"), 2);
  Take(Attribute("HT"), 1);
  EXPECT_FLOAT_EQ(c().basicSpeed, 5.75f);
  EXPECT_EQ(c().move, 5);
  EXPECT_EQ(c().dodge, 5);
  Symbol* runner = Advantage("Runner", 5, 0, 1);
  AddBonus(runner, "Move Bonus", opAdd, 1);
  Take(runner, 1);
  RecalcMovement();
  EXPECT_EQ(c().move, 6);
  EXPECT_EQ(c().dodge, 6);
}

}  // namespace

TEST_F(SkillsTest, LevelsSettleWhenSkillsFeedEachOtherThroughBonuses) {
  // Beta's level counts toward "Alpha Bonus" (level / 10); Alpha sorts first.
  Symbol* alpha = Skill("Alpha", Difficulty::PE, 1);
  Symbol* beta = Skill("Beta", Difficulty::PE, 1);
  // On a skill the number divides its level, so 10 passes on a tenth: 10 / 10 = 1, which makes
  // Alpha 11. On the advantages above the same argument is the amount added at level 1.
  AddBonus(beta, "Alpha Bonus", opAdd, 10);
  SetAutoRecalc(false);  // as a save file is read: values are only stored
  Take(alpha, 0, 0, 0, 0.0f, 1.0f);
  Take(beta, 0, 0, 0, 0.0f, 1.0f);
  SortTaken(SymbolKind::skill);
  SetAutoRecalc(true);
  RecalcSkills();
  EXPECT_EQ(FindTaken(beta, SymbolKind::skill)->level, 10);
  EXPECT_EQ(FindTaken(alpha, SymbolKind::skill)->level, 11);
}

namespace {

// Returns -1 for a skill that isn't taken, which keeps it apart from a taken skill at level 0.
int16_t LevelOf(Symbol* skill) {
  const TakenItem* item = FindTaken(skill, skill->kind);
  return item != nullptr ? item->level : int16_t{-1};
}

// Stores the skills as a save file is read (levels not computed), in the order given, each new
// one heading its list, so the last one given ends first in the list.
void TakeAsLoaded(std::initializer_list<std::pair<Symbol*, float>> skills) {
  // Recalculation is switched back on but not run, so the caller has to call RecalcSkills before
  // it reads a level.
  SetAutoRecalc(false);
  for (const auto& [skill, points] : skills) Take(skill, 0, 0, 0, 0.0f, points);
  SetAutoRecalc(true);
}

}  // namespace

// Each skill's level feeds the next one's through a bonus or a default, and each skill sits
// before the one that feeds it in the list: one recalculation gives the settled levels.
TEST_F(SkillsTest, ChainsAgainstListOrderSettleInOneRecalculation) {
  struct Case {
    const char* label;
    bool byDefault;  // the third link is a default (the third skill has no points)
    int16_t levels[5];
  };
  // With 1 point each link is worth 10 plus the level of the one before. In the second row the
  // third link is 20 - 2 = 18, and the next ones follow as 10 + 18 = 28 and 10 + 28 = 38.
  const Case cases[] = {
      {"bonuses", false, {10, 20, 30, 40, 50}},
      {"bonuses and a default", true, {10, 20, 18, 28, 38}},
  };
  for (const Case& k : cases) {
    NewCharacter(false);
    Symbol* s[5];
    // The label is part of the name, so the second case gets symbols of its own and the bonuses
    // attached in the first don't reach them.
    for (int i = 0; i < 5; ++i)
      s[i] = Skill(std::string("Link ") + k.label + char('1' + i), Difficulty::PE, 1);
    for (int i = 0; i < 4; ++i) {
      if (k.byDefault && i == 1) {
        AddDefault(s[2], s[1], opAdd, -2);  // held at default: the second level less 2
        continue;
      }
      // The level counts whole toward "<next> Bonus".
      AddBonus(s[i], std::string(s[i + 1]->name) + " Bonus", opAdd, 1);
    }
    TakeAsLoaded({{s[0], 1.0f}, {s[1], 1.0f}, {s[2], k.byDefault ? 0.0f : 1.0f},
                  {s[3], 1.0f}, {s[4], 1.0f}});
    // The loading path only stores values, so the mark for a skill held at default is set by hand
    // before the recalculation.
    if (k.byDefault) FindTaken(s[2], SymbolKind::skill)->fromDefault = true;
    RecalcSkills();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(LevelOf(s[i]), k.levels[i]) << k.label << " " << i;
    // A second run has to start from the points again; adding a bonus on top of the stored level
    // would push the second link from 20 to 30 or beyond.
    RecalcSkills();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(LevelOf(s[i]), k.levels[i]) << k.label << " again";
  }
}

// Levels that feed each other in a cycle are evaluated once each in list order, a member not
// yet evaluated counting 0: bounded, and the same however often or by whatever change they
// are recalculated.
TEST_F(SkillsTest, CyclesGiveTheSinglePassLevelsEveryTime) {
  Symbol* first = Skill("First", Difficulty::PE, 1);
  Symbol* second = Skill("Second", Difficulty::PE, 1);
  AddBonus(first, "Second Bonus", opAdd, 1);
  AddBonus(second, "First Bonus", opAdd, 1);
  Symbol* self = Skill("Self", Difficulty::PE, 1);
  AddBonus(self, "Self Bonus", opAdd, 2);  // half its own level back to itself
  Symbol* reader = Skill("Reader", Difficulty::PE, 1);
  AddBonus(second, "Reader Bonus", opAdd, 10);  // fed by the cycle, outside it
  TakeAsLoaded({{second, 1.0f}, {first, 1.0f}, {self, 1.0f}, {reader, 1.0f}});
  SortTaken(SymbolKind::skill);  // First, Reader, Second, Self
  // First is evaluated before Second and sees 0, so it is 10; Second then gets 10 + 10 = 20, and
  // Self sees 0 for itself. Reader precedes Second in the list but isn't part of the cycle, so it
  // waits for the settled 20 and gets 10 + 20 / 10 = 12.
  auto expectSinglePass = [&](const char* after) {
    EXPECT_EQ(LevelOf(first), 10) << after;
    EXPECT_EQ(LevelOf(second), 20) << after;
    EXPECT_EQ(LevelOf(self), 10) << after;
    EXPECT_EQ(LevelOf(reader), 12) << after;
  };
  RecalcSkills();
  expectSinglePass("loading");
  for (int i = 0; i < 20; ++i) RecalcSkills();
  expectSinglePass("twenty recalculations");
  // DX 11 gives First 11 and Second 11 + 11 = 22. Going back down must restore the old numbers
  // exactly, with no trace of the levels in between.
  Take(Attribute("DX"), +1);
  EXPECT_EQ(LevelOf(first), 11);
  EXPECT_EQ(LevelOf(second), 22);
  Take(Attribute("DX"), -1);
  expectSinglePass("DX up and down");
  Take(first, 0, 0, 0, 1.0f);
  Take(first, 0, 0, 0, -1.0f);
  expectSinglePass("points on and off");
}

// The graph follows takes and drops: a cycle broken by dropping a member gives the chain's
// levels, and one closed by a new take the cycle's.
TEST_F(SkillsTest, OrderFollowsTakesAndDrops) {
  Symbol* a = Skill("A", Difficulty::PE, 1);
  Symbol* b = Skill("B", Difficulty::PE, 1);
  Symbol* x = Skill("X", Difficulty::PE, 1);
  AddBonus(a, "B Bonus", opAdd, 1);
  AddBonus(b, "X Bonus", opAdd, 1);
  AddBonus(x, "A Bonus", opAdd, 1);
  Take(a, 0, 0, 0, 1.0f);
  Take(b, 0, 0, 0, 1.0f);
  EXPECT_EQ(LevelOf(b), 20);  // fed by A
  // X heads the list, then B, then A: X and B see their feeders not yet evaluated.
  Take(x, 0, 0, 0, 1.0f);
  EXPECT_EQ(LevelOf(x), 10);
  EXPECT_EQ(LevelOf(b), 10);
  EXPECT_EQ(LevelOf(a), 20);
  // Taking away its only point removes B and opens the cycle. A still reads X, so it stays at 10 +
  // 10 = 20, and the next point on X passes straight through to it.
  Take(b, 0, 0, 0, -1.0f);  // dropped: X feeds A, and nothing feeds X
  EXPECT_EQ(LevelOf(b), -1);
  EXPECT_EQ(LevelOf(x), 10);
  EXPECT_EQ(LevelOf(a), 20);
  Take(x, 0, 0, 0, 1.0f);  // X at 11 raises A at once
  EXPECT_EQ(LevelOf(a), 21);
}
