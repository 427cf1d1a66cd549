#pragma once

// Genre files (*.GEN): the chosen genre's name and limits, and its list of data files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// Lets the user choose a genre (or takes the first program argument), loads it and returns its
// data-file line. Stops the program when no genre file exists.
std::string ChooseGenre();
// Loads one genre file into the genre record and the data-file line; false when it is missing
// or not a genre file of version 2 (its message written).
bool LoadGenre(std::string_view name);
// The short listing (names of the first place holding genre files) or, with details, the
// name, description, authors and tech levels of each genre there.
void ListGenres(bool details);
