/*
 * Exercises how carried equipment changes a character: money spent, weight by location,
 * encumbrance, armour, shield, weapon numbers, skill levels and speed. The helpers define symbols,
 * give them bonus lists or a parsed description, and put them on the one character that
 * TheCharacter() returns. An item has to be taken before a location, sorting key or modifier can
 * apply to it. Game state is global, so the fixture resets it before each test, and several loops
 * start a new character for each case.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "character/character.h"
#include "character/equipment.h"
#include "genre/genre.h"
#include "qstorage/qstorage.h"
#include "symtable/symtable.h"

namespace {

// Builds a bit set in which bit n stands for location n: Locations({10, 17}) is 0x400 + 0x20000 =
// 0x20400. Numbers must stay within 0 to 31, since a wider shift of a 32-bit value is undefined.
uint32_t Locations(std::initializer_list<int> locations) {
  uint32_t set = 0;
  for (int location : locations) set |= uint32_t{1} << location;
  return set;
}

struct Entry {
  const char* name;
  uint8_t op;
  float value;
  bool isReal = false;
};

class EquipmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    NewCharacter(false);
  }

  // An existing symbol is reused, so two items that name "DR Bonus" point at the same target.
  static Symbol* BonusSymbol(const char* name) {
    if (Symbol* s = Lookup(name, SymbolKind::bonus)) return s;
    return Define(name, SymbolKind::bonus, nullptr);
  }

  // A bonus list in the given order.
  static BonusNode* Bonuses(const std::vector<Entry>& entries) {
    BonusNode* head = nullptr;
    // tail points at the link to fill next, first head and then each node's next, which keeps the
    // given order without a special case for the first node. The last next is not written here, so
    // the list's end depends on PoolNew handing out a null one.
    BonusNode** tail = &head;
    for (const Entry& e : entries) {
      auto* node = PoolNew<BonusNode>();
      node->target = BonusSymbol(e.name);
      node->op = e.op;
      node->isReal = e.isReal;
      // The conversion cuts the fraction: 1.5 gives intValue 1 and realValue 1.5, so such entries
      // set isReal.
      node->intValue = static_cast<int16_t>(e.value);
      node->realValue = e.value;
      *tail = node;
      tail = &node->next;
    }
    return head;
  }

  static Symbol* Item(const std::string& name, const char* description, int32_t cost = 0,
                      float weight = 0.0f, const std::vector<Entry>& bonuses = {}) {
    Symbol* s = Define(name, SymbolKind::equipment, nullptr);
    s->cost = cost;
    s->weight = weight;
    s->bonuses = Bonuses(bonuses);
    // An empty description skips the parser, which leaves the item with cost, weight and bonuses
    // alone.
    if (description[0] != '\0') {
      s->weaponText = description;
      ParseEquipmentDescription(s, description);
    }
    return s;
  }

  static Symbol* Modifier(const std::string& name, const std::vector<Entry>& bonuses) {
    Symbol* s = Define(name, SymbolKind::modifier, nullptr);
    s->bonuses = Bonuses(bonuses);
    return s;
  }

  // Takes `quantity` of the item at a carried location letter.
  static TakenItem* Carry(Symbol* symbol, int16_t quantity = 1, char letter = 'a') {
    // Take comes first because SetCarried ignores an item that is not taken. The '\0' leaves the
    // sorting key as it is.
    Take(symbol, quantity);
    SetCarried(symbol, letter, '\0');
    return FindTaken(symbol, SymbolKind::equipment);
  }

  static Symbol* Skill(const std::string& name, uint8_t difficulty, uint8_t basedOn) {
    Symbol* s = Define(name, SymbolKind::skill, nullptr);
    s->difficulty = difficulty;
    s->basedOn = basedOn;
    return s;
  }

  // A default of the skill on an attribute with an add.
  static void DefaultOn(Symbol* skill, const char* attribute, int16_t add) {
    auto* node = PoolNew<DefaultNode>();
    node->target = Lookup(attribute, SymbolKind::attribute);
    node->op = opAdd;
    node->intValue = add;
    node->realValue = add;
    node->next = skill->defaults;
    skill->defaults = node;
  }

  static Character& C() { return TheCharacter(); }
};

// TakeEquipment adds the delta to the quantity held, counting an absent item as 0. A result of 0
// or less removes the item (5 - 7 = -2), and a sum beyond 32767 stays at 32767.
TEST_F(EquipmentTest, QuantityChanges) {
  struct Case {
    const char* name;
    int16_t start;  // 0: not taken
    int16_t delta;
    int16_t quantity;  // 0: not taken afterwards
  };
  const Case cases[] = {
      {"raise", 2, 3, 5},       {"to zero drops", 5, -5, 0}, {"below zero drops", 5, -7, 0},
      {"new item", 0, 1, 1},    {"new item lowered", 0, -1, 0}, {"nothing new", 0, 0, 0},
      {"lower", 5, -2, 3},      {"INTEGER end", 32767, 1, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewCharacter(false);
    // The case name keeps the symbol names distinct, because the loop renews the character without
    // calling ResetGameState.
    Symbol* rope = Item(std::string("Rope ") + c.name, "", 5, 1.0f);
    if (c.start != 0) TakeEquipment(rope, c.start);
    TakeEquipment(rope, c.delta);
    const TakenItem* item = FindTaken(rope, SymbolKind::equipment);
    if (c.quantity == 0) {
      EXPECT_EQ(item, nullptr);
      // The rope was the only item, so the list itself has to be empty: a node left behind with
      // quantity 0 would fail here.
      EXPECT_EQ(C().taken[static_cast<int>(SymbolKind::equipment)], nullptr);
    } else {
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->quantity, c.quantity);
    }
  }
}

TEST_F(EquipmentTest, NewItemIsAlwaysCarriedWithoutSortingKey) {
  Symbol* torch = Item("Torch", "", 1, 1.0f);
  Take(torch, 1);
  const TakenItem* item = FindTaken(torch, SymbolKind::equipment);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->inUse, carriedAlways);
  EXPECT_EQ(item->sortChar, noSortChar);
  EXPECT_EQ(item->level, 0);
}

// Weights 0 to 4 are always, carried, pack, horse and elsewhere. Encumbrance uses the sum of the
// first two, rounded up to whole pounds, and travel encumbrance adds the pack. With 1.2 always and
// 2.5 in the pack, 1.2 counts as 2, which is level 0, and 3.7 counts as 4, which is level 1.
TEST_F(EquipmentTest, TotalsAndEncumbranceByLocation) {
  C().attributes[0] = 1;  // limits 2, 4, 6, 12 pounds
  struct Carried {
    float weight;
    int16_t quantity;
    char letter;
  };
  struct Case {
    const char* name;
    std::vector<Carried> items;
    float weights[5];
    uint8_t encumbrance;
    uint8_t travelEncumbrance;
  };
  const Case cases[] = {
      {"nothing", {}, {0, 0, 0, 0, 0}, 0, 0},
      {"fractions round up", {{1.2f, 1, 'a'}, {2.5f, 1, 'p'}}, {1.2f, 0, 2.5f, 0, 0}, 0, 1},
      {"2.1 pounds count as 3", {{2.1f, 1, 'c'}}, {0, 2.1f, 0, 0, 0}, 1, 1},
      {"always and carried add", {{1.0f, 2, 'a'}, {1.0f, 1, 'c'}}, {2, 1, 0, 0, 0}, 1, 1},
      {"pack counts for travel", {{2.0f, 1, 'a'}, {4.0f, 1, 'p'}}, {2, 0, 4, 0, 0}, 0, 2},
      {"horse and elsewhere weigh nothing",
       {{50.0f, 1, 'h'}, {70.0f, 1, 'e'}, {10.0f, 1, 'q'}},
       {0, 0, 0, 50, 80},
       0,
       0},
      {"beyond heavy", {{13.0f, 1, 'a'}}, {13, 0, 0, 0, 0}, 4, 4},
      {"negative weight is no load", {{-5.0f, 1, 'a'}}, {-5, 0, 0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewCharacter(false);
    C().attributes[0] = 1;
    int32_t money = 0;
    int n = 0;
    for (const Carried& carried : c.items) {
      Symbol* s = Item(std::string(c.name) + std::to_string(n++), "", 7, carried.weight);
      Carry(s, carried.quantity, carried.letter);
      money += 7 * carried.quantity;
    }
    // A total of -5 must count as no load: taken as an unsigned 16-bit number it would be 65531
    // pounds and give level 4.
    RecalcEquipment();
    EXPECT_EQ(C().moneySpent, money);
    for (int location = 0; location < 5; ++location)
      EXPECT_FLOAT_EQ(C().carriedWeight[location], c.weights[location]) << location;
    EXPECT_EQ(C().encumbrance, c.encumbrance);
    EXPECT_EQ(C().travelEncumbrance, c.travelEncumbrance);
  }
}

// At ST 10 Heavy ends at 120 pounds, so 150 is level 4. With automatic recalculation off the
// totals go stale, and the second anvil leaves moneySpent at 100. The next Take with it on brings
// money, weight and level up to date together.
TEST_F(EquipmentTest, TakeRecalculatesOnlyWithAutoRecalc) {
  Symbol* anvil = Item("Anvil", "", 100, 150.0f);
  Take(anvil, 1);
  EXPECT_EQ(C().moneySpent, 100);
  EXPECT_EQ(C().encumbrance, 4);
  SetAutoRecalc(false);
  Take(anvil, 1);
  EXPECT_EQ(C().moneySpent, 100);
  SetAutoRecalc(true);
  Take(anvil, -2);
  EXPECT_EQ(C().moneySpent, 0);
  EXPECT_EQ(C().encumbrance, 0);
  EXPECT_FLOAT_EQ(C().carriedWeight[carriedAlways], 0.0f);
}

TEST_F(EquipmentTest, CarriedLocationLetters) {
  struct Case {
    char letter;
    uint8_t inUse;
  };
  const Case cases[] = {{'a', 0}, {'A', 0}, {'c', 1}, {'C', 1}, {'p', 2}, {'P', 2},
                        {'h', 3}, {'H', 3}, {'e', 4}, {'E', 4}, {'x', 4}, {'1', 4}};
  Symbol* pack = Item("Backpack", "", 60, 3.0f);
  TakeEquipment(pack, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.letter));
    // Going back to location 0 keeps a letter that did nothing from passing on the previous case's
    // result: 'x' follows 'E' and both expect 4.
    SetCarried(pack, 'a', '\0');
    SetCarried(pack, c.letter, '\0');
    EXPECT_EQ(FindTaken(pack, SymbolKind::equipment)->inUse, c.inUse);
    EXPECT_FLOAT_EQ(C().carriedWeight[c.inUse], 3.0f);
  }
}

TEST_F(EquipmentTest, SortingKeyResortsTheList) {
  Symbol* axe = Item("Axe", "", 50, 4.0f);
  Symbol* bow = Item("Bow", "", 100, 2.0f);
  TakeEquipment(axe, 1);
  TakeEquipment(bow, 1);
  // Sorting first puts Axe ahead of Bow, so Bow can lead afterwards only through its key. An item
  // with a key goes before one without.
  SortTaken(SymbolKind::equipment);
  EXPECT_EQ(C().taken[static_cast<int>(SymbolKind::equipment)]->item->symbol, axe);
  SetCarried(bow, '\0', 'A');
  const TakenNode* first = C().taken[static_cast<int>(SymbolKind::equipment)];
  EXPECT_EQ(first->item->symbol, bow);
  EXPECT_EQ(first->item->sortChar, 'A');
  EXPECT_EQ(first->item->inUse, carriedAlways);
  // No letter and no key changes nothing; an item not taken is ignored.
  SetCarried(bow, '\0', '\0');
  EXPECT_EQ(first->item->sortChar, 'A');
  SetCarried(Item("Cart", ""), 'p', '\0');
  EXPECT_EQ(FindTaken(Lookup("Cart", SymbolKind::equipment), SymbolKind::equipment), nullptr);
}

// The order of steps matters once the quantity is above 1. Adding 10 to a cost of 15 gives (15 +
// 10) x 3 = 75 for three pieces, while adding 1 to a weight of 1.5 gives 1.5 x 3 + 1 = 5.5. Halves
// round away from zero: -22.5 becomes -23.
TEST_F(EquipmentTest, CostAndWeightAfterModifiers) {
  struct Case {
    const char* name;
    int32_t cost;
    float weight;
    int16_t quantity;
    std::vector<Entry> modifier;
    int32_t expectedCost;
    float expectedWeight;
  };
  const Case cases[] = {
      {"plain", 15, 1.5f, 2, {}, 30, 3.0f},
      // Cost is modified per piece and then multiplied: 22.5 rounds to 23, times 2.
      {"cost times 1.5", 15, 1.5f, 2, {{"$ Cost", opMultiply, 1.5f, true}}, 46, 3.0f},
      {"cost plus 10", 15, 1.5f, 3, {{"$ Cost", opAdd, 10}}, 75, 4.5f},
      {"negative cost", -15, 1.0f, 1, {{"$ Cost", opMultiply, 1.5f, true}}, -23, 1.0f},
      // Weight is multiplied first and modified as a whole.
      {"weight plus 1", 10, 1.5f, 3, {{"Weight Bonus", opAdd, 1}}, 30, 5.5f},
      {"weight halved", 10, 3.0f, 3, {{"Weight Bonus", opDivide, 2}}, 30, 4.5f},
      {"other names untouched", 10, 2.0f, 1, {{"Point Cost", opMultiply, 3}}, 10, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewCharacter(false);
    Symbol* s = Item(std::string("Thing ") + c.name, "", c.cost, c.weight);
    TakenItem* item = Carry(s, c.quantity);
    if (!c.modifier.empty()) AttachModifier(item, Modifier(std::string("Mod ") + c.name, c.modifier));
    EXPECT_EQ(EquipmentCost(item), c.expectedCost);
    EXPECT_FLOAT_EQ(EquipmentWeight(item), c.expectedWeight);
    RecalcEquipment();
    EXPECT_EQ(C().moneySpent, c.expectedCost);
  }
}

// A general bonus changes the factors of the five levels, a named one that of its own level alone.
// Medium with a divide bonus of 2 has a divide sum of 1 + 2 = 3 and an untouched multiply sum of
// 2, so its factor is 6 x 2 div 3 = 4.
TEST_F(EquipmentTest, EncumbranceMultiplierWithBonuses) {
  struct Case {
    const char* name;
    std::vector<Entry> bonuses;
    char letter;
    int16_t factors[5];
  };
  const Case cases[] = {
      {"none", {}, 'a', {2, 4, 6, 12, 20}},
      {"general add", {{"Encumbrance Bonus", opAdd, 1}}, 'a', {3, 5, 7, 13, 21}},
      {"level add", {{"Light Encumbrance Bonus", opAdd, 2}}, 'c', {2, 6, 6, 12, 20}},
      {"extra heavy", {{"Extra Heavy Encumbrance Bonus", opAdd, 5}}, 'a', {2, 4, 6, 12, 25}},
      // The multiply sum is 1 (neutral) + 2: (base) x 3 div 2.
      {"general multiply", {{"Encumbrance Bonus", opMultiply, 2}}, 'a', {3, 6, 9, 18, 30}},
      {"level divide", {{"Medium Encumbrance Bonus", opDivide, 2}}, 'a', {2, 4, 4, 12, 20}},
      {"in a pack counts not", {{"Encumbrance Bonus", opAdd, 1}}, 'p', {2, 4, 6, 12, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewCharacter(false);
    Carry(Item(std::string("Belt ") + c.name, "", 0, 0.0f, c.bonuses), 1, c.letter);
    for (EncumbranceLevel level = 0; level < 5; ++level)
      EXPECT_EQ(EncumbranceMultiplier(level), c.factors[level]) << int{level};
  }
}

// A new character has ST 10, so the limits start at 20, 40, 60 and 120. With ST 15 level 0 ends at
// 2 x 15 = 30, and the frame's +1 raises the factor, moving the limit to 3 x 15 = 45.
TEST_F(EquipmentTest, EncumbranceLevelForUsesSTAndBonuses) {
  struct Case {
    uint16_t weight;
    EncumbranceLevel level;
  };
  const Case withoutBonus[] = {{20, 0}, {21, 1}, {60, 2}, {120, 3}, {121, 4}, {500, 4}};
  for (const Case& c : withoutBonus) {
    SCOPED_TRACE(c.weight);
    EXPECT_EQ(EncumbranceLevelFor(c.weight), c.level);
  }
  C().attributes[0] = 15;
  EXPECT_EQ(EncumbranceLevelFor(30), 0);
  EXPECT_EQ(EncumbranceLevelFor(31), 1);
  Carry(Item("Frame", "", 0, 0.0f, {{"Encumbrance Bonus", opAdd, 1}}));
  EXPECT_EQ(EncumbranceLevelFor(45), 0);
  EXPECT_EQ(EncumbranceLevelFor(46), 1);
}

// An item protects when its covered locations share a bit with the set asked for. DR of the
// matching items is summed, while PD is the best single one: at location 9, mail 2 + helm 3 gives
// DR 5, with PD 3 from the helm. The spare plate covers 9 too but adds nothing from the pack.
TEST_F(EquipmentTest, ArmourDRAndPDByLocation) {
  TakenItem* mail = Carry(Item("Mail", "PD2 DR2 Covers: 9-11"));
  Carry(Item("Helm", "PD3 DR3 Covers: 9, 17-18"), 1, 'c');
  Carry(Item("Spare plate", "PD4 DR4 Covers: 3-18"), 1, 'p');
  Carry(Item("Shield", "PD2 Covers: 9"));
  Carry(Item("Sword", "Cut/sw+1"));
  struct Case {
    const char* name;
    uint32_t locations;
    int16_t DR;
    int16_t PD;
  };
  const Case cases[] = {
      {"layers add, best PD", Locations({9}), 5, 3},
      {"mail only", Locations({10}), 2, 2},
      {"helm only", Locations({17}), 3, 3},
      {"uncovered", Locations({5}), 0, 0},
      {"two locations", Locations({10, 17}), 5, 3},
      {"no location", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ArmourDR(c.locations), c.DR);
    EXPECT_EQ(ArmourPD(c.locations), c.PD);
  }

  // A modifier changes only the item it is attached to: mail goes to DR 2 + 1 = 3 and PD 2 + 2 =
  // 4, which now beats the helm's 3 at location 9.
  AttachModifier(mail, Modifier("Reinforced", {{"DR Bonus", opAdd, 1}, {"PD Bonus", opAdd, 2}}));
  EXPECT_EQ(ArmourDR(Locations({10})), 3);
  EXPECT_EQ(ArmourPD(Locations({10})), 4);
  EXPECT_EQ(ArmourPD(Locations({9})), 4);

  // A carried item's own bonus goes on the total once, even at a location that no armour covers.
  // At location 9 that is mail 3 + helm 3 + 1 = 7; adding it to each layer would give more.
  Carry(Item("Amulet", "", 0, 0.0f, {{"DR Bonus", opAdd, 1}, {"PD Bonus", opAdd, 1}}));
  EXPECT_EQ(ArmourDR(Locations({5})), 1);
  EXPECT_EQ(ArmourPD(Locations({5})), 1);
  EXPECT_EQ(ArmourDR(Locations({9})), 7);
}

// A description with PD alone makes a shield here, while mail, which also has DR and covered
// locations, is passed over. A shield in the pack is not found, and the PD is then 0.
TEST_F(EquipmentTest, ShieldIsTheFirstCarriedOne) {
  EXPECT_EQ(FindShield(), nullptr);
  EXPECT_EQ(ShieldPD(), 0);
  Symbol* buckler = Item("Buckler", "PD1");
  Carry(buckler, 1, 'p');
  EXPECT_EQ(FindShield(), nullptr);
  EXPECT_EQ(ShieldPD(), 0);
  Carry(Item("Mail", "PD2 DR2 Covers: 9-11"));
  EXPECT_EQ(FindShield(), nullptr);
  SetCarried(buckler, 'c', '\0');
  ASSERT_NE(FindShield(), nullptr);
  EXPECT_EQ(FindShield()->symbol, buckler);
  EXPECT_EQ(ShieldPD(), 1);
  // A newly taken item is at the front of the list, so it is found first.
  TakenItem* large = Carry(Item("Large shield", "PD4"));
  EXPECT_EQ(FindShield(), large);
  AttachModifier(large, Modifier("Spiked", {{"PD Bonus", opAdd, -1}}));
  EXPECT_EQ(ShieldPD(), 3);
}

// The level is 0 while no Shield skill is defined, and still 0 when it has neither a default nor a
// taken entry. A default gives DX - 4 = 8, and the taken skill then replaces it with 13.
TEST_F(EquipmentTest, ShieldSkillLevel) {
  EXPECT_EQ(ShieldSkillLevel(), 0);
  Symbol* shield = Skill("Shield", 0 /* P/E */, 1 /* DX */);
  EXPECT_EQ(ShieldSkillLevel(), 0);  // no default, not taken
  DefaultOn(shield, "DX", -4);
  C().attributes[1] = 12;
  EXPECT_EQ(ShieldSkillLevel(), 8);
  Take(shield, 0, 0, 0, 2.0f);
  EXPECT_EQ(ShieldSkillLevel(), 13);
}

