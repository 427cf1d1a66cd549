// Prerequisites of skills and spells: testing, giving, and the check of a whole taken list.

#include <cctype>
#include <string>

#include "character/character.h"
#include "character/internal.h"

using namespace character_internal;

namespace {

constexpr const char* handleYourself = "You'll have to handle '%1' yourself";
constexpr const char* notAllGiven = "Not all the prerequisites could be given";
constexpr std::string_view checkQuestion =
    "You are missing prerequisites for : try to <g>ive you the missing prerequisites, or "
    "<i>gnore this (g,i)?";
// The item's name goes between "for " and ":".
constexpr std::size_t checkNameAt = 34;

// A comparison other than the two level ones passes for every value, so mustBeTaken puts no
// condition on the level itself.
bool Compare(uint8_t comparison, int16_t value, int16_t level) {
  switch (comparison) {
    case levelBelow: return value < level;
    case levelAtLeast: return value >= level;
    default: return true;
  }
}

// The list is an "or" of "and" groups, and high is the index of the last item, not a count. With
// items A, B, C and alternativeFollows set on B, it reads (A and B) or C.
bool EndsAlternative(const PrerequisiteArray& array, uint16_t i) {
  return i == array.high || array.items[i].alternativeFollows;
}

// Expects a non-null target. The result is only ever cleared here, so one failure outlasts later
// successes.
void GiveOne(const Prerequisite& item, bool& result) {
  Symbol* t = item.target;
  int16_t n = item.level;
  switch (t->kind) {
    case SymbolKind::attribute:
      // Levels are whole numbers, so n - 1 is the highest that passes: "below 10" asks for 9.
      if (item.comparison == levelBelow) Take(t, 0, static_cast<int16_t>(n - 1));
      else if (item.comparison == levelAtLeast) Take(t, 0, n);
      break;
    case SymbolKind::advantage: case SymbolKind::disadvantage: case SymbolKind::quirk:
      if (item.comparison == mustBeTaken) Take(t, 0, 1);
      else if (item.comparison == levelAtLeast) Take(t, 0, n);
      break;
    case SymbolKind::skill: case SymbolKind::spell:
      // A skill that must only be had is bought with one point of its own.
      if (item.comparison == mustBeTaken) Take(t, 0, 0, 0, 1.0f);
      if (item.comparison == levelAtLeast) {
        Take(t, 0, n);
        // PrerequisiteMet wants more than 0.1 points as well as the level, so a skill that stands
        // at level n with no points of its own still has to be raised.
        const TakenItem* taken = FindTaken(t, t->kind);
        if (taken != nullptr && taken->points < 0.1f) Take(t, +1);
      }
      break;
    // Bonuses, counters and unknown symbols arrive here when unmet; none of them can be taken, so
    // the player is told.
    default:
      TheRulesDialogue().Alert(handleYourself, t->name, "");
      result = false;
      break;
  }
}

}  // namespace

// An index past the end counts as met, as does a symbol without prerequisites; an item without a
// target never does.
bool PrerequisiteMet(const Symbol* symbol, uint16_t index) {
  const PrerequisiteArray* prerequisites = symbol != nullptr ? PrerequisitesOf(symbol) : nullptr;
  if (prerequisites == nullptr || index > prerequisites->high) return true;
  const Prerequisite& item = prerequisites->items[index];
  const Symbol* t = item.target;
  if (t == nullptr) return false;
  int16_t n = item.level;
  uint8_t c = item.comparison;
  switch (t->kind) {
    case SymbolKind::attribute:
      return t->attributeIndex > 3 ||
             Compare(c, TheCharacter().attributes[t->attributeIndex], n);
    case SymbolKind::advantage: case SymbolKind::disadvantage: case SymbolKind::quirk: {
      const TakenItem* taken = FindTaken(t, t->kind);
      return taken != nullptr && Compare(c, taken->level, n);
    }
    case SymbolKind::skill: case SymbolKind::spell: {
      const TakenItem* taken = FindTaken(t, t->kind);
      if (taken == nullptr) return false;
      // Free points count towards merely having the skill, while the level test below looks at
      // bought points alone.
      if (c == mustBeTaken) return !taken->fromDefault && taken->points + taken->freePoints > 0.1f;
      if (c == levelBelow) return taken->level < n;
      return taken->level >= n && taken->points > 0.1f;
    }
    case SymbolKind::bonus: {
      int16_t total = BonusTotalInteger(opAdd, t->name);
      // Without a level to compare, any nonzero total will do, a negative one included.
      return c == mustBeTaken ? total != 0 : Compare(c, total, n);
    }
    case SymbolKind::counter: {
      // A counter without an entry counts 0.
      const CounterEntry* entry = FindCounter(t);
      return (entry != nullptr ? entry->count : 0) >= n;
    }
    case SymbolKind::unknown:
      return false;
    default:
      return true;
  }
}

