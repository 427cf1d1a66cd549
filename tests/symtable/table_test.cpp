/*
 * Checks the symbol table from its hash function and word tables up to definitions, lookups, kind
 * changes, display names and items entered by a user. The table is one state shared by the whole
 * process, so SymbolTableTest starts storage and then the table before each test built on it, and
 * such a test begins with nine start-up items; LookupTest adds a few clashing names to these.
 * Define creates a symbol or turns a placeholder into one, the lookups find it through a name
 * index, and the buckets hold the same symbols as chains, so the tests compare one route with the
 * other. OwnFields, FieldsSeen and FillOwnFields together show which kind-specific fields a reader
 * gets from a symbol of any kind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "qstorage/qstorage.h"
#include "symtable/symtable.h"

namespace {

// Copies the names out in list order, so that ElementsAre checks the order as well as the
// contents. An empty list is a null pointer and gives an empty vector.
std::vector<std::string> Names(const SymbolListNode* list) {
  std::vector<std::string> names;
  for (; list != nullptr; list = list->next) names.emplace_back(list->symbol->name);
  return names;
}

// Gives each test a fresh table, so counts in the tests start from 9 and no symbol from an earlier
// test can be found.
class SymbolTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitQStorage();
    InitSymbolTable();
  }
};

// HashName needs no table, so this runs without the fixture. The expected buckets are fixed
// numbers: a change to the hash moves names to other buckets, and with them the order in which a
// walk over the buckets meets the symbols.
TEST(HashName, FollowsTheRotateAndAddRule) {
  struct Case {
    const char* name;
    std::string text;
    uint16_t bucket;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"A", "A", 8},
      {"two characters", "AB", 81},
      {"attribute", "ST", 97},
      {"case matters", "Broadsword", 119},
      {"lower case", "broadsword", 399},
      {"bytes above 127", "\xE9\xFF", 441},
      {"long enough to wrap 16 bits", "abcdefghijklmnopqrstuvwxyz", 389},
  };
  for (const Case& c : cases) EXPECT_EQ(HashName(c.text), c.bucket) << c.name;
}

// These arrays are indexed by number, kindNames by the value of a SymbolKind, so a word inserted
// in the middle would shift each later one. The checks sample positions, such as 13 for "unknown",
// to catch such a shift.
TEST(Vocabulary, TablesHoldTheSystemsWords) {
  EXPECT_STREQ(kindNames[0], "attribute");
  EXPECT_STREQ(kindNames[2], "disadvantage");
  EXPECT_STREQ(kindNames[13], "unknown");
  EXPECT_STREQ(difficultyNames[5], "M/E");
  EXPECT_STREQ(difficultyNames[14], "MS/VH");
  EXPECT_STREQ(attributeNames[3], "HT");
  EXPECT_STREQ(damageTypeNames[4], "None");
  EXPECT_STREQ(damageBaseNames[2], "Dice");
}

TEST_F(SymbolTableTest, StartUpDefinesAttributesAndUserCategories) {
  // Four attributes and five user categories make the nine items that other tests add to.
  EXPECT_EQ(ItemCount(), 9);
  // The kind list is sorted by name, while attributeIndex follows attributeNames: HT comes second
  // in the list but has index 3.
  EXPECT_THAT(Names(KindList(SymbolKind::attribute)),
              ::testing::ElementsAre("DX", "HT", "IQ", "ST"));
  for (uint8_t i = 0; i < 4; ++i) {
    Symbol* attribute = Lookup(attributeNames[i], SymbolKind::attribute);
    ASSERT_NE(attribute, nullptr) << attributeNames[i];
    EXPECT_EQ(attribute->attributeIndex, i);
    EXPECT_EQ(attribute->category, nullptr);
  }
  EXPECT_THAT(Names(KindList(SymbolKind::category)),
              ::testing::ElementsAre("User Entered Advantages", "User Entered Disadvantages",
                                     "User Entered Equipment", "User Entered Quirks",
                                     "User Entered Skills"));
  struct Case {
    SymbolKind itemKind;
    const char* category;
  };
  const Case cases[] = {{SymbolKind::advantage, "User Entered Advantages"},
                        {SymbolKind::disadvantage, "User Entered Disadvantages"},
                        {SymbolKind::quirk, "User Entered Quirks"},
                        {SymbolKind::skill, "User Entered Skills"},
                        {SymbolKind::equipment, "User Entered Equipment"}};
  for (const Case& c : cases) {
    // Each of these item kinds starts with exactly one category, and that category records in
    // itemKind which kind it holds.
    ASSERT_THAT(Names(CategoryList(c.itemKind)), ::testing::ElementsAre(c.category));
    EXPECT_EQ(CategoryList(c.itemKind)->symbol->itemKind, c.itemKind);
  }
  // Spells get no user category at start-up, so their category list is empty, that is, null.
  EXPECT_EQ(CategoryList(SymbolKind::spell), nullptr);
}

TEST_F(SymbolTableTest, InitEmptiesWhatCameBefore) {
  Symbol* cat = Define("Combat", SymbolKind::category, nullptr);
  // Define alone does not put a symbol into its kind's list, so the category is inserted by hand.
  // The list then holds six entries, and the five expected below prove that the lists are reset
  // along with the index.
  InsertSorted(KindList(SymbolKind::category), cat);
  Define("Luck", SymbolKind::advantage, cat);
  InitSymbolTable();
  EXPECT_EQ(ItemCount(), 9);
  EXPECT_EQ(Lookup("Luck", SymbolKind::unknown), nullptr);
  EXPECT_EQ(Names(KindList(SymbolKind::category)).size(), 5u);
}

// A small table: two categories, "Guns" in both, an advantage and a placeholder of one name.
class LookupTest : public SymbolTableTest {
 protected:
  // The base SetUp must run first, because it empties the table the symbols below go into. The
  // order of definition matters too: gunsB is newer than gunsA, and advantageY is newer than
  // placeholderY, which is what the "newest" cases rely on.
  void SetUp() override {
    SymbolTableTest::SetUp();
    a = Define("Cat A", SymbolKind::category, nullptr);
    b = Define("Cat B", SymbolKind::category, nullptr);
    gunsA = Define("Guns", SymbolKind::skill, a);
    gunsB = Define("Guns", SymbolKind::skill, b);
    advantageX = Define("X", SymbolKind::advantage, a);
    // The placeholder sits in category a on purpose. With no category it would match the next
    // definition of "Y" in b, and Define would turn it into that item instead of making a second
    // symbol.
    placeholderY = Define("Y", SymbolKind::unknown, a);
    advantageY = Define("Y", SymbolKind::advantage, b);
    loose = Define("Loose", SymbolKind::advantage, nullptr);
  }
  Symbol *a, *b, *gunsA, *gunsB, *advantageX, *placeholderY, *advantageY, *loose;
};

// A symbol matches when its kind fits and its category fits, and the newest match wins. The kind
// fits if it is equal or if either side is unknown; the category fits if it is equal or if either
// side is null. For "Y" as a skill with no category, advantageY is passed over for its kind and
// placeholderY answers; with category b the placeholder fails too, as it belongs to a, and the
// result is null.
TEST_F(LookupTest, WildcardsForKindCategoryAndPlaceholders) {
  struct Case {
    const char* name;
    const char* symbol;
    SymbolKind kind;
    Symbol* category;
    Symbol* expected;
  };
  const Case cases[] = {
      {"newest of two categories", "Guns", SymbolKind::skill, nullptr, gunsB},
      {"category picks the older", "Guns", SymbolKind::skill, a, gunsA},
      {"category picks the newer", "Guns", SymbolKind::skill, b, gunsB},
      {"kind unknown is a wildcard", "X", SymbolKind::unknown, nullptr, advantageX},
      {"other kind does not match", "X", SymbolKind::skill, nullptr, nullptr},
      {"placeholder matches any kind", "Y", SymbolKind::skill, nullptr, placeholderY},
      {"newest real item first", "Y", SymbolKind::advantage, nullptr, advantageY},
      {"wildcard kind sees the newest", "Y", SymbolKind::unknown, nullptr, advantageY},
      {"placeholder in another category", "Y", SymbolKind::skill, b, nullptr},
      {"no category matches any", "Loose", SymbolKind::advantage, b, loose},
      {"wrong category", "X", SymbolKind::advantage, b, nullptr},
      {"names are case-sensitive", "guns", SymbolKind::unknown, nullptr, nullptr},
      {"no partial names", "Gun", SymbolKind::unknown, nullptr, nullptr},
      {"unknown name", "Nothing", SymbolKind::unknown, nullptr, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(Lookup(c.symbol, c.kind, c.category), c.expected) << c.name;
}

// A name's tag computed ahead (NameTag) is the key the lookups compute themselves: names
// defined with it are found without it and the other way round, however long the name, with
// a NUL inside (stored up to the NUL) and past the stored 80 characters.
TEST_F(SymbolTableTest, NamesWithTagsComputedAheadAreTheNamesWithout) {
  // The lengths lie on both sides of 8, 16 and 80 bytes. The two names with a NUL inside are built
  // with an explicit length, since a plain literal would end at the NUL; 24 also counts the
  // literal's own terminator.
  const std::string names[] = {
      "Gun",  "Shortsw",          std::string(8, 'e'),  std::string(15, 'f'),
      std::string(16, 's'), std::string(17, 'v'), std::string(80, 'x'),
      std::string(81, 'x') + "tail", std::string(200, 'y'),  std::string("Nul\0after", 9),
      std::string("Sixteen bytes\0 and more", 24)};
  for (const std::string& name : names) {
    // The line holds the name twice; a tag is known for the second only.
    const std::string line = "+1 " + name + ";" + name;
    const std::string_view first(line.data() + 3, name.size());
    const std::string_view second(line.data() + 4 + name.size(), name.size());
    const LineName known[] = {{NameTag(second), static_cast<uint16_t>(4 + name.size()),
                               static_cast<uint16_t>(name.size())}};
    SetLineNames(line, known, 1);
    // The skill is defined through the view with the known tag and the advantage through the one
    // without. Both must land under the same key, which the lookup of the advantage by the second
    // view confirms.
    Symbol* skill = Define(second, SymbolKind::skill, nullptr);
    Symbol* advantage = Define(first, SymbolKind::advantage, nullptr);
    EXPECT_EQ(Lookup(second, SymbolKind::advantage), advantage) << name;
    // Drops the known tags, so the lookups below must work out the key from the name itself.
    SetLineNames({}, nullptr, 0);
    ASSERT_NE(skill, nullptr) << name;
    EXPECT_EQ(Lookup(name, SymbolKind::skill), skill) << name;
    EXPECT_EQ(LookupEither(name, SymbolKind::advantage, SymbolKind::unknown), advantage) << name;
    // Without a fresh table the entry of 81 x's and "tail" would be refused as a duplicate,
    // because it is stored as the same 80 x's as the entry before it.
    InitSymbolTable();
  }
}

// A tag is taken only for exactly the view it was computed for: a wrong tag for a shorter or
// a shifted view of the line is never used.
TEST_F(SymbolTableTest, LineTagsApplyOnlyToTheirOwnView) {
  Symbol* guns = Define("Guns", SymbolKind::skill, nullptr);
  const std::string line = "Guns;Gunsmith";
  // Each entry has a wrong tag of 0 and covers a view near, but not equal to, one that is looked
  // up: "Gun" at 0, "uns;" at 1, "Gunsm" at 5 and ";Gunsmith" at 4. The lookups use 0 with length
  // 4, 5 with length 4 and 5 with length 8, so both the start and the length have to agree before
  // a tag is taken.
  const LineName wrong[] = {{0, 0, 3}, {0, 1, 4}, {0, 5, 5}, {0, 4, 9}};
  SetLineNames(line, wrong, std::size(wrong));
  EXPECT_EQ(Lookup(std::string_view(line).substr(0, 4), SymbolKind::skill), guns);
  EXPECT_EQ(Lookup(std::string_view(line).substr(5, 4), SymbolKind::skill), guns);
  EXPECT_EQ(Lookup(std::string_view(line).substr(5), SymbolKind::unknown), nullptr);
  SetLineNames({}, nullptr, 0);
}

// Define uses the matching rules of Lookup to decide what is a duplicate. "Loose" has no category
// and so blocks a definition in a, while "X" in a does not block "X" in b. A refusal returns null
// and must leave the item count as it was.
TEST_F(LookupTest, DefineRefusesWhatLookupFinds) {
  struct Case {
    const char* name;
    const char* symbol;
    SymbolKind kind;
    Symbol* category;
    bool created;
  };
  const Case cases[] = {
      {"same category", "X", SymbolKind::advantage, a, false},
      {"other category", "X", SymbolKind::advantage, b, true},
      {"existing without category", "Loose", SymbolKind::advantage, a, false},
      {"other kind", "X", SymbolKind::skill, a, true},
      {"placeholder over a real item", "X", SymbolKind::unknown, nullptr, false},
  };
  for (const Case& c : cases) {
    const uint32_t before = ItemCount();
    Symbol* made = Define(c.symbol, c.kind, c.category);
    EXPECT_EQ(made != nullptr, c.created) << c.name;
    EXPECT_EQ(ItemCount(), before + (c.created ? 1 : 0)) << c.name;
    if (made != nullptr) {
      EXPECT_EQ(Lookup(c.symbol, c.kind, c.category), made) << c.name;
    }
  }
}

// What every reader of a kind's own fields sees of a symbol, whatever its kind.
struct OwnFields {
  uint8_t attributeIndex;
  int16_t initialCost, incrementCost, maxIncrements;
  uint8_t difficulty, basedOn, specialization;
  bool techLevel;
  uint8_t weaponType;
  float weight, packageValueA, pointCost;
  int32_t cost, packageValueB;
  const void* weapon;
  const char* weaponText;
  SymbolKind itemKind;
  const void *gives, *equipmentGiven, *extraCategories, *defaults, *prerequisites, *modifiers,
      *counters, *members;
  // Compares member by member, pointers by address only. That allows the tests to put made-up
  // pointers into the fields, as nothing follows them.
  bool operator==(const OwnFields&) const = default;
};

// Reads each part's fields through FieldsOf and the list getters, which give initial values when
// the symbol has a different part. The values are matched to OwnFields by position, so a new field
// must go in the same place in both; two neighbours of one type that are swapped would still
// compile.
OwnFields FieldsSeen(const Symbol* s) {
  const Symbol& advantage = FieldsOf(s, SymbolPart::advantage);
  const Symbol& skill = FieldsOf(s, SymbolPart::skill);
  const Symbol& equipment = FieldsOf(s, SymbolPart::equipment);
  const Symbol& package = FieldsOf(s, SymbolPart::package);
  return {FieldsOf(s, SymbolPart::attribute).attributeIndex,
          advantage.initialCost, advantage.incrementCost, advantage.maxIncrements,
          skill.difficulty, skill.basedOn, skill.specialization, skill.techLevel,
          equipment.weaponType, equipment.weight, package.packageValueA, package.pointCost,
          equipment.cost, package.packageValueB, equipment.weapon, equipment.weaponText,
          ItemKindOf(s), GivesOf(s), EquipmentGivenOf(s), ExtraCategoriesOf(s), DefaultsOf(s),
          PrerequisitesOf(s), ModifiersOf(s), CountersOf(s), MembersOf(s)};
}

// Fills the kind's own fields with values no reader may see for another kind.
void FillOwnFields(Symbol* s) {
  // Sets each byte to 1, so that a pointer, number or kind read from here by mistake differs from
  // its initial value.
  std::memset(s->partWords, 1, sizeof s->partWords);
  s->partBits = 0xFFFF;
}

TEST_F(SymbolTableTest, PlaceholderBecomesEachKindInPlaceWithItsInitialValues) {
  Symbol* placeholder = Define("Sword", SymbolKind::unknown, nullptr);
  ASSERT_NE(placeholder, nullptr);
  // Saved to show that a redefinition leaves the symbol where it is in its bucket. New symbols go
  // in at the head of a chain, so defining the category next does not alter this link.
  Symbol* const hashNext = placeholder->hashNext;
  Symbol* category = Define("Weapons", SymbolKind::category, nullptr);
  // The baseline is taken while the symbol has never been anything but a placeholder, so it holds
  // the initial value of each field. Each case below differs from it only in difficulty, basedOn
  // and weaponType.
  const OwnFields none = FieldsSeen(placeholder);
  EXPECT_EQ(none.itemKind, SymbolKind::unknown);
  EXPECT_EQ(none.gives, nullptr);
  EXPECT_EQ(none.weaponType, 0);

  struct Case {
    SymbolKind kind;
    SymbolPart part;
    uint8_t difficulty, basedOn, weaponType;
  };
  const Case cases[] = {
      {SymbolKind::attribute, SymbolPart::attribute, 0, 0, 0},
      {SymbolKind::advantage, SymbolPart::advantage, 0, 0, 0},
      {SymbolKind::disadvantage, SymbolPart::advantage, 0, 0, 0},
      {SymbolKind::quirk, SymbolPart::advantage, 0, 0, 0},
      {SymbolKind::skill, SymbolPart::skill, 5, 2, 0},
      {SymbolKind::spell, SymbolPart::skill, 5, 2, 0},
      {SymbolKind::equipment, SymbolPart::equipment, 0, 0, 3},
      {SymbolKind::bonus, SymbolPart::none, 0, 0, 0},
      {SymbolKind::category, SymbolPart::list, 0, 0, 0},
      {SymbolKind::counter, SymbolPart::none, 0, 0, 0},
      {SymbolKind::modifier, SymbolPart::none, 0, 0, 0},
      {SymbolKind::list, SymbolPart::list, 0, 0, 0},
      {SymbolKind::package, SymbolPart::package, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kindNames[static_cast<int>(c.kind)]);
    // A former item marked as a placeholder still carries its old values.
    FillOwnFields(placeholder);
    // Just a recognisable non-null value. Define has to clear it, unlike SetSymbolKind, which
    // leaves the bonuses alone.
    placeholder->bonuses = reinterpret_cast<BonusNode*>(placeholder);
    const uint32_t before = ItemCount();
    // The lookup inside Define finds the placeholder in each round: at first it has no category,
    // and later it already has this one. The same record comes back, yet the item count still
    // rises by one.
    Symbol* defined = Define("Sword", c.kind, category);
    ASSERT_EQ(defined, placeholder);
    EXPECT_EQ(ItemCount(), before + 1);
    EXPECT_STREQ(defined->name, "Sword");
    EXPECT_EQ(defined->hashNext, hashNext);
    EXPECT_EQ(defined->kind, c.kind);
    EXPECT_EQ(defined->part, c.part);
    EXPECT_EQ(defined->category, category);
    EXPECT_EQ(defined->bonuses, nullptr);
    OwnFields expected = none;
    expected.difficulty = c.difficulty;
    expected.basedOn = c.basedOn;
    expected.weaponType = c.weaponType;
    EXPECT_TRUE(FieldsSeen(defined) == expected);
    SetSymbolKind(defined, SymbolKind::unknown);  // as the reader marks an overridden item
  }
}

TEST_F(SymbolTableTest, ReadersSeeOnlyTheFieldsOfTheSymbolsOwnKind) {
  // Every kind's fields filled; each reader of another kind's field gives its initial value.
  for (int k = 0; k < symbolKindCount; ++k) {
    const auto kind = static_cast<SymbolKind>(k);
    SCOPED_TRACE(kindNames[k]);
    Symbol* symbol = Define("Item " + std::to_string(k), kind, nullptr);
    ASSERT_NE(symbol, nullptr);
    FillOwnFields(symbol);
    const OwnFields seen = FieldsSeen(symbol);
    const SymbolPart part = PartOf(kind);
    // The pointer that FillOwnFields leaves behind, with each byte 1. With 64-bit pointers,
    // 0xFFFFFFFFFFFFFFFF / 0xFF is 0x0101010101010101. Comparing with it shows that the value came
    // from the symbol itself.
    const void* filled = reinterpret_cast<const void*>(~uintptr_t{0} / 0xFF);
    // Each check is an equivalence: a filled value must show for the parts that own the field and
    // must not show for the others. Some fields have two owners, such as gives, which both
    // advantages and packages carry.
    EXPECT_EQ(seen.gives != nullptr, part == SymbolPart::advantage || part == SymbolPart::package);
    if (seen.gives != nullptr) {
      EXPECT_EQ(seen.gives, filled);
    }
    EXPECT_EQ(seen.equipmentGiven != nullptr, part == SymbolPart::package);
    EXPECT_EQ(seen.extraCategories != nullptr,
              part == SymbolPart::advantage || part == SymbolPart::equipment);
    for (const void* list : {seen.defaults, seen.prerequisites, seen.modifiers, seen.counters})
      EXPECT_EQ(list != nullptr, part == SymbolPart::skill);
    EXPECT_EQ(seen.members != nullptr, part == SymbolPart::list);
    EXPECT_EQ(seen.weapon != nullptr, part == SymbolPart::equipment);
    EXPECT_EQ(seen.weaponText != nullptr, part == SymbolPart::equipment);
    EXPECT_EQ(seen.itemKind != SymbolKind::unknown, part == SymbolPart::list);
    EXPECT_EQ(seen.difficulty != 0, part == SymbolPart::skill);
    EXPECT_EQ(seen.initialCost != 0, part == SymbolPart::advantage);
    EXPECT_EQ(seen.weaponType != 0, part == SymbolPart::equipment);
    EXPECT_EQ(seen.cost != 0, part == SymbolPart::equipment);
    EXPECT_EQ(seen.packageValueB != 0, part == SymbolPart::package);
    EXPECT_EQ(seen.attributeIndex != 0, part == SymbolPart::attribute);
  }
}

TEST_F(SymbolTableTest, KindChangeKeepsThePartsFieldsOrStartsTheNewKindsAfresh) {
  Symbol* skill = Define("Broadsword", SymbolKind::skill, nullptr);
  // The symbol's own address serves as a marker that is compared and not followed.
  auto* defaults = reinterpret_cast<DefaultNode*>(skill);
  skill->defaults = defaults;
  skill->difficulty = 7;
  skill->bonuses = reinterpret_cast<BonusNode*>(skill);

  SetSymbolKind(skill, SymbolKind::unknown);  // overridden: a placeholder keeps what it held
  EXPECT_EQ(skill->part, SymbolPart::skill);
  EXPECT_EQ(DefaultsOf(skill), defaults);
  EXPECT_EQ(FieldsOf(skill, SymbolPart::skill).difficulty, 7);
  SetSymbolKind(skill, SymbolKind::spell);  // a kind of the same part keeps them too
  EXPECT_EQ(DefaultsOf(skill), defaults);
  EXPECT_EQ(skill->difficulty, 7);

  struct Case {
    SymbolKind kind;
    SymbolPart part;
  };
  // Each entry has a different part from the one before it, starting from the spell above. Two
  // neighbours with the same part would keep the filled fields, and the comparison with the blank
  // record would fail.
  for (const Case& c : {Case{SymbolKind::equipment, SymbolPart::equipment},
                        Case{SymbolKind::category, SymbolPart::list},
                        Case{SymbolKind::package, SymbolPart::package},
                        Case{SymbolKind::skill, SymbolPart::skill}}) {
    SCOPED_TRACE(kindNames[static_cast<int>(c.kind)]);
    FillOwnFields(skill);
    SetSymbolKind(skill, c.kind);
    EXPECT_EQ(skill->kind, c.kind);
    EXPECT_EQ(skill->part, c.part);
    // The new kind's fields hold what they hold in a record that never had that kind.
    EXPECT_TRUE(FieldsSeen(skill) == FieldsSeen(&BlankRecord(c.part)));
    // Bonuses belong to the symbol and not to one of its parts, so they survive a change that
    // resets the part's fields.
    EXPECT_EQ(skill->bonuses, reinterpret_cast<BonusNode*>(skill));
    EXPECT_EQ(ItemKindOf(skill), SymbolKind::unknown);
    EXPECT_EQ(DefaultsOf(skill), nullptr);
  }
}

TEST_F(SymbolTableTest, LongNamesAreCutTo80) {
  const std::string name85(85, 'n');
  Symbol* symbol = Define(name85, SymbolKind::advantage, nullptr);
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(std::string(symbol->name), std::string(80, 'n'));
  // Lookup cuts the name it is given in the same way, so the 85 characters and their first 80 name
  // one symbol, and a second definition of the long form is a duplicate. The bucket is likewise
  // that of the stored 80 characters.
  EXPECT_EQ(Lookup(name85, SymbolKind::advantage), symbol);
  EXPECT_EQ(Lookup(std::string(80, 'n'), SymbolKind::advantage), symbol);
  EXPECT_EQ(Define(name85, SymbolKind::advantage, nullptr), nullptr);
  EXPECT_EQ(BucketHead(HashName(std::string(80, 'n'))), symbol);
}

TEST_F(SymbolTableTest, NamesOfEveryLengthAreToldApart) {
  // Lengths around 8 and 16 bytes, names differing only in their last byte or after the
  // 16th, and enough of them to make the table grow.
  std::vector<std::string> names;
  for (std::size_t length = 1; length <= 40; ++length)
    for (char last : {'a', 'b'}) names.push_back(std::string(length - 1, 'n') + last);
  // The first 16 bytes, "Prefix of sixtee", are the same in all 20,000 names, so only the bytes
  // after them can tell these names apart.
  for (int i = 0; i < 20000; ++i) names.push_back("Prefix of sixteen " + std::to_string(i));
  std::vector<Symbol*> symbols;
  for (const std::string& name : names) symbols.push_back(Define(name, SymbolKind::skill, nullptr));
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_NE(symbols[i], nullptr) << names[i];
    EXPECT_EQ(Lookup(names[i], SymbolKind::skill), symbols[i]) << names[i];
    // No name here ends in "c", so each extended name must miss, although the whole of a defined
    // name is its beginning.
    EXPECT_EQ(Lookup(names[i] + "c", SymbolKind::unknown), nullptr) << names[i];
  }
  EXPECT_EQ(Lookup("", SymbolKind::unknown), nullptr);
  // All the run names end in "a" or "b", so forty n's match only up to the last byte.
  EXPECT_EQ(Lookup(std::string(40, 'n'), SymbolKind::unknown), nullptr);
}

// A name is taken up to its first NUL and cut to 80 bytes. The index compares a name's first
// 16 bytes in its slot and only the rest on the symbol, so each edge is tried on both sides
// of those 16 bytes, beside names that differ from it only in length or in the last byte.
TEST_F(SymbolTableTest, LookupsTakeNamesAsStoredAroundTheSlotsBytes) {
  using namespace std::string_literals;
  struct Case {
    const char* label;
    std::string written;
    std::string stored;
  };
  const Case cases[] = {
      {"NUL in a short name", "Sword\0Cane"s, "Sword"},
      {"NUL after 8 bytes", "Broadswo\0rd"s, "Broadswo"},
      {"NUL after 15 bytes", "fifteen bytes a\0b"s, "fifteen bytes a"},
      {"NUL after 16 bytes", "sixteen bytes ab\0c"s, "sixteen bytes ab"},
      {"NUL after 17 bytes", "seventeen bytes a\0bc"s, "seventeen bytes a"},
      {"NUL first", "\0hidden"s, ""},
      {"80 bytes", std::string(80, 'x'), std::string(80, 'x')},
      {"cut to 80", std::string(79, 'y') + "zz", std::string(79, 'y') + "z"},
  };
  for (const Case& c : cases) {
    PrefetchName(c.written);  // a hint only
    Symbol* symbol = Define(c.written, SymbolKind::skill, nullptr);
    ASSERT_NE(symbol, nullptr) << c.label;
    EXPECT_EQ(std::string(symbol->name), c.stored) << c.label;
    EXPECT_EQ(Lookup(c.written, SymbolKind::skill), symbol) << c.label;
    EXPECT_EQ(Lookup(c.stored, SymbolKind::skill), symbol) << c.label;
    EXPECT_EQ(LookupEither(c.written, SymbolKind::spell, SymbolKind::skill), symbol) << c.label;
    // A second symbol of the name, of another kind and in a category: the slot's newest.
    Symbol* category = Define(std::string("Category of ") + c.label, SymbolKind::category, nullptr);
    // The skill has another kind, so this makes a second symbol instead of being refused. It
    // becomes the newest, which a lookup with a wildcard kind returns, while the skill is still
    // found through category because it has none of its own.
    Symbol* advantage = Define(c.written, SymbolKind::advantage, category);
    ASSERT_NE(advantage, nullptr) << c.label;
    EXPECT_EQ(Lookup(c.stored, SymbolKind::unknown), advantage) << c.label;
    EXPECT_EQ(Lookup(c.written, SymbolKind::skill, category), symbol) << c.label;
    EXPECT_EQ(LookupEither(c.written, SymbolKind::spell, SymbolKind::skill), symbol) << c.label;
    EXPECT_EQ(Define(c.stored, SymbolKind::advantage, category), nullptr) << c.label;
    // At 80 bytes the added "!" would be cut off again and the lookup would rightly find the
    // symbol, so the longer name is tried only below that length.
    if (c.stored.size() < 80) EXPECT_EQ(Lookup(c.stored + "!", SymbolKind::unknown), nullptr) << c.label;
    // The empty stored name has no last byte to change or remove, and calling back() on an empty
    // string is undefined.
    if (!c.stored.empty()) {
      std::string other = c.stored;
      other.back() = '!';
      EXPECT_EQ(Lookup(other, SymbolKind::unknown), nullptr) << c.label;
      EXPECT_EQ(Lookup(c.stored.substr(0, c.stored.size() - 1), SymbolKind::unknown), nullptr)
          << c.label;
    }
  }
}

TEST_F(SymbolTableTest, BucketsHoldNewestFirstAndKeepReusedPlaces) {
  // Three names that share a bucket.
  std::vector<std::string> same;
  const uint16_t bucket = HashName("n0");
  // Tries n1, n2 and so on until two names fall into the bucket of n0, so the test does not depend
  // on particular hash values.
  for (int i = 1; same.size() < 2; ++i) {
    std::string name = "n";
    name += std::to_string(i);
    if (HashName(name) == bucket) same.push_back(name);
  }
  Symbol* first = Define("n0", SymbolKind::unknown, nullptr);
  Symbol* second = Define(same[0], SymbolKind::skill, nullptr);
  Symbol* third = Define(same[1], SymbolKind::bonus, nullptr);
  // Turning the placeholder into a counter must not move it to the front: the chain stays third,
  // second, first, even though "n0" was defined last.
  ASSERT_EQ(Define("n0", SymbolKind::counter, nullptr), first);
  EXPECT_EQ(BucketHead(bucket), third);
  EXPECT_EQ(third->hashNext, second);
  EXPECT_EQ(second->hashNext, first);

  int seen = 0;
  ForEachSymbolInBuckets([&](const Symbol*) { ++seen; });
  // Nine start-up items and the three names; the redefined "n0" is one record and is met once.
  EXPECT_EQ(seen, 12);
  // Bucket numbers end at bucketCount - 1, and the number just past them gives an empty chain.
  EXPECT_EQ(BucketHead(bucketCount), nullptr);
}

TEST_F(SymbolTableTest, DisplayNameAddsTechLevelToSkillsOnly) {
  struct Case {
    const char* name;
    std::string symbol;
    SymbolKind kind;
    bool techLevel;
    std::string expected;
  };
  const Case cases[] = {
      {"skill with TL", "Guns", SymbolKind::skill, true, "Guns/TL"},
      {"skill without TL", "Axe", SymbolKind::skill, false, "Axe"},
      {"spell with TL", "Light", SymbolKind::spell, true, "Light"},
      {"equipment", "Rope", SymbolKind::equipment, true, "Rope"},
      {"long skill cut at 80", std::string(79, 's'), SymbolKind::skill, true,
       std::string(79, 's') + "/"},
  };
  for (const Case& c : cases) {
    Symbol* symbol = Define(c.symbol, c.kind, nullptr);
    ASSERT_NE(symbol, nullptr) << c.name;
    // techLevel is a field of the skill part, so it is written only to records that have that
    // part. Spells have it too, and the "Light" case shows that the kind, not the part, decides
    // whether "/TL" is added.
    if (symbol->part == SymbolPart::skill) symbol->techLevel = c.techLevel;
    EXPECT_EQ(SymbolDisplayName(symbol), c.expected) << c.name;
  }
}

TEST_F(SymbolTableTest, UserItemsGoToTheirCategoryWithFixedCosts) {
  struct Case {
    SymbolKind kind;
    const char* category;
    int16_t initialCost;
    int16_t maxIncrements;
  };
  const Case cases[] = {
      {SymbolKind::advantage, "User Entered Advantages", 10, 1},
      {SymbolKind::disadvantage, "User Entered Disadvantages", -10, 1},
      {SymbolKind::quirk, "User Entered Quirks", -1, 1},
      {SymbolKind::skill, "User Entered Skills", 0, 0},
      {SymbolKind::equipment, "User Entered Equipment", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    // One name serves for all five kinds: an existing "Luck" of another kind does not match, so
    // each round creates its own item.
    Symbol* item = EnterUserItem("Luck", c.kind);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, c.kind);
    ASSERT_NE(item->category, nullptr);
    EXPECT_STREQ(item->category->name, c.category);
    // Skills and equipment have no advantage part, so FieldsOf gives the initial 0 for both
    // values.
    EXPECT_EQ(FieldsOf(item, SymbolPart::advantage).initialCost, c.initialCost);
    EXPECT_EQ(FieldsOf(item, SymbolPart::advantage).maxIncrements, c.maxIncrements);
    EXPECT_THAT(Names(KindList(c.kind)), ::testing::ElementsAre("Luck"));
    EXPECT_THAT(Names(item->category->members), ::testing::ElementsAre("Luck"));

    // The values are changed to show that entering the same item again returns the existing record
    // and puts the fixed costs back, without a second entry in the kind's list.
    if (item->part == SymbolPart::advantage) {
      item->initialCost = 3;
      item->maxIncrements = 4;
    }
    EXPECT_EQ(EnterUserItem("Luck", c.kind), item);
    EXPECT_EQ(FieldsOf(item, SymbolPart::advantage).initialCost, c.initialCost);
    EXPECT_EQ(Names(KindList(c.kind)).size(), 1u);
  }
  EXPECT_EQ(ItemCount(), 9 + 5);
}

// Genres of more than 65,535 items are counted in full, not modulo 65,536.
TEST_F(SymbolTableTest, ItemCountGoesBeyondSixteenBits) {
  for (int i = 0; i < 70000; ++i) Define("Item " + std::to_string(i), SymbolKind::bonus, nullptr);
  // 70,000 new items and the nine from start-up. A 16-bit counter would show 70,009 - 65,536 =
  // 4,473.
  EXPECT_EQ(ItemCount(), 70009u);
}

TEST_F(SymbolTableTest, UserItemRefusesOtherKinds) {
  // Only the five kinds with a user category can be entered. The others give null, and nothing is
  // created or counted on the way.
  for (SymbolKind kind : {SymbolKind::spell, SymbolKind::attribute, SymbolKind::package,
                          SymbolKind::unknown, SymbolKind::category})
    EXPECT_EQ(EnterUserItem("Luck", kind), nullptr) << kindNames[static_cast<int>(kind)];
  EXPECT_EQ(ItemCount(), 9);
}

TEST_F(SymbolTableTest, UserItemFindsDataItemsAndTurnsPlaceholdersIntoItems) {
  Symbol* data = Define("Acute Hearing", SymbolKind::advantage, nullptr);
  EXPECT_EQ(EnterUserItem("Acute Hearing", SymbolKind::advantage), data);
  // An item that came from data is returned as it is found, but its cost is still set to the fixed
  // 10. It is not added to the kind's list, which stays empty here.
  EXPECT_EQ(data->initialCost, 10);
  EXPECT_EQ(KindList(SymbolKind::advantage), nullptr);

  // A name only referenced so far must come back as the item the user asked for.
  Symbol* placeholder = Define("Lucky Break", SymbolKind::unknown, nullptr);
  Symbol* item = EnterUserItem("Lucky Break", SymbolKind::advantage);
  EXPECT_EQ(item, placeholder);
  EXPECT_EQ(item->kind, SymbolKind::advantage);
  EXPECT_STREQ(item->category->name, "User Entered Advantages");
  EXPECT_THAT(Names(KindList(SymbolKind::advantage)), ::testing::ElementsAre("Lucky Break"));
}

// The name index answers for the buckets: after random definitions, redefinitions of
// placeholders and kind changes (past the index's growth), Lookup and LookupEither agree with
// a walk of the name's bucket, newest first.
TEST_F(SymbolTableTest, LookupAgreesWithTheBucketsAfterRandomChanges) {
  // The model to compare with: it walks the bucket's chain and applies the kind and category
  // wildcards directly. The first match is the newest, since a chain starts with the latest
  // symbol.
  const auto bucketLookup = [](const std::string& name, SymbolKind kind, Symbol* category) {
    for (Symbol* s = BucketHead(HashName(name)); s != nullptr; s = s->hashNext) {
      if (name != s->name) continue;
      const bool kindMatches =
          kind == SymbolKind::unknown || s->kind == kind || s->kind == SymbolKind::unknown;
      const bool categoryMatches =
          category == nullptr || s->category == category || s->category == nullptr;
      if (kindMatches && categoryMatches) return s;
    }
    return static_cast<Symbol*>(nullptr);
  };
  Symbol* categories[] = {nullptr, Define("Left", SymbolKind::category, nullptr),
                          Define("Right", SymbolKind::category, nullptr)};
  // Short names fit a slot whole, long ones are confirmed on the symbol's name.
  std::vector<std::string> names;
  // The long names share their first 16 bytes, "a rather longer ", and differ only in the number
  // at the end.
  for (int i = 0; i < 3000; ++i)
    names.push_back(i % 2 == 0 ? "N" + std::to_string(i)
                               : "a rather longer name, number " + std::to_string(i));
  // A fixed seed makes each run of a build take the same steps, so the step in a failure message
  // can be reached again.
  std::mt19937 random(7);
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  const auto anyKind = [&] { return static_cast<SymbolKind>(pick(symbolKindCount)); };
  std::vector<Symbol*> defined;
  const auto agrees = [&](const std::string& name) {
    for (int k = 0; k < symbolKindCount; ++k)
      for (Symbol* category : categories) {
        const auto kind = static_cast<SymbolKind>(k);
        if (Lookup(name, kind, category) != bucketLookup(name, kind, category)) return false;
      }
    // One probe for a reference of two kinds: the first lookup of the three that answers.
    for (int k = 0; k < symbolKindCount; ++k)
      for (SymbolKind partner : {SymbolKind::unknown, SymbolKind::skill, SymbolKind::bonus}) {
        const auto first = static_cast<SymbolKind>(k);
        Symbol* expected = bucketLookup(name, first, nullptr);
        // A partner of unknown means that there is no second kind, so the search goes straight on
        // to the last lookup, which accepts any kind. A placeholder already answers the first
        // lookup, because it matches each kind.
        if (expected == nullptr && partner != SymbolKind::unknown)
          expected = bucketLookup(name, partner, nullptr);
        if (expected == nullptr) expected = bucketLookup(name, SymbolKind::unknown, nullptr);
        if (LookupEither(name, first, partner) != expected) return false;
      }
    return true;
  };
  // The placeholders in report order, as a walk over the buckets finds them.
  const auto placeholdersAgree = [] {
    std::vector<Symbol*> walked;
    ForEachSymbolInBuckets([&](const Symbol* s) {
      if (s->kind == SymbolKind::unknown) walked.push_back(const_cast<Symbol*>(s));
    });
    // Comparing the vectors checks the order too: the placeholders must come out bucket by bucket,
    // and newest first within a bucket.
    return UndefinedSymbols() == walked;
  };
  for (int step = 0; step < 12000; ++step) {
    if (step % 1500 == 0) {
      ASSERT_TRUE(placeholdersAgree()) << "placeholders at step " << step;
    }
    // The first half spreads over all 3,000 names to make the index grow. The second keeps to the
    // first 40, so that single names gather several symbols of different kinds and categories.
    const std::string& name = names[pick(step < 6000 ? names.size() : 40)];
    // About one step in four changes the kind of an earlier symbol. Turning it into a placeholder
    // half the time gives later definitions something to take over in place.
    if (pick(4) == 0 && !defined.empty()) {
      Symbol* symbol = defined[pick(defined.size())];
      SetSymbolKind(symbol, pick(2) == 0 ? SymbolKind::unknown : anyKind());
      ASSERT_TRUE(agrees(symbol->name)) << "after a kind change of " << symbol->name;
    } else {
      // Define gives null for a duplicate, and the name is checked all the same, since a refusal
      // must not disturb the index. A placeholder that is taken over can appear in defined twice,
      // which only makes it likelier to be picked.
      if (Symbol* symbol = Define(name, anyKind(), categories[pick(3)])) defined.push_back(symbol);
      ASSERT_TRUE(agrees(name)) << "after defining " << name << " at step " << step;
    }
  }
  // The steps check only the name they touched; this pass covers all names, including ones that
  // were never defined, and so finds damage done to another name's entry.
  for (const std::string& name : names) ASSERT_TRUE(agrees(name)) << name;
  EXPECT_TRUE(placeholdersAgree());
}

}  // namespace
