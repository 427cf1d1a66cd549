/*
 * Checks the record of the character: how a new one starts, how taken items are listed, found,
 * filtered and sorted, and how points are summed. Most tests put items on the lists with AddTaken
 * rather than Take, and set the fields that matter by hand. AddTaken puts each item in front, so a
 * list runs in reverse order of adding until SortTaken orders it.
 */
#include <string>
#include <vector>

#include "fixture.h"

using namespace testdata;

namespace {

std::vector<std::string> Names(SymbolKind kind) {
  std::vector<std::string> names;
  ForEachTaken(kind, nullptr, [&names](TakenItem* item) {
    names.emplace_back(item->symbol->name);
    return true;
  });
  return names;
}

using RecordTest = CharacterTest;

// A changed attribute, a prefix and a taken skill come first, so the values below show that
// NewCharacter clears an old character and does not merely start from an empty one.
TEST_F(RecordTest, NewCharacterIsBlankAndDated) {
  c().attributes[0] = 15;
  SetFieldText(c().namePrefix, "Sir");
  AddTaken(Skill("Axe", Difficulty::PA, 1));
  NewCharacter(true);
  EXPECT_EQ(FieldText(c().name), "None");
  EXPECT_EQ(FieldText(c().playerName), "None");
  EXPECT_EQ(FieldText(c().namePrefix), "");
  EXPECT_TRUE(c().isTemplate);
  EXPECT_EQ(std::string(c().dateCreated, 8), "01/03/05");
  for (int16_t value : c().attributes) EXPECT_EQ(value, 10);
  EXPECT_FLOAT_EQ(c().basicSpeed, 5.0f);
  EXPECT_EQ(c().move, 5);
  EXPECT_EQ(c().dodge, 5);
  for (TakenNode* list : c().taken) EXPECT_EQ(list, nullptr);
  EXPECT_TRUE(c().autoRecalc);
  EXPECT_EQ(c().giveDepth, 0);
}

TEST_F(RecordTest, NewCharacterMakesOneCounterEntryPerCounter) {
  Symbol* spells = Counter("Spell Count");
  Symbol* colleges = Counter("Spell Colleges Count");
  // SetUp's character is older than both counters, so a new one is needed to have entries for
  // them.
  NewCharacter(false);
  ASSERT_NE(FindCounter(spells), nullptr);
  ASSERT_NE(FindCounter(colleges), nullptr);
  int entries = 0;
  for (CounterEntry* e = c().counters; e; e = e->next) ++entries;
  EXPECT_EQ(entries, 2);
}

// Bonuses and attributes are not kept as taken items, so the answer is null for them, as for a
// null symbol. The kind must also fit: Axe taken as a skill is not found as a spell.
TEST_F(RecordTest, FindTakenAnswersOnlyForTakenKinds) {
  Symbol* bonus = Bonus("ST Bonus");
  Symbol* st = Attribute("ST");
  EXPECT_EQ(FindTaken(bonus, SymbolKind::bonus), nullptr);
  EXPECT_EQ(FindTaken(st, SymbolKind::attribute), nullptr);
  EXPECT_EQ(FindTaken(nullptr, SymbolKind::skill), nullptr);
  Symbol* axe = Skill("Axe", Difficulty::PA, 1);
  TakenItem* item = AddTaken(axe);
  EXPECT_EQ(FindTaken(axe, SymbolKind::skill), item);
  EXPECT_EQ(FindTaken(axe, SymbolKind::spell), nullptr);
}

TEST_F(RecordTest, AddTakenClearsAndPutsInFrontRemoveUnlinks) {
  Symbol* rope = Equipment("Rope");
  Symbol* torch = Equipment("Torch");
  AddTaken(rope);
  TakenItem* item = AddTaken(torch);
  EXPECT_EQ(Names(SymbolKind::equipment), (std::vector<std::string>{"Torch", "Rope"}));
  EXPECT_EQ(item->sortChar, 255);
  EXPECT_EQ(item->inUse, carriedAlways);
  EXPECT_EQ(item->quantity, 0);
  EXPECT_EQ(item->kind, SymbolKind::equipment);
  RemoveTaken(item);
  EXPECT_EQ(Names(SymbolKind::equipment), (std::vector<std::string>{"Rope"}));
}

TEST_F(RecordTest, ForEachTakenFiltersByCategoryAndStops) {
  Symbol* combat = Category("Combat", SymbolKind::skill);
  AddTaken(Skill("Axe", Difficulty::PA, 1, combat));
  AddTaken(Skill("Cooking", Difficulty::ME, 2));
  AddTaken(Skill("Bow", Difficulty::PH, 1, combat));
  std::vector<std::string> seen;
  ForEachTaken(SymbolKind::skill, combat, [&seen](TakenItem* item) {
    seen.emplace_back(item->symbol->name);
    return true;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"Bow", "Axe"}));
  int visits = 0;
  // Returning false ends the walk: the second call makes visits 2, so the third skill is not
  // reached.
  ForEachTaken(SymbolKind::skill, nullptr, [&visits](TakenItem*) { return ++visits < 2; });
  EXPECT_EQ(visits, 2);
}

