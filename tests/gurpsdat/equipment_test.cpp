// Equipment and package lines.

#include <string>

#include "equip/equip.h"
#include "support.h"

namespace {

constexpr char costError[] = "No item cost found for %1, proper form is 'cost, weight' (e.g., '10, 100')";
constexpr char weightError[] = "No item weight found for %1, proper form is 'cost, weight' (e.g., '10, 100')";

// The message must contain "%1": without it, find returns npos and replace throws
// std::out_of_range.
std::string With(const char* message, const std::string& argument) {
  std::string text = message;
  return text.replace(text.find("%1"), 2, argument);
}

// The type and category lines apply to the item lines that follow. The fields are name, weapon
// text, "cost, weight", skill, bonuses and extra categories, and a blank after the comma in "1, 1"
// is accepted.
TEST_F(DataFileTest, PlainEquipment) {
  EXPECT_TRUE(Read("type equipment\ncategory Gear\nTorch;;1, 1\nRing;;100,0.1;;+1 Luck Bonus;Magic Items,Rings\n"));
  Symbol* torch = Find("Torch", SymbolKind::equipment);
  ASSERT_NE(torch, nullptr);
  EXPECT_EQ(torch->cost, 1);
  EXPECT_EQ(torch->weight, 1.0f);
  // An empty second field leaves the pointer null and does not store an empty string.
  EXPECT_EQ(torch->weaponText, nullptr);
  EXPECT_EQ(torch->weaponType, 3);
  Symbol* ring = Find("Ring", SymbolKind::equipment);
  EXPECT_EQ(ring->cost, 100);
  EXPECT_EQ(ring->weight, 0.1f);
  ASSERT_NE(ring->bonuses, nullptr);
  EXPECT_EQ(std::string(ring->bonuses->target->name), "Luck Bonus");
  ASSERT_NE(ring->extraCategories, nullptr);
  // Two categories are named, and the chain starts with the last of them.
  EXPECT_EQ(std::string(ring->extraCategories->symbol->name), "Rings");
  EXPECT_EQ(Names(KindList(SymbolKind::equipment)), (std::vector<std::string>{"Ring", "Torch"}));
  // The extra categories come in addition to the current one, so Ring is still a member of Gear.
  EXPECT_EQ(Names(Find("Gear", SymbolKind::category)->members), (std::vector<std::string>{"Ring", "Torch"}));
}

// The cost is checked before the weight, so "x,1" reports the cost. 3000000000 is a number but
// exceeds the 32-bit int maximum of 2147483647, and is refused as a cost as well.
TEST_F(DataFileTest, EquipmentCostAndWeightErrors) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"Rope;;5", weightError},
      {"Rope;;5,heavy", weightError},
      {"Rope;;x,1", costError},
      {"Rope;;", costError},
      {"Rope;;3000000000,1", costError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Removes the Rope and Gear of the case before, which would otherwise still be found.
    InitSymbolTable();
    UseMemoryConsole(60);
    EXPECT_FALSE(Read(std::string("type equipment\ncategory Gear\n") + c.line + "\n"));
    EXPECT_EQ(Lines(), Rows({{"Untitled data file"}, Error(With(c.message, "Rope"), c.line)}));
    // A failed line leaves its name in the symbol table but links it into neither the equipment
    // list nor the category.
    EXPECT_NE(Find("Rope", SymbolKind::equipment), nullptr);
    EXPECT_EQ(KindList(SymbolKind::equipment), nullptr);
    EXPECT_EQ(Find("Gear", SymbolKind::category)->members, nullptr);
  }
}

