/*
 * Makes symbols and the node lists that hang on them directly in memory, so that a test states its
 * rules data in a few calls. The makers define or find a symbol, file it in its sorted lists and
 * fill in its fields; the Add functions then put pool nodes in front of its lists. The dialogue
 * replays queued keys and keeps what it was shown, and CharacterTest installs it before making the
 * character.
 */
#include "fixture.h"

namespace testdata {

namespace {

// When Define answers null, the symbol already known by that name is used, so a maker may be
// called again with the same name. Nodes hung on the symbol earlier are not cleared here.
Symbol* DefineListed(std::string_view name, SymbolKind kind, Symbol* category) {
  Symbol* symbol = Define(name, kind, category);
  if (symbol == nullptr) symbol = Lookup(name, kind, category);
  InsertSorted(KindList(kind), symbol);
  if (category != nullptr) InsertSorted(category->members, symbol);
  return symbol;
}

}  // namespace

CalendarDate FixedDate() { return CalendarDate{2005, 1, 3}; }

Symbol* Attribute(std::string_view name) { return Lookup(name, SymbolKind::attribute); }

// The kind is checked as well as the name, so a symbol of another kind is never handed back by the
// early exit.
Symbol* Bonus(std::string_view name) {
  if (Symbol* existing = Lookup(name, SymbolKind::bonus); existing != nullptr) {
    if (existing->kind == SymbolKind::bonus) return existing;
  }
  return DefineListed(name, SymbolKind::bonus, nullptr);
}

Symbol* Counter(std::string_view name) { return DefineListed(name, SymbolKind::counter, nullptr); }

Symbol* Category(std::string_view name, SymbolKind itemKind) {
  Symbol* category = Define(name, SymbolKind::category, nullptr);
  category->itemKind = itemKind;
  InsertSorted(KindList(SymbolKind::category), category);
  InsertSorted(CategoryList(itemKind), category);
  return category;
}

Symbol* Skill(std::string_view name, Difficulty difficulty, uint8_t basedOn, Symbol* category,
              SymbolKind kind) {
  Symbol* skill = DefineListed(name, kind, category);
  skill->difficulty = static_cast<uint8_t>(difficulty);
  skill->basedOn = basedOn;
  return skill;
}

Symbol* Spell(std::string_view name, Difficulty difficulty, Symbol* category) {
  return Skill(name, difficulty, 2, category, SymbolKind::spell);
}

Symbol* Advantage(std::string_view name, int16_t initialCost, int16_t incrementCost,
                  int16_t maxIncrements, SymbolKind kind) {
  Symbol* advantage = DefineListed(name, kind, nullptr);
  advantage->initialCost = initialCost;
  advantage->incrementCost = incrementCost;
  advantage->maxIncrements = maxIncrements;
  return advantage;
}

Symbol* Equipment(std::string_view name, Symbol* category) {
  return DefineListed(name, SymbolKind::equipment, category);
}

Symbol* Package(std::string_view name, float valueA) {
  Symbol* package = DefineListed(name, SymbolKind::package, nullptr);
  package->packageValueA = valueA;
  return package;
}

Symbol* Modifier(std::string_view name) { return DefineListed(name, SymbolKind::modifier, nullptr); }

void AddBonus(Symbol* item, std::string_view bonus, uint8_t op, int16_t value) {
  BonusNode* node = PoolNew<BonusNode>();
  node->target = Bonus(bonus);
  node->op = op;
  node->intValue = value;
  node->next = item->bonuses;
  item->bonuses = node;
}

void AddRealBonus(Symbol* item, std::string_view bonus, uint8_t op, float value) {
  AddBonus(item, bonus, op, 0);
  // AddBonus has just put the node in front, so item->bonuses is that node; its integer value
  // stays 0.
  item->bonuses->isReal = true;
  item->bonuses->realValue = value;
}

void AddDefault(Symbol* skill, Symbol* target, uint8_t op, int16_t value) {
  DefaultNode* node = PoolNew<DefaultNode>();
  node->target = target;
  node->op = op;
  node->intValue = value;
  node->next = skill->defaults;
  skill->defaults = node;
}

void AddGives(Symbol* item, Symbol* target, int16_t level) {
  GivesNode* node = PoolNew<GivesNode>();
  node->target = target;
  node->level = level;
  node->next = item->gives;
  item->gives = node;
}

void AddEquipmentGives(Symbol* package, Symbol* target, int16_t quantity) {
  GivesNode* node = PoolNew<GivesNode>();
  node->target = target;
  // Equipment has its own list, gives2, in which level holds the quantity.
  node->level = quantity;
  node->next = package->gives2;
  package->gives2 = node;
}

void AddCounterNode(Symbol* skill, Symbol* counter) {
  CounterNode* node = PoolNew<CounterNode>();
  node->symbol = counter;
  node->next = skill->counters;
  skill->counters = node;
}

void AddSkillModifier(Symbol* skill, std::string_view bonus) {
  SkillModifierNode* node = PoolNew<SkillModifierNode>();
  node->bonus = Bonus(bonus);
  node->next = skill->modifiers;
  skill->modifiers = node;
}

// Needs at least one item, because high is the index of the last one: three items give 2. The new
// array takes the place of an earlier one, so a symbol can be given other prerequisites later.
void SetPrerequisites(Symbol* skill, std::initializer_list<PrerequisiteSpec> items) {
  PrerequisiteArray* array = PoolNew<PrerequisiteArray>();
  array->high = static_cast<uint16_t>(items.size() - 1);
  array->items = static_cast<Prerequisite*>(
      AllocateAligned(sizeof(Prerequisite) * items.size(), alignof(Prerequisite)));
  std::size_t i = 0;
  for (const PrerequisiteSpec& spec : items) {
    // The memory comes raw from the allocator, so each element is constructed in place before its
    // fields are set.
    Prerequisite* item = new (&array->items[i++]) Prerequisite();
    item->target = spec.target;
    item->comparison = spec.comparison;
    item->level = spec.level;
    item->alternativeFollows = spec.alternativeFollows;
  }
  skill->prerequisites = array;
}

}  // namespace testdata

char ScriptedDialogue::AskKey(std::string_view question) {
  questions.emplace_back(question);
  if (keys_.empty()) return 'a';
  const char key = keys_.front();
  keys_.erase(0, 1);
  return key;
}

void ScriptedDialogue::Alert(std::string_view text, std::string_view first,
                             std::string_view second) {
  std::string shown(text);
  // Only the first place of each marker is filled, and an absent marker is skipped. %1 goes in
  // first, so the search for %2 also sees the text of the first argument.
  for (auto [marker, argument] : {std::pair{"%1", first}, std::pair{"%2", second}})
    if (const std::size_t at = shown.find(marker); at != std::string::npos)
      shown.replace(at, 2, argument);
  alerts.push_back(shown);
}

void ScriptedDialogue::Clear() {
  keys_.clear();
  questions.clear();
  alerts.clear();
  reminders.clear();
}

// The dialogue and the date source are set before NewCharacter, so the character is dated 3
// January 2005 on every run.
void CharacterTest::SetUp() {
  ResetGameState();
  SetRulesDialogue(&dialogue);
  SetDateSource(testdata::FixedDate);
  NewCharacter(false);
}

// The dialogue is a member of the test object and ends with it, so the rules must not keep the
// pointer.
void CharacterTest::TearDown() {
  SetDateSource(nullptr);
  SetRulesDialogue(nullptr);
}