// Modifiers are applied to the result and not to the weapon record. Fine reaches both damage
// entries: cutting adds go from 2 to 3 and impaling from 1 to 2, with one die each. An entry of
// type damageNone marks the end of the list.
TEST_F(EquipmentTest, WeaponDamageAfterModifiers) {
  TakenItem* sword = Carry(Item("Sword", "Cut/sw+2,Imp/thr+1 Acc+2 Malf 17"));
  DamageEntries plain = WeaponDamage(sword);
  EXPECT_EQ(plain[0].type, damageCutting);
  EXPECT_EQ(plain[0].base, baseSwing);
  EXPECT_EQ(plain[0].adds, 2);
  EXPECT_EQ(plain[1].type, damageImpaling);
  EXPECT_EQ(plain[1].base, baseThrust);
  EXPECT_EQ(plain[1].adds, 1);
  EXPECT_EQ(plain[2].type, damageNone);

  AttachModifier(sword, Modifier("Fine", {{"Damage Add Bonus", opAdd, 1},
                                          {"Damage Dice Bonus", opAdd, 1}}));
  DamageEntries fine = WeaponDamage(sword);
  EXPECT_EQ(fine[0].dice, 1);
  EXPECT_EQ(fine[0].adds, 3);
  EXPECT_EQ(fine[1].dice, 1);
  EXPECT_EQ(fine[1].adds, 2);
  EXPECT_EQ(fine[1].base, baseThrust);
  // The record itself keeps the description's values.
  EXPECT_EQ(WeaponOf(sword->symbol)->damage[0].adds, 2);

  TakenItem* rope = Carry(Item("Rope", "", 1, 1.0f));
  EXPECT_EQ(WeaponDamage(rope)[0].type, damageNone);
  EXPECT_EQ(WeaponSkillLevel(rope), 0);
}