// The second field decides the type: damage such as "Cut/sw+1" makes a weapon, PD with DR and
// covered places an armour, and PD alone a shield.
TEST_F(DataFileTest, WeaponsArmourAndTheirSkill) {
  EXPECT_TRUE(Read("type skill\nBroadsword;P/A\ntype equipment\n"
                   "Broadsword;Cut/sw+1,Cr/thr+1;500,3;Broadsword\n"
                   "Spear;Imp/thr+2;40,4;Spear\n"
                   "Leather;PD1 DR1 Covers: 9-11;50,10\n"
                   "Buckler;PD1;25,2\n"
                   "Long;" + std::string(100, 'd') + ";1,1\n"));
  Symbol* sword = Find("Broadsword", SymbolKind::equipment);
  EXPECT_EQ(EquipmentTypeOf(sword), EquipmentType::weapon);
  EXPECT_STREQ(sword->weaponText, "Cut/sw+1,Cr/thr+1");
  ASSERT_NE(WeaponOf(sword), nullptr);
  // The last field is matched to a skill by name. The symbol kinds are kept apart, so a skill and
  // a weapon can both be called Broadsword.
  EXPECT_EQ(WeaponOf(sword)->skill, Find("Broadsword", SymbolKind::skill));
  Symbol* spear = Find("Spear", SymbolKind::equipment);
  ASSERT_NE(WeaponOf(spear), nullptr);
  EXPECT_EQ(WeaponOf(spear)->skill, nullptr);
  // The unknown skill leaves a null pointer and must not be created by the reference.
  EXPECT_EQ(Lookup("Spear", SymbolKind::skill, nullptr), nullptr);
  EXPECT_EQ(EquipmentTypeOf(Find("Leather", SymbolKind::equipment)), EquipmentType::armour);
  EXPECT_EQ(EquipmentTypeOf(Find("Buckler", SymbolKind::equipment)), EquipmentType::shield);
  // Weapon text is cut to 80 characters, here from 100.
  EXPECT_EQ(std::string(Find("Long", SymbolKind::equipment)->weaponText), std::string(80, 'd'));
}

// The value before the slash keeps its fraction, while the one after it is cut to an integer, so
// 99.9 becomes 99. With nothing given by the package, the point cost equals the first value.
TEST_F(DataFileTest, PackageValues) {
  EXPECT_TRUE(Read("type package\nSoldier;25/-100\nScout;7.5/99.9\n"));
  Symbol* soldier = Find("Soldier", SymbolKind::package);
  EXPECT_EQ(soldier->packageValueA, 25.0f);
  EXPECT_EQ(soldier->packageValueB, -100);
  EXPECT_EQ(soldier->pointCost, 25.0f);
  Symbol* scout = Find("Scout", SymbolKind::package);
  EXPECT_EQ(scout->packageValueA, 7.5f);
  EXPECT_EQ(scout->packageValueB, 99);
  EXPECT_EQ(Names(KindList(SymbolKind::package)), (std::vector<std::string>{"Scout", "Soldier"}));

  // A missing slash, a first value that is no number and an empty field all give the same error.
  // The package's name stays in the symbol table even so.
  for (const char* line : {"Bad;25", "Bad;x/5", "Bad;"}) {
    SCOPED_TRACE(line);
    InitSymbolTable();
    UseMemoryConsole(60);
    EXPECT_FALSE(Read(std::string("type package\n") + line + "\n"));
    EXPECT_EQ(Lines(), Rows({{"Untitled data file"}, Error("No package cost found", line)}));
    EXPECT_NE(Find("Bad", SymbolKind::package), nullptr);
  }
}

// Costs build up over one file, so the order of the package lines matters. Lucky adds 2 and Luck's
// 15, and the three Torches add no points. Alertness at level 2 costs 5 + 5, which gives Luckier 4
// + 10.
TEST_F(DataFileTest, PackagePointCostIsWhatItAddsInItsFile) {
  EXPECT_TRUE(Read("type advantage\nLuck;15/0\nAlertness;5/5;5\n"
                   "type equipment\nTorch;;1,1\n"
                   "type package\nLucky;2/0;;Luck;Torch@3\nLuckier;4/0;;Luck,Alertness@2\n"));
  Symbol* lucky = Find("Lucky", SymbolKind::package);
  Symbol* luckier = Find("Luckier", SymbolKind::package);
  EXPECT_FLOAT_EQ(lucky->pointCost, 2.0f + 15.0f);
  // Luck is already taken at its highest level: only the value and Alertness are added.
  EXPECT_FLOAT_EQ(luckier->pointCost, 4.0f + 10.0f);
  ASSERT_NE(lucky->gives2, nullptr);
  EXPECT_EQ(lucky->gives2->level, 3);
  EXPECT_EQ(lucky->gives2->target, Find("Torch", SymbolKind::equipment));

  // A new file starts from an empty character.
  UseMemoryConsole(60);
  // The symbols of the first file are still known, but Luck no longer counts as taken: 1 + 15
  // gives 16.
  EXPECT_TRUE(Read("type package\nAgain;1/0;;Luck\n"));
  EXPECT_FLOAT_EQ(Find("Again", SymbolKind::package)->pointCost, 16.0f);
}

}  // namespace
