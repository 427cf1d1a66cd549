// The sample genres read with the real reader, as the program reads them at start-up, and a
// few characters built from them to show that their items mean what the rules look for.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "quorvine/state.h"
#include "character/character.h"
#include "character/equipment.h"
#include "equip/equip.h"
#include "genre/genre.h"
#include "gurpsdat/gurpsdat.h"
#include "html/figures.h"
#include "qstorage/qstorage.h"
#include "savefile/savefile.h"
#include "symtable/report.h"
#include "symtable/symtable.h"
#include "wio/wio.h"

namespace {

constexpr int screenHeight = 1000;  // tall enough that no reader output scrolls away

// Filled by the Recorder and by the key wait hook while the genre is read. Both lists are expected
// to stay empty in the test of a plain reading, which prints each entry as a failure of its own.
std::vector<std::string> reminders;
std::vector<std::string> keyWaits;

// Returns whole screen lines, so that a failure can show the reader's complete message. A line
// counts once however often it holds the text.
std::vector<std::string> ScreenLinesContaining(std::string_view text) {
  std::vector<std::string> found;
  for (int row = 0; row < screenHeight; ++row) {
    std::string line = ScreenLine(row);
    if (line.find(text) != std::string::npos) found.push_back(line);
  }
  return found;
}

// The level of a taken item; -1 when it is not taken.
int16_t LevelOf(std::string_view name, SymbolKind kind) {
  const TakenItem* item = FindTaken(Lookup(name, kind), kind);
  return item != nullptr ? item->level : int16_t{-1};
}

// Splits at any run of white space, so doubled or trailing blanks give no empty words and a blank
// line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// Keeps what the rules would show the user of the character being edited.
class Recorder : public RulesDialogue {
 public:
  // Answers no at once, so the rules go on without a user; the question is kept as evidence that
  // one was asked.
  char AskKey(std::string_view question) override {
    reminders.emplace_back(question);
    return 'n';
  }
  void Alert(std::string_view text, std::string_view, std::string_view) override {
    reminders.emplace_back(text);
  }
  void Remind(std::string_view text) override { reminders.emplace_back(text); }
};

// A sample genre: its file, its name, how many data files it names, at least how many items
// they define, and its budget of points and money.
struct SampleGenreCase {
  const char* file;
  const char* name;
  std::size_t dataFiles;
  // The item count must be greater than this figure; exactly this many items still fail.
  int minimumItems;
  int32_t startingPoints, startingMoney;
};

const SampleGenreCase sampleGenres[] = {
    {"FANTASY", "Quorvine Sample Fantasy", 7, 600, 100, 1000},
    {"MODERN", "Quorvine Sample Modern", 5, 700, 100, 15000},
};

class SampleGenre : public ::testing::Test {
 protected:
  // The rules hold a plain pointer to this member, so TearDown must withdraw it before the fixture
  // is destroyed.
  Recorder recorder;
  void SetUp() override {
    UseMemoryConsole(screenHeight);
    ResetProgramState();
    reminders.clear();
    keyWaits.clear();
    SetRulesDialogue(&recorder);
    // Reading must never wait for the user; a wait is recorded and answered "n".
    SetKeyWaitHook([] { keyWaits.push_back(ScreenLine(0)); });
    PushKeys("nnnnnnnnnn");
  }
  void TearDown() override {
    SetKeyWaitHook({});
    SetRulesDialogue(nullptr);
  }

  // Loads the genre file and reads its data files; the names of the files read.
  std::vector<std::string> ReadSampleGenre(const char* genre = "FANTASY") {
    // Failures here are recorded but do not end the test: the fatal assertions of GoogleTest work
    // only in functions that return void.
    EXPECT_TRUE(LoadGenre(genre)) << genre;
    std::vector<std::string> files = Words(GenreDataFiles());
    for (const std::string& file : files) EXPECT_TRUE(ReadDataFile(file)) << file;
    return files;
  }

