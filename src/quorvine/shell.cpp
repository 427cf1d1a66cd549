/*
 * Runs the full-screen program from console set-up to the endless main menu. RunProgram goes
 * through fixed stages: the genre picked in ReadGenreData names the data files, they are read
 * before the first character is chosen, and then MainMenu loops over the player's commands. The
 * menu acts on one current character, and whether it has changed decides if switching asks first
 * and if a sudden end writes a recovery copy.
 */
#include "quorvine/shell.h"

#include <cstdint>

#include "character/character.h"
#include "display/display.h"
#include "edit/edit.h"
#include "file/file.h"
#include "file/file_screen.h"
#include "genre/genre.h"
#include "genre/genre_screen.h"
#include "gurpsdat/gurpsdat.h"
#include "html/html.h"
#include "menu/menu.h"
#include "edit/names.h"
#include "profile/profile.h"
#include "qstorage/qstorage.h"
#include "savefile/savefile.h"
#include "symtable/report.h"
#include "symlist/symlist.h"
#include "symtable/symtable.h"
#include "version/version.h"
#include "wio/wio.h"

namespace {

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
  {
    // The batch spans the reading of the data files and ends with this block, before the items are
    // counted. A file that cannot be read stops the program, so no character is chosen from partly
    // read data.
    SortedListBatch lists;
    for (const std::string& name : DataFileNames(dataFiles)) {
      WriteLine("Reading data file \"" + name + "\"");
      if (!ReadDataFile(name)) {
        PutLineEnd();
        WriteLine("Error reading data file");
        FatalStop();
      }
    }
  }
  PutLineEnd();
  PutNumber(ItemCount(), 0);
  WriteLine(" items read from the data files.");
}

void ShowUndefinedSymbols() {
  Window screen = MainScreen();
  RaiseWindow(screen);
  ClearWindow();
  ReportUndefinedSymbols();
  HideWindow(screen);
}

// Set once the first character is chosen: before that no work of the player's can be lost.
bool characterChosen = false;

// Run when a lost terminal or an ending signal ends the program: unsaved work goes to NAME.RCV.
void WriteRecoveryCopy() {
  if (characterChosen && CharacterChanged()) WriteRecoveryFile();
}

void Save(bool asTemplate) {
  if (SaveCharacter(asTemplate)) CharacterSaved();
}

void SwitchCharacter() {
  // An unchanged character is dropped without a question; for a changed one, a key other than y or
  // Y keeps it.
  if (CharacterChanged() &&
      UpperCase(AskKey("This character may have been changed since it was last saved.  "
                     "Do you really want to switch? (y/n)")) != 'Y')
    return;
  ChooseCharacter(false);
  ShowEditScreen();
}

void Rename() {
  RenameCharacter();
  ShowNameLine();
}

// The main menu: each entry's label and action (help topic 0).
constexpr int16_t mainMenuTopic = 0;
constexpr MenuEntry mainMenu[] = {
    {"E-Edit/view character", EditMenu},
    {"P-Generate HTML file for printing", [] { GenerateSheet(false); }},
    {"W-Generate HTML file for the web", [] { GenerateSheet(true); }},
    {"S-Save character to disk", [] { Save(false); }},
    {"T-Save character as template", [] { Save(true); }},
    {"R-Rename character", Rename},
    {"N-New character", SwitchCharacter},
    {"D-Debug data files", ShowUndefinedSymbols},
    {"Q-Quit from Quorvine", [] { CallGlobalKey(Key::Alt('X'), menuContext); }},
};

// A terminal resized while a menu waited: the edit screen and every open list laid out anew.
void FollowResize() {
  // The old last row and the detail window are noted first, because AdoptTerminalSize changes the
  // row count they are compared with.
  const int16_t oldLast = static_cast<int16_t>(screenRows() - 1);
  const ConsoleWindow detail = QueryWindow(DetailWindow());
  if (!AdoptTerminalSize()) return;
  ShowEditScreen();
  RedrawBrowsers();
  // An item's details shown at the foot of the screen stay there, as many rows high.
  if (!detail.hidden && detail.bottom == oldLast) {
    // The window keeps its height: rows 20 to 24 of a 25-row screen become rows 35 to 39 of a
    // 40-row one, as 39 - (24 - 20) is 35.
    const int16_t last = static_cast<int16_t>(screenRows() - 1);
    MoveWindow(DetailWindow(), detail.left, static_cast<int16_t>(last - (detail.bottom - detail.top)),
               detail.right, last);
  }
}

[[noreturn]] void MainMenu() {
  HideWindow(MainScreen());
  ClearWindow();
  ShowEditScreen();
  SetResizeHandler(FollowResize);
  for (;;) {
    // A terminal resized since the last command gets the edit screen laid out anew.
    if (AdoptTerminalSize()) ShowEditScreen();
    if (const MenuEntry* chosen = PickEntry(mainMenu, mainMenuTopic)) chosen->action();
  }
}

}  // namespace

std::string Banner() {
  const std::string head = std::string(1, doubleLine) + " Quorvine v" + versionNumber + " " +
                           std::string(2, doubleLine);
  const std::string tail = std::string(3, doubleLine) + " " + versionDate + " " +
                           std::string(2, doubleLine);
  const std::string notice = " a GURPS character generator ";
  // The fixed parts of head, tail and notice take 51 of the 77 columns, so version and date may
  // have 26 characters between them; with more, the unsigned subtraction would wrap. An odd fill
  // of 7 is split into 3 before the notice and 4 after it.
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
    // Trailing blanks leave i at start, which adds no name: " A  B " gives A and B.
    if (i > start) names.emplace_back(line.substr(start, std::min<std::size_t>(i - start, 80)));
  }
  return names;
}

void RunProgram() {
  // The hook is in place before the console is set up; until characterChosen is set it writes
  // nothing.
  SetTerminationHook(WriteRecoveryCopy);
  SetUpConsole();
  ShowOpeningScreens();
  ReadGenreData();
  ChooseCharacter(true);
  characterChosen = true;
  MainMenu();
}
