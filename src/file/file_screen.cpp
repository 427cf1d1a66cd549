// Support files on the screen: numbered-section text files, the opening screens, a required
// file that is missing, and directory listings.

#include <cstdint>

#include "file/file_screen.h"

#include <unistd.h>

#include <cerrno>

#include "file/file.h"
#include "wio/wio.h"

namespace {

// Section files hold lines of at most this many characters; a longer line reads as several.
constexpr size_t sectionLineCapacity = 83;

// Removes the leading digits of a line and returns their value, 0 when there are none.
// Values beyond the INTEGER range saturate, so they always lie after any wanted section.
int32_t TakeSectionNumber(std::string& line) {
  int32_t number = 0;
  size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
    if (number <= INT16_MAX) number = number * 10 + (line[digits] - '0');
    ++digits;
  }
  line.erase(0, digits);
  return number;
}

// The part of a name that the listing shows: up to its first ".", unless it starts with one.
std::string_view ShownName(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos || dot == 0) return name;
  return name.substr(0, dot);
}

}  // namespace

std::FILE* OpenRequiredSupportFile(std::string_view name) {
  if (std::FILE* file = OpenFoundSupportFile(name)) return file;
  PutLineEnd();
  PutText(SupportFileNotFoundText(name));
  PutLineEnd();
  PutText("Press ENTER to finish");
  WaitForKey();
  PutLineEnd();
  if (std::FILE* readme = OpenSupportFile("README.1ST")) {
    ShowSection(readme, -1, false);
    std::fclose(readme);
  }
  FatalStop();
}

void ShowSection(std::FILE* file, int16_t section, bool pauseAtEnd) {
  std::rewind(file);
  const ConsoleWindow window = QueryWindow(OutputWindow());
  const int32_t height = window.bottom - window.top;
  int32_t count = 0;
  while (std::optional<std::string> line = ReadTextLine(file, sectionLineCapacity)) {
    if (section >= 0) {
      const int32_t number = TakeSectionNumber(*line);
      if (number > section) break;
      if (number < section) continue;
    }
    if (!line->empty() && line->front() == ' ') line->erase(0, 1);
    ++count;
    if (height < count) {
      WaitForKey();
      count = 1;
    }
    PutText(*line);
    PutLineEnd();
  }
  if (pauseAtEnd) {
    PutText("... Press any key to continue ...");
    WaitForKey();
    PutLineEnd();
    ClearWindow();
  }
}

void ShowOpeningScreens() {
  RaiseWindow(MainScreen());
  std::FILE* screens = OpenRequiredSupportFile("QUORVINE.SCR");
  if (ProgramArguments().empty()) {
    ShowSection(screens, 0, false);
    if (screenRows() < 43) Pause(4000);
    ShowSection(screens, 1, true);
    SelectOutput(MainScreen());
    ClearWindow();
  }
  std::fclose(screens);
}

bool ListFiles(std::string_view title, std::string_view pattern, bool directories) {
  const std::vector<std::string> names = MatchingFiles(pattern, directories);
  if (names.empty()) return false;
  PutText(title);
  WriteCurrentDirectory();
  PutText(" are: ");
  PutLineEnd();
  PutText("  ");
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) {
      if (i % 8 == 0) {
        PutLineEnd();
        PutText("  ");
      } else {
        PutText(" ");
      }
    }
    const std::string shown(ShownName(ShownFileName(names[i])));
    PutText(shown);
    for (size_t width = shown.size(); width < 8; ++width) PutChar(' ');
  }
  PutLineEnd();
  return true;
}

void WriteCurrentDirectory() { PutText(CurrentDirectoryText()); }
