// The character's counters: how many skills and spells count toward each counter, and the
// number of spell colleges.

#include <string>

#include "character/character.h"
#include "character/internal.h"

using namespace character_internal;

namespace {

// Keeps one tally per counter Symbol in a linked list on the character. RebuildCounters makes or
// zeroes the entries and replays the taken skills and spells through CountItem, which finds each
// tally by name. For spells, CountItem also moves the tally of colleges when a college gains its
// first counted spell or loses its last.
constexpr const char* undefinedCounter = "Undefined counter \"%1\" was used with \"%2\"";
constexpr const char* collegesCounter = "Spell Colleges Count";
// Length of " Count", the ending of a college's counter name.
constexpr std::size_t countSuffixLength = 6;

bool IsSpellCollege(std::string_view name) {
  for (const SymbolListNode* node = CategoryList(SymbolKind::spell); node; node = node->next)
    if (node->symbol != nullptr && ItemKindOf(node->symbol) == SymbolKind::spell &&
        SameName(node->symbol->name, name))
      return true;
  return false;
}

CounterEntry* FindCounterByName(std::string_view name) {
  const Symbol* counter = Lookup(name, SymbolKind::counter, nullptr);
  return counter != nullptr ? FindCounter(counter) : nullptr;
}

}  // namespace

CounterEntry* FindCounter(const Symbol* counter) {
  for (CounterEntry* entry = TheCharacter().counters; entry; entry = entry->next)
    if (entry->counter == counter) return entry;
  return nullptr;
}

void RebuildCounters() {
  Character& c = TheCharacter();
  // Existing entries are zeroed and reused; this must come before the counting below, because
  // CountItem adds to whatever an entry already holds.
  if (c.counters != nullptr) {
    for (CounterEntry* entry = c.counters; entry; entry = entry->next) entry->count = 0;
  } else {
    for (const SymbolListNode* node = KindList(SymbolKind::counter); node; node = node->next) {
      CounterEntry* entry = NewInCharacterPool<CounterEntry>();
      entry->counter = node->symbol;
      entry->next = c.counters;
      c.counters = entry;
    }
  }
  // Items below level 12 are left out: a spell at 11 adds nothing, one at 12 adds 1.
  for (SymbolKind kind : {SymbolKind::skill, SymbolKind::spell})
    for (TakenNode* node = c.taken[static_cast<int>(kind)]; node; node = node->next)
      if (node->item->level >= 12) CountItem(node->item->symbol, +1);
}

void CountItem(const Symbol* symbol, int16_t delta) {
  if (symbol == nullptr) return;
  for (const CounterNode* node = CountersOf(symbol); node; node = node->next) {
    if (node->symbol == nullptr) continue;
    std::string_view name = node->symbol->name;
    CounterEntry* entry = FindCounterByName(name);
    if (entry == nullptr) {
      TheRulesDialogue().Alert(undefinedCounter, name, symbol->name);
      continue;
    }
    int16_t before = entry->count;
    entry->count = static_cast<int16_t>(entry->count + delta);
    if (symbol->kind != SymbolKind::spell) continue;
    // The first spell takes a college's tally from 0 to 1 and opens it; a second, from 1 to 2,
    // leaves the number of colleges alone.
    bool opened = delta == 1 && before == 0 && entry->count == 1;
    bool closed = delta == -1 && before == 1 && entry->count == 0;
    if (!opened && !closed) continue;
    // Without this check a shorter name would wrap the unsigned subtraction below, and substr
    // would return the whole name.
    if (name.size() < countSuffixLength) continue;
    if (!IsSpellCollege(name.substr(0, name.size() - countSuffixLength))) continue;
    if (CounterEntry* colleges = FindCounterByName(collegesCounter))
      colleges->count = static_cast<int16_t>(colleges->count + delta);
  }
}
