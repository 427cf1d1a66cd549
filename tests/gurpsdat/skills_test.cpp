// Skill and spell lines: difficulty, defaults, prerequisites, modifiers, counters, spell
// count chains and redefinition.

#include <string>

#include "support.h"

namespace {

// The "%1" is part of the expected output when the field is empty; WithArgument fills it in for
// the other cases.
constexpr char difficultyError[] = "A difficulty must be P/E, P/A, P/H, etc., and was '%1'";
constexpr char defaultError[] = "A default must be 'name+#', 'name-#', 'name*#', or 'name/#'";

// Builds the whole expected console: the title row, then an empty row, the message and the quoted
// line for each error. It fits files without a title whose errors come from one and the same line,
// quoted as written rather than normalised.
std::vector<std::string> ErrorRows(std::initializer_list<std::string> messages, const std::string& raw) {
  std::vector<std::string> rows{"Untitled data file"};
  for (const std::string& message : messages) {
    rows.push_back("");
    rows.push_back("ERROR--" + message);
    rows.push_back(" in line, \"" + raw + "\"");
  }
  return rows;
}

// Works on a copy, so the shared message keeps its mark. The message must contain "%1": without it
// find returns npos and replace throws.
std::string WithArgument(const char* message, const std::string& argument) {
  std::string text = message;
  return text.replace(text.find("%1"), 2, argument);
}

// The numbers run through the physical difficulties from P/E as 0 and the mental ones from M/E as
// 5, so P/H is 2 and M/VH is 8. The attributes shown are ST 0, DX 1 and IQ 2. An unknown
// difficulty gives 4, and an unknown attribute gives 0 with an error of its own, so "Q(XX)"
// reports two.
TEST_F(DataFileTest, DifficultyField) {
  struct Case {
    const char* line;
    uint8_t difficulty, basedOn;
    bool techLevel;
    // 1 stands for an optional and 2 for a required specialization; with both words present, as in
    // "Req Opt", optional wins. A tech level is recognised after a blank as well as after a comma,
    // and "Req TL" sets both fields.
    uint8_t specialization;
    std::vector<std::string> errors;
  } cases[] = {
      {"Acrobatics;P/H;DX-6", 2, 1, false, 0, {}},
      {"Alchemy;M/VH(IQ),TL", 8, 2, true, 0, {}},
      {"Chemistry;M/H(IQ) TL", 7, 2, true, 0, {}},
      {"X;MS/VH(IQ)", 4, 1, false, 0, {WithArgument(difficultyError, "MS/VH(IQ)")}},
      {"Karate;MA/H", 11, 1, false, 0, {}},
      {"Mind Shield;MS/H", 13, 4, false, 0, {}},
      {"Thought;M/S", 9, 2, false, 0, {}},
      {"Sword;P/X", 4, 1, false, 0, {WithArgument(difficultyError, "P/X")}},
      {"Lift;P/E(ST)", 0, 0, false, 0, {}},
      {"Odd;P/E(XX)", 0, 0, false, 0, {"A skill may only be based on ST, DX, IQ, or HT"}},
      {"Both;Q(XX)", 4, 0, false, 0,
       {WithArgument(difficultyError, "Q"), "A skill may only be based on ST, DX, IQ, or HT"}},
      {"Area Knowledge;M/E,Opt'l spec'l", 5, 2, false, 1, {}},
      {"Science;M/H,Req TL", 7, 2, true, 2, {}},
      {"Either;M/H,Req Opt", 7, 2, false, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    InitSymbolTable();
    UseMemoryConsole(60);
    EXPECT_EQ(Read(std::string("type skill\n") + c.line + "\n"), c.errors.empty());
    if (c.errors.empty())
      EXPECT_EQ(Lines(), std::vector<std::string>{"Untitled data file"});
    else if (c.errors.size() == 1)
      EXPECT_EQ(Lines(), ErrorRows({c.errors[0]}, c.line));
    else
      EXPECT_EQ(Lines(), ErrorRows({c.errors[0], c.errors[1]}, c.line));
    // A skill with a bad field is still defined, so the head of the list exists for the error rows
    // too.
    Symbol* skill = KindList(SymbolKind::skill)->symbol;
    EXPECT_EQ(skill->difficulty, c.difficulty);
    EXPECT_EQ(skill->basedOn, c.basedOn);
    EXPECT_EQ(skill->techLevel, c.techLevel);
    EXPECT_EQ(skill->specialization, c.specialization);
  }
}

// A minus sign becomes opAdd with a negative value. An error and a stored node don't exclude each
// other: "Sword#3" is reported yet kept as an addition of 3, and "123" is kept under the empty
// name, while "12" leaves nothing. A number too large for an integer isn't turned into a real as
// in bonus lists: "DX-99999" is refused.
TEST_F(DataFileTest, Defaults) {
  struct Case {
    const char* field;
    std::string target;  // "" for the placeholder with the empty name
    SymbolKind targetKind;
    uint8_t op;
    bool isReal;
    float value;
    bool error;
    bool stored;
  } cases[] = {
      {"DX-5", "DX", SymbolKind::attribute, opAdd, false, -5, false, true},
      {"Sword-1.5", "Sword", SymbolKind::unknown, opAdd, true, -1.5f, false, true},
      {"DX*2", "DX", SymbolKind::attribute, opMultiply, false, 2, false, true},
      {"Sword*0.5", "Sword", SymbolKind::unknown, opMultiply, true, 0.5f, false, true},
      {"Sword/3", "Sword", SymbolKind::unknown, opDivide, false, 3, false, true},
      {"Broadsword+2", "Broadsword", SymbolKind::skill, opAdd, false, 2, false, true},
      {"Magic+1", "Magic", SymbolKind::spell, opAdd, false, 1, false, true},
      {"12", "", SymbolKind::unknown, opAdd, false, 0, true, false},
      {"123", "", SymbolKind::unknown, opAdd, false, 123, true, true},
      {"Sword#3", "Sword", SymbolKind::unknown, opAdd, false, 3, true, true},
      {"DX-99999", "", SymbolKind::unknown, opAdd, false, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    InitSymbolTable();
    UseMemoryConsole(60);
    const std::string line = std::string("Skill;M/A;") + c.field;
    // Magic and Broadsword are defined ahead of the tested line, so defaults naming them resolve
    // to a spell and a skill. "Sword" is defined nowhere and becomes a placeholder.
    const std::string text = "type spell\nMagic;M/H\ntype skill\nBroadsword;P/A\n" + line + "\n";
    EXPECT_EQ(Read(text), !c.error);
    if (c.error) {
      EXPECT_EQ(Lines(), ErrorRows({defaultError}, line));
    }
    const DefaultNode* node = Find("Skill", SymbolKind::skill)->defaults;
    if (!c.stored) {
      EXPECT_EQ(node, nullptr);
      continue;
    }
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->next, nullptr);
    EXPECT_EQ(std::string(node->target->name), c.target);
    EXPECT_EQ(node->target->kind, c.targetKind);
    EXPECT_EQ(node->op, c.op);
    EXPECT_EQ(node->isReal, c.isReal);
    // isReal decides which of the two fields is read, and the integer is converted to float for
    // the comparison.
    EXPECT_EQ(node->isReal ? node->realValue : node->intValue, c.value);
  }
}

TEST_F(DataFileTest, DefaultsComeOutInReverseOrder) {
  EXPECT_TRUE(Read("type skill\nSkill;M/A;DX-5,IQ-4\n"));
  const DefaultNode* node = Find("Skill", SymbolKind::skill)->defaults;
  EXPECT_EQ(std::string(node->target->name), "IQ");
  EXPECT_EQ(std::string(node->next->target->name), "DX");
}

// A bar in front of a name makes it an alternative to the one before, so "A,|B,C" means A or B,
// and also C. The flag sits on the earlier item, A. Unlike defaults, prerequisites keep the order
// in which they were written.
TEST_F(DataFileTest, PrerequisitesWithAlternatives) {
  EXPECT_TRUE(Read("type advantage\nMagery;15/10;3\ntype skill\nMagery;M/H\n"
                   "Spell;M/H;;A,|B,C\nGated;M/H;;Magery@<2,Magery,Guns@12\n"));
  const PrerequisiteArray* alternatives = Find("Spell", SymbolKind::skill)->prerequisites;
  ASSERT_NE(alternatives, nullptr);
  // high is the index of the last item, not a count: three items give 2.
  ASSERT_EQ(alternatives->high, 2);
  const char* names[] = {"A", "B", "C"};
  const bool follows[] = {true, false, false};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::string(alternatives->items[i].target->name), names[i]);
    EXPECT_EQ(alternatives->items[i].alternativeFollows, follows[i]) << names[i];
    EXPECT_EQ(alternatives->items[i].comparison, mustBeTaken);
  }
  const PrerequisiteArray* gated = Find("Gated", SymbolKind::skill)->prerequisites;
  ASSERT_EQ(gated->high, 2);
  EXPECT_EQ(gated->items[0].comparison, levelBelow);
  EXPECT_EQ(gated->items[0].level, 2);
  // The level changes the lookup. With "@<2" the name resolves to the skill, although an advantage
  // called Magery was defined first.
  EXPECT_EQ(gated->items[0].target, Find("Magery", SymbolKind::skill));
  // A plain name is looked up as an advantage first.
  EXPECT_EQ(gated->items[1].target, Find("Magery", SymbolKind::advantage));
  EXPECT_EQ(gated->items[1].comparison, mustBeTaken);
  EXPECT_EQ(gated->items[2].comparison, levelAtLeast);
  EXPECT_EQ(gated->items[2].level, 12);
  EXPECT_EQ(Find("Spell", SymbolKind::skill)->prerequisites->items[0].target->kind, SymbolKind::unknown);
}

