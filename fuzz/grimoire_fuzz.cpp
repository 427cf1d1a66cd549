// Reads arbitrary bytes as the grimoire file and writes the grimoire of a character who knows
// the spells of a small data file. Built as a libFuzzer program under clang and as a corpus
// replay program always.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "character/character.h"
#include "genre/genre.h"
#include "gurpsdat/gurpsdat.h"
#include "html/html.h"
#include "qstorage/qstorage.h"
#include "support.h"
#include "quorvine/state.h"
#include "symtable/symtable.h"
#include "wio/wio.h"
#include "html/writer.h"

namespace {


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::WriteInput("QUORVINE.GRI", data, size)) return 0;
  // The alerts about a missing, empty or cut-short grimoire wait for a key.
  fuzz::UseEndlessKeys('\r');
  // The entries of the last run lived in the pool that InitQStorage releases.
  sheet::ResetGrimoire();
  ResetProgramState();
  NewCharacter(false);
  if (!ReadDataFile(QUORVINE_FUZZ_DATA "/grimoire.dta")) {
    std::fputs("grimoire_fuzz: the data file does not read cleanly\n", stderr);
    std::abort();
  }
  NewCharacter(false);

  Take(Lookup(attributeNames[2], SymbolKind::attribute), 0, 14);
  for (SymbolListNode* node = KindList(SymbolKind::spell); node != nullptr; node = node->next)
    Take(node->symbol, 0, 0, 0, 1.0f);
  SortTaken(SymbolKind::spell);

  sheet::ResetWriter();
  sheet::GrimoireSection();
  sheet::EndChecks();
  const std::string written = sheet::TakeOutput();
  volatile std::size_t sink = written.size();
  (void)sink;
  sheet::ResetGrimoire();
  return 0;
}
