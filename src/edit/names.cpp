// The character-name dialogue and rename.

#include "edit/names.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "character/character.h"
#include "edit/edit.h"
#include "edit/internal.h"
#include "file/file.h"
#include "file/file_screen.h"
#include "savefile/savefile.h"
#include "savefile/savefile_screen.h"
#include "wio/wio.h"

namespace {

constexpr uint16_t nameLineCapacity = nameCapacity;
constexpr char directoryCommand[] = "cd ";

void PrintLine(std::string_view text) {
  PutText(text);
  PutLineEnd();
}

std::string AskLine(std::string_view question) {
  PutText(question);
  std::string answer;
  ReadLineEdited(answer, nameLineCapacity);
  return answer;
}

void ChangeDirectory(const std::string& directory) {
  if (chdir(directory.c_str()) != 0)
    ShowAlert("Cannot change to directory " + directory + ": " + std::strerror(errno));
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A new character of the name, whatever a failed load left behind.
void StartNewCharacter(const std::string& name) {
  NewCharacter(false);
  SetFieldText(TheCharacter().name, name);
  AskPersonalNames();
  HideCursor();
}

// Offers the character's recovery file: true when it was loaded. A declined copy is removed.
bool TakeRecoveredCopy(const std::string& name) {
  std::optional<RecoveredCopy> copy = FindRecoveredCopy(name);
  if (!copy) return false;
  const char key = TheRulesDialogue().AskKey("A recovered copy of " + copy->name + " from " +
                                             copy->date + " exists. Load it (y/n)?");
  if (key != 'y' && key != 'Y') {
    RemoveRecoveryFile(name);
    return false;
  }
  if (!LoadRecoveredCharacter(name)) return false;
  HideCursor();
  return true;
}

// For a name whose save file exists: false when the file holds another character and the user
// starts a new character of the name instead. The file's own name, as the listing shows it,
// names the character it holds.
bool LoadsSaveFileOf(const std::string& name) {
  std::optional<std::string> path = FindSaveFile(name, "SAV");
  if (!path || IsFileOwnName(*path, name)) return true;
  std::optional<std::string> other = OtherCharacterIn(*path, name);
  if (!other) return true;
  const char key = AskKey(ShownFileName(*path) + " holds the character " + *other + ". Load " + *other +
                          " (y), or start " + name + " as a new character (n)?");
  return key == 'y' || key == 'Y';
}

// How the character the dialogue made stands to its file.
enum class Chosen {
  none,     // not yet: the dialogue goes on
  asSaved,  // loaded from its save file, or new
  unsaved,  // a recovered copy or a renamed template, in no save file yet
};

// What the dialogue loop makes of one typed name.
Chosen TakeTypedName(const std::string& name) {
  if (TakeRecoveredCopy(name)) return Chosen::unsaved;
  if (SaveFileExists(name)) {
    if (!LoadsSaveFileOf(name)) {
      StartNewCharacter(name);
      return Chosen::asSaved;
    }
    if (LoadCharacter(name)) {
      HideCursor();
      return Chosen::asSaved;
    }
    ShowAlert("Error in reading the save file.");
    return Chosen::none;
  }
  if (TemplateFileExists(name)) {
    if (LoadCharacter(name)) {
      RenameCharacter();
      return Chosen::unsaved;
    }
    ShowAlert("Error in reading the template file.");
    return Chosen::none;
  }
  StartNewCharacter(name);
  return Chosen::asSaved;
}

// Asks until Y, y, N or n; true for yes.
bool AskYesNo() {
  for (;;) {
    char key = WaitForKey();
    if (key == 'Y' || key == 'y' || key == 'N' || key == 'n') {
      PutLineEnd();
      return key == 'Y' || key == 'y';
    }
  }
}

}  // namespace

void AskPersonalNames() {
  Character& c = TheCharacter();
  ShowCursor();
  SetFieldText(c.namePrefix, AskLine("Character's title (e.g., Sir, Baron), press Enter if none ?"));
  SetFieldText(c.nameSuffix,
               AskLine("Character's surname (e.g., the Bold, Smith), press Enter if none ?"));
  SetFieldText(c.playerName, AskLine("What is *YOUR* name (e.g., Bob Jones) ?"));
  HideCursor();
}

namespace {

// The dialogue of ChooseCharacter.
Chosen ChooseOrStartCharacter(bool useCommandLine) {
  NewCharacter(false);
  const std::vector<std::string>& arguments = ProgramArguments();
  if (useCommandLine && arguments.size() >= 2) {
    // The shell hands over what the terminal typed, as UTF-8.
    const std::string name = Utf8ToCp437(arguments[1]);
    if (TakeRecoveredCopy(name)) return Chosen::unsaved;
    if (SaveFileExists(name)) {
      if (!LoadsSaveFileOf(name)) {
        StartNewCharacter(name);
        return Chosen::asSaved;
      }
      if (LoadCharacter(name)) return Chosen::asSaved;
    }
  }
  if (!useCommandLine) {
    RaiseWindow(MainScreen());
    ClearWindow();
  }
  for (;;) {
    ListFiles("Subdirectories of ", "*", true);
    PutLineEnd();
    ListSavedCharacters(false);
    ShowCursor();
    PrintLine("To edit an existing or new character enter the character's name.  To use");
    PrintLine(" a template enter the template's name.  To change the current directory ");
    PrintLine(" enter \"cd newdirectory\".  To quit just press Enter.");
    PutLineEnd();
    std::string name = AskLine("Character/template name? ");
    if (name.rfind(directoryCommand, 0) == 0) {
      ChangeDirectory(name.substr(std::strlen(directoryCommand)));
      continue;
    }
    name = WithoutTrailingBlanks(name);
    if (name.empty()) NormalStop();
    if (const Chosen chosen = TakeTypedName(name); chosen != Chosen::none) return chosen;
  }
}

}  // namespace

void ChooseCharacter(bool useCommandLine) {
  const Chosen chosen = ChooseOrStartCharacter(useCommandLine);
  ResetHistory();
  SetChanged(chosen == Chosen::unsaved);
}

void RenameCharacter() {
  Character& c = TheCharacter();
  edit_internal::EditStep step("Rename");
  RaiseWindow(MainScreen());
  ClearWindow();
  ShowCursor();
  PrintLine("Existing saved characters and templates (if any) are:");
  ListSavedCharacters(true);
  if (c.isTemplate) {
    PutLineEnd();
    PrintLine("Note: This character was loaded from a template.");
    c.isTemplate = false;
  }
  for (;;) {
    std::string name;
    while (name.empty()) {
      PutLineEnd();
      name = AskLine("What is the new name for this character? ");
    }
    SetFieldText(c.playerName, "");
    SetFieldText(c.name, name);
    if (SaveFileExists(name)) {
      PutLineEnd();
      PutText("A save file already exists that may contain " + name);
      PutLineEnd();
      PutLineEnd();
      PutText("Are you sure you want to use this name (y/n) ?");
      if (!AskYesNo()) continue;
    }
    AskPersonalNames();
    step.SetLabel("Rename to " + name);
    HideWindow(MainScreen());
    HideCursor();
    return;
  }
}