// An unreadable level is reported but the item stays, with level 0. The trailing bar still
// produces a second item with an empty name, and it marks the first as having an alternative.
TEST_F(DataFileTest, PrerequisiteLevelMustBeANumber) {
  const std::string line = "S;M/H;;Magery@high,|";
  EXPECT_FALSE(Read("type skill\n" + line + "\n"));
  EXPECT_EQ(Lines(), ErrorRows({"Prerequisite must be of the form \"name@number\", \"name@<number\" or \"name\""}, line));
  const PrerequisiteArray* array = Find("S", SymbolKind::skill)->prerequisites;
  ASSERT_EQ(array->high, 1);
  EXPECT_TRUE(array->items[0].alternativeFollows);
  EXPECT_EQ(array->items[0].level, 0);
  EXPECT_EQ(std::string(array->items[1].target->name), "");
}

TEST_F(DataFileTest, SkillModifiersAndCounters) {
  EXPECT_TRUE(Read("type skill\nS;M/H;;;+Sword Bonus,-Edge Bonus;Kills,Feats\n"));
  Symbol* skill = Find("S", SymbolKind::skill);
  ASSERT_NE(skill->modifiers, nullptr);
  // Modifiers and counters are both linked newest first, so the last name written is at the head.
  EXPECT_EQ(std::string(skill->modifiers->bonus->name), "Edge Bonus");
  EXPECT_EQ(skill->modifiers->bonus->kind, SymbolKind::bonus);
  EXPECT_EQ(std::string(skill->modifiers->next->bonus->name), "Sword Bonus");
  ASSERT_NE(skill->counters, nullptr);
  EXPECT_EQ(std::string(skill->counters->symbol->name), "Feats");
  EXPECT_EQ(std::string(skill->counters->next->symbol->name), "Kills");
  EXPECT_EQ(skill->counters->next->next, nullptr);

  UseMemoryConsole(60);
  const std::string line = "T;M/H;;;+A Bonus,B Bonus,+C Bonus";
  // "B Bonus" lacks its sign, which ends the modifier list there: A is kept, while B and C are not
  // stored.
  EXPECT_FALSE(Read("type skill\n" + line + "\n"));
  EXPECT_EQ(Lines(), ErrorRows({"Modifier must of of the form \"+Some Bonus\" or \"-Some Bonus\""}, line));
  Symbol* other = Find("T", SymbolKind::skill);
  ASSERT_NE(other->modifiers, nullptr);
  EXPECT_EQ(other->modifiers->next, nullptr);
}

