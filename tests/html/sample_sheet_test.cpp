// A whole sheet for a spell caster of the sample genre, written for looking at in a browser.
// Disabled: run it with QUORVINE_SHEET_DIR set and --gtest_also_run_disabled_tests to write the
// sheet there. tests/html/screenshot_sheets.py renders the sample characters' sheets.

#include <gmock/gmock.h>

#include <unistd.h>

#include <cstdlib>

#include "quorvine/state.h"
#include "sheet_b_fixture.h"

namespace {

// Builds a spell caster from the sample genre's data files and writes her sheet into a directory
// chosen by the person running the test. The genre replaces the small fixture file that the base
// class has already read, and it must be in place before a trait, skill, spell or piece of gear
// can be looked up. The helpers then feed the taking calls one item at a time, and the sheet is
// generated last, while the base class records the screen at every key wait for the final check.
class SampleSheetTest : public SheetSectionTest {
 protected:
  void ReadSampleGenre() {
    // The reset drops the symbols that the base SetUp read from sheet.dta, so names are looked up
    // among the sample genre's alone.
    ResetProgramState();
    for (const char* file : {"BASIC.DTA", "ADVANT.DTA", "SKILLS.DTA", "SPELLS.DTA", "EQUIP.DTA",
                             "RACES.DTA", "PACKAGE.DTA"})
      ASSERT_TRUE(ReadDataFile(std::string(QUORVINE_SOURCE_DIR "/data/") + file)) << file;
    // Reading packages takes items on the current character, so a new one is made once all files
    // are read.
    NewCharacter(false);
    SetRulesDialogue(&answerer);
  }
  void TearDown() override {
    // The dialogue holds a pointer to a member of this fixture, so it is cleared before the
    // fixture is destroyed.
    SetRulesDialogue(nullptr);
    SheetSectionTest::TearDown();
  }
  FixedAnswerer answerer;
  void Trait(const char* name, SymbolKind kind, int16_t level = 1) {
    Take(Find(name, kind), 0, level);
  }
  void Learn(const char* name, SymbolKind kind, float points) {
    // Level stays 0 and only points are given, so the rules work out the level.
    Take(Find(name, kind), 0, 0, 0, points);
  }
  void Gear(const char* name, int16_t quantity, char location) {
    Carry(name, quantity, location);
  }
};

TEST_F(SampleSheetTest, DISABLED_RenderSampleSheet) {
  const char* directory = std::getenv("QUORVINE_SHEET_DIR");
  ASSERT_NE(directory, nullptr) << "set QUORVINE_SHEET_DIR";
  ReadSampleGenre();
  Character& hero = c();
  SetFieldText(hero.namePrefix, "Mistress");
  SetFieldText(hero.name, "Aldra Venn");
  SetFieldText(hero.nameSuffix, "of the Grey Tower");
  SetFieldText(hero.playerName, "Sam & Robin");
  SetFieldText(hero.appearance[appearanceHeight], "5'7\"");
  SetFieldText(hero.appearance[appearanceWeight], "130 lbs.");
  SetFieldText(hero.appearance[appearanceHairColor], "black");
  SetFieldText(hero.appearance[appearanceEyeColor], "grey");
  SetFieldText(hero.background,
               "Apprenticed at nine to the tower's fire-mage, Aldra left after a quarrel over "
               "a stolen grimoire and now sells her sword and her spells along the river road.");
  SetAttribute(0, 11);
  // Index 1 is DX.
  SetAttribute(1, 12);
  SetAttribute(2, 13);
  SetAttribute(3, 11);

  Trait("Female", SymbolKind::advantage);
  Trait("Magery", SymbolKind::advantage, 2);
  Trait("Combat Reflexes", SymbolKind::advantage);
  Trait("Literacy", SymbolKind::advantage);
  Trait("Toughness", SymbolKind::advantage);
  Trait("Bad Sight", SymbolKind::disadvantage);
  Trait("Short Lifespan", SymbolKind::disadvantage, 2);
  Trait("Dislikes Cats", SymbolKind::quirk);
  Trait("Early Riser", SymbolKind::quirk);
  // A package is taken by quantity, not by level.
  Take(Find("Adventurer's Kit", SymbolKind::package), 1);

  Learn("Broadsword", SymbolKind::skill, 8.0f);
  Learn("Shield", SymbolKind::skill, 2.0f);
  Learn("Knife", SymbolKind::skill, 1.0f);
  Learn("Bow", SymbolKind::skill, 4.0f);
  Learn("Climbing", SymbolKind::skill, 2.0f);
  Learn("Swimming", SymbolKind::skill, 1.0f);
  Learn("Occultism", SymbolKind::skill, 2.0f);
  for (const char* spell : {"Ignite Fire", "Create Fire", "Shape Fire", "Purify Air", "Light",
                            "Continual Light", "Seek Water", "Foolishness", "Daze", "Haste",
                            "Apportation", "Detect Magic", "Lend Strength", "Sense Foes"})
    Learn(spell, SymbolKind::spell, 1.0f);
  Learn("Fireball", SymbolKind::spell, 4.0f);
  Learn("Flame Jet", SymbolKind::spell, 2.0f);

  Gear("Arming Sword", 1, 'a');
  Gear("Large Knife", 1, 'a');
  Gear("Dagger", 2, 'c');
  Gear("Longbow", 1, 'a');
  Gear("Arrow", 24, 'a');
  Gear("Quarterstaff", 1, 'h');
  Gear("Throwing Axe", 1, 'a');
  Gear("Boar Spear", 1, 'h');
  Gear("Chainmail Shirt", 1, 'a');
  Gear("Leather Leggings", 1, 'a');
  Gear("Medium Shield", 1, 'a');
  Gear("Spellbook", 1, 'e');

  // The sheet is written relative to the working directory, which changes here for the whole
  // process.
  ASSERT_EQ(chdir(directory), 0);
  // Ten blanks are queued beforehand to answer the key waits during generation.
  PushKeys("          ");
  GenerateSheet(false);
  // The gear above has to be heavy enough to reach at least the first encumbrance level.
  EXPECT_GE(c().encumbrance, 1);
  for (const std::string& screen : screens)
    EXPECT_THAT(screen, ::testing::Not(::testing::HasSubstr("count should"))) << screen;
}

}  // namespace
