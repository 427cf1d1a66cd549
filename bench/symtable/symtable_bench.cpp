/*
 * Times defining symbols, placing them in sorted lists and looking them up by name, with 10,000
 * and 100,000 names. The defining benchmarks build a new table in every iteration with the timer
 * paused, so each starts without the names of the one before. They differ in whether the list
 * insertions are done one by one, gathered in a batch or left out. The lookup benchmark fills the
 * table once and then only queries it.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "qstorage/qstorage.h"
#include "symtable/symtable.h"

namespace {

constexpr int categoryCount = 100;

// Distinct item names in a shuffled order, as a big genre might define them.
std::vector<std::string> ItemNames(int count) {
  std::vector<std::string> names;
  names.reserve(count);
  char text[32];
  for (int i = 0; i < count; ++i) {
    // The factor and the modulus have no common divisor, so the numbers do not repeat within the
    // counts used: 1 gives 7919 and 1263 wraps round to 1678. The product must fit an int, which
    // holds for i up to 271181.
    std::snprintf(text, sizeof text, "Item %07d", i * 7919 % 10'000'019);
    names.emplace_back(text);
  }
  // The fixed seed gives the same order on every run with the same standard library.
  std::shuffle(names.begin(), names.end(), std::mt19937(42));
  return names;
}

std::vector<Symbol*> FreshTableWithCategories() {
  InitQStorage();
  InitSymbolTable();
  std::vector<Symbol*> categories;
  for (int i = 0; i < categoryCount; ++i) {
    std::string name = "Category ";
    name += std::to_string(i);
    Symbol* category = Define(name, SymbolKind::category, nullptr);
    category->itemKind = SymbolKind::skill;
    categories.push_back(category);
  }
  return categories;
}

// What the reader does for every item: define it and publish it in its two sorted lists.
void DefineAll(const std::vector<std::string>& names, const std::vector<Symbol*>& categories) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Items are dealt out in turn, so 10,000 names give each of the 100 categories 100 members,
    // while the kind list receives all 10,000.
    Symbol* category = categories[i % categories.size()];
    Symbol* symbol = Define(names[i], SymbolKind::skill, category);
    InsertInKindList(SymbolKind::skill, symbol);
    InsertSorted(category->members, symbol);
  }
}

void BM_DefineAndInsertSorted(benchmark::State& state) {
  const std::vector<std::string> names = ItemNames(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<Symbol*> categories = FreshTableWithCategories();
    state.ResumeTiming();
    DefineAll(names, categories);
    benchmark::DoNotOptimize(KindList(SymbolKind::skill));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DefineAndInsertSorted)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The same insertions while data files are read: gathered, and each list sorted once.
void BM_DefineAndGatherSorted(benchmark::State& state) {
  const std::vector<std::string> names = ItemNames(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<Symbol*> categories = FreshTableWithCategories();
    state.ResumeTiming();
    {
      // The inner block ends the batch while the timer still runs and before the kind list is
      // read.
      SortedListBatch batch;
      DefineAll(names, categories);
    }
    benchmark::DoNotOptimize(KindList(SymbolKind::skill));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DefineAndGatherSorted)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Define alone, to tell its cost from the sorted insertions'.
void BM_Define(benchmark::State& state) {
  const std::vector<std::string> names = ItemNames(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<Symbol*> categories = FreshTableWithCategories();
    state.ResumeTiming();
    // Categories are chosen as in DefineAll, so only the two list insertions are left out.
    for (std::size_t i = 0; i < names.size(); ++i)
      benchmark::DoNotOptimize(Define(names[i], SymbolKind::skill, categories[i % categories.size()]));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Define)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_Lookup(benchmark::State& state) {
  const std::vector<std::string> names = ItemNames(static_cast<int>(state.range(0)));
  DefineAll(names, FreshTableWithCategories());
  // At most the first 10,000 names are probed, which in the larger table is a tenth of them,
  // spread by the shuffle.
  std::vector<std::string> probes(
      names.begin(), names.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(names.size(), 10'000)));
  // No item name starts this way, so 1000 of the 11,000 probes miss.
  for (int i = 0; i < 1000; ++i) probes.push_back("Missing " + std::to_string(i + 1));
  for (auto _ : state) {
    for (const std::string& name : probes)
      benchmark::DoNotOptimize(Lookup(name, SymbolKind::skill));
  }
  // The rate counts probes, not table entries, so it can be compared between table sizes.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_Lookup)->Arg(10'000)->Arg(100'000);

}  // namespace
