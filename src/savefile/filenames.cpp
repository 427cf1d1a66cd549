// File names, existence tests, the listing of saved characters, the names files hold and the
// recovery file.

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "diagnostics/diagnostics.h"
#include "file/file.h"
#include "savefile/internal.h"
#include "savefile/savefile.h"
#include "text/text.h"

using namespace savefile_internal;

namespace {

// Derives file names from character names and finds, identifies and removes the files behind them.
// Since only the first eight characters count, different characters can share a file name, so the
// code reads the name stored inside a file to tell whose it is. Searches try the UTF-8 form of a
// name first and the code page form second. The recovery functions use the same path with their
// own extension.
constexpr std::size_t fileNameStemLength = 8;
constexpr char recoveryExtension[] = "RCV";

std::string CurrentName() { return std::string(FieldText(TheCharacter().name)); }

}  // namespace

namespace savefile_internal {

std::optional<std::string> ExistingFile(const std::string& name) {
  return FindInDirectory("", name);
}

std::string TargetFile(const std::string& name) { return ExistingFile(name).value_or(name); }

void ReportWriteFailure(const std::string& name, const std::string& reason) {
  ReportAlert(Severity::error, "Could not write " + ShownFileName(name) + ": " + reason);
}

std::string TodayText() { return DateText(Today()); }

}  // namespace savefile_internal

namespace {

// The file name in code page 437, as the name is held; its 8 characters are 8 bytes.
std::string CodePageFileName(std::string_view name, std::string_view extension) {
  // "Sir Galahad" is cut to "Sir Gala" and, with its blank replaced, gives the stem "Sir_Gala",
  // which "Sir Galant" would share.
  std::string fileName(name.substr(0, fileNameStemLength));
  fileName += '.';
  fileName += extension;
  // Blanks as the format has it; the rest so the name never leaves the directory or acts on
  // a terminal.
  for (char& c : fileName)
    if (c == ' ' || UnfitForFileName(c)) c = '_';
  return fileName;
}

}  // namespace

std::string SaveFileName(std::string_view name, std::string_view extension) {
  // The conversion follows the cut, because a character of one byte in the code page may take
  // several in UTF-8 and could be split.
  return Cp437AsUtf8(CodePageFileName(name, extension), false);
}

std::optional<std::string> FindSaveFile(std::string_view name, std::string_view extension) {
  if (std::optional<std::string> path = ExistingFile(SaveFileName(name, extension))) return path;
  return ExistingFile(CodePageFileName(name, extension));
}

bool savefile_internal::RemoveCodePageFile(std::string_view name, std::string_view extension) {
  const std::string codePageName = CodePageFileName(name, extension);
  // A plain ASCII name is the same in both forms; going on would delete the file just saved.
  if (codePageName == SaveFileName(name, extension)) return false;
  const std::optional<std::string> path = ExistingFile(codePageName);
  // The search also accepts case variants, so its result is compared with the new name again.
  if (!path || *path == SaveFileName(name, extension)) return false;
  // An export holds no name line; it goes with its save file.
  if (extension != "SVX" && (OtherCharacterIn(*path, name) || ChangedSinceKnown(*path)))
    return false;
  return unlink(path->c_str()) == 0;
}

bool SaveFileExists(std::string_view name) { return FindSaveFile(name, "SAV").has_value(); }

bool TemplateFileExists(std::string_view name) { return FindSaveFile(name, "TPL").has_value(); }

std::optional<std::string> StoredCharacterName(const std::string& path) {
  std::string reason;
  std::FILE* file = OpenRegularFile(path, reason);
  if (file == nullptr) return std::nullopt;
  std::optional<std::string> name;
  // A flag without a number counts as format 0 and fails the test, so such a file yields no name.
  if (std::optional<std::string> flag = ReadTextLine(file, flagCapacity);
      flag && FormatNumber(*flag).value_or(0) >= oldestFormat) {
    // The name is on the fourth line, after the flag, the genre and one more line; if either of
    // the skipped lines is missing, no name is taken.
    const bool headRead = ReadTextLine(file, genreCapacity) && ReadTextLine(file, lineCapacity);
    if (std::optional<std::string> line = ReadTextLine(file, lineCapacity); headRead && line)
      name = std::string(BoundedText(line->c_str(), nameCapacity));
  }
  std::fclose(file);
  return name;
}

std::optional<std::string> OtherCharacterIn(const std::string& path, std::string_view name) {
  std::optional<std::string> stored = StoredCharacterName(path);
  // None means either the same character or a file whose name could not be read, so it does not
  // prove a match.
  if (!stored || EqualIgnoringCase(*stored, name)) return std::nullopt;
  return stored;
}

bool IsFileOwnName(const std::string& path, std::string_view name) {
  const std::size_t slash = path.rfind('/');
  // "saves/BORIN.SAV" is reduced to "BORIN", which matches "Borin". A path without a slash is used
  // from its start.
  const std::string fileName = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // The listing shows a name in UTF-8 in the code page, as it is typed.
  return EqualIgnoringCase(ShownFileName(fileName.substr(0, fileName.rfind('.'))), name);
}


bool WriteRecoveryFile() {
  std::string reason;
  // An existing case variant is replaced, so a second copy does not appear beside it.
  return ReplaceFile(TargetFile(SaveFileName(CurrentName(), recoveryExtension)), SaveFileText(),
                     reason);
}

std::optional<RecoveredCopy> FindRecoveredCopy(std::string_view name) {
  std::optional<std::string> path = FindSaveFile(name, recoveryExtension);
  // A copy is accepted when the name given is the file's own or when the stored name does not
  // contradict it.
  if (!path || (!IsFileOwnName(*path, name) && OtherCharacterIn(*path, name)))
    return std::nullopt;
  std::optional<std::string> stored = StoredCharacterName(*path);
  struct stat info {};
  // Here a copy with no readable name is turned away, even if its file name matched.
  if (!stored || stat(path->c_str(), &info) != 0) return std::nullopt;
  std::tm local{};
  localtime_r(&info.st_mtime, &local);
  char date[32];
  std::strftime(date, sizeof date, "%m/%d/%y %H:%M", &local);
  return RecoveredCopy{*path, *stored, date};
}

void RemoveRecoveryFile(std::string_view name) {
  // Going through the search leaves alone a copy that belongs to another character with the same
  // eight-character stem.
  if (std::optional<RecoveredCopy> copy = FindRecoveredCopy(name)) unlink(copy->path.c_str());
}