  // Records a failure for a missing name and still returns the null, so a caller that uses the
  // symbol must test it first.
  static Symbol* Find(std::string_view name, SymbolKind kind) {
    Symbol* symbol = Lookup(name, kind);
    EXPECT_NE(symbol, nullptr) << name;
    return symbol;
  }
};

// The checks that hold for every sample genre.
class EverySampleGenre : public SampleGenre,
                         public ::testing::WithParamInterface<SampleGenreCase> {
 protected:
  // Hides the inherited function, so that a bare call in the tests below reads the genre of the
  // current parameter and not the default one.
  std::vector<std::string> ReadSampleGenre() { return SampleGenre::ReadSampleGenre(GetParam().file); }
};

// The file name becomes the end of the test's name. It must consist of letters, digits and
// underscores, which rules out the genre names with their blanks.
INSTANTIATE_TEST_SUITE_P(Genres, EverySampleGenre, ::testing::ValuesIn(sampleGenres),
                         [](const auto& info) { return std::string(info.param.file); });

TEST_P(EverySampleGenre, ReadsEveryDataFileWithoutErrorsWarningsOrQuestions) {
  std::vector<std::string> files = ReadSampleGenre();
  EXPECT_EQ(Genre().genreName, GetParam().name);
  EXPECT_EQ(Genre().startingPoints, GetParam().startingPoints);
  EXPECT_EQ(Genre().startingMoney, GetParam().startingMoney);
  EXPECT_EQ(files.size(), GetParam().dataFiles);
  // This relies on the tall console: on one of 25 rows an early error could have scrolled away
  // before the search.
  for (const std::string& line : ScreenLinesContaining("ERROR")) ADD_FAILURE() << line;
  for (const std::string& line : ScreenLinesContaining("WARNING--")) ADD_FAILURE() << line;
  for (const std::string& text : reminders) ADD_FAILURE() << "shown: " << text;
  for (const std::string& line : keyWaits) ADD_FAILURE() << "waited for a key: " << line;
  // Every file has a title of its own.
  EXPECT_TRUE(ScreenLinesContaining("Untitled data file").empty());
  EXPECT_GT(ItemCount(), GetParam().minimumItems);
}

// The whole table: every symbol in bucket order with its kind, category and members, then
// every kind's and category's list in order.
std::vector<std::string> TableContents() {
  std::vector<std::string> rows;
  // Joins a list's names in their order, each followed by a bar, so that two lists with the same
  // members in another order give different rows.
  const auto names = [](const SymbolListNode* node) {
    std::string text;
    for (; node != nullptr; node = node->next) text += std::string(node->symbol->name) + "|";
    return text;
  };
  ForEachSymbolInBuckets([&](const Symbol* symbol) {
    rows.push_back(std::string(symbol->name) + " " + kindNames[static_cast<int>(symbol->kind)] +
                   " in " + (symbol->category != nullptr ? symbol->category->name : "-") +
                   ": " + names(MembersOf(symbol)));
  });
  for (int kind = 0; kind < symbolKindCount; ++kind) {
    rows.push_back(names(KindList(static_cast<SymbolKind>(kind))));
    rows.push_back(names(CategoryList(static_cast<SymbolKind>(kind))));
  }
  return rows;
}

// Reads the same genre twice, first with names hashed in place and then with names hashed ahead,
// and compares everything TableContents can see, order included.
TEST_P(EverySampleGenre, NamesHashedAheadGiveTheSameTable) {
  SetLineNamesAhead(LineNamesAhead::none);
  ReadSampleGenre();
  const std::vector<std::string> hashedInPlace = TableContents();
  // The second reading must start from an empty table, or it would add to the first one's symbols.
  ResetProgramState();
  SetLineNamesAhead(LineNamesAhead::always);
  ReadSampleGenre();
  // The setting belongs to the program and not to the fixture, so it is set back here for the
  // tests that follow.
  SetLineNamesAhead(LineNamesAhead::readingThread);
  // Guards the comparison below, which two nearly empty tables would pass as well.
  EXPECT_GT(hashedInPlace.size(), 600u);
  EXPECT_EQ(TableContents(), hashedInPlace);
}

TEST_P(EverySampleGenre, LeavesNoUndefinedSymbols) {
  ReadSampleGenre();
  // Removes what the reader printed, so that the searches below find only lines of the report.
  ClearWindow();
  PushKeys(" ");
  ReportUndefinedSymbols();
  EXPECT_EQ(ScreenLinesContaining("unknown").size(), 0u);
  EXPECT_EQ(ScreenLinesContaining("There were no undefined symbols").size(), 1u);
}

TEST_P(EverySampleGenre, DefinesWhatTheRulesLookUpByName) {
  ReadSampleGenre();
  struct Case {
    const char* name;
    SymbolKind kind;
  };
  std::vector<Case> cases = {
      {"Shield", SymbolKind::skill},        {"Female", SymbolKind::advantage},
      {"Gigantism", SymbolKind::advantage}, {"Dwarfism", SymbolKind::advantage},
  };
  // The spell counters are required only of a genre that defines spell categories; one without
  // spells passes with the four names above.
  if (CategoryList(SymbolKind::spell) != nullptr) {
    cases.push_back({"Spell Count", SymbolKind::counter});
    cases.push_back({"Spell Colleges Count", SymbolKind::counter});
  }
  for (const Case& c : cases) {
    const Symbol* symbol = Find(c.name, c.kind);
    if (symbol != nullptr) {
      EXPECT_EQ(symbol->kind, c.kind) << c.name;
    }
  }
  // Every spell college has its counter.
  for (SymbolListNode* node = CategoryList(SymbolKind::spell); node; node = node->next)
    Find(std::string(node->symbol->name) + " Count", SymbolKind::counter);
}

TEST_P(EverySampleGenre, EveryWeaponHasItsSkillAndEveryArmourCoversSomething) {
  ReadSampleGenre();
  for (SymbolListNode* node = KindList(SymbolKind::equipment); node; node = node->next) {
    const Symbol* item = node->symbol;
    switch (EquipmentTypeOf(item)) {
      case EquipmentType::weapon:
        // Fatal, because the next lines follow the pointer; a missing record therefore ends the
        // test at the first such item.
        ASSERT_NE(WeaponOf(item), nullptr) << item->name;
        EXPECT_NE(WeaponOf(item)->skill, nullptr) << item->name;
        EXPECT_NE(WeaponOf(item)->damage[0].type, damageNone) << item->name;
        break;
      case EquipmentType::armour:
        ASSERT_NE(ArmourOf(item), nullptr) << item->name;
        // The coverage is a set of bits, one per body part, so zero would be armour that covers
        // nothing.
        EXPECT_NE(ArmourOf(item)->coverage, 0u) << item->name;
        EXPECT_GT(ArmourOf(item)->DR, 0) << item->name;
        break;
      case EquipmentType::shield:
        ASSERT_NE(ArmourOf(item), nullptr) << item->name;
        EXPECT_GT(ArmourOf(item)->PD, 0) << item->name;
        break;
      case EquipmentType::other:
        break;
    }
  }
}

TEST_P(EverySampleGenre, PackagesThatGiveTraitsHaveAMeasuredCost) {
  ReadSampleGenre();
  for (SymbolListNode* node = KindList(SymbolKind::package); node; node = node->next) {
    const Symbol* package = node->symbol;
    // A package that gives no traits may cost nothing and is passed over.
    if (package->gives != nullptr) {
      EXPECT_NE(package->pointCost, 0.0f) << package->name;
    }
  }
}

// The prerequisites of the skills and spells use every form the reader knows: a thing to have,
// a level to reach or to stay below, of each kind a prerequisite can name, and alternatives.
TEST_P(EverySampleGenre, PrerequisitesShowEveryForm) {
  ReadSampleGenre();
  std::set<std::pair<SymbolKind, uint8_t>> forms;
  bool alternatives = false;
  for (SymbolKind kind : {SymbolKind::skill, SymbolKind::spell})
    for (SymbolListNode* node = KindList(kind); node; node = node->next) {
      const PrerequisiteArray* array = node->symbol->prerequisites;
      // The field high is the last index and not a count, hence the <=. With high at 1 the items 0
      // and 1 are read; a symbol without prerequisites has a null array and ends the loop at once.
      for (uint16_t i = 0; array != nullptr && i <= array->high; ++i) {
        // A set, because only the presence of a kind and comparison matters and the same pair
        // turns up in many skills.
        forms.emplace(array->items[i].target->kind, array->items[i].comparison);
        alternatives = alternatives || array->items[i].alternativeFollows;
      }
    }
  std::set<std::pair<SymbolKind, uint8_t>> expected = {
      {SymbolKind::advantage, mustBeTaken}, {SymbolKind::skill, mustBeTaken},
      {SymbolKind::skill, levelAtLeast},    {SymbolKind::attribute, levelAtLeast},
      {SymbolKind::attribute, levelBelow},  {SymbolKind::counter, levelAtLeast},
  };
  // Forms that name spells, and two more used along with them, are asked only of a genre that has
  // spells.
  if (CategoryList(SymbolKind::spell) != nullptr) {
    expected.insert({{SymbolKind::spell, mustBeTaken}, {SymbolKind::spell, levelAtLeast},
                     {SymbolKind::advantage, levelAtLeast}, {SymbolKind::bonus, levelAtLeast}});
  }
  // Checks in one direction: forms beyond the expected ones are allowed.
  for (const auto& form : expected)
    EXPECT_TRUE(forms.count(form)) << "kind " << static_cast<int>(form.first) << " comparison "
                                   << static_cast<int>(form.second);
  EXPECT_TRUE(alternatives);
}

// What a player at the table pays and rolls for the published traits and skills whose figures
// the sample genres once had wrong.
TEST_P(EverySampleGenre, PublishedFiguresOfWealthPacifismAndLeadership) {
  ReadSampleGenre();
  struct TraitCase {
    const char* name;
    SymbolKind kind;
    int16_t level;
    int16_t cost;
  };
  // The cost is the total for the levels taken, not the price of one: ten levels of Age give -30,
  // three of Youth give -6, and two of Multimillionaire give 50.
  const TraitCase traits[] = {
      {"Wealth (Comfortable)", SymbolKind::advantage, 1, 10},
      {"Wealth (Very Wealthy)", SymbolKind::advantage, 1, 30},
      {"Wealth (Filthy Rich)", SymbolKind::advantage, 1, 50},
      {"Multimillionaire", SymbolKind::advantage, 2, 50},
      {"Poverty (Struggling)", SymbolKind::disadvantage, 1, -10},
      {"Poverty (Dead Broke)", SymbolKind::disadvantage, 1, -25},
      {"Pacifism (Self-Defense Only)", SymbolKind::disadvantage, 1, -15},
      {"Pacifism (Total Nonviolence)", SymbolKind::disadvantage, 1, -30},
      {"Luck", SymbolKind::advantage, 1, 15},
      {"Youth", SymbolKind::disadvantage, 3, -6},
      {"Age", SymbolKind::disadvantage, 10, -30},
  };
  for (const TraitCase& c : traits) {
    // A new character for each trait keeps one case's levels and costs out of the next.
    NewCharacter(false);
    Symbol* trait = Find(c.name, c.kind);
    if (trait == nullptr) continue;
    Take(trait, c.level, 0, 0, 0);
    const TakenItem* item = FindTaken(trait, c.kind);
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(item->level, c.level) << c.name;
    EXPECT_EQ(ItemCost(item), c.cost) << c.name;
  }
  // Wealth exists only as its named grades, so the bare name must find nothing.
  EXPECT_EQ(Lookup("Wealth", SymbolKind::advantage), nullptr);

  // Leadership defaults to ST-5, Mathematics to IQ-6; ST and IQ are set apart to tell them.
  NewCharacter(false);
  // Attributes start at 10, so ST becomes 14 and IQ 12: Leadership gives 14 - 5 = 9 and
  // Mathematics 12 - 6 = 6. With both left at 10, a default from the wrong attribute could give
  // the same figure.
  ChangeAttribute(Find("ST", SymbolKind::attribute), 4, 0);
  ChangeAttribute(Find("IQ", SymbolKind::attribute), 2, 0);
  EXPECT_EQ(BestDefault(Find("Leadership", SymbolKind::skill), true), 9);
  EXPECT_EQ(BestDefault(Find("Mathematics", SymbolKind::skill), true), 6);
  EXPECT_EQ(BestDefault(Find("Navigation", SymbolKind::skill), true), 7);
}

// The sheet's grimoire finds a record with every field filled for each sample spell.
TEST_F(SampleGenre, EverySpellHasAGrimoireRecord) {
  ReadSampleGenre();
  ASSERT_TRUE(sheet::GrimoireAvailable());
  int spells = 0;
  for (SymbolListNode* node = KindList(SymbolKind::spell); node; node = node->next, ++spells) {
    // The record is an array of texts indexed by the field constants; the loop checks it from
    // fieldPage to its end.
    const std::string_view* record = sheet::GrimoireRecord(node->symbol->name);
    ASSERT_NE(record, nullptr) << node->symbol->name;
    for (int field = sheet::fieldPage; field < sheet::grimoireFieldCount; ++field)
      EXPECT_FALSE(record[field].empty()) << node->symbol->name << " field " << field;
  }
  // An exact count, so adding or removing a sample spell means changing this figure as well.
  EXPECT_EQ(spells, 100);
}

TEST_F(SampleGenre, PackagesCarryTheirExtraMoney) {
  ReadSampleGenre();
  // The value is signed: one package lowers the money by 100, the other raises it by 500.
  EXPECT_EQ(Find("Fighter", SymbolKind::package)->packageValueB, -100);
  EXPECT_EQ(Find("Noble", SymbolKind::package)->packageValueB, 500);
}

// Characters made from the sample items: each case takes items on a new character and reads
// one value the rules derive from them.
struct Step {
  const char* name;
  SymbolKind kind;
  // In the cases below a step gives either levels, for traits, packages and equipment, or points,
  // for skills and spells; the other figure is 0.
  int16_t levels;
  float points;
};
struct RuleCase {
  const char* name;
  std::vector<Step> takes;
  // A plain function pointer, so the lambdas can capture nothing and must return exactly int16_t.
  // They read the character from the program's state after the takes.
  int16_t (*value)();
  int16_t expected;
};

// Takes the steps in their order on a new character, then compares one derived value. A name that
// is not found is reported and skipped, so the same case may also fail on its value.
void ExpectRuleCases(const std::vector<RuleCase>& cases) {
  for (const RuleCase& c : cases) {
    NewCharacter(false);
    for (const Step& step : c.takes) {
      Symbol* symbol = Lookup(step.name, step.kind);
      EXPECT_NE(symbol, nullptr) << step.name;
      if (symbol != nullptr) Take(symbol, step.levels, 0, 0, step.points);
    }
    EXPECT_EQ(c.value(), c.expected) << c.name;
  }
}

TEST_F(SampleGenre, FantasyItemsWorkWithTheRules) {
  ReadSampleGenre();
  // The figures start from attributes of 10: two levels of Racial Strength give 12, and Broadsword
  // at DX-5 gives 5. ArmourDR takes a mask of body parts, in which these cases use bit 9 for the
  // body, 7 for the hands, 6 and 8 for the arms, and 15 and 16 for the feet.
  ExpectRuleCases({
      {"Racial Strength raises ST", {{"Racial Strength", SymbolKind::advantage, 2, 0}},
       [] { return TheCharacter().attributes[0]; }, 12},
      {"Titanic Strength doubles ST", {{"Titanic Strength", SymbolKind::advantage, 1, 0}},
       [] { return TheCharacter().attributes[0]; }, 20},
      {"Magery adds to spells",
       {{"Magery", SymbolKind::advantage, 2, 0}, {"Ignite Fire", SymbolKind::spell, 0, 4}},
       [] { return LevelOf("Ignite Fire", SymbolKind::spell); }, 12},
      {"Language Talent adds to languages",
       {{"Language Talent", SymbolKind::advantage, 1, 0}, {"Elvish", SymbolKind::skill, 0, 4}},
       [] { return LevelOf("Elvish", SymbolKind::skill); }, 11},
      {"Broadsword defaults to DX-5", {},
       [] { return BestDefault(Lookup("Broadsword", SymbolKind::skill), true); }, 5},
      {"Running adds to Move", {{"Running", SymbolKind::skill, 0, 4}},
       [] { return TheCharacter().move; }, 6},
      {"Combat Reflexes adds to Dodge",
       {{"Combat Reflexes", SymbolKind::advantage, 1, 0}, {"Jumping", SymbolKind::skill, 0, 1}},
       [] { return TheCharacter().dodge; }, 6},
      {"spells of two colleges count two colleges",
       {{"Ignite Fire", SymbolKind::spell, 0, 1}, {"Light", SymbolKind::spell, 0, 1},
        {"Continual Light", SymbolKind::spell, 0, 1}},
       [] {
         // Three spells are taken, two of them sharing a college, so counting spells instead of
         // colleges would give 3. A missing counter gives -1, which cannot be mistaken for a count
         // of 0.
         const CounterEntry* entry =
             FindCounter(Lookup("Spell Colleges Count", SymbolKind::counter));
         return entry != nullptr ? entry->count : int16_t{-1};
       },
       2},
      {"Eidetic Memory doubles the points of mental skills",
       {{"Eidetic Memory", SymbolKind::advantage, 1, 0}, {"Elvish", SymbolKind::skill, 0, 2}},
       [] { return LevelOf("Elvish", SymbolKind::skill); }, 10},
      {"the High IQ rule adds to Guns", {{"Guns", SymbolKind::skill, 0, 1}},
       [] { return LevelOf("Guns", SymbolKind::skill); }, 11},
      {"a chainmail shirt and Toughness protect the body",
       {{"Chainmail Shirt", SymbolKind::equipment, 1, 0},
        {"Toughness", SymbolKind::advantage, 1, 0}},
       [] { return ArmourDR(1u << 9); }, 5},
      {"the Fighter package buys Broadsword at DX+2", {{"Fighter", SymbolKind::package, 1, 0}},
       [] { return LevelOf("Broadsword", SymbolKind::skill); }, 12},
      {"gauntlets protect the hands, a chainmail suit does not",
       {{"Gauntlets", SymbolKind::equipment, 1, 0}, {"Chainmail Suit", SymbolKind::equipment, 1, 0}},
       [] { return ArmourDR(1u << 7); }, 2},
      {"a chainmail suit protects the arms", {{"Chainmail Suit", SymbolKind::equipment, 1, 0}},
       [] { return ArmourDR(1u << 6 | 1u << 8); }, 4},
      {"a chainmail suit leaves the feet bare", {{"Chainmail Suit", SymbolKind::equipment, 1, 0}},
       [] { return ArmourDR(1u << 15 | 1u << 16); }, 0},
  });
}

TEST_F(SampleGenre, ModernItemsWorkWithTheRules) {
  ReadSampleGenre("MODERN");
  // The bonuses add up on one item: the package buys the pistol skill at DX+2, which is 12, and
  // the High IQ rule makes it 13. The two layers of armour are likewise expected as one sum, 14 on
  // bit 10.
  ExpectRuleCases({
      {"the High IQ rule adds to a gun skill", {{"Guns (Pistol)", SymbolKind::skill, 0, 1}},
       [] { return LevelOf("Guns (Pistol)", SymbolKind::skill); }, 11},
      {"gun skills default to each other", {{"Guns (Rifle)", SymbolKind::skill, 0, 2}},
       [] { return BestDefault(Lookup("Guns (Pistol)", SymbolKind::skill), true); }, 10},
      {"the Police Officer package buys the pistol skill at DX+2, High IQ added",
       {{"Police Officer", SymbolKind::package, 1, 0}},
       [] { return LevelOf("Guns (Pistol)", SymbolKind::skill); }, 13},
      {"the Police Officer's vest protects the torso",
       {{"Police Officer", SymbolKind::package, 1, 0}}, [] { return ArmourDR(1u << 9); }, 6},
      {"a tactical vest under riot armour: the layers add up",
       {{"Tactical Vest", SymbolKind::equipment, 1, 0}, {"Riot Armor", SymbolKind::equipment, 1, 0}},
       [] { return ArmourDR(1u << 10); }, 14},
      {"riot armour leaves the hands bare", {{"Riot Armor", SymbolKind::equipment, 1, 0}},
       [] { return ArmourDR(1u << 7); }, 0},
      {"a bomb disposal suit covers the face", {{"Bomb Disposal Suit", SymbolKind::equipment, 1, 0}},
       [] { return ArmourDR(1u << 5); }, 20},
      {"Muscle Grafts raise ST", {{"Muscle Grafts", SymbolKind::advantage, 2, 0}},
       [] { return TheCharacter().attributes[0]; }, 12},
      {"Mathematical Ability adds to programming",
       {{"Mathematical Ability", SymbolKind::advantage, 1, 0},
        {"Computer Programming", SymbolKind::skill, 0, 4}},
       [] { return LevelOf("Computer Programming", SymbolKind::skill); }, 12},
      {"Combat Reflexes adds to Dodge",
       {{"Combat Reflexes", SymbolKind::advantage, 1, 0}, {"Jumping", SymbolKind::skill, 0, 1}},
       [] { return TheCharacter().dodge; }, 6},
  });
}

// A character holding most of the sample items (every skill and spell but a few, a fifth of
// the advantages and disadvantages, some equipment) loads with the levels, free points and
// movement it loaded with when the levels were still found by repeating passes until nothing
// moved: the dependency order changes no level where no cycle is. The sample data files of
// that time are kept beside it, so that later edits of the sample genre do not move the
// levels.
TEST_F(SampleGenre, LoadedLevelsAreThoseOfTheSettledPasses) {
  // These are the copies kept with the fixture, not the current sample files. A failed reading
  // ends the test, since the levels would then mean nothing.
  for (const char* file : {"BASIC", "ADVANT", "SKILLS", "SPELLS", "EQUIP", "RACES", "PACKAGE"})
    ASSERT_TRUE(ReadDataFile(std::string(QUORVINE_FIXTURES "/sampledata/genre/") + file + ".DTA"));
  // Only data files were read above, so the genre's own settings have to be given by hand. The
  // tech levels and the caps on defaults belong to the conditions under which the expected levels
  // were recorded.
  GenreRecord genre;
  genre.genreName = "Quorvine Sample Fantasy";
  genre.defaultTechLevel = 3;
  genre.maximumTechLevel = 4;
  genre.maximumAttributeDefault = 20;
  genre.maximumSkillDefault = 20;
  SetGenre(genre);
  const std::filesystem::path previous = std::filesystem::current_path();
  // LoadCharacter gets a bare name, so the working directory decides which file it finds.
  std::filesystem::current_path(QUORVINE_FIXTURES "/sampledata");
  NewCharacter(false);
  SetFieldText(TheCharacter().name, "Everything");
  const bool loaded = LoadCharacter("Everything");
  // Goes back before the assertion: a fatal failure leaves the function at once and would strand
  // the later tests in the fixture directory.
  std::filesystem::current_path(previous);
  ASSERT_TRUE(loaded);

  // Writes the float's exact bits as eight hex digits, 1.0f as 3f800000, so that the comparison
  // allows no rounding. Copying the bytes avoids reading a float through a pointer to another
  // type.
  auto bits = [](float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", word);
    return std::string(text);
  };
  std::vector<std::string> lines;
  // Skills come before spells, each in the order ForEachTaken visits them. That order is part of
  // the comparison, because the expected file is matched line by line.
  for (SymbolKind kind : {SymbolKind::skill, SymbolKind::spell})
    ForEachTaken(kind, nullptr, [&](TakenItem* item) {
      lines.push_back(std::string(item->symbol->name) + "|" + std::to_string(item->level) + "|" +
                      bits(item->points) + "|" + bits(item->freePoints) + "|" +
                      std::to_string(item->fromDefault));
      return true;
    });
  const Character& c = TheCharacter();
  char movement[200];
  std::snprintf(movement, sizeof movement,
                "attr %d %d %d %d speed %s move %s %d dodge %d enc %d %d money %d",
                c.attributes[0], c.attributes[1], c.attributes[2], c.attributes[3],
                bits(c.basicSpeed).c_str(), bits(c.basicMove).c_str(), c.move, c.dodge,
                c.encumbrance, c.travelEncumbrance, c.moneySpent);
  // The line with attributes, speed and money comes after the items, so it must also be the last
  // line of the expected file.
  lines.emplace_back(movement);

  std::ifstream expected(QUORVINE_FIXTURES "/sampledata/Everythi.levels");
  std::vector<std::string> wanted;
  for (std::string line; std::getline(expected, line);) wanted.push_back(line);
  // Fatal, because the loop below uses one index for both lists and would run past the end of a
  // shorter one.
  ASSERT_EQ(lines.size(), wanted.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], wanted[i]);
}

}  // namespace
