// Reads arbitrary bytes as a data file on a fresh symbol table, pool, character and memory
// console. Built as a libFuzzer program under clang and as a corpus replay program always.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "character/character.h"
#include "gurpsdat/gurpsdat.h"
#include "qstorage/qstorage.h"
#include "quorvine/state.h"
#include "symtable/symtable.h"
#include "wio/wio.h"

namespace {


const std::string& InputPath() {
  static const std::string path = [] {
    const char* directory = std::getenv("TMPDIR");
    return std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") +
           "/quorvine_reader_fuzz_" + std::to_string(::getpid()) + ".dat";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(InputPath().c_str(), "wb");
  if (file == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);

  UseMemoryConsole(25);
  // Prerequisite questions asked while a package is measured are answered "n".
  PushKeys(std::string(size + 16, 'n'));
  ResetProgramState();
  ReadDataFile(InputPath());
  std::remove(InputPath().c_str());
  return 0;
}
