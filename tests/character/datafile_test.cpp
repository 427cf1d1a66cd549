// The rules over a small data file read by the real reader.

#include "fixture.h"
#include "gurpsdat/gurpsdat.h"

namespace {

class DataFileRulesTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    ASSERT_TRUE(ReadDataFile(QUORVINE_SOURCE_DIR "/tests/fixtures/character/rules.dta"));
  }
  static Symbol* Find(const char* name, SymbolKind kind) { return Lookup(name, kind); }
};

TEST_F(DataFileRulesTest, PackageCostCountsWhatItAddsToThoseBefore) {
  Symbol* soldier = Find("Soldier", SymbolKind::package);
  Symbol* veteran = Find("Veteran", SymbolKind::package);
  ASSERT_NE(soldier, nullptr);
  ASSERT_NE(veteran, nullptr);
  // The package's own value, and the points of what it gives beyond the packages before it.
  EXPECT_FLOAT_EQ(soldier->pointCost, 25.0f + 2.0f);
  EXPECT_FLOAT_EQ(veteran->pointCost, 30.0f + 2.0f + 15.0f);
  EXPECT_EQ(soldier->packageValueB, -100);
}

TEST_F(DataFileRulesTest, SpellsCountTowardTheirCollegeAndPrerequisitesAreAsked) {
  NewCharacter(false);
  Symbol* ignite = Find("Ignite", SymbolKind::spell);
  Symbol* fireball = Find("Fireball", SymbolKind::spell);
  ASSERT_NE(fireball, nullptr);
  dialogue.Answer("g");
  Take(fireball, 0, 0, 0, 1.0f);
  ASSERT_NE(FindTaken(fireball, SymbolKind::spell), nullptr);
  ASSERT_NE(FindTaken(ignite, SymbolKind::spell), nullptr);  // given at the level asked
  EXPECT_EQ(FindTaken(ignite, SymbolKind::spell)->level, 10);
  EXPECT_EQ(FindCounter(Find("Spell Count", SymbolKind::counter))->count, 2);
  EXPECT_EQ(FindCounter(Find("Fire Count", SymbolKind::counter))->count, 2);
  EXPECT_EQ(FindCounter(Find("Spell Colleges Count", SymbolKind::counter))->count, 1);
}

}  // namespace

// Packages whose items would ask: a spell with missing prerequisites, an advantage with
// modifiers, spells counting toward counters never defined.
class AskingPackagesTest : public CharacterTest {};

TEST_F(AskingPackagesTest, ReadingMeasuresOnItsOwnCharacterAndNeverAsks) {
  Symbol* dx = Lookup("DX", SymbolKind::attribute);
  Take(dx, 2);
  SetFieldText(c().name, "Edited");
  const float editedPoints = PointsByKind(SymbolKind::unknown);

  ASSERT_TRUE(ReadDataFile(QUORVINE_FIXTURES "/gurpsdat/asking/ASKING.DTA"));

  Symbol* fireMage = Lookup("Fire Mage", SymbolKind::package);
  Symbol* luckyMage = Lookup("Lucky Mage", SymbolKind::package);
  ASSERT_NE(fireMage, nullptr);
  ASSERT_NE(luckyMage, nullptr);
  // Fire Mage: its 20, Fireball at M/H -1 (2 points) taken without its prerequisites, Luck 15.
  EXPECT_FLOAT_EQ(fireMage->pointCost, 20.0f + 2.0f + 15.0f);
  // Lucky Mage, on top of Fire Mage: its 12, 2 more points of Fireball, Luck already at its
  // one level, Magery at level 2 (15 + 10).
  EXPECT_FLOAT_EQ(luckyMage->pointCost, 12.0f + 2.0f + 0.0f + 25.0f);
  // Nothing was asked or shown, and the character being edited is as it was.
  EXPECT_TRUE(dialogue.questions.empty());
  EXPECT_TRUE(dialogue.alerts.empty());
  EXPECT_TRUE(dialogue.reminders.empty());
  EXPECT_EQ(FieldText(c().name), "Edited");
  EXPECT_EQ(c().attributes[1], 12);
  EXPECT_FLOAT_EQ(PointsByKind(SymbolKind::unknown), editedPoints);
  for (TakenNode* list : c().taken) EXPECT_EQ(list, nullptr);
}

TEST_F(AskingPackagesTest, TheSamePackagesTakenWhileEditingStillAsk) {
  ASSERT_TRUE(ReadDataFile(QUORVINE_FIXTURES "/gurpsdat/asking/ASKING.DTA"));
  NewCharacter(false);
  dialogue.Answer("a");
  Take(Lookup("Fire Mage", SymbolKind::package), 1);
  EXPECT_EQ(dialogue.questions.size(), 1u);
  EXPECT_EQ(dialogue.reminders.size(), 1u);
  EXPECT_FALSE(dialogue.alerts.empty());  // the undefined counters
  EXPECT_FLOAT_EQ(PointsByKind(SymbolKind::unknown), 37.0f);
}

// The attribute costs of what a package gives hang on skill levels here: the measurement
// recalculates the levels the package changes before comparing them.
class PackageCostTest : public CharacterTest {};

TEST_F(PackageCostTest, CountsTheAttributeCostsThatSkillLevelsChange) {
  ASSERT_TRUE(ReadDataFile(QUORVINE_SOURCE_DIR "/tests/fixtures/character/levels.dta"));
  const std::pair<const char*, float> expected[] = {
      {"Brawler", -28.0f}, {"Acrobat", 20.0f}, {"Grappler", 13.0f}};
  for (const auto& [name, cost] : expected) {
    const Symbol* package = Lookup(name, SymbolKind::package);
    ASSERT_NE(package, nullptr) << name;
    EXPECT_FLOAT_EQ(package->pointCost, cost) << name;
  }
}
