/*
 * Keeps the one genre record; SetGenre assigns into it, so references from Genre stay valid.
 */
#include "genre/genre.h"

namespace {

GenreRecord& Record() {
  static GenreRecord record;
  return record;
}

}  // namespace

const GenreRecord& Genre() { return Record(); }

void SetGenre(const GenreRecord& record) { Record() = record; }