TEST_F(EquipmentTest, WeaponSkillAccuracyAndMalfunction) {
  Symbol* broadsword = Skill("Broadsword", 1 /* P/A */, 1 /* DX */);
  DefaultOn(broadsword, "DX", -5);
  C().attributes[1] = 12;
  Symbol* sword = Item("Sword", "Cut/sw+1 Acc+2 Malf 17");
  TakenItem* item = Carry(sword);
  EXPECT_EQ(WeaponSkillLevel(item), 0);  // no skill
  // The description names no skill, so the link is set by hand; until then the level is 0.
  WeaponOf(sword)->skill = broadsword;
  EXPECT_EQ(WeaponSkillLevel(item), 7);  // default DX-5
  Take(broadsword, 0, 0, 0, 2.0f);
  EXPECT_EQ(WeaponSkillLevel(item), 12);
  EXPECT_EQ(WeaponAccuracy(item), 2);
  EXPECT_EQ(WeaponMalfunction(item), 17);

  AttachModifier(item, Modifier("Balanced", {{"Weapon Skill Bonus", opAdd, 1},
                                             {"Acc Bonus", opAdd, -1},
                                             {"Malf Bonus", opAdd, 1}}));
  EXPECT_EQ(WeaponSkillLevel(item), 13);
  EXPECT_EQ(WeaponAccuracy(item), 1);
  EXPECT_EQ(WeaponMalfunction(item), 18);

  // A missing Acc is reported as noAccuracy but a missing Malf as 0, so the two need different
  // checks.
  TakenItem* club = Carry(Item("Club", "Cr/sw"));
  EXPECT_EQ(WeaponAccuracy(club), noAccuracy);
  EXPECT_EQ(WeaponMalfunction(club), 0);
}

}  // namespace

