// Loads arbitrary bytes as a save file (a template when the input's length is odd) over a
// small data file, then saves the character again. Built as a libFuzzer program under clang
// and as a corpus replay program always.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "character/character.h"
#include "genre/genre.h"
#include "gurpsdat/gurpsdat.h"
#include "qstorage/qstorage.h"
#include "savefile/savefile.h"
#include "support.h"
#include "symtable/symtable.h"
#include "wio/wio.h"

namespace {


CalendarDate FixedDate() { return CalendarDate{2005, 1, 3}; }

// Leaves only the scratch directory itself, so a file saved under the loaded character's name
// cannot stand in for the next input (the reader also accepts case variants of a name).
void ClearScratchDirectory() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(fuzz::ScratchDirectory(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchDirectory();
  // "y" continues with a character of another genre and gives missing prerequisites; the
  // warning after unknown items and the note after saving take any key.
  fuzz::UseEndlessKeys('y');
  InitQStorage();
  InitSymbolTable();
  ResetGenre();
  GenreRecord genre;
  genre.genreName = "Fantasy";
  SetGenre(genre);
  InitCharacterModule();
  SetDateSource(FixedDate);
  SetSaveDateSource(FixedDate);
  NewCharacter(false);
  if (!ReadDataFile(QUORVINE_FUZZ_DATA "/savefile.dta")) {
    std::fputs("savefile_fuzz: the data file does not read cleanly\n", stderr);
    std::abort();
  }
  NewCharacter(false);

  ClearScratchDirectory();
  if (!fuzz::WriteInput(size % 2 == 1 ? "FUZZ.TPL" : "FUZZ.SAV", data, size)) return 0;
  SetFieldText(TheCharacter().name, "FUZZ");
  if (LoadCharacter()) SaveCharacter(false);
  ClearScratchDirectory();
  return 0;
}
