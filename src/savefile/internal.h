#pragma once

// Shared by the save-file module's files.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "character/character.h"

namespace savefile_internal {

inline constexpr char lineEnd[] = "\r\n";
inline constexpr char flagLine[] = "QUORVINE 11";
inline constexpr uint16_t currentFormat = 11;
inline constexpr uint16_t oldestFormat = 7;
// A line holds its letter and the longest field, the 500-character background.
inline constexpr std::size_t lineCapacity = 1 + backgroundCapacity;
inline constexpr std::size_t flagCapacity = 80;
inline constexpr std::size_t genreCapacity = 100;
// The follow-up line that carries a user-entered advantage's cost, which the data files cannot
// give back; readers that do not know the letter skip the line.
inline constexpr char userCostLetter = 'u';

// The kinds in the order the files hold them.
inline constexpr SymbolKind savedKinds[] = {
    SymbolKind::advantage, SymbolKind::disadvantage, SymbolKind::quirk, SymbolKind::skill,
    SymbolKind::spell,     SymbolKind::equipment,    SymbolKind::package};
// Appearance element names, in the order of the appearance entries.
inline constexpr const char* appearanceTags[appearanceCount] = {
    "Height", "Weight", "HairColor", "HairLength", "EyeColor", "Complexion", "Miscellaneous"};

// The path of a file of the current directory: the exact name, else a case variant.
std::optional<std::string> ExistingFile(const std::string& name);
// The file a save replaces: an existing case variant of the name, else the name.
std::string TargetFile(const std::string& name);
// After a save under the UTF-8 name: removes the file of the same name and extension that an
// earlier version named in the code page, as saving would have replaced it, unless it holds
// another character or another program changed it; whether it was removed.
bool RemoveCodePageFile(std::string_view name, std::string_view extension);
// The alert "Could not write NAME: REASON".
void ReportWriteFailure(const std::string& name, const std::string& reason);
// The bytes of a save or template file as this program loaded it (the open file, read again
// from its start) or saved it, and whether the file at the path no longer holds them: another
// program has written it since. A file never loaded or saved here, or one that is gone, has not
// changed.
void RememberLoadedFile(const std::string& path, std::FILE* file);
void RememberSavedFile(const std::string& path, std::string_view bytes);
bool ChangedSinceKnown(const std::string& path);
// Today's date as MM/DD/YY from the save date source.
std::string TodayText();

// The text of a NUL-ended (or full) pool text of `capacity` characters.
std::string_view BoundedText(const char* text, std::size_t capacity);
// Numbers as the save file writes them.
std::string PaddedUnsigned(uint32_t value, int width);
std::string PaddedReal(float value, int width);

// The save or template file of the character.
std::string SaveFileText();
// The XML export of the character, dated `today`.
std::string XmlExportText(std::string_view today);

// One line of a save file, at most `capacity` characters; a longer line's remainder is the next
// line. Line ends are LF, CR LF or a lone CR. None at the end of the file.
std::optional<std::string> ReadSaveLine(std::FILE* file, std::size_t capacity);
// The format number of a flag line: what follows its first 9 characters; none when not a number.
std::optional<uint16_t> FormatNumber(std::string_view flag);

// Conversions of the reader; none when the text is not such a number.
std::optional<uint16_t> ParseUnsigned(std::string_view text);
std::optional<int32_t> ParseLong(std::string_view text);
std::optional<float> ParseReal(std::string_view text);

// The fields of an item line after its letter: fixed columns while each field is followed by
// its blank, blank-separated words from the first field that is not.
class ColumnReader {
 public:
  explicit ColumnReader(std::string_view text) : text_(text) {}
  // The field at `position` of `width` characters, leading blanks removed.
  std::string_view Field(std::size_t position, std::size_t width);
  // The rest of the line from `position` (fixed) or after the last field's blank.
  std::string_view Rest(std::size_t position) const;

 private:
  std::string_view text_;
  bool separated_ = false;
  std::size_t cursor_ = 0;
};

}  // namespace savefile_internal
