#include "genre/genre.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "file/file.h"
#include "text/text.h"
#include "wio/wio.h"

namespace {

constexpr size_t nameLength = 99;
constexpr size_t descriptionLength = 199;
constexpr size_t authorsLength = 199;
constexpr size_t dataFilesLength = 999;
constexpr size_t fileNameLength = 30;
constexpr uint16_t genreVersion = 2;

constexpr std::string_view listingTitle = "Available genres in ";
constexpr std::string_view genrePattern = "*.GEN";

// The record itself lives in record.cpp, which the rules use without the genre files.
struct GenreState {
  std::string dataFiles;
  // The description and authors of the file last loaded, for the details listing.
  std::string description;
  std::string authors;
};

GenreState& State() {
  static GenreState state;
  return state;
}

// Reads the rest of a line and keeps at most `length` characters of it, up to a NUL as in a
// text array.
std::string ReadText(std::FILE* file, size_t length) {
  std::string text = ReadLinePrefix(file, length);
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

// An unsigned whole number after blanks at the reading position, without skipping the line;
// none when no digit follows or the number does not fit a CARDINAL.
std::optional<uint16_t> ReadUnsigned(std::FILE* file) {
  int c = std::fgetc(file);
  while (c == ' ' || c == '\t') c = std::fgetc(file);
  uint32_t value = 0;
  bool digits = false;
  bool overflow = false;
  while (c >= '0' && c <= '9') {
    digits = true;
    value = value * 10 + static_cast<uint32_t>(c - '0');
    if (value > UINT16_MAX) {
      overflow = true;
      value = UINT16_MAX;
    }
    c = std::fgetc(file);
  }
  if (c != EOF) std::ungetc(c, file);
  if (!digits || overflow) return std::nullopt;
  return static_cast<uint16_t>(value);
}

void WriteNumber(uint16_t n) { PutText(std::to_string(n)); }

void WriteNotGenreFile(const std::string& fileName, std::string_view complaint) {
  PutLineEnd();
  PutText("The file \"");
  PutText(fileName);
  PutText("\"");
  PutText(complaint);
  PutLineEnd();
}

struct Limit {
  std::string_view label;
  uint16_t minimum, maximum;
  uint16_t GenreRecord::*field;
};

constexpr Limit limits[] = {
    {"default tech level", 0, 15, &GenreRecord::defaultTechLevel},
    {"minimum tech level", 0, 15, &GenreRecord::minimumTechLevel},
    {"maximum tech level", 0, 15, &GenreRecord::maximumTechLevel},
    {"maximum attribute default", 0, 40, &GenreRecord::maximumAttributeDefault},
    {"maximum skill default", 0, 40, &GenreRecord::maximumSkillDefault},
};

void ReadLimit(std::FILE* file, const Limit& limit, const std::string& fileName,
               GenreRecord& record) {
  const std::optional<uint16_t> value = ReadUnsigned(file);
  SkipLine(file);
  if (!value) {
    PutText("The ");
    PutText(limit.label);
    PutText(" in the file ");
    PutText(fileName);
    PutText(" is not an unsigned number.");
    PutLineEnd();
    return;
  }
  record.*limit.field = *value;
  if (*value < limit.minimum || *value > limit.maximum) {
    PutText("The ");
    PutText(limit.label);
    PutText(" in the file ");
    PutText(fileName);
    PutText(" is not in the valid range ");
    WriteNumber(limit.minimum);
    PutText(" to ");
    WriteNumber(limit.maximum);
    PutLineEnd();
  }
}

// The campaign budget's lines after the data-file line.
struct BudgetLine {
  std::string_view label;
  std::optional<int32_t> GenreRecord::*field;
};

constexpr BudgetLine budgetLines[] = {
    {"starting points", &GenreRecord::startingPoints},
    {"starting money", &GenreRecord::startingMoney},
};
constexpr size_t budgetLineLength = 199;

// A whole number at the start of the line (after blanks), the rest of the line ignored. A
// missing or blank line gives no budget, so genre files without these lines read as before.
void ReadBudgetLine(std::FILE* file, const BudgetLine& line, const std::string& fileName,
                    GenreRecord& record) {
  const std::string text = ReadText(file, budgetLineLength);
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return;
  size_t end = start;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  const std::optional<int64_t> value =
      ParseWholeNumber(std::string_view(text).substr(start, end - start), 0, INT32_MAX);
  if (!value) {
    PutText("The ");
    PutText(line.label);
    PutText(" in the file ");
    PutText(fileName);
    PutText(" is not an unsigned number.");
    PutLineEnd();
    return;
  }
  record.*line.field = static_cast<int32_t>(*value);
}

// The three places genre files are looked for, in order.
std::vector<std::string> SearchPatterns() {
  return {std::string(genrePattern), "../" + std::string(genrePattern),
          ProgramDirectory() + std::string(genrePattern)};
}

[[noreturn]] void NoGenres() {
  ClearWindow();
  PutText("There are no genres available.");
  PutLineEnd();
  FatalStop();
}

void ListGenreDetails() {
  std::vector<std::string> names;
  for (const std::string& pattern : SearchPatterns()) {
    names = MatchingFiles(pattern, false);
    if (!names.empty()) break;
  }
  if (names.empty()) NoGenres();
  int count = 0;
  for (const std::string& name : names) {
    if (!LoadGenre(name)) continue;
    const GenreRecord& record = Genre();
    std::string line = record.genreName;
    line += ":  ";
    line += State().description;
    PutWrappedText(line);
    PutLineEnd();
    PutText("  Author(s): ");
    PutText(State().authors);
    PutText(",  TL: ");
    WriteNumber(record.defaultTechLevel);
    PutText(" (");
    WriteNumber(record.minimumTechLevel);
    PutText(" to ");
    WriteNumber(record.maximumTechLevel);
    PutText(")");
    PutLineEnd();
    count += 2;
    if (count > screenRows() - 6) {
      PressAnyKey();
      count = 0;
    }
  }
  if (count != 0) PressAnyKey();
}

void ListGenreNames() {
  for (const std::string& pattern : SearchPatterns()) {
    if (ListFiles(listingTitle, pattern, false)) return;
  }
  NoGenres();
}

}  // namespace

const std::string& GenreDataFiles() { return State().dataFiles; }

void ResetGenre() {
  State() = GenreState{};
  SetGenre(GenreRecord{});
}

bool LoadGenre(std::string_view name) {
  std::string fileName(name.substr(0, fileNameLength));
  if (fileName.find(".GEN") == std::string::npos) fileName += ".GEN";
  std::FILE* file = OpenSupportFile(fileName, false);
  if (file == nullptr) return false;
  const std::optional<uint16_t> version = ReadUnsigned(file);
  if (!version || *version != genreVersion) {
    WriteNotGenreFile(fileName, version ? " is out of date.  See QUORVINE.DOC."
                                        : " does not appear to be a genre file.");
    std::fclose(file);
    return false;
  }
  SkipLine(file);
  // A fresh record, so a limit missing here does not inherit the genre loaded before.
  GenreRecord record;
  record.genreName = ReadText(file, nameLength);
  State().description = ReadText(file, descriptionLength);
  State().authors = ReadText(file, authorsLength);
  for (const Limit& limit : limits) ReadLimit(file, limit, fileName, record);
  State().dataFiles = ReadText(file, dataFilesLength);
  for (const BudgetLine& line : budgetLines) ReadBudgetLine(file, line, fileName, record);
  std::fclose(file);
  SetGenre(record);
  return true;
}

void ListGenres(bool details) {
  if (details) {
    ListGenreDetails();
  } else {
    ListGenreNames();
  }
}

std::string ChooseGenre() {
  std::string name;
  const std::vector<std::string>& arguments = ProgramArguments();
  if (arguments.empty()) {
    ListGenres(false);
  } else {
    name = arguments.front().substr(0, nameLength);
  }
  for (;;) {
    if (!name.empty()) {
      if (LoadGenre(name)) {
        PutLineEnd();
        return State().dataFiles;
      }
      name.clear();
      ListGenres(false);
    } else {
      ShowCursor();
      PutLineEnd();
      PutText("Which one do you want to use (press ENTER for genre details)? ");
      name = GetLine(nameLength);
      if (name.size() > nameLength) name.resize(nameLength);
      HideCursor();
      if (name.empty()) {
        PutLineEnd();
        ListGenres(true);
        PutLineEnd();
        ListGenres(false);
      }
    }
  }
}
