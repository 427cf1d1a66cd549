// Scrolling a long category in the browser and drawing the edit screen of a big character,
// both on the memory console.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "character/character.h"
#include "display/display.h"
#include "genre/genre.h"
#include "qstorage/qstorage.h"
#include "quorvine/state.h"
#include "symlist/symlist.h"
#include "symtable/symtable.h"
#include "wio/wio.h"

namespace {

// Both benchmarks call this once, before their timed loop, so the set-up stays out of the
// measurement.
void FreshWorld() {
  UseMemoryConsole(25);
  ResetProgramState();
  NewCharacter(false);
}

// The new category goes into the list of categories for the kind its members will have, not into a
// list for its own kind.
Symbol* Category(const char* name, SymbolKind itemKind) {
  Symbol* category = Define(name, SymbolKind::category, nullptr);
  category->itemKind = itemKind;
  InsertSorted(CategoryList(itemKind), category);
  return category;
}

// Members are put in front in descending name order, which keeps the sorted insert cheap.
Symbol* SkillCategory(const char* name, int count) {
  Symbol* category = Category(name, SymbolKind::skill);
  // With a count of 3, members 2, 1 and 0 each go to the head in turn, so the list reads 0, 1, 2.
  // The five-digit padding makes name order equal number order up to 99999.
  for (int i = count - 1; i >= 0; --i) {
    char text[32];
    std::snprintf(text, sizeof text, "%s %05d", name, i);
    Symbol* skill = Define(text, SymbolKind::skill, category);
    skill->difficulty = 1;
    skill->basedOn = 1;
    SymbolListNode* node = PoolNew<SymbolListNode>();
    node->symbol = skill;
    node->next = category->members;
    category->members = node;
  }
  return category;
}

void BM_ScrollCategoryByDownKeys(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  FreshWorld();
  Symbol* category = SkillCategory("Skill", items);
  for (auto _ : state) {
    // The input is queued before the browser starts: for 5000 members, 4999 Down keys and then
    // Escape. The queuing is part of the measured time.
    for (int i = 1; i < items; ++i) PushExtendedKey(ScanCode::Down);
    PushKeys("\x1b");
    BrowseList(true, KindBit(SymbolKind::skill), category,
               [](Key, Symbol*) { return false; });
  }
  state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_ScrollCategoryByDownKeys)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_DrawEditScreen(benchmark::State& state) {
  const int taken = static_cast<int>(state.range(0));
  FreshWorld();
  // Automatic recalculation stays off while the items are taken, and is on again before the
  // sorting and the timed drawing.
  SetAutoRecalc(false);
  Symbol* skills = SkillCategory("Skill", taken / 2);
  for (SymbolListNode* node = skills->members; node != nullptr; node = node->next)
    Take(node->symbol, 1);
  // Advantages make up the remainder: 300 gives 150 of each kind, and an odd 301 would give 150
  // skills and 151 advantages.
  for (int i = 0; i < taken - taken / 2; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "Advantage %05d", i);
    Symbol* advantage = Define(text, SymbolKind::advantage, nullptr);
    advantage->initialCost = 5;
    advantage->maxIncrements = 1;
    Take(advantage, 1);
  }
  SetAutoRecalc(true);
  SortTaken(SymbolKind::skill);
  SortTaken(SymbolKind::advantage);
  for (auto _ : state) {
    ShowEditScreen();
    RefreshScreen();
  }
}
BENCHMARK(BM_DrawEditScreen)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