TEST_F(DataFileTest, SkillBonusesAreRead) {
  EXPECT_TRUE(Read("type skill\nS;M/H;;;;;+1 Craft Bonus,*2 Speed Bonus\n"));
  const BonusNode* bonus = Find("S", SymbolKind::skill)->bonuses;
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(std::string(bonus->target->name), "Speed Bonus");
  EXPECT_EQ(bonus->op, opMultiply);
}

// Follows next to the end of the chain, so the result includes counters shared with other spells
// as well as those the line names itself.
std::vector<std::string> CounterNames(const Symbol* symbol) {
  std::vector<std::string> names;
  for (const CounterNode* c = symbol->counters; c != nullptr; c = c->next) names.emplace_back(c->symbol->name);
  return names;
}

// A category line starts a chain made of the category's own counter followed by "Spell Count", and
// a spell's own counters are put in front of it. Loose comes before the first category and gets no
// chain. Digging is a skill and gets none, even though the Fire chain is in force at that point.
TEST_F(DataFileTest, SpellCountChains) {
  EXPECT_TRUE(Read("type spell\nLoose;M/H\ncategory Fire\nFireball;M/H;;;;Attack Spells\n"
                   "type skill\nDigging;P/E\ntype spell\nIgnite;M/E\n"
                   "category Water\nSplash;M/E\n"));
  EXPECT_EQ(CounterNames(Find("Loose", SymbolKind::spell)), std::vector<std::string>{});
  EXPECT_EQ(CounterNames(Find("Fireball", SymbolKind::spell)),
            (std::vector<std::string>{"Attack Spells", "Fire Count", "Spell Count"}));
  EXPECT_EQ(CounterNames(Find("Digging", SymbolKind::skill)), std::vector<std::string>{});
  // A type line leaves the chain alone.
  EXPECT_EQ(CounterNames(Find("Ignite", SymbolKind::spell)),
            (std::vector<std::string>{"Fire Count", "Spell Count"}));
  // A new category replaces the first node but reuses the tail. Because spells share these nodes,
  // relinking one through a single spell would change the counters of the others.
  const Symbol* splash = Find("Splash", SymbolKind::spell);
  EXPECT_EQ(CounterNames(splash), (std::vector<std::string>{"Water Count", "Spell Count"}));
  // One "Spell Count" node ends every chain of the file.
  EXPECT_EQ(splash->counters->next, Find("Ignite", SymbolKind::spell)->counters->next);
  EXPECT_EQ(splash->counters->next->symbol->kind, SymbolKind::counter);

  // The next file starts without a chain.
  UseMemoryConsole(60);
  // The category symbols from the first file are still in the table, but the chain itself isn't
  // carried over.
  EXPECT_TRUE(Read("type spell\nFresh;M/H\n"));
  EXPECT_EQ(CounterNames(Find("Fresh", SymbolKind::spell)), std::vector<std::string>{});
}

