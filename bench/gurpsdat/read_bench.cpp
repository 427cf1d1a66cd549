// Reading a synthetic genre (make_genre.py) with ReadDataFile, against awk splitting the same
// files into ";"-fields as a baseline of plain line reading.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "character/character.h"
#include "gurpsdat/gurpsdat.h"
#include "qstorage/qstorage.h"
#include "quorvine/state.h"
#include "symtable/symtable.h"
#include "wio/wio.h"

namespace {


// The data files of a genre of `items` items, generated once per size.
const std::vector<std::string>& GenreFiles(int items) {
  // The list lives for the whole process, so both benchmarks share one lookup per size. The
  // returned reference lasts only until a call with a new size grows the vector, so a caller must
  // fetch it anew in each run.
  static std::vector<std::pair<int, std::vector<std::string>>> made;
  for (const auto& [size, files] : made)
    if (size == items) return files;
  const char* base = std::getenv("QUORVINE_BENCH_DIR");
  const std::filesystem::path directory =
      std::filesystem::path(base != nullptr ? base : std::filesystem::temp_directory_path().string()) /
      ("quorvine_genre_" + std::to_string(items));
  // SYNTH.GEN marks a finished genre: a directory that holds it is reused by later runs too, so
  // after a change to the script the directory must be deleted.
  if (!std::filesystem::exists(directory / "SYNTH.GEN")) {
    const std::string command = std::string("python3 ") + MAKE_GENRE_SCRIPT + " " +
                                std::to_string(items) + " " + directory.string();
    if (std::system(command.c_str()) != 0) std::abort();
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (entry.path().extension() == ".DAT") files.push_back(entry.path().string());
  // Directory iteration has no specified order; sorting gives every run the same reading order.
  std::sort(files.begin(), files.end());
  made.emplace_back(items, files);
  return made.back().second;
}

int64_t TotalBytes(const std::vector<std::string>& files) {
  int64_t bytes = 0;
  for (const std::string& file : files) bytes += static_cast<int64_t>(std::filesystem::file_size(file));
  return bytes;
}

void BM_ReadGenre(benchmark::State& state) {
  const std::vector<std::string>& files = GenreFiles(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The fresh console, queued 'n' keys and reset state are set up while the clock is stopped, so
    // only the ReadDataFile calls are timed.
    state.PauseTiming();
    UseMemoryConsole(25);
    PushKeys(std::string(64, 'n'));
    ResetProgramState();
    state.ResumeTiming();
    for (const std::string& file : files)
      if (!ReadDataFile(file)) state.SkipWithError("the genre has errors");
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes(files));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["symbols"] = ItemCount();
}
BENCHMARK(BM_ReadGenre)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AwkBaseline(benchmark::State& state) {
  const std::vector<std::string>& files = GenreFiles(static_cast<int>(state.range(0)));
  // Using NF makes awk split every line into fields, and printing only the sum keeps output out of
  // the cost.
  std::string command = "awk -F';' '{n+=NF} END {print n}'";
  for (const std::string& file : files) command += " " + file;
  command += " >/dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("awk failed");
  state.SetBytesProcessed(state.iterations() * TotalBytes(files));
}
// awk runs in a child process, whose work this process's CPU time would miss, so both benchmarks
// go by wall-clock time.
BENCHMARK(BM_AwkBaseline)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
