// Loading large characters from save files, and one change of the loaded character.
//
// The characters are built on a synthetic genre (make_genre.py) with the rules' own Take and
// written with SaveCharacter, so the files are what the program itself saves. Run with
// "--make-characters GENRE_DIRECTORY OUTPUT_DIRECTORY [SIZE...]" it only writes them (and checks
// that each loads back without a message); make_characters.py drives that.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "character/character.h"
#include "character/equipment.h"
#include "display/display.h"
#include "edit/edit.h"
#include "genre/genre.h"
#include "gurpsdat/gurpsdat.h"
#include "qstorage/qstorage.h"
#include "quorvine/state.h"
#include "savefile/savefile.h"
#include "symlist/symlist.h"
#include "symtable/symtable.h"
#include "wio/wio.h"

namespace {

namespace fs = std::filesystem;

constexpr int defaultSizes[] = {10, 100, 1000, 3000};
constexpr int genreItems = 10000;
constexpr CalendarDate benchDate{2024, 3, 14};

// Every kind a save file holds, in the order the character takes them in turn.
constexpr SymbolKind takenKinds[] = {
    SymbolKind::advantage, SymbolKind::disadvantage, SymbolKind::quirk,   SymbolKind::skill,
    SymbolKind::spell,     SymbolKind::equipment,    SymbolKind::package};

struct GenreFiles {
  GenreRecord record;
  std::vector<std::string> dataFiles;
};

// The genre file's record and data files (SYNTH.GEN as make_genre.py writes it).
GenreFiles ReadGenreFile(const fs::path& directory) {
  std::ifstream in(directory / "SYNTH.GEN");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (lines.size() < 10) {
    std::fprintf(stderr, "%s is not a genre file\n", (directory / "SYNTH.GEN").c_str());
    std::exit(1);
  }
  GenreFiles genre;
  genre.record.genreName = lines[1];
  genre.record.defaultTechLevel = static_cast<uint16_t>(std::stoi(lines[4]));
  genre.record.minimumTechLevel = static_cast<uint16_t>(std::stoi(lines[5]));
  genre.record.maximumTechLevel = static_cast<uint16_t>(std::stoi(lines[6]));
  genre.record.maximumAttributeDefault = static_cast<uint16_t>(std::stoi(lines[7]));
  genre.record.maximumSkillDefault = static_cast<uint16_t>(std::stoi(lines[8]));
  std::string words = lines[9];
  for (std::size_t at = 0; at < words.size();) {
    std::size_t end = words.find(' ', at);
    if (end == std::string::npos) end = words.size();
    if (end > at) genre.dataFiles.push_back((directory / words.substr(at, end - at)).string());
    at = end + 1;
  }
  return genre;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  for (int row = 0; row < 25; ++row) std::fprintf(stderr, "%s\n", ScreenLine(row).c_str());
  std::exit(1);
}

CalendarDate BenchDate() { return benchDate; }

int keyWaits = 0;

// A fresh pool, table and character with the genre read; questions are answered with Enter
// (take the skill without its prerequisites, close the note) and counted.
void StartWithGenre(const GenreFiles& genre) {
  UseMemoryConsole(25);
  PushKeys(std::string(4096, '\r'));
  SetKeyWaitHook([] { ++keyWaits; });
  ResetProgramState();
  SetDateSource(BenchDate);
  for (const std::string& file : genre.dataFiles)
    if (!ReadDataFile(file)) Fail(file + " has errors");
  SetGenre(genre.record);
}

int TakenCount() {
  int count = 0;
  for (TakenNode* list : TheCharacter().taken)
    for (TakenNode* node = list; node != nullptr; node = node->next) ++count;
  return count;
}

std::string CharacterName(int items) { return "Big " + std::to_string(items); }

void SetComment(TakenItem* item, const std::string& text) {
  Push(TheCharacter().pool);
  void* block = nullptr;
  ALLOCATE(block, commentCapacity);
  Pop();
  item->comment = static_cast<char*>(block);
  std::memset(item->comment, 0, commentCapacity);
  std::memcpy(item->comment, text.data(), std::min<std::size_t>(text.size(), commentCapacity));
}

// Symbols of a kind in name order.
std::vector<Symbol*> SymbolsOf(SymbolKind kind) {
  std::vector<Symbol*> symbols;
  for (SymbolListNode* node = KindList(kind); node != nullptr; node = node->next)
    if (node->symbol->kind == kind) symbols.push_back(node->symbol);
  return symbols;
}

// Takes items of every kind in turn until the character holds `items` taken items (what the
// items give counts too): levels and points of several sizes, modifiers on every other
// advantage, disadvantage and equipment item, a comment on every third item, every carried
// location and some sorting keys.
void BuildCharacter(int items) {
  NewCharacter(false);
  Character& c = TheCharacter();
  SetFieldText(c.name, CharacterName(items));
  SetFieldText(c.playerName, "Benchmark");
  SetFieldText(c.namePrefix, "Sir");
  SetFieldText(c.appearance[appearanceHeight], "6'1\"");
  SetFieldText(c.appearance[appearanceMiscellaneous], "A character of many items");
  SetFieldText(c.background, "Built by the save-file benchmark.");
  Take(Lookup("ST", SymbolKind::attribute), 0, 13);
  Take(Lookup("IQ", SymbolKind::attribute), 0, 12);

  const std::vector<Symbol*> modifiers = SymbolsOf(SymbolKind::modifier);
  std::vector<std::vector<Symbol*>> candidates;
  for (SymbolKind kind : takenKinds) candidates.push_back(SymbolsOf(kind));
  std::vector<std::size_t> next(candidates.size(), 0);
  int step = 0;
  bool progress = true;
  while (TakenCount() < items && progress) {
    progress = false;
    for (std::size_t k = 0; k < candidates.size() && TakenCount() < items; ++k) {
      const SymbolKind kind = takenKinds[k];
      Symbol* symbol = nullptr;
      // Only every fourth advantage is one that gives others, so that a small character
      // still holds every kind.
      const bool mayGive = kind != SymbolKind::advantage || step % 4 == 3;
      for (std::size_t i = next[k]; i < candidates[k].size() && symbol == nullptr; ++i) {
        Symbol* candidate = candidates[k][i];
        if (FindTaken(candidate, kind) == nullptr && (mayGive || GivesOf(candidate) == nullptr))
          symbol = candidate;
      }
      while (next[k] < candidates[k].size() && FindTaken(candidates[k][next[k]], kind) != nullptr)
        ++next[k];
      if (symbol == nullptr) continue;
      progress = true;
      ++step;
      switch (kind) {
        case SymbolKind::skill: Take(symbol, 0, 0, 0, 1.0f + static_cast<float>(step % 4)); break;
        case SymbolKind::spell: Take(symbol, 0, 0, 0, 1.0f + static_cast<float>(step % 3)); break;
        case SymbolKind::equipment:
          Take(symbol, static_cast<int16_t>(1 + step % 3));
          SetCarried(symbol, carriedLetters[step % carriedLocationCount], '\0');
          if (step % 4 == 0) SetCarried(symbol, '\0', static_cast<char>('a' + step % 26));
          break;
        case SymbolKind::package: Take(symbol, 0, 1); break;
        default: Take(symbol, static_cast<int16_t>(1 + step % 2)); break;
      }
      TakenItem* item = FindTaken(symbol, kind);
      if (item == nullptr) continue;
      if (step % 2 == 0 && !modifiers.empty() &&
          (kind == SymbolKind::advantage || kind == SymbolKind::disadvantage ||
           kind == SymbolKind::equipment)) {
        AttachModifier(item, modifiers[static_cast<std::size_t>(step) % modifiers.size()]);
        if (step % 4 == 0)
          AttachModifier(item, modifiers[static_cast<std::size_t>(step + 1) % modifiers.size()]);
      }
      if (step % 3 == 0) SetComment(item, "Comment " + std::to_string(step) + " <& \"quoted\">");
    }
  }
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads the character of `items` items from the current directory; stops the program when
// the file is refused, a key was asked for (a warning or the genre question) or the reader
// reported a line.
void LoadChecked(int items) {
  NewCharacter(false);
  SetFieldText(TheCharacter().name, CharacterName(items));
  keyWaits = 0;
  if (!LoadCharacter(CharacterName(items))) Fail("LoadCharacter refused " + SaveFileName(CharacterName(items), "SAV"));
  if (keyWaits != 0) Fail("loading " + CharacterName(items) + " asked for a key");
  for (int row = 0; row < 25; ++row) {
    const std::string line = ScreenLine(row);
    for (const char* word : {"unknown", "Error", "not found", "Warning", "old format"})
      if (line.find(word) != std::string::npos) Fail("loading " + CharacterName(items) + ": " + line);
  }
}

// Writes the save files of the sizes into `output` and checks that each loads without a
// message; false when saving a loaded character does not give the same bytes.
bool MakeCharacters(const fs::path& genreDirectory, const fs::path& output,
                    const std::vector<int>& sizes) {
  const GenreFiles genre = ReadGenreFile(genreDirectory);
  fs::create_directories(output);
  const fs::path previous = fs::current_path();
  fs::current_path(output);
  bool allSame = true;
  for (int items : sizes) {
    StartWithGenre(genre);
    BuildCharacter(items);
    // In display order, as the editor's lists show them.
    for (SymbolKind kind : takenKinds) SortTaken(kind);
    const int built = TakenCount();
    if (!SaveCharacter(false)) Fail("could not save " + CharacterName(items));
    const std::string name = SaveFileName(CharacterName(items), "SAV");

    StartWithGenre(genre);
    LoadChecked(items);
    const int loaded = TakenCount();
    const fs::path again = output / "resaved";
    fs::create_directories(again);
    fs::current_path(again);
    if (!SaveCharacter(false)) Fail("could not save " + CharacterName(items) + " again");
    fs::current_path(output);
    const bool same = FileBytes(output / name) == FileBytes(again / name);
    std::printf("%s: %d taken items, %ju bytes, loaded %d items, saved again: %s\n", name.c_str(),
                built, static_cast<std::uintmax_t>(fs::file_size(output / name)), loaded,
                same ? "same bytes" : "different bytes (see resaved/)");
    allSame = allSame && same;
  }
  if (allSame) fs::remove_all(output / "resaved");
  fs::current_path(previous);
  return allSame;
}

// The bench's genre and characters, generated on first use in $QUORVINE_BENCH_DIR (default
// the temporary directory) as quorvine_characters/.
struct BenchFiles {
  GenreFiles genre;
  fs::path characters;
};
const BenchFiles& Files() {
  static const BenchFiles files = [] {
    const char* base = std::getenv("QUORVINE_BENCH_DIR");
    const fs::path root = fs::path(base != nullptr ? base : fs::temp_directory_path().string()) /
                          "quorvine_characters";
    const fs::path genreDirectory = root / "genre";
    if (!fs::exists(genreDirectory / "SYNTH.GEN")) {
      const std::string command = std::string("python3 ") + MAKE_GENRE_SCRIPT + " " +
                                  std::to_string(genreItems) + " " + genreDirectory.string();
      if (std::system(command.c_str()) != 0) std::exit(1);
    }
    bool complete = true;
    for (int items : defaultSizes)
      complete = complete && fs::exists(root / SaveFileName(CharacterName(items), "SAV"));
    if (!complete &&
        !MakeCharacters(genreDirectory, root,
                        std::vector<int>(std::begin(defaultSizes), std::end(defaultSizes))))
      std::exit(1);
    return BenchFiles{ReadGenreFile(genreDirectory), root};
  }();
  return files;
}

// The genre read and the current directory at the characters (restored by the destructor).
class LoadedGenre {
 public:
  LoadedGenre() : previous_(fs::current_path()) {
    StartWithGenre(Files().genre);
    fs::current_path(Files().characters);
  }
  ~LoadedGenre() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

void BM_LoadCharacter(benchmark::State& state) {
  LoadedGenre genre;
  const int items = static_cast<int>(state.range(0));
  LoadChecked(items);
  for (auto _ : state) {
    SetFieldText(TheCharacter().name, CharacterName(items));
    if (!LoadCharacter(CharacterName(items))) state.SkipWithError("the save file was refused");
  }
  state.SetBytesProcessed(
      state.iterations() *
      static_cast<int64_t>(fs::file_size(SaveFileName(CharacterName(items), "SAV"))));
  state.counters["taken"] = TakenCount();
}
BENCHMARK(BM_LoadCharacter)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The first symbol of a kind that the character does not hold.
Symbol* FirstNotTaken(SymbolKind kind) {
  for (Symbol* symbol : SymbolsOf(kind))
    if (FindTaken(symbol, kind) == nullptr && GivesOf(symbol) == nullptr) return symbol;
  std::abort();
}
// The middle one of a kind's taken items without prerequisites (raising one with missing
// prerequisites would ask each time).
Symbol* MiddleTaken(SymbolKind kind) {
  std::vector<Symbol*> taken;
  ForEachTaken(kind, nullptr, [&taken](TakenItem* item) {
    if (PrerequisitesOf(item->symbol) == nullptr) taken.push_back(item->symbol);
    return true;
  });
  if (taken.empty()) std::abort();
  return taken[taken.size() / 2];
}

// One change of the loaded character and the change back, so that it keeps its size.
template <class Pick, class Change>
void RunChange(benchmark::State& state, Pick pick, Change change) {
  LoadedGenre genre;
  LoadChecked(static_cast<int>(state.range(0)));
  Symbol* symbol = pick();
  for (auto _ : state) {
    change(symbol, +1);
    change(symbol, -1);
  }
  state.SetItemsProcessed(state.iterations() * 2);
  state.counters["taken"] = TakenCount();
}

void BM_ChangeAttribute(benchmark::State& state) {
  RunChange(state, [] { return Lookup("DX", SymbolKind::attribute); },
            [](Symbol* dx, int16_t m) { Take(dx, m); });
}
// An advantage to take and drop, or, when the character holds every one that gives nothing
// (3000 items), one to raise a level and lower again: either change recalculates everything.
Symbol* ChangeableAdvantage() {
  for (Symbol* symbol : SymbolsOf(SymbolKind::advantage))
    if (FindTaken(symbol, SymbolKind::advantage) == nullptr && symbol->gives == nullptr)
      return symbol;
  for (Symbol* symbol : SymbolsOf(SymbolKind::advantage)) {
    const TakenItem* item = FindTaken(symbol, SymbolKind::advantage);
    if (symbol->gives == nullptr && item->level < symbol->maxIncrements) return symbol;
  }
  std::abort();
}

void BM_ChangeAdvantage(benchmark::State& state) {
  RunChange(state, [] { return ChangeableAdvantage(); },
            [](Symbol* advantage, int16_t m) { Take(advantage, m); });
}
void BM_ChangeSkill(benchmark::State& state) {
  RunChange(state, [] { return MiddleTaken(SymbolKind::skill); },
            [](Symbol* skill, int16_t m) { Take(skill, 0, 0, 0, 2.0f * m); });
}
void BM_ChangeEquipment(benchmark::State& state) {
  RunChange(state, [] { return FirstNotTaken(SymbolKind::equipment); },
            [](Symbol* item, int16_t m) { Take(item, m); });
}

#define CHARACTER_SIZES Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)
// The changes that recalculate every level, also at 3000 items to show how they grow.
#define LARGER_SIZES CHARACTER_SIZES->Arg(3000)
BENCHMARK(BM_ChangeAttribute)->LARGER_SIZES;
BENCHMARK(BM_ChangeAdvantage)->LARGER_SIZES;
BENCHMARK(BM_ChangeSkill)->CHARACTER_SIZES;
BENCHMARK(BM_ChangeEquipment)->CHARACTER_SIZES;

// The loaded character in the editor, with an empty history.
void StartEditing(int items) {
  LoadChecked(items);
  InitDisplay();
  InitSymlist();
  InitEdit();
  ResetHistory();
}

// BM_ChangeSkill's two changes as the editor records them: each key one step of the history,
// which keeps a snapshot of the character before and after it.
void BM_StepRecorded(benchmark::State& state) {
  LoadedGenre genre;
  StartEditing(static_cast<int>(state.range(0)));
  Symbol* skill = MiddleTaken(SymbolKind::skill);
  for (auto _ : state) {
    ItemKeyHandler(Key::Character('+'), skill);
    ItemKeyHandler(Key::Character('-'), skill);
  }
  state.SetItemsProcessed(state.iterations() * 2);
  state.counters["taken"] = TakenCount();
  state.counters["steps"] = static_cast<double>(UndoableSteps());

  // Memory: the whole character once, and what one step adds to the history (the kinds it
  // did not change are shared with the snapshot before it).
  const SnapshotPointer before = TakeSnapshot();
  Take(skill, 1);
  const SnapshotPointer after = TakeSnapshot(before.get());
  Take(skill, -1);
  state.counters["snapshotBytes"] = static_cast<double>(SnapshotBytes(*before));
  state.counters["stepBytes"] = static_cast<double>(SnapshotBytes(*after, before.get()));
}

// Alt-U and Alt-R on the step just made: the character restored from its snapshot, the edit
// screen redrawn, the note shown (and closed by a key).
void BM_UndoRedo(benchmark::State& state) {
  LoadedGenre genre;
  StartEditing(static_cast<int>(state.range(0)));
  ItemKeyHandler(Key::Character('+'), MiddleTaken(SymbolKind::skill));
  for (auto _ : state) {
    PushKeys("  ");
    UndoOrRedo(false);
    UndoOrRedo(true);
  }
  state.SetItemsProcessed(state.iterations() * 2);
  state.counters["taken"] = TakenCount();
}

BENCHMARK(BM_StepRecorded)->CHARACTER_SIZES;
BENCHMARK(BM_UndoRedo)->CHARACTER_SIZES;

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string_view(argv[1]) == "--make-characters") {
    std::vector<int> sizes;
    for (int i = 4; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes.assign(std::begin(defaultSizes), std::end(defaultSizes));
    return MakeCharacters(fs::absolute(argv[2]), fs::absolute(argv[3]), sizes) ? 0 : 2;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
