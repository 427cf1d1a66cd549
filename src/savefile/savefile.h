#pragma once

// Save files (NAME.SAV), templates (NAME.TPL) and the XML export (NAME.SVX) of the character.

#include <optional>
#include <string>
#include <string_view>

#include "character/character.h"

// The file name for a character's name: its first 8 characters, "." and the extension, with
// blanks, "/", NUL and control characters made "_", in UTF-8.
std::string SaveFileName(std::string_view name, std::string_view extension);
// The file of that name on disk: named in UTF-8, else in code page 437 as earlier versions
// named it; none when neither exists.
std::optional<std::string> FindSaveFile(std::string_view name, std::string_view extension);
// The save or template file of the character as it would be written, for comparisons.
std::string CharacterSaveText();
// Writes NAME.TPL (asTemplate) or NAME.SAV together with NAME.SVX, then says so. When the file
// holds another character, or another program has written it since this one last loaded or
// saved it, it asks first; false when the user keeps it, or, with an alert
// naming the file and the reason, when it could not be written (it is then left as it was).
// True, with an alert, when only NAME.SVX failed. A saved character's recovery file goes.
bool SaveCharacter(bool asTemplate);
// Forgets which save and template files this program loaded and saved (program start, tests).
void ForgetKnownSaveFiles();
// Writes the XML export of the character to the named file; false with an alert on failure.
bool WriteXmlExport(const std::string& fileName);

// Reads NAME.SAV, else NAME.TPL, of the name given into the character; false (the reasons
// reported as diagnostics) when there is no file, the flag is bad or too old, or the user
// declined another genre.
bool LoadCharacter(std::string_view name);
// Whether NAME.SAV, resp. NAME.TPL, exists for the name.
bool SaveFileExists(std::string_view name);
bool TemplateFileExists(std::string_view name);
// The character name on the name line of a save-format file; none when it is not one.
std::optional<std::string> StoredCharacterName(const std::string& path);
// The name stored in the file when it is another character's than `name` (case ignored).
std::optional<std::string> OtherCharacterIn(const std::string& path, std::string_view name);
// Whether `name` is the file's own name without its extension, as the listing shows it (case
// ignored): such a name chooses the character the file holds.
bool IsFileOwnName(const std::string& path, std::string_view name);

// The recovery file NAME.RCV, the character in the save-file format, written when the program
// is ended with unsaved changes.
struct RecoveredCopy {
  std::string path;
  std::string name;  // as stored in the file
  std::string date;  // when it was written, MM/DD/YY HH:MM
};
// Writes the character's recovery file, without any message; false when it could not.
bool WriteRecoveryFile();
// The recovery file of the name, unless it holds another character.
std::optional<RecoveredCopy> FindRecoveredCopy(std::string_view name);
// Loads the recovery file of the name as LoadCharacter loads a save file.
bool LoadRecoveredCharacter(std::string_view name);
// Removes the recovery file of the name (not another character's).
void RemoveRecoveryFile(std::string_view name);