// Take and SetCarried have to refresh more than the equipment totals: skill levels and speed
// follow without a separate RecalcEquipment call. The cloak raises Stealth from 10 to 12 and speed
// from 5 to 6. Packing it away or dropping it must undo the skill bonus, or an unworn cloak would
// go on helping.
TEST_F(EquipmentTest, CarriedBonusesReachSkillLevelsAndMovementAtOnce) {
  Symbol* stealth = Skill("Stealth", 1 /* P/A */, 1 /* DX */);
  Take(stealth, 0, 0, 0, 2.0f);
  ASSERT_EQ(FindTaken(stealth, SymbolKind::skill)->level, 10);
  Symbol* cloak = Item("Cloak", "", 50, 2.0f,
                       {{"Stealth Bonus", opAdd, 2.0f}, {"Speed Bonus", opAdd, 1.0f}});
  Take(cloak, 1);
  EXPECT_EQ(FindTaken(stealth, SymbolKind::skill)->level, 12);
  EXPECT_FLOAT_EQ(C().basicSpeed, 6.0f);
  SetCarried(cloak, 'p', '\0');  // in the pack its bonuses no longer count
  EXPECT_EQ(FindTaken(stealth, SymbolKind::skill)->level, 10);
  SetCarried(cloak, 'c', '\0');
  EXPECT_EQ(FindTaken(stealth, SymbolKind::skill)->level, 12);
  Take(cloak, -1);
  EXPECT_EQ(FindTaken(stealth, SymbolKind::skill)->level, 10);
  EXPECT_FLOAT_EQ(C().basicSpeed, 5.0f);
}
