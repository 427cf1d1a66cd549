#include "genre/genre.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "file/file.h"
#include "text/text.h"

namespace {

constexpr size_t nameLength = 99;
constexpr size_t descriptionLength = 199;
constexpr size_t authorsLength = 199;
constexpr size_t dataFilesLength = 999;
// The cut comes before the extension is added, so a name without .GEN can reach 34 characters.
constexpr size_t fileNameLength = 30;
constexpr uint16_t genreVersion = 2;

constexpr std::string_view genrePattern = "*.GEN";

// The record itself lives in record.cpp, which the rules use without the genre files.
struct GenreState {
  std::string dataFiles;
  // The description and authors of the file last loaded, for the details listing.
  std::string description;
  std::string authors;
};

// Built on first use; ResetGenre assigns over it, so references into it stay valid.
GenreState& State() {
  static GenreState state;
  return state;
}

// Reads the rest of a line and keeps at most `length` characters of it, up to a NUL as in a
// text array.
std::string ReadText(std::FILE* file, size_t length) {
  // ReadLinePrefix consumes the whole line even when it is longer than the limit, so the next read
  // starts on the next line.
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
      // Clamping keeps the next multiplication inside 32 bits, while the flag remembers the
      // failure: 70000 clamps to 65535 and still yields none.
      value = UINT16_MAX;
    }
    c = std::fgetc(file);
  }
  // The character after the number goes back because it may be the line end. Otherwise the
  // SkipLine that callers run next would swallow the following line.
  if (c != EOF) std::ungetc(c, file);
  if (!digits || overflow) return std::nullopt;
  return static_cast<uint16_t>(value);
}

void ReportNotGenreFile(const std::string& fileName, std::string_view complaint) {
  ReportLines(Severity::error, "The file \"" + fileName + "\"" + std::string(complaint), true);
}

struct Limit {
  std::string_view label;
  uint16_t minimum, maximum;
  uint16_t GenreRecord::*field;
};

// The order is that of the lines in the file, since LoadGenre walks this table while reading;
// moving a row would fill the wrong field.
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
    ReportLines(Severity::warning, "The " + std::string(limit.label) + " in the file " + fileName +
                                     " is not an unsigned number.");
    return;
  }
  record.*limit.field = *value;
  if (*value < limit.minimum || *value > limit.maximum) {
    ReportLines(Severity::warning, "The " + std::string(limit.label) + " in the file " + fileName +
                                     " is not in the valid range " +
                                     std::to_string(limit.minimum) + " to " +
                                     std::to_string(limit.maximum));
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
// missing or blank line gives no budget, so genre files without these lines read as before,
// also when they end in a DOS end-of-file mark (Ctrl-Z).
void ReadBudgetLine(std::FILE* file, const BudgetLine& line, const std::string& fileName,
                    GenreRecord& record) {
  const std::string text = ReadText(file, budgetLineLength);
  const size_t start = text.find_first_not_of(" \t\x1a");
  if (start == std::string::npos) return;
  size_t end = start;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  const std::optional<int64_t> value =
      ParseWholeNumber(std::string_view(text).substr(start, end - start), 0, INT32_MAX);
  if (!value) {
    ReportLines(Severity::warning, "The " + std::string(line.label) + " in the file " + fileName +
                                       " is not an unsigned number.");
    return;
  }
  record.*line.field = static_cast<int32_t>(*value);
}

}  // namespace

std::vector<std::string> GenreSearchPatterns() {
  return {std::string(genrePattern), "../" + std::string(genrePattern),
          ProgramDirectory() + std::string(genrePattern)};
}

const std::string& GenreDataFiles() { return State().dataFiles; }

void ResetGenre() {
  State() = GenreState{};
  SetGenre(GenreRecord{});
}

bool LoadGenre(std::string_view name) {
  std::string fileName(name.substr(0, fileNameLength));
  if (fileName.find(".GEN") == std::string::npos) fileName += ".GEN";
  std::FILE* file = OpenSupportFile(fileName);
  if (file == nullptr) return false;
  const std::optional<uint16_t> version = ReadUnsigned(file);
  if (!version || *version != genreVersion) {
    ReportNotGenreFile(fileName, version ? " is out of date.  See QUORVINE.DOC."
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

const std::string& GenreDescription() { return State().description; }

const std::string& GenreAuthors() { return State().authors; }

std::vector<std::string> GenreFileNames() {
  for (const std::string& pattern : GenreSearchPatterns()) {
    std::vector<std::string> names = MatchingFiles(pattern, false);
    if (!names.empty()) return names;
  }
  return {};
}
