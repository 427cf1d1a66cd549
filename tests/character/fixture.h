#pragma once

// Builds small symbol tables in code for the character rules' tests, and starts every test
// with a clean pool, symbol table, genre, console and character.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "character/character.h"
#include "genre/genre.h"
#include "qstorage/qstorage.h"
#include "symtable/symtable.h"

namespace testdata {

// The date every test character is created on: 3 January 2005.
CalendarDate FixedDate();

Symbol* Attribute(std::string_view name);  // "ST", "DX", "IQ", "HT"
Symbol* Bonus(std::string_view name);
Symbol* Counter(std::string_view name);
Symbol* Category(std::string_view name, SymbolKind itemKind);
Symbol* Skill(std::string_view name, Difficulty difficulty, uint8_t basedOn,
              Symbol* category = nullptr, SymbolKind kind = SymbolKind::skill);
Symbol* Spell(std::string_view name, Difficulty difficulty, Symbol* category = nullptr);
Symbol* Advantage(std::string_view name, int16_t initialCost, int16_t incrementCost,
                  int16_t maxIncrements, SymbolKind kind = SymbolKind::advantage);
Symbol* Equipment(std::string_view name, Symbol* category = nullptr);
Symbol* Package(std::string_view name, float valueA);
Symbol* Modifier(std::string_view name);

// Bonus entries (put in front, as the reader does).
void AddBonus(Symbol* item, std::string_view bonus, uint8_t op, int16_t value);
void AddRealBonus(Symbol* item, std::string_view bonus, uint8_t op, float value);
void AddDefault(Symbol* skill, Symbol* target, uint8_t op, int16_t value);
void AddGives(Symbol* item, Symbol* target, int16_t level);
void AddEquipmentGives(Symbol* package, Symbol* target, int16_t quantity);
void AddCounterNode(Symbol* skill, Symbol* counter);
void AddSkillModifier(Symbol* skill, std::string_view bonus);

struct PrerequisiteSpec {
  Symbol* target;
  uint8_t comparison;
  int16_t level;
  bool alternativeFollows = false;
};
void SetPrerequisites(Symbol* skill, std::initializer_list<PrerequisiteSpec> items);

}  // namespace testdata

// The rules' dialogue of the tests: questions are answered from a script (then with "a"),
// and every question, alert (its arguments put in) and reminder is kept.
class ScriptedDialogue : public RulesDialogue {
 public:
  void Answer(std::string_view keys) { keys_ += keys; }
  char AskKey(std::string_view question) override;
  void Alert(std::string_view text, std::string_view first, std::string_view second) override;
  void Remind(std::string_view text) override { reminders.emplace_back(text); }
  void Clear();

  std::vector<std::string> questions, alerts, reminders;

 private:
  std::string keys_;
};

// Every test starts with an empty pool and table, a fresh genre, the scripted dialogue and a
// new character made on the fixed date.
class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  Character& c() { return TheCharacter(); }
  ScriptedDialogue dialogue;
};
