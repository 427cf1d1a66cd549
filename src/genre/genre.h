#pragma once

// Genre files (*.GEN): the chosen genre's name and limits, and its list of data files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The genre record; a limit whose line holds no number keeps the value shown here.
struct GenreRecord {
  std::string genreName;  // up to 99 characters
  uint16_t defaultTechLevel = 7;
  uint16_t minimumTechLevel = 0;
  uint16_t maximumTechLevel = 15;
  uint16_t maximumAttributeDefault = 40;
  uint16_t maximumSkillDefault = 40;
  // The campaign's budget, from the two optional lines after the data-file line; none when the
  // genre gives no such line.
  std::optional<int32_t> startingPoints;
  std::optional<int32_t> startingMoney;
};

// The current genre record.
const GenreRecord& Genre();
// Replaces the genre record (tests of the rules that read the limits).
void SetGenre(const GenreRecord& record);
// The data-file line of the genre last loaded (up to 999 characters).
const std::string& GenreDataFiles();
// Back to a new record and an empty data-file line (tests).
void ResetGenre();

// Loads one genre file into the genre record and the data-file line; false when it is missing
// or not a genre file of version 2 (its message written).
bool LoadGenre(std::string_view name);
// The description and the authors of the genre file last loaded.
const std::string& GenreDescription();
const std::string& GenreAuthors();
// The patterns of the three places genre files are looked for, in order.
std::vector<std::string> GenreSearchPatterns();
// The genre files of the first of those places that holds any.
std::vector<std::string> GenreFileNames();