// While autoRecalc is off, everything counts as met.
bool PrerequisitesMet(const Symbol* symbol) {
  if (!TheCharacter().autoRecalc || symbol == nullptr || PrerequisitesOf(symbol) == nullptr)
    return true;
  const PrerequisiteArray& array = *PrerequisitesOf(symbol);
  if (array.items == nullptr) return true;
  bool testing = true;
  // The exit is tested inside the loop because high is inclusive: with high at 65535, a condition
  // i <= high would never turn false.
  for (uint16_t i = 0;; ++i) {
    bool last = i == array.high;
    bool endsAlternative = EndsAlternative(array, i);
    if (testing && PrerequisiteMet(symbol, i)) {
      if (endsAlternative) return true;
    } else {
      // With (A and B) or C and A failing, B is passed over untested, its end mark turns testing
      // back on, and C alone decides.
      if (last) return false;
      // A failed item skips the rest of its alternative; the next alternative starts afresh.
      testing = endsAlternative;
    }
  }
}

// Gives the unmet items of the first alternative only. False means that an item had no target or
// was of a kind that can't be given.
bool GivePrerequisites(const Symbol* symbol) {
  Character& c = TheCharacter();
  if (!c.autoRecalc || symbol == nullptr || PrerequisitesOf(symbol) == nullptr ||
      PrerequisitesOf(symbol)->items == nullptr)
    return true;
  const PrerequisiteArray& array = *PrerequisitesOf(symbol);
  RulesScope scope;
  ++c.giveDepth;
  bool result = true;
  for (uint16_t i = 0;; ++i) {
    const Prerequisite& item = array.items[i];
    // Tested just before each give, so an item already satisfied by an earlier one is not given
    // again.
    if (!PrerequisiteMet(symbol, i)) {
      if (item.target == nullptr) result = false;
      else GiveOne(item, result);
    }
    if (EndsAlternative(array, i)) break;
  }
  // Every path after the increment must reach this line, or the depth stays raised.
  --c.giveDepth;
  return result;
}

void CheckPrerequisites(SymbolKind kind) {
  if (static_cast<int>(kind) >= symbolKindCount) return;
  RulesScope scope;
  for (TakenNode* node = TheCharacter().taken[static_cast<int>(kind)]; node; node = node->next) {
    const Symbol* symbol = node->item->symbol;
    if (PrerequisitesMet(symbol)) continue;
    std::string question(checkQuestion.substr(0, checkNameAt));
    question += symbol->name;
    question += checkQuestion.substr(checkNameAt);
    char key = static_cast<char>(std::tolower(static_cast<unsigned char>(TheRulesDialogue().AskKey(question))));
    // Any key but g leaves the item as it is and goes on to the next; a give that fails ends the
    // whole check.
    if (key == 'g' && !GivePrerequisites(symbol)) {
      TheRulesDialogue().Alert(notAllGiven, "", "");
      return;
    }
  }
}
