// Numbered-section text files and the opening screens.

#include <cstdint>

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

}  // namespace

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
  std::FILE* screens = OpenSupportFile("QUORVINE.SCR", true);
  if (ProgramArguments().empty()) {
    ShowSection(screens, 0, false);
    if (screenRows() < 43) Pause(4000);
    ShowSection(screens, 1, true);
    SelectOutput(MainScreen());
    ClearWindow();
  }
  std::fclose(screens);
}