// The keys are compared in the order location, sortChar, category, name. Lamp leads with 'B',
// which is below 255; Dagger has no category and comes before Arms and Tools; Axe and Saw fall
// back to their names. Zither has the lowest sortChar, yet its location puts it behind everything
// always carried, and Club in the pack is last.
TEST_F(RecordTest, SortEquipmentByLocationKeyCategoryName) {
  Symbol* tools = Category("Tools", SymbolKind::equipment);
  Symbol* arms = Category("Arms", SymbolKind::equipment);
  struct Item { const char* name; Symbol* category; uint8_t inUse; uint8_t sortChar; };
  const Item items[] = {
      {"Zither", nullptr, carriedConcealed, 'A'}, {"Saw", tools, carriedAlways, 255},
      {"Axe", tools, carriedAlways, 255},         {"Sword", arms, carriedAlways, 255},
      {"Dagger", nullptr, carriedAlways, 255},    {"Lamp", nullptr, carriedAlways, 'B'},
      {"Club", arms, carriedInPack, 255}};
  for (const Item& spec : items) {
    TakenItem* item = AddTaken(Equipment(spec.name, spec.category));
    item->inUse = spec.inUse;
    item->sortChar = spec.sortChar;
  }
  SortTaken(SymbolKind::equipment);
  EXPECT_EQ(Names(SymbolKind::equipment),
            (std::vector<std::string>{"Lamp", "Dagger", "Sword", "Axe", "Saw", "Zither", "Club"}));
}

TEST_F(RecordTest, SortSkillsUncategorisedFirstThenCategoryThenName) {
  Symbol* social = Category("Social", SymbolKind::skill);
  Symbol* combat = Category("Combat", SymbolKind::skill);
  // The casts give every pair the same type, which the braced list needs.
  for (auto [name, category] : {std::pair{"Savoir-Faire", social}, std::pair{"Axe", combat},
                                std::pair{"Zoology", static_cast<Symbol*>(nullptr)},
                                std::pair{"Acting", social}, std::pair{"Bow", combat},
                                std::pair{"Cooking", static_cast<Symbol*>(nullptr)}})
    AddTaken(Skill(name, Difficulty::PA, 1, category));
  SortTaken(SymbolKind::skill);
  EXPECT_EQ(Names(SymbolKind::skill), (std::vector<std::string>{"Cooking", "Zoology", "Axe",
                                                                "Bow", "Acting", "Savoir-Faire"}));
}

TEST_F(RecordTest, SortAdvantagesByNameAlone) {
  for (const char* name : {"Luck", "Ally", "Toughness", "Charisma"}) AddTaken(Advantage(name, 5, 5, 1));
  SortTaken(SymbolKind::advantage);
  EXPECT_EQ(Names(SymbolKind::advantage),
            (std::vector<std::string>{"Ally", "Charisma", "Luck", "Toughness"}));
}