// For skills, the same name in another category makes a second symbol without a warning, whereas
// the kind list shows the name once.
TEST_F(DataFileTest, SkillRedefinition) {
  EXPECT_TRUE(Read("type skill\ncategory Melee\nGuns;P/E\ncategory Ranged\nGuns;P/A\n"));
  EXPECT_EQ(Lines(), std::vector<std::string>{"Untitled data file"});
  Symbol* melee = Lookup("Guns", SymbolKind::skill, Find("Melee", SymbolKind::category));
  Symbol* ranged = Lookup("Guns", SymbolKind::skill, Find("Ranged", SymbolKind::category));
  EXPECT_NE(melee, ranged);
  EXPECT_EQ(Names(KindList(SymbolKind::skill)), std::vector<std::string>{"Guns"});

  UseMemoryConsole(60);
  // Repeating the skill in the same category overwrites the existing symbol. The pointer taken
  // before this read therefore remains valid and shows the new difficulty, 2 for P/H.
  EXPECT_TRUE(Read("type skill\ncategory Ranged\nGuns;P/H\n"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Untitled data file", "WARNING--\"Guns\" is being overridden"}));
  EXPECT_EQ(ranged->difficulty, 2);
  EXPECT_EQ(ranged->kind, SymbolKind::skill);
}

TEST_F(DataFileTest, SkillDefinedInSeveralCategories) {
  EXPECT_TRUE(Read("type skill\ncategory A\nGuns;P/E\ncategory B\nGuns;P/A\ncategory A\nGuns;P/H\n"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "Untitled data file",
                         "WARNING--\"Guns\" is defined in several categories (you want to fix this)"}));
  // The line is dropped; B's skill stays a placeholder and A's keeps its values.
  Symbol* inB = Lookup("Guns", SymbolKind::skill, Find("B", SymbolKind::category));
  ASSERT_NE(inB, nullptr);
  EXPECT_EQ(inB->kind, SymbolKind::unknown);
  // Turning B's skill into a placeholder changes its kind but not its values: the 1 from P/A is
  // still there. In A the 0 from P/E shows that the third line's P/H was not applied.
  EXPECT_EQ(inB->difficulty, 1);
  EXPECT_EQ(Lookup("Guns", SymbolKind::skill, Find("A", SymbolKind::category))->difficulty, 0);
}

// A line without a name is skipped before its difficulty can cause an error, so "P/X" goes
// unreported and the read succeeds.
TEST_F(DataFileTest, SkillWithEmptyNameIsIgnored) {
  EXPECT_TRUE(Read("type skill\n;P/X\n\n"));
  EXPECT_EQ(KindList(SymbolKind::skill), nullptr);
}

}  // namespace
