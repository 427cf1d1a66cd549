#include "shell.h"

#include <cstdint>

#include "character.h"
#include "file.h"
#include "genre.h"
#include "gurpsdat.h"
#include "menu.h"
#include "profile.h"
#include "qstorage.h"
#include "symtable.h"
#include "version.h"
#include "wio.h"

namespace {

constexpr char mainMenuItems[] =
    "E-Edit/view character,P-Generate HTML file for printing,W-Generate HTML file for the web,"
    "S-Save character to disk,T-Save character as template,R-Rename character,N-New character,"
    "D-Debug data files,Q-Quit from Quorvine";
constexpr char doubleLine = '\xCD';
constexpr std::size_t bannerWidth = 77;

void SetUpConsole() {
  HideCursor();
  Window screen = MainScreen();
  SetWindowFrame(screen, doubleBorder, Profile::frameFore, Profile::frameBack);
  SetWindowTitle(screen, Banner());
  RaiseWindow(screen);
  SetTextColour(Profile::screenFore);
  SetBackColour(Profile::screenBack);
}

void WriteLine(std::string_view text) {
  PutText(text);
  PutLineEnd();
}

void ReadGenreData() {
  std::string dataFiles = ChooseGenre();
  PutLineEnd();
  PutNumber(Available() * 16, 0);
  WriteLine(" bytes of memory available.");
  PutLineEnd();
  for (const std::string& name : DataFileNames(dataFiles)) {
    WriteLine("Reading data file \"" + name + "\"");
    if (!ReadDataFile(name)) {
      PutLineEnd();
      WriteLine("Error reading data file");
      FatalStop();
    }
  }
  PutLineEnd();
  PutNumber(ItemCount(), 0);
  WriteLine(" items read from the data files.");
}

[[noreturn]] void Quit() {
  RaiseWindow(MainScreen());
  ShowCursor();
  NormalStop();
}

// Until the edit commands install theirs, Alt-X is the only global key: nothing can change.
bool ShellGlobalKey(char extendedKey, uint8_t) {
  if (extendedKey == ScanCode::AltX) Quit();
  return false;
}

void ShowUndefinedSymbols() {
  Window screen = MainScreen();
  RaiseWindow(screen);
  ClearWindow();
  ReportUndefinedSymbols();
  HideWindow(screen);
}

void NotYetAvailable() { ShowNote("This command is not available in this version of Quorvine."); }

[[noreturn]] void MainMenu() {
  HideWindow(MainScreen());
  ClearWindow();
  for (;;) {
    switch (PickOne(mainMenuItems, 0)) {
      case 8: ShowUndefinedSymbols(); break;
      case 9: CallGlobalKey(ScanCode::AltX, 13); break;
      case 0: break;
      default: NotYetAvailable(); break;
    }
  }
}

}  // namespace

std::string Banner() {
  const std::string head = std::string(1, doubleLine) + " Quorvine v" + versionNumber + " " +
                           std::string(2, doubleLine);
  const std::string tail = std::string(3, doubleLine) + " " + versionDate + " " +
                           std::string(2, doubleLine);
  const std::string notice = " a GURPS character generator ";
  const std::size_t fill = bannerWidth - head.size() - tail.size() - notice.size();
  return head + std::string(fill / 2, doubleLine) + notice +
         std::string(fill - fill / 2, doubleLine) + tail;
}

std::vector<std::string> DataFileNames(std::string_view line) {
  std::vector<std::string> names;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) names.emplace_back(line.substr(start, std::min<std::size_t>(i - start, 80)));
  }
  return names;
}

void RunProgram() {
  SetGlobalKeyHandler(ShellGlobalKey);
  SetUpConsole();
  ShowOpeningScreens();
  ReadGenreData();
  NewCharacter(false);
  MainMenu();
}
