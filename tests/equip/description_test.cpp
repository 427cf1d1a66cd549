/*
 * Checks how ParseEquipmentDescription turns a line of free text into an equipment type and an
 * armour or weapon record. The tests go through the fixture's Parse, which fills one Symbol, and
 * read the result back with EquipmentTypeOf, ArmourOf and WeaponOf. The tables parse many texts
 * into that same Symbol, so a row also shows that nothing of the row before shines through.
 * Records are allocated from the current heap, which is why the storage has to be set up before
 * the first parse.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "equip/equip.h"
#include "qstorage/qstorage.h"

namespace {

// Bit n stands for location n, so {3, 4} gives 0x18. The numbers must lie in 0 to 31, since a
// wider shift of a 32-bit value is undefined.
uint32_t Locations(std::initializer_list<int> locations) {
  uint32_t set = 0;
  for (int location : locations) set |= uint32_t{1} << location;
  return set;
}

class DescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Other tests in the same process leave records in the root heap, while
    // RecordsComeFromTheCurrentHeap expects it to have no blocks, so the storage is set up anew
    // for each test.
    InitQStorage();
    symbol.kind = SymbolKind::equipment;
    symbol.part = SymbolPart::equipment;
    symbol.weaponType = static_cast<uint8_t>(EquipmentType::other);
  }

  // Parses a copy held in a buffer of exactly its length, so a read past the end is caught
  // by the sanitizers.
  void Parse(const std::string& text) {
    // The copy has no terminating zero, so the parser must go by the length of the view. The
    // assignment frees the text of the previous parse.
    buffer = std::make_unique<char[]>(text.size());
    std::memcpy(buffer.get(), text.data(), text.size());
    ParseEquipmentDescription(&symbol, std::string_view(buffer.get(), text.size()));
  }

  Symbol symbol;
  std::unique_ptr<char[]> buffer;
};

// PD together with DR, in either order, means armour. PD alone means a shield, even when a damage
// entry follows as in "PD1 Cut/sw". Without PD, a mark such as "Cut/" or "cut/" anywhere in the
// text makes a weapon. Case matters in part: "cr/1" is a weapon, but "CR/1" and "pd2 dr3" are
// other.
TEST_F(DescriptionTest, DetectsTheType) {
  struct Case {
    const char* text;
    EquipmentType type;
  };
  const Case cases[] = {
      {"PD2 DR3 Covers: 9-11", EquipmentType::armour},
      {"DR3 PD2", EquipmentType::armour},
      {"PD2", EquipmentType::shield},
      {"PD1 Cut/sw", EquipmentType::shield},
      {"Cut/sw+1", EquipmentType::weapon},
      {"Imp/thr", EquipmentType::weapon},
      {"x Cr/2", EquipmentType::weapon},
      {"Oth/1", EquipmentType::weapon},
      {"cut/sw", EquipmentType::weapon},
      {"imp/thr", EquipmentType::weapon},
      {"oth/1", EquipmentType::weapon},
      {"cr/1", EquipmentType::weapon},
      {"CR/1", EquipmentType::other},
      {"A sturdy rope", EquipmentType::other},
      {"", EquipmentType::other},
      {"pd2 dr3", EquipmentType::other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    symbol.weaponType = static_cast<uint8_t>(EquipmentType::other);
    // A text of type other leaves the old record in place, so without this reset "CR/1" would
    // still show the record of "cr/1" and the null check below would fail.
    symbol.weapon = nullptr;
    Parse(c.text);
    EXPECT_EQ(EquipmentTypeOf(&symbol), c.type);
    // Both sides are truth values: the pointer is null exactly when the type is other. Armour and
    // shield records hang on the same field as weapon records.
    EXPECT_EQ(symbol.weapon == nullptr, c.type == EquipmentType::other);
  }
}

// Parsing a text of type other changes the type but not the record pointer. The accessors go by
// the type, so they return null although the pointer is still set; code that reads the field
// directly must check the type first.
TEST_F(DescriptionTest, OtherLeavesThePreviousRecord) {
  Parse("Cut/sw");
  void* before = symbol.weapon;
  Parse("Just a rope");
  EXPECT_EQ(EquipmentTypeOf(&symbol), EquipmentType::other);
  EXPECT_EQ(symbol.weapon, before);
  EXPECT_EQ(WeaponOf(&symbol), nullptr);
  EXPECT_EQ(ArmourOf(&symbol), nullptr);
}

// The number must follow its mark directly: "PD 2 DR 3" still counts as armour, but both values
// are 0. The first mark wins, so "PD1 PD5" gives 1, and a value too large for 16 bits is held at
// 65535.
TEST_F(DescriptionTest, ArmourNumbersAndCoverage) {
  struct Case {
    const char* text;
    uint16_t PD;
    uint16_t DR;
    uint32_t coverage;
  };
  // Ranges are cut to 3 to 18, so 17-20 sets 17 and 18. Single numbers are not cut: 30 sets bit
  // 30, while 40 has no bit in the set and adds nothing. Blanks within a number are skipped, which
  // makes "1 5" location 15. A foreign character ends the list, so "3-4x, 9" keeps 3 and 4 and
  // loses 9. The full range 3-18 fills bits 3 to 18, which is 0x7FFF8.
  const Case cases[] = {
      {"PD2 DR3 Covers: 3-4, 9-11", 2, 3, Locations({3, 4, 9, 10, 11})},
      {"PD 2 DR 3", 0, 0, 0},
      {"PD12 DR40", 12, 40, 0},
      {"PD2 DR3 Covers: 5", 2, 3, Locations({5})},
      {"PD2 DR3 Covers: 1-2", 2, 3, Locations({3})},
      {"PD2 DR3 Covers: 17-20", 2, 3, Locations({17, 18})},
      {"PD2 DR3 Covers: 3-18", 2, 3, 0x7FFF8},
      {"PD2 DR3 Covers: 9-11, 14", 2, 3, Locations({9, 10, 11, 14})},
      {"PD2 DR3 Covers: 3-4x, 9", 2, 3, Locations({3, 4})},
      {"PD2 DR3 covers: 6,7", 2, 3, Locations({6, 7})},
      {"PD2 DR3 Covers: 1 5 ,  8", 2, 3, Locations({15, 8})},
      {"PD2 DR3 Covers:", 2, 3, 0},
      {"PD2 DR3 Covers: 0", 2, 3, 0},
      {"PD2 DR3 Covers: 4-3", 2, 3, Locations({4})},
      {"PD2 DR3 Covers: 12-10", 2, 3, 0},
      {"PD2 DR3 Covers: 10,,", 2, 3, Locations({10})},
      {"PD2 DR3 Covers: -5", 2, 3, 0},
      {"PD2 DR3 Covers: -5,", 2, 3, Locations({3, 4, 5})},
      {"PD2 DR3 Covers: 99999999-3", 2, 3, 0},
      {"PD2 DR3 Covers: 30", 2, 3, Locations({30})},
      {"PD2 DR3 Covers: 40", 2, 3, 0},
      {"DR3 Covers: 9 PD1", 1, 3, Locations({9})},
      {"PD99999999 DR1", 65535, 1, 0},
      {"PD1 PD5 DR2", 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Parse(c.text);
    const ArmourRecord* armour = ArmourOf(&symbol);
    ASSERT_NE(armour, nullptr);
    EXPECT_EQ(armour->PD, c.PD);
    EXPECT_EQ(armour->DR, c.DR);
    EXPECT_EQ(armour->coverage, c.coverage);
  }
}

// A shield uses the same record type as armour and is reached through ArmourOf too. Its DR stays
// 0, as the text has no DR mark.
TEST_F(DescriptionTest, ShieldReadsPDAndCoverage) {
  Parse("PD3 Covers: 9-10");
  const ArmourRecord* shield = ArmourOf(&symbol);
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(EquipmentTypeOf(&symbol), EquipmentType::shield);
  EXPECT_EQ(shield->PD, 3);
  EXPECT_EQ(shield->DR, 0);
  EXPECT_EQ(shield->coverage, Locations({9, 10}));
}

struct Damage {
  uint8_t type;
  uint8_t base;
  int16_t dice;
  int16_t adds;
};
// What an unused entry must hold. Its base is baseDice with 0 dice, so the comparison covers all
// four fields even where there is no damage.
constexpr Damage none{damageNone, baseDice, 0, 0};

// Entries are separated by commas and end at the first blank, so "Cut/sw+2, Imp/thr" yields one.
// An entry that cannot be read ends the list: "Cut/sw,Imp/tx,Cr/1" keeps only the cut. The text
// must also start with an entry, as "Blunt Cr/sw" yields none although its mark makes it a weapon.
TEST_F(DescriptionTest, DamageEntries) {
  struct Case {
    const char* text;
    // The record has three entries, so a fourth in the text is dropped. Adds count only directly
    // after the base: "thr+1" gives 1, "thrust+1" gives 0. They are limited to 32767 before the
    // sign is applied, so -99999 becomes -32767, not -32768.
    Damage damage[3];
  };
  // Entries that no weapon mark makes a weapon carry one after a blank, which ends the damage.
  const Case cases[] = {
      {"Cut/sw+2,Imp/thr+1 Acc+2 Malf 17",
       {{damageCutting, baseSwing, 0, 2}, {damageImpaling, baseThrust, 0, 1}, none}},
      {"Cr/sw,C/thr+1", {{damageCrushing, baseSwing, 0, 0}, {damageCrushing, baseThrust, 0, 1}, none}},
      {"Cu/sw Cut/", {{damageCutting, baseSwing, 0, 0}, none, none}},
      {"I/thr-1 Cut/", {{damageImpaling, baseThrust, 0, -1}, none, none}},
      {"O/3 Cut/", {{damageOther, baseDice, 3, 0}, none, none}},
      {"Cr/2", {{damageCrushing, baseDice, 0, 0}, none, none}},
      {"Cr/2+1", {{damageCrushing, baseDice, 2, 1}, none, none}},
      {"Cr/2d+1", {{damageCrushing, baseDice, 2, 0}, none, none}},
      {"Cr/12-3", {{damageCrushing, baseDice, 12, -3}, none, none}},
      {"cut/sw", {none, none, none}},
      {"Cut/SW+1,Imp/TH", {{damageCutting, baseSwing, 0, 1}, {damageImpaling, baseThrust, 0, 0}, none}},
      {"Imp/thrust+1", {{damageImpaling, baseThrust, 0, 0}, none, none}},
      {"Cut/swing", {{damageCutting, baseSwing, 0, 0}, none, none}},
      {"Cut/sw+2, Imp/thr", {{damageCutting, baseSwing, 0, 2}, none, none}},
      {"Cut/sw,Imp/thr,Cr/1,Oth/2",
       {{damageCutting, baseSwing, 0, 0}, {damageImpaling, baseThrust, 0, 0}, {damageCrushing, baseDice, 1, 0}}},
      {"Cut/tx", {none, none, none}},
      {"Cut/sx", {none, none, none}},
      {"Cut/xx", {none, none, none}},
      {"Cut/+1", {none, none, none}},
      {"Cut/sw,Imp/tx,Cr/1", {{damageCutting, baseSwing, 0, 0}, none, none}},
      {"/sw Cut/sw", {none, none, none}},
      {"Impa/thr Imp/", {none, none, none}},
      {"Blunt Cr/sw", {none, none, none}},
      {"Xy/sw cr/sw", {none, none, none}},
      {"Cut/sw+,Imp/thr", {{damageCutting, baseSwing, 0, 0}, {damageImpaling, baseThrust, 0, 0}, none}},
      {"Cut/sw+99999", {{damageCutting, baseSwing, 0, 32767}, none, none}},
      {"Cut/sw-99999", {{damageCutting, baseSwing, 0, -32767}, none, none}},
      {"Cr/t", {{damageCrushing, baseDice, 0, 0}, none, none}},
      {"Cr/", {{damageCrushing, baseDice, 0, 0}, none, none}},
      {"Cut/sw,", {{damageCutting, baseSwing, 0, 0}, none, none}},
      {"Cut/sw,C", {{damageCutting, baseSwing, 0, 0}, none, none}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Parse(c.text);
    const WeaponRecord* weapon = WeaponOf(&symbol);
    ASSERT_NE(weapon, nullptr);
    // All three entries are compared, so damage left over from an earlier row would be noticed.
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(weapon->damage[i].type, c.damage[i].type);
      EXPECT_EQ(weapon->damage[i].base, c.damage[i].base);
      EXPECT_EQ(weapon->damage[i].dice, c.damage[i].dice);
      EXPECT_EQ(weapon->damage[i].adds, c.damage[i].adds);
    }
    // Parsing a description does not link the weapon to a skill.
    EXPECT_EQ(weapon->skill, nullptr);
  }
}

TEST_F(DescriptionTest, AccuracyRecoilMalfunctionAndRateOfFire) {
  struct Case {
    const char* text;
    // A missing accuracy is noAccuracy, which differs from the 0 that "Acc+" or "Acc+0" gives. The
    // sign is part of the mark, so "Acc-1" counts as missing, and of two marks the first wins.
    int16_t Acc;
    // Recoil is kept as a negative number and needs the minus sign: "Rcl-2" gives -2, "Rcl+2"
    // gives 0.
    int16_t Rcl;
    // The number must stand after a blank, so "Malf 17" gives 17, while "Malf17" and "Malf ver."
    // give 0.
    int16_t Malf;
    const char* RoF;  // null: none
  };
  const Case cases[] = {
      {"Cut/sw+2,Imp/thr+1 Acc+2 Malf 17", 2, 0, 17, nullptr},
      {"Cut/sw", noAccuracy, 0, 0, nullptr},
      {"Imp/2 Acc+", 0, 0, 0, nullptr},
      {"Imp/2 Acc+0", 0, 0, 0, nullptr},
      {"Imp/2 Acc-1", noAccuracy, 0, 0, nullptr},
      {"Imp/2 Acc+7 Acc+3", 7, 0, 0, nullptr},
      {"Imp/2 Rcl-2", noAccuracy, -2, 0, nullptr},
      {"Imp/2 Rcl-", noAccuracy, 0, 0, nullptr},
      {"Imp/2 Rcl+2", noAccuracy, 0, 0, nullptr},
      {"Imp/2 Malf ver.", noAccuracy, 0, 0, nullptr},
      {"Imp/2 Malf17", noAccuracy, 0, 0, nullptr},
      {"Imp/2 RoF 3~, Acc+1", 1, 0, 0, "3~"},
      {"Imp/2 RoF 1/2", noAccuracy, 0, 0, "1/2"},
      {"Imp/2 RoF ", noAccuracy, 0, 0, ""},
      {"Imp/2 RoF,", noAccuracy, 0, 0, nullptr},
      {"Imp/3+1 Acc+10 Rcl-1 Malf 16 RoF 3*", 10, -1, 16, "3*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Parse(c.text);
    const WeaponRecord* weapon = WeaponOf(&symbol);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->Acc, c.Acc);
    EXPECT_EQ(weapon->Rcl, c.Rcl);
    EXPECT_EQ(weapon->Malf, c.Malf);
    // A missing rate of fire and an empty one are kept apart: "RoF," gives null, "RoF " gives an
    // empty string. The text runs up to a comma or the end, so "RoF 3~, Acc+1" gives "3~".
    if (c.RoF == nullptr) {
      EXPECT_EQ(weapon->RoF, nullptr);
    } else {
      ASSERT_NE(weapon->RoF, nullptr);
      EXPECT_STREQ(weapon->RoF, c.RoF);
    }
  }
}

// Push makes the new heap the current one for the parse and Pop restores the old one. The new heap
// must then own a block and the root heap none.
TEST_F(DescriptionTest, RecordsComeFromTheCurrentHeap) {
  Heap* heap = NewHeap();
  Push(heap);
  Parse("Imp/thr RoF 2");
  Pop();
  EXPECT_NE(heap->lastBlock, nullptr);
  EXPECT_EQ(RootHeap()->lastBlock, nullptr);
  // The record and its text must be read before the heap that holds them is disposed of.
  EXPECT_STREQ(WeaponOf(&symbol)->RoF, "2");
  DisposeHeap(heap);
}

}  // namespace
