// The character rules at scale: reading a data file of N packages (each package's point cost
// is measured by taking it on the character that keeps the packages before it), and one
// change of each kind on characters of 10, 100 and 1000 taken items.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "character/character.h"
#include "genre/genre.h"
#include "gurpsdat/gurpsdat.h"
#include "qstorage/qstorage.h"
#include "quorvine/state.h"
#include "symtable/symtable.h"
#include "wio/wio.h"

namespace {

constexpr int bonusNames = 20;

// A data file of `packages` packages. Package i gives two skills of its own, an advantage
// and two torches or pieces of armour, so a character that takes every package holds about
// six items per package. Skills default to DX and to the skill before them, every third
// skill and every advantage and equipment item gives a bonus, and every tenth package raises
// ST, so that taking a package runs every recalculation.
std::string WritePackageFile(int packages) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("quorvine_packages_" + std::to_string(packages) + ".dta");
  std::ofstream out(path);
  out << "GURPS data file (this MUST be the first line!)\n";
  out << "type bonus\nST Bonus\nDX Bonus\nIQ Bonus\nHT Bonus\nSpeed Bonus\nMove Bonus\n"
         "Skill Point Bonus\n";
  for (int b = 0; b < bonusNames; ++b) out << "Bonus " << b << "\n";
  out << "type skill\n";
  const int skills = 2 * packages + 2;
  for (int i = 0; i < skills; ++i) {
    if (i % 40 == 0) out << "category Skills " << i / 40 << "\n";
    out << "Skill " << i << (i % 2 == 0 ? ";P/A(DX);DX-5" : ";M/A(IQ);IQ-4");
    if (i > 0) out << ",Skill " << i - 1 << "-3";
    out << ";;;";
    if (i % 3 == 0) out << ";+1 Bonus " << i % bonusNames;
    out << "\n";
  }
  out << "type spell\n";
  for (int i = 0; i <= packages / 2; ++i) out << "Spell " << i << ";M/H(IQ);IQ-6\n";
  out << "type advantage\n";
  for (int i = 0; i <= packages; ++i) {
    out << "Advantage " << i << ";5/5;3;+1 Bonus " << i % bonusNames;
    if (i % 4 == 0) out << ",+0.25 Speed Bonus";
    out << "\n";
  }
  out << "type disadvantage\n";
  for (int i = 0; i <= packages / 2; ++i)
    out << "Disadvantage " << i << ";-10/-5;2;-1 Bonus " << i % bonusNames << "\n";
  out << "type equipment\ncategory Gear\n";
  for (int i = 0; i <= packages; ++i) {
    out << "Torch " << i << ";;" << 1 + i % 5 << ",1;;+1 Bonus " << (i + 7) % bonusNames << "\n";
    out << "Armour " << i << ";PD2 DR3 Covers: 9-10;100," << 5 + i % 20 << "\n";
  }
  out << "type package\n";
  for (int i = 0; i < packages; ++i) {
    out << "Package " << i << ";" << 10 + i % 7 << "/-5;" << (i % 10 == 0 ? "+1 ST Bonus" : "")
        << ";Skill " << 2 * i << "@1,Skill " << 2 * i + 1 << "@0,Advantage " << i << "@1;Torch "
        << i << "@2,Armour " << i << "\n";
  }
  return path.string();
}


constexpr int stockItems = 20;

// A data file of `packages` packages in chains: package i gives package i - 1 (taken already
// on the reader's character) and package i + 1 (not defined yet), every hundredth package
// gives the first, and each gives an advantage and a piece of equipment of a common stock of
// 20 each, as real packages give items from a common stock. Each package thus adds itself
// and a level or a piece to the stock, whatever the chain behind it.
std::string WriteChainedPackageFile(int packages) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("quorvine_chained_packages_" + std::to_string(packages) + ".dta");
  std::ofstream out(path);
  out << "GURPS data file (this MUST be the first line!)\n";
  out << "type advantage\n";
  for (int i = 0; i < stockItems; ++i) out << "Stock Advantage " << i << ";5/5;3\n";
  out << "type equipment\n";
  for (int i = 0; i < stockItems; ++i) out << "Stock Gear " << i << ";;1,1\n";
  out << "type package\n";
  for (int i = 0; i < packages; ++i) {
    out << "Package " << i << ";" << 10 + i % 7 << "/0;;";
    if (i > 0) out << "Package " << i - 1 << ",";
    out << "Package " << i + 1 << ",";
    if (i % 100 == 99) out << "Package 0,";
    out << "Stock Advantage " << i % stockItems << ";Stock Gear " << i % stockItems << "\n";
  }
  return path.string();
}

void StartClean() {
  UseMemoryConsole(25);
  ResetProgramState();
}

// Stops with what the reader printed.
[[noreturn]] void Fail(const std::string& path) {
  std::fprintf(stderr, "%s:\n", path.c_str());
  for (int row = 0; row < 25; ++row) std::fprintf(stderr, "%s\n", ScreenLine(row).c_str());
  std::abort();
}

