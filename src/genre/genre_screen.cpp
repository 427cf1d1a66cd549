/*
 * Runs the console dialogue that picks a genre: a name from the program arguments or the prompt
 * goes to LoadGenre until one loads, with listings shown in between. The detailed listing loads
 * each file into the same shared genre record that the final choice fills.
 */
#include "genre/genre_screen.h"

#include <string>
#include <vector>

#include "file/file.h"
#include "file/file_screen.h"
#include "genre/genre.h"
#include "wio/wio.h"

namespace {

constexpr size_t nameLength = 99;

constexpr std::string_view listingTitle = "Available genres in ";

void WriteNumber(uint16_t n) { PutText(std::to_string(n)); }

[[noreturn]] void NoGenres() {
  ClearWindow();
  PutText("There are no genres available.");
  PutLineEnd();
  FatalStop();
}

// Leaves the last genre that loaded as the current one, so a caller must load its own choice
// afterwards.
void ListGenreDetails() {
  const std::vector<std::string> names = GenreFileNames();
  if (names.empty()) NoGenres();
  int count = 0;
  for (const std::string& name : names) {
    if (!LoadGenre(name)) continue;
    const GenreRecord& record = Genre();
    std::string line = record.genreName;
    line += ":  ";
    line += GenreDescription();
    PutWrappedText(line);
    PutLineEnd();
    PutText("  Author(s): ");
    PutText(GenreAuthors());
    PutText(",  TL: ");
    WriteNumber(record.defaultTechLevel);
    PutText(" (");
    WriteNumber(record.minimumTechLevel);
    PutText(" to ");
    WriteNumber(record.maximumTechLevel);
    PutText(")");
    PutLineEnd();
    count += 2;
    // Each genre counts as two lines: with 25 rows the limit is 19, so the pause comes after the
    // tenth genre, at 20.
    if (count > screenRows() - 6) {
      PressAnyKey();
      count = 0;
    }
  }
  if (count != 0) PressAnyKey();
}

void ListGenreNames() {
  // The first pattern for which ListFiles returns true ends the search, so later places go
  // unlisted.
  for (const std::string& pattern : GenreSearchPatterns()) {
    if (ListFiles(listingTitle, pattern, false)) return;
  }
  NoGenres();
}

}  // namespace

void ListGenres(bool details) {
  if (details) {
    ListGenreDetails();
  } else {
    ListGenreNames();
  }
}

std::string ChooseGenre() {
  std::string name;
  const std::vector<std::string>& arguments = ProgramArguments();
  if (arguments.empty()) {
    ListGenres(false);
  } else {
    name = arguments.front().substr(0, nameLength);
  }
  for (;;) {
    if (!name.empty()) {
      if (LoadGenre(name)) {
        PutLineEnd();
        return GenreDataFiles();
      }
      // An empty name sends the next pass to the prompt, so a failed argument is not retried.
      name.clear();
      ListGenres(false);
    } else {
      ShowCursor();
      PutLineEnd();
      PutText("Which one do you want to use (press ENTER for genre details)? ");
      name = GetLine(nameLength);
      if (name.size() > nameLength) name.resize(nameLength);
      HideCursor();
      if (name.empty()) {
        PutLineEnd();
        ListGenres(true);
        PutLineEnd();
        ListGenres(false);
      }
    }
  }
}
