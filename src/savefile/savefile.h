#pragma once

// Save files (NAME.SAV), templates (NAME.TPL) and the XML export (NAME.SVX) of the character.

#include <string>
#include <string_view>

#include "character/character.h"

// The file name for a character's name: its first 8 characters, "." and the extension, with
// blanks, "/" and NUL made "_".
std::string SaveFileName(std::string_view name, std::string_view extension);
// The save or template file of the character, as it would be written.
std::string SaveFileText();
// Writes NAME.TPL (asTemplate) or NAME.SAV, then NAME.SVX, then says so; false, with an alert
// naming the file, when a file could not be written (the old file is then left as it was).
bool SaveCharacter(bool asTemplate);
// Writes the XML export of the character to the named file; false with an alert on failure.
bool WriteXmlExport(const std::string& fileName);
// Replaces the clock as the source of the saved date (tests); null restores the clock.
void SetSaveDateSource(CalendarDate (*source)());

// Reads NAME.SAV, else NAME.TPL, for the character's current name into the character; false
// when there is no file, the flag is bad or too old, or the user declined another genre.
bool LoadCharacter();
// Whether NAME.SAV, resp. NAME.TPL, exists for the character's current name.
bool SaveFileExists();
bool TemplateFileExists();
// Lists the save files and then the templates of the current directory; unless quiet, says
// when there are none.
void ListSavedCharacters(bool quiet);
