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
  PushKeys("g");
  Take(fireball, 0, 0, 0, 1.0f);
  ASSERT_NE(FindTaken(fireball, SymbolKind::spell), nullptr);
  ASSERT_NE(FindTaken(ignite, SymbolKind::spell), nullptr);  // given at the level asked
  EXPECT_EQ(FindTaken(ignite, SymbolKind::spell)->level, 10);
  EXPECT_EQ(FindCounter(Find("Spell Count", SymbolKind::counter))->count, 2);
  EXPECT_EQ(FindCounter(Find("Fire Count", SymbolKind::counter))->count, 2);
  EXPECT_EQ(FindCounter(Find("Spell Colleges Count", SymbolKind::counter))->count, 1);
}

}  // namespace
