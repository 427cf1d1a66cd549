// Loads arbitrary bytes as a genre file, then lists the genres of its directory with their
// details, on a memory console. Built as a libFuzzer program under clang and as a corpus
// replay program always.

#include <cstddef>
#include <cstdint>

#include "genre/genre.h"
#include "genre/genre_screen.h"
#include "support.h"
#include "wio/wio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::WriteInput("FUZZ.GEN", data, size)) return 0;
  // The details listing waits for a key after each screenful and at its end.
  fuzz::UseEndlessKeys('\r');
  ResetGenre();
  LoadGenre("FUZZ");
  ListGenres(true);
  ListGenres(false);
  return 0;
}
