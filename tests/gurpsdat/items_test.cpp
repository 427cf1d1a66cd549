// Advantage, quirk, bonus, counter, modifier and list lines; bonus, gives and category lists.

#include <string>

#include "support.h"

namespace {

// A flat copy of one BonusNode. The target is held by name, so an expected list can be written
// before the symbols exist. Integer and real values share the float, and isReal keeps an integer 2
// apart from a real 2.
struct BonusValue {
  std::string target;
  uint8_t op;
  bool isReal;
  float value;
};

// Walks the chain from its head and keeps its order, so the result shows the order in which the
// nodes were linked. A null head gives an empty vector, which is what a symbol without bonuses is
// compared with.
std::vector<BonusValue> Bonuses(const BonusNode* node) {
  std::vector<BonusValue> values;
  for (; node != nullptr; node = node->next)
    values.push_back({node->target->name, node->op, node->isReal,
                      node->isReal ? node->realValue : static_cast<float>(node->intValue)});
  return values;
}

// The value is compared exactly, without a tolerance, so an expected real must be written as the
// same float that the parser produces, such as -0.9995f.
bool operator==(const BonusValue& a, const BonusValue& b) {
  return a.target == b.target && a.op == b.op && a.isReal == b.isReal && a.value == b.value;
}
// Lets a failed comparison print readable values. The op is converted to int because a uint8_t
// would be streamed as a character.
std::ostream& operator<<(std::ostream& out, const BonusValue& b) {
  return out << "{" << b.target << " op " << int(b.op) << (b.isReal ? " real " : " int ") << b.value << "}";
}

// A cost that can't be read leaves its default: 0 for the initial cost and the increment, 1 for
// the maximum. "Luck;15" therefore keeps 15 and reports just the missing increment. The maximum is
// more lenient: "lots" stays at 1 without an error and "3 levels" gives 3, but a number below 1 is
// reported.
TEST_F(DataFileTest, AdvantageCosts) {
  struct Case {
    const char* line;
    int16_t initial, increment, maximum;
    const char* error;
  } cases[] = {
      {"Toughness;10/10;2", 10, 10, 2, nullptr},
      {"Luck;15", 15, 0, 1, "No advantage/disadvantage increment cost found"},
      {"Luck;15/0;0", 15, 0, 1, "Maximum increments must be at least 1"},
      {"Luck;15/0;-3", 15, 0, 1, "Maximum increments must be at least 1"},
      {"Odd;x/5", 0, 0, 1, "No advantage/disadvantage initial cost found"},
      {"Huge;40000/5", 0, 0, 1, "No advantage/disadvantage initial cost found"},
      {"Plain;5/0;lots", 5, 0, 1, nullptr},
      {"Worded;5/0;3 levels", 5, 0, 3, nullptr},
      {"Bare", 0, 0, 1, "No advantage/disadvantage initial cost found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A new table for each row keeps the repeated "Luck" lines from being redefinitions, which
    // would add override warnings to the expected output. It also makes the row's advantage the
    // first one in its kind list, where the checks below look for it.
    InitSymbolTable();
    UseMemoryConsole(60);
    EXPECT_EQ(Read(std::string("type advantage\n") + c.line + "\n"), c.error == nullptr);
    std::vector<std::string> expected{"Untitled data file"};
    if (c.error != nullptr) expected = Rows({expected, Error(c.error, c.line)});
    EXPECT_EQ(Lines(), expected);
    Symbol* symbol = KindList(SymbolKind::advantage)->symbol;
    EXPECT_EQ(symbol->initialCost, c.initial);
    EXPECT_EQ(symbol->incrementCost, c.increment);
    EXPECT_EQ(symbol->maxIncrements, c.maximum);
  }
}

TEST_F(DataFileTest, AdvantageFieldsAndDisadvantages) {
  EXPECT_TRUE(Read("type disadvantage\ncategory Mental\n"
                   "Bad Temper;-10/0;1;+1 Fright Bonus;Hot Head;Temper Modifiers,Mental Modifiers\n"));
  Symbol* temper = Find("Bad Temper", SymbolKind::disadvantage);
  ASSERT_NE(temper, nullptr);
  EXPECT_EQ(temper->initialCost, -10);
  EXPECT_EQ(Bonuses(temper->bonuses), (std::vector<BonusValue>{{"Fright Bonus", opAdd, false, 1}}));
  ASSERT_NE(temper->gives, nullptr);
  EXPECT_EQ(std::string(temper->gives->target->name), "Hot Head");
  // No line defines "Hot Head", so the reference makes a placeholder of unknown kind.
  EXPECT_EQ(temper->gives->target->kind, SymbolKind::unknown);
  ASSERT_NE(temper->extraCategories, nullptr);
  EXPECT_EQ(std::string(temper->extraCategories->symbol->name), "Mental Modifiers");
  EXPECT_EQ(std::string(temper->extraCategories->next->symbol->name), "Temper Modifiers");
  EXPECT_EQ(Names(Find("Mental", SymbolKind::category)->members), std::vector<std::string>{"Bad Temper"});
}

// A minus sign is folded into opAdd with a negative value. A real very close to a whole number is
// stored as an integer, so 2.0004 becomes 2, while -0.9995 stays real; 40000 doesn't fit 16 bits
// and becomes real. A bad entry ends the list but keeps what came before it: "+1 A,3 B,+1 C"
// leaves A alone.
TEST_F(DataFileTest, BonusLists) {
  struct Case {
    const char* field;
    std::vector<BonusValue> expected;  // list order, newest first
    bool error;
  } cases[] = {
      {"+1 DR Bonus", {{"DR Bonus", opAdd, false, 1}}, false},
      {"*1.5 Move Bonus", {{"Move Bonus", opMultiply, true, 1.5f}}, false},
      {"+2.0 X", {{"X", opAdd, false, 2}}, false},
      {"-1.5 X", {{"X", opAdd, true, -1.5f}}, false},
      {"/2 Weight Bonus", {{"Weight Bonus", opDivide, false, 2}}, false},
      {"+2.0004 X", {{"X", opAdd, false, 2}}, false},
      {"-0.9995 X", {{"X", opAdd, true, -0.9995f}}, false},
      {"+1 A,+2 B", {{"B", opAdd, false, 2}, {"A", opAdd, false, 1}}, false},
      {"+1 A,3 B,+1 C", {{"A", opAdd, false, 1}}, true},
      {"+x A,+1 C", {}, true},
      {"* A", {}, true},
      {"+40000 Big", {{"Big", opAdd, true, 40000.0f}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    InitSymbolTable();
    UseMemoryConsole(60);
    const std::string line = std::string("M;") + c.field;
    EXPECT_EQ(Read("type modifier\n" + line + "\n"), !c.error);
    std::vector<std::string> expected{"Untitled data file"};
    if (c.error)
      expected = Rows({expected, Error("Modifier for bonus must be a number preceeded by one of +, -, *, /", line)});
    EXPECT_EQ(Lines(), expected);
    // The modifier is looked up for failing rows too: an error in the bonus field doesn't prevent
    // the symbol from being defined.
    Symbol* modifier = Find("M", SymbolKind::modifier);
    ASSERT_NE(modifier, nullptr);
    EXPECT_EQ(Bonuses(modifier->bonuses), c.expected);
    for (const BonusNode* b = modifier->bonuses; b != nullptr; b = b->next)
      EXPECT_EQ(b->target->kind, SymbolKind::bonus);
    // Bonus symbols made by a bonus list are in no list.
    EXPECT_EQ(KindList(SymbolKind::bonus), nullptr);
  }
}

// The gives list is built newest first, so gives[0] is "Nobody@3", the last entry written. An
// entry without a level gets level 1, as "Combat Reflexes" shows. The level also steers the
// lookup: "Wealth@2" finds the advantage although a skill has the same name, and "Brawling@-1"
// finds the spell.
TEST_F(DataFileTest, GivesListsLookAtKindsByLevel) {
  EXPECT_TRUE(Read("type disadvantage\nCombat Reflexes;-1/0\n"
                   "type spell\nBrawling;M/H\n"
                   "type skill\nWealth;M/H\n"
                   "type advantage\nWealth;10/0\n"
                   "type advantage\nHero;5/0;;;Combat Reflexes,Brawling@-1,Wealth@5,Wealth@2,Nobody@3\n"));
  Symbol* hero = Find("Hero", SymbolKind::advantage);
  std::vector<std::pair<const Symbol*, int16_t>> gives;
  for (const GivesNode* g = hero->gives; g != nullptr; g = g->next) gives.emplace_back(g->target, g->level);
  ASSERT_EQ(gives.size(), 5u);
  Symbol* nobody = Find("Nobody", SymbolKind::unknown);
  ASSERT_NE(nobody, nullptr);
  EXPECT_EQ(nobody->kind, SymbolKind::unknown);
  EXPECT_EQ(gives[0], std::make_pair(static_cast<const Symbol*>(nobody), int16_t{3}));
  EXPECT_EQ(gives[1].first, Find("Wealth", SymbolKind::advantage));
  EXPECT_EQ(gives[1].second, 2);
  // Level 5 looks at every kind at once: the newest "Wealth" is the advantage.
  EXPECT_EQ(gives[2].first, Find("Wealth", SymbolKind::advantage));
  EXPECT_EQ(gives[3].first, Find("Brawling", SymbolKind::spell));
  EXPECT_EQ(gives[3].second, -1);
  EXPECT_EQ(gives[4].first, Find("Combat Reflexes", SymbolKind::disadvantage));
  EXPECT_EQ(gives[4].second, 1);
}

TEST_F(DataFileTest, GivesLevelMustBeANumber) {
  EXPECT_TRUE(Read("type skill\nGuns;P/E\n"));
  // A new console drops the title row of the first read, but the symbol table is kept, so the
  // second read can still resolve "Guns" to the skill.
  UseMemoryConsole(60);
  EXPECT_FALSE(Read("type advantage\nA;1/0;;;Guns@many\n"));
  EXPECT_EQ(Lines(), Rows({{"Untitled data file"},
                           Error("\"Gives\" must be of the form \"name\" or \"name@level\"",
                                 "A;1/0;;;Guns@many")}));
  // The entry survives its error: the target is resolved as usual and the level is left at 0.
  const GivesNode* gives = Find("A", SymbolKind::advantage)->gives;
  EXPECT_EQ(gives->level, 0);
  EXPECT_EQ(gives->target, Find("Guns", SymbolKind::skill));
}

// The advantage refers to "Later" before the category line exists. That line must take over the
// same symbol, or the reference would point at a stale one. Naming an extra category doesn't make
// the advantage a member, so M is the sole member.
TEST_F(DataFileTest, CategoryReferenceMadeBeforeItsCategoryLine) {
  EXPECT_TRUE(Read("type advantage\nA;1/0;;;;Later\ntype modifier\ncategory Later\nM;+1 X\n"));
  Symbol* later = Find("Later", SymbolKind::category);
  EXPECT_EQ(Find("A", SymbolKind::advantage)->extraCategories->symbol, later);
  EXPECT_EQ(Names(later->members), std::vector<std::string>{"M"});
}

// A quirk has a fixed cost of -1 with no increments, and whatever follows the name is skipped
// without an error. "Weight Bonus", made by the modifier's bonus list, is absent from the bonus
// kind list, which holds just the name from the bonus line.
TEST_F(DataFileTest, QuirkBonusCounterAndModifierLines) {
  EXPECT_TRUE(Read("type quirk\nHums;anything;here\ntype bonus\nST Bonus;ignored\n"
                   "type counter\nKills\ntype modifier\nHeavy;*2 Weight Bonus\n"));
  Symbol* hums = Find("Hums", SymbolKind::quirk);
  EXPECT_EQ(hums->initialCost, -1);
  EXPECT_EQ(hums->incrementCost, 0);
  EXPECT_EQ(hums->maxIncrements, 1);
  EXPECT_EQ(Names(KindList(SymbolKind::quirk)), std::vector<std::string>{"Hums"});
  EXPECT_EQ(Names(KindList(SymbolKind::bonus)), std::vector<std::string>{"ST Bonus"});
  EXPECT_EQ(Names(KindList(SymbolKind::counter)), std::vector<std::string>{"Kills"});
  EXPECT_EQ(Bonuses(Find("Heavy", SymbolKind::modifier)->bonuses),
            (std::vector<BonusValue>{{"Weight Bonus", opMultiply, false, 2}}));
}

// The first semicolon ends the list's name and commas split the rest, so "More;a;b,c" has the
// members "a;b" and "c". The repeated "Sword" is stored once. Members resolve to existing symbols
// where there are some; "Axe" becomes a placeholder.
TEST_F(DataFileTest, ListLines) {
  EXPECT_TRUE(Read("type skill\nSword;P/A\ntype list\nWeapons;Sword,Axe,Sword\nMore;a;b,c\n"));
  Symbol* weapons = Find("Weapons", SymbolKind::list);
  EXPECT_EQ(Names(weapons->members), (std::vector<std::string>{"Axe", "Sword"}));
  EXPECT_EQ(weapons->members->next->symbol, Find("Sword", SymbolKind::skill));
  EXPECT_EQ(weapons->members->symbol->kind, SymbolKind::unknown);
  EXPECT_EQ(Names(Find("More", SymbolKind::list)->members), (std::vector<std::string>{"a;b", "c"}));
}

}  // namespace