// Both symbols have techLevel set, so only the kind decides about the suffix.
TEST_F(RecordTest, DisplayNameAddsTechLevelForSkillsOnly) {
  Symbol* guns = Skill("Guns", Difficulty::PE, 1);
  guns->techLevel = true;
  Symbol* spell = Spell("Light", Difficulty::MH);
  spell->techLevel = true;
  EXPECT_STREQ(DisplayName(AddTaken(guns)), "Guns/TL");
  EXPECT_STREQ(DisplayName(AddTaken(spell)), "Light");
}

// 1.45 is near enough to 1.5 to count as it, 1.35 drops to 1.0, and the 7 free points add nothing.
// Each case needs a new character, since the sum would otherwise include the earlier items.
TEST_F(RecordTest, SkillPointsCountToTheHalfPointBelowWithTolerance) {
  struct Case { float points; float freePoints; float counted; };
  const Case cases[] = {{1.45f, 0.0f, 1.5f}, {1.35f, 0.0f, 1.0f}, {0.5f, 7.0f, 0.5f},
                        {2.0f, 0.0f, 2.0f}};
  for (const Case& k : cases) {
    NewCharacter(false);
    TakenItem* item = AddTaken(Skill("Axe", Difficulty::PA, 1));
    item->points = k.points;
    item->freePoints = k.freePoints;
    EXPECT_FLOAT_EQ(PointsByKind(SymbolKind::skill), k.counted) << k.points;
  }
}

TEST_F(RecordTest, TotalsByKindAndWithoutDisadvantages) {
  c().attributes[0] = 13;                                           // 30
  AddTaken(Advantage("Luck", 15, 0, 1))->level = 1;                 // 15
  AddTaken(Advantage("Greed", -15, 0, 1, SymbolKind::disadvantage))->level = 1;
  AddTaken(Advantage("Hums", -1, 0, 1, SymbolKind::quirk))->level = 1;
  AddTaken(Spell("Light", Difficulty::MH))->points = 1.0f;
  AddTaken(Package("Soldier", 25.0f))->level = 1;
  EXPECT_FLOAT_EQ(PointsByKind(SymbolKind::attribute), 30.0f);
  EXPECT_FLOAT_EQ(PointsByKind(SymbolKind::disadvantage), -15.0f);
  EXPECT_FLOAT_EQ(PointsWithoutDisadvantages(SymbolKind::disadvantage), 0.0f);
  EXPECT_FLOAT_EQ(PointsByKind(SymbolKind::package), 25.0f);
  // The kind unknown asks for all kinds together, 55 here. Without disadvantages the -15 and the
  // quirk's -1 both drop out, which leaves 71.
  EXPECT_FLOAT_EQ(PointsByKind(SymbolKind::unknown), 30 + 15 - 15 - 1 + 1 + 25);
  EXPECT_FLOAT_EQ(PointsWithoutDisadvantages(SymbolKind::unknown), 30 + 15 + 1 + 25);
}

// The attribute at 8 costs -15 points and stays in the sum although it is negative; only the
// disadvantage and the quirk are left out.
TEST_F(RecordTest, OnlyDisadvantagesLeaveTheAttributeTotal) {
  c().attributes[1] = 8;
  AddTaken(Advantage("Greed", -15, 0, 1, SymbolKind::disadvantage))->level = 1;
  AddTaken(Advantage("Hums", -1, 0, 1, SymbolKind::quirk))->level = 1;
  EXPECT_FLOAT_EQ(PointsWithoutDisadvantages(SymbolKind::unknown), -15.0f);
}

TEST_F(RecordTest, TakeOfAKindThatCannotBeTakenDoesNothing) {
  Take(Bonus("ST Bonus"), 1);
  Take(Counter("Spell Count"), 1);
  // Looks at every list, since an item of a wrong kind could land in any of them.
  for (TakenNode* list : c().taken) EXPECT_EQ(list, nullptr);
}

}  // namespace
