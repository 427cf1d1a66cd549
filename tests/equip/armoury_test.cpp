// A character equipped from a data file read by the real reader.

#include <gtest/gtest.h>

#include <string>

#include "character/character.h"
#include "character/equipment.h"
#include "genre/genre.h"
#include "gurpsdat/gurpsdat.h"
#include "qstorage/qstorage.h"
#include "quorvine/state.h"
#include "symtable/symtable.h"
#include "wio/wio.h"

namespace {

// Runs the real chain from the data file to the derived combat values. The program state is shared
// by the whole process, so each test resets it before reading the file and starts a new character
// after that.
class ArmouryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseMemoryConsole(60);
    ResetProgramState();
    ASSERT_TRUE(ReadDataFile(std::string(QUORVINE_SOURCE_DIR) + "/tests/fixtures/equip/armoury.dat"));
    NewCharacter(false);
  }

  // Takes one of the item and then sets where it is carried. The name is checked with EXPECT
  // because an ASSERT can only be used in a function that returns void.
  static TakenItem* Carry(const char* name, char letter) {
    Symbol* symbol = Lookup(name, SymbolKind::equipment);
    EXPECT_NE(symbol, nullptr) << name;
    Take(symbol, 1);
    SetCarried(symbol, letter, '\0');
    return FindTaken(symbol, SymbolKind::equipment);
  }

  static Symbol* Modifier(const char* name) { return Lookup(name, SymbolKind::modifier); }
};

TEST_F(ArmouryTest, EquippedCharacter) {
  TakenItem* sword = Carry("Broadsword", 'a');
  TakenItem* crossbow = Carry("Crossbow", 'p');
  TakenItem* mail = Carry("Mail shirt", 'a');
  Carry("Leather helm", 'c');
  Carry("Medium shield", 'a');
  Carry("Backpack", 'a');
  // The modifiers are attached after the items are taken, and the totals are worked out again
  // before the checks read them.
  AttachModifier(mail, Modifier("Light"));
  AttachModifier(sword, Modifier("Fine"));
  RecalcEquipment();

  Character& c = TheCharacter();
  EXPECT_EQ(c.moneySpent, 500 + 150 + 225 + 20 + 60 + 60);
  // The letters 'a', 'c' and 'p' lead to the always, concealed and pack totals. The four items
  // under 'a' weigh 36 together.
  EXPECT_FLOAT_EQ(c.carriedWeight[carriedAlways], 3 + 8 + 15 + 10);
  EXPECT_FLOAT_EQ(c.carriedWeight[carriedConcealed], 2);
  EXPECT_FLOAT_EQ(c.carriedWeight[carriedInPack], 6);
  // The combat load is 36 always carried and 2 concealed; the travel load adds the 6 in the pack.
  EXPECT_EQ(c.encumbrance, 1);        // 38 lbs for ST 10
  EXPECT_EQ(c.travelEncumbrance, 2);  // 44 lbs

  // A location is the bit of its own number, so one mask can ask for several at once.
  const uint32_t torso = uint32_t{1} << 9;
  const uint32_t head = uint32_t{1} << 3;
  EXPECT_EQ(ArmourDR(torso), 4);
  EXPECT_EQ(ArmourDR(head), 1);
  // With both bits set, the values of the mail (4) and the helm (1) are added up.
  EXPECT_EQ(ArmourDR(torso | head), 5);
  EXPECT_EQ(ArmourPD(torso | head), 3);
  ASSERT_NE(FindShield(), nullptr);
  EXPECT_EQ(ShieldPD(), 3);
  EXPECT_EQ(ShieldSkillLevel(), 6);  // DX-4

  const WeaponRecord* swordData = WeaponOf(sword->symbol);
  ASSERT_NE(swordData, nullptr);
  EXPECT_EQ(swordData->skill, Lookup("Broadsword", SymbolKind::skill));
  // DX is 10, so the default gives 5 and the modifier raises it to 6.
  EXPECT_EQ(WeaponSkillLevel(sword), 6);  // DX-5, +1 from Fine
  EXPECT_EQ(WeaponAccuracy(sword), 2);
  EXPECT_EQ(WeaponMalfunction(sword), 17);
  DamageEntries damage = WeaponDamage(sword);
  EXPECT_EQ(damage[0].type, damageCutting);
  EXPECT_EQ(damage[0].base, baseSwing);
  EXPECT_EQ(damage[0].adds, 2);
  EXPECT_EQ(damage[1].type, damageCrushing);
  EXPECT_EQ(damage[1].base, baseThrust);
  EXPECT_EQ(damage[1].adds, 2);

  // The crossbow's skill is not defined, so it has none.
  const WeaponRecord* bowData = WeaponOf(crossbow->symbol);
  ASSERT_NE(bowData, nullptr);
  EXPECT_EQ(bowData->skill, nullptr);
  EXPECT_EQ(WeaponSkillLevel(crossbow), 0);
  EXPECT_EQ(bowData->Rcl, -1);
  EXPECT_EQ(bowData->Malf, 16);
  ASSERT_NE(bowData->RoF, nullptr);
  EXPECT_STREQ(bowData->RoF, "1/4");

  // Moving the shield into the pack takes it out of the defence and off the combat load.
  SetCarried(Lookup("Medium shield", SymbolKind::equipment), 'p', '\0');
  // The shield is still owned, but only one that is not in the pack counts for defence.
  EXPECT_EQ(FindShield(), nullptr);
  EXPECT_EQ(ShieldPD(), 0);
  // Its 15 lbs. move across: 36 - 15 = 21 and 6 + 15 = 21. The total stays 44, so the travel
  // encumbrance does not change.
  EXPECT_FLOAT_EQ(c.carriedWeight[carriedAlways], 21);
  EXPECT_FLOAT_EQ(c.carriedWeight[carriedInPack], 21);
  EXPECT_EQ(c.travelEncumbrance, 2);
}

}  // namespace
