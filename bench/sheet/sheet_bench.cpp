// Writing the character sheet for characters of 10, 100 and 1000 taken items.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "character/character.h"
#include "genre/genre.h"
#include "gurpsdat/gurpsdat.h"
#include "html/html.h"
#include "qstorage/qstorage.h"
#include "quorvine/state.h"
#include "symtable/symtable.h"
#include "wio/wio.h"

namespace {

constexpr int colleges = 10;

// One item of every kind the sheet shows, `perKind` times: skills with defaults, spells in
// ten colleges, advantages, disadvantages, quirks, melee and missile weapons with their
// skills, and armour.
std::string WriteDataFile(int perKind) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("quorvine_sheet_" + std::to_string(perKind) + ".dta");
  std::ofstream out(path);
  out << "GURPS data file (this MUST be the first line!)\n";
  // Rounded up, so it is at least 1 for any positive perKind and there are never more than ten
  // colleges. With perKind 24 it is (24 + 9) / 10 = 3, which gives the eight colleges 0, 3, ...
  // 21.
  const int perCollege = (perKind + colleges - 1) / colleges;
  // A spell counts toward its college's counter and toward "Spell Count".
  out << "type counter\nSpell Count\n";
  // A college is named after its first spell's number. The step here and the i % perCollege test
  // in the spell loop must agree, or counters and categories would have different names.
  for (int i = 0; i < perKind; i += perCollege) out << "College " << i << " Count\n";
  out << "type skill\ncategory Combat\n";
  for (int i = 0; i < perKind; ++i) {
    out << "Weapon Skill " << i << ";P/A;DX-5";
    if (i > 0) out << ",Weapon Skill " << i - 1 << "-2";
    out << "\n";
  }
  out << "category Knowledge\n";
  for (int i = 0; i < perKind; ++i) out << "Lore " << i << ";M/H;IQ-6\n";
  out << "type spell\n";
  for (int i = 0; i < perKind; ++i) {
    if (i % perCollege == 0) out << "category College " << i << "\n";
    out << "Spell " << i << ";M/H\n";
  }
  out << "type advantage\ncategory Gifts\n";
  for (int i = 0; i < perKind; ++i) out << "Gift " << i << ";5/5;3\n";
  out << "type disadvantage\ncategory Flaws\n";
  for (int i = 0; i < perKind; ++i) out << "Flaw " << i << ";-10/-5;2\n";
  out << "type quirk\ncategory Habits\n";
  for (int i = 0; i < perKind; ++i) out << "Habit " << i << "\n";
  out << "type equipment\ncategory Weapons\n";
  for (int i = 0; i < perKind; ++i) {
    // Blades get the even numbers and bows the odd ones, and each names the weapon skill of its
    // own number.
    if (i % 2 == 0)
      out << "Blade " << i << ";Cut/sw+1,Imp/thr Reach 1 MinST 10;500,3;Weapon Skill " << i
          << "\n";
    else
      out << "Bow " << i << ";Imp/thr+1 Acc+2 SS 12 1/2D 150 Max 200;100,2;Weapon Skill " << i
          << "\n";
  }
  out << "category Armour\n";
  for (int i = 0; i < perKind; ++i) out << "Coat " << i << ";PD1 DR1 Covers: 9-10;50,4\n";
  // The stream is closed by its destructor on return, so the file is complete before the caller
  // reads it.
  return path.string();
}


// A name prefix, with its trailing space, to which BuildCharacter appends a number. The result
// must match a name that WriteDataFile writes.
struct Kinds {
  const char* name;
  SymbolKind kind;
};
constexpr Kinds itemKinds[] = {
    {"Weapon Skill ", SymbolKind::skill}, {"Lore ", SymbolKind::skill},
    {"Spell ", SymbolKind::spell},        {"Gift ", SymbolKind::advantage},
    {"Flaw ", SymbolKind::disadvantage},  {"Habit ", SymbolKind::quirk},
    {"Blade ", SymbolKind::equipment},    {"Bow ", SymbolKind::equipment},
    {"Coat ", SymbolKind::equipment},
};
constexpr int kindCount = sizeof itemKinds / sizeof itemKinds[0];

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  for (int row = 0; row < 25; ++row) std::fprintf(stderr, "%s\n", ScreenLine(row).c_str());
  std::abort();
}

// A character holding `items` taken items, taken kind after kind in turn.
void BuildCharacter(int items) {
  UseMemoryConsole(25);
  ResetProgramState();
  // Just enough numbers for the highest one used. For 100 items this is 100 / 9 * 2 + 2 = 24, so
  // numbers 0 to 23 exist, while the last bow taken is Bow 21.
  const std::string path = WriteDataFile(items / kindCount * 2 + 2);
  if (!ReadDataFile(path)) Fail(path);
  NewCharacter(false);
  SetFieldText(TheCharacter().name, "Bench");
  for (int i = 0; i < items; ++i) {
    const Kinds& k = itemKinds[i % kindCount];
    // Weapons and bows alternate numbers, so each kind has its own run of numbers.
    int number = i / kindCount;
    // Blade and Bow share one numbering, so round 10 takes Blade 20 and Bow 21. The first letter
    // leaves out Coat, which is defined for every number, and the second letter tells Bow from
    // Blade.
    if (k.kind == SymbolKind::equipment && k.name[0] != 'C') number = 2 * number + (k.name[1] == 'o');
    Symbol* symbol = Lookup(k.name + std::to_string(number), k.kind);
    if (symbol == nullptr) Fail(k.name + std::to_string(number) + " is not defined");
    switch (k.kind) {
      case SymbolKind::skill: case SymbolKind::spell: Take(symbol, 0, 0, 0, 2.0f); break;
      default: Take(symbol, 1); break;
    }
  }
}

// Counts the nodes of every list, so the reported figure is what the character holds and not the
// size asked for.
int TakenCount() {
  int count = 0;
  for (TakenNode* list : TheCharacter().taken)
    for (TakenNode* node = list; node != nullptr; node = node->next) ++count;
  return count;
}

void BM_GenerateSheet(benchmark::State& state) {
  // The final 0 keeps a QUORVINE_DIR that is already set in the environment.
  setenv("QUORVINE_DIR", QUORVINE_SAMPLE_DIR, 0);
  const std::filesystem::path previous = std::filesystem::current_path();
  // The process id keeps benchmarks running at the same time out of each other's directory.
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("quorvine_sheet_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  std::filesystem::current_path(directory);
  BuildCharacter(static_cast<int>(state.range(0)));
  // The portrait note and the completion note each wait for a key.
  SetKeyWaitHook([] { PushKeys(" "); });
  for (auto _ : state) GenerateSheet(state.range(1) != 0);
  // The hook is global to the process, so it is cleared before the next run builds its character.
  SetKeyWaitHook({});
  // The file takes its name from the character's name, "Bench". Its size after the last iteration
  // stands for every iteration, and must be read before the directory is removed.
  const std::uintmax_t bytes = std::filesystem::file_size(directory / "Bench.htm");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
  state.counters["taken"] = TakenCount();
  state.counters["sheet_kB"] = static_cast<double>(bytes) / 1024.0;
  // Leave the directory before deleting it, or the next run would start in one that no longer
  // exists.
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(directory);
}
// The first argument is the item count, the second the flag passed to GenerateSheet. That flag is
// set only at 1000 items, to compare with the plain run of that size.
BENCHMARK(BM_GenerateSheet)
    ->ArgNames({"items", "web"})
    ->ArgsProduct({{10, 100, 1000}, {0}})
    ->Args({1000, 1})
    ->Args({3000, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
