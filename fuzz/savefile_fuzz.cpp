// Loads arbitrary bytes as a save file (a template when the input's length is odd) over a
// small data file, then saves the character again, which must load to the same character, and
// writes its sheet; with libxml2 the XML export and the sheet must be well-formed UTF-8 XML.
// Built as a libFuzzer program under clang and as a corpus replay program always.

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
#include "html/html.h"
#include "qstorage/qstorage.h"
#include "quorvine/state.h"
#include "savefile/savefile.h"
#include "support.h"
#include "symtable/symtable.h"
#include "wio/wio.h"

#ifdef QUORVINE_FUZZ_XML_CHECK
#include <libxml/parser.h>
#endif

namespace {


CalendarDate FixedDate() { return CalendarDate{2005, 1, 3}; }

// Leaves only the scratch directory itself, so a file saved under the loaded character's name
// cannot stand in for the next input (the reader also accepts case variants of a name).
void ClearScratchDirectory() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(fuzz::ScratchDirectory(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

// Every .SVX and sheet of the scratch directory must parse as XML; the parser takes the
// documents' own encoding declarations (UTF-8), so a byte that is not UTF-8 fails too.
void CheckWrittenXml() {
#ifdef QUORVINE_FUZZ_XML_CHECK
  for (const auto& entry :
       std::filesystem::directory_iterator(fuzz::ScratchDirectory())) {
    // A character without a name has the sheet ".htm".
    const std::string name = entry.path().filename().string();
    const auto endsWith = [&name](std::string_view end) {
      return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    if (!endsWith(".SVX") && !endsWith(".htm")) continue;
    xmlDocPtr document = xmlReadFile(entry.path().c_str(), nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (document == nullptr) {
      std::fprintf(stderr, "savefile_fuzz: %s is not well-formed XML\n",
                   entry.path().filename().c_str());
      std::abort();
    }
    xmlFreeDoc(document);
  }
#endif
}

// Saves the loaded character as what it is (a character or a template); what was saved must
// load to the same character again.
void CheckSavedCharacterReloads() {
  const SnapshotPointer loaded = TakeSnapshot();
  if (!SaveCharacter(TheCharacter().isTemplate)) return;
  const std::string name(FieldText(TheCharacter().name));
  NewCharacter(false);
  SetFieldText(TheCharacter().name, name);
  if (!LoadCharacter(name) || !SameCharacter(*loaded, *TakeSnapshot())) {
    std::fputs("savefile_fuzz: the saved character does not load as it was\n", stderr);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchDirectory();
  // "y" continues with a character of another genre and gives missing prerequisites; the
  // warning after unknown items and the note after saving take any key.
  fuzz::UseEndlessKeys('y');
  ResetProgramState();
  GenreRecord genre;
  genre.genreName = "Fantasy";
  SetGenre(genre);
  SetDateSource(FixedDate);
  NewCharacter(false);
  if (!ReadDataFile(QUORVINE_FUZZ_DATA "/savefile.dta")) {
    std::fputs("savefile_fuzz: the data file does not read cleanly\n", stderr);
    std::abort();
  }
  NewCharacter(false);

  ClearScratchDirectory();
  if (!fuzz::WriteInput(size % 2 == 1 ? "FUZZ.TPL" : "FUZZ.SAV", data, size)) return 0;
  SetFieldText(TheCharacter().name, "FUZZ");
  if (LoadCharacter("FUZZ")) {
    CheckSavedCharacterReloads();
    ResetHtml();
    GenerateSheet(false);
    CheckWrittenXml();
  }
  ClearScratchDirectory();
  return 0;
}