int TakenCount() {
  int count = 0;
  for (TakenNode* list : TheCharacter().taken)
    for (TakenNode* node = list; node != nullptr; node = node->next) ++count;
  return count;
}

// Reads the data file on a fresh pool, table and character in every iteration (the setup is
// not timed).
void ReadEveryIteration(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    state.PauseTiming();
    StartClean();
    state.ResumeTiming();
    if (!ReadDataFile(path)) state.SkipWithError("the data file has errors");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}

void BM_ReadPackages(benchmark::State& state) {
  ReadEveryIteration(state, WritePackageFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadPackages)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

// Reading N chained packages: each package's cost is measured on the reader's character, on
// top of every package before it, in time linear in what the package adds.
void BM_ReadChainedPackages(benchmark::State& state) {
  ReadEveryIteration(state, WriteChainedPackageFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadChainedPackages)->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A character of about `items` taken items of every kind: every package of the file taken,
// with what the packages give.
void BuildCharacter(int items) {
  const std::string path = WritePackageFile(items / 6);
  StartClean();
  if (!ReadDataFile(path)) Fail(path);
  for (const SymbolListNode* node = KindList(SymbolKind::package); node; node = node->next)
    Take(node->symbol, 1);
  // A few spells and disadvantages, so that every list has items.
  for (int i = 1; i <= items / 20 + 1; ++i) {
    if (Symbol* spell = Lookup("Spell " + std::to_string(i), SymbolKind::spell))
      Take(spell, 0, 0, 0, 1.0f);
    if (Symbol* disadvantage = Lookup("Disadvantage " + std::to_string(i), SymbolKind::disadvantage))
      Take(disadvantage, 1);
  }
}

Symbol* Find(std::string_view name, SymbolKind kind) {
  Symbol* symbol = Lookup(name, kind);
  if (symbol == nullptr || symbol->kind != kind) std::abort();
  return symbol;
}

// One change of the named item and the change back, so that the character keeps its size.
template <class Change>
void RunChange(benchmark::State& state, const std::string& name, SymbolKind kind, Change change) {
  BuildCharacter(static_cast<int>(state.range(0)));
  Symbol* symbol = Find(name, kind);
  for (auto _ : state) {
    change(symbol, +1);
    change(symbol, -1);
  }
  state.SetItemsProcessed(state.iterations() * 2);
  state.counters["taken"] = TakenCount();
}

std::string Numbered(const char* name, int64_t number) { return name + std::to_string(number); }

void BM_TakeAttribute(benchmark::State& state) {
  RunChange(state, "DX", SymbolKind::attribute, [](Symbol* dx, int16_t m) { Take(dx, m); });
}
void BM_TakeAdvantage(benchmark::State& state) {
  RunChange(state, Numbered("Advantage ", state.range(0) / 6), SymbolKind::advantage,
            [](Symbol* advantage, int16_t m) { Take(advantage, m); });
}
void BM_TakeSkill(benchmark::State& state) {
  RunChange(state, Numbered("Skill ", 2 * (state.range(0) / 6) + 1), SymbolKind::skill,
            [](Symbol* skill, int16_t m) { Take(skill, 0, 0, 0, 2.0f * m); });
}
void BM_TakeSpell(benchmark::State& state) {
  RunChange(state, "Spell 0", SymbolKind::spell,
            [](Symbol* spell, int16_t m) { Take(spell, 0, 0, 0, 1.0f * m); });
}
void BM_TakeEquipment(benchmark::State& state) {
  RunChange(state, Numbered("Torch ", state.range(0) / 6), SymbolKind::equipment,
            [](Symbol* torch, int16_t m) { Take(torch, m); });
}
void BM_TakePackage(benchmark::State& state) {
  // Every package is taken already: dropped, then taken again.
  RunChange(state, "Package 0", SymbolKind::package,
            [](Symbol* package, int16_t m) { Take(package, static_cast<int16_t>(-m)); });
}
void BM_PointsTotal(benchmark::State& state) {
  BuildCharacter(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(PointsByKind(SymbolKind::unknown));
  state.counters["taken"] = TakenCount();
}

#define CHARACTER_SIZES Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_TakeAttribute)->CHARACTER_SIZES;
BENCHMARK(BM_TakeAdvantage)->CHARACTER_SIZES;
BENCHMARK(BM_TakeSkill)->CHARACTER_SIZES;
BENCHMARK(BM_TakeSpell)->CHARACTER_SIZES;
BENCHMARK(BM_TakeEquipment)->CHARACTER_SIZES;
BENCHMARK(BM_TakePackage)->CHARACTER_SIZES;
BENCHMARK(BM_PointsTotal)->CHARACTER_SIZES;

}  // namespace

BENCHMARK_MAIN();
