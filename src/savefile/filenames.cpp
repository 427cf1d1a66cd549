// File names, existence tests, the listing of saved characters and safe replacement of files.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "file/file.h"
#include "savefile/internal.h"
#include "savefile/savefile.h"
#include "wio/wio.h"

using namespace savefile_internal;

namespace {

constexpr std::size_t fileNameStemLength = 8;

CalendarDate (*saveDateSource)() = nullptr;

CalendarDate SystemDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return CalendarDate{static_cast<int16_t>(local.tm_year + 1900),
                      static_cast<int16_t>(local.tm_mon + 1),
                      static_cast<int16_t>(local.tm_mday)};
}

void AppendTwoDigits(std::string& text, int value) {
  value %= 100;
  if (value < 0) value = -value;
  text += static_cast<char>('0' + value / 10);
  text += static_cast<char>('0' + value % 10);
}

std::string CurrentName() { return std::string(FieldText(TheCharacter().name)); }

// Writes all bytes to a descriptor; false with errno set on failure.
bool WriteAll(int descriptor, const std::string& bytes) {
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = write(descriptor, next, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// The mode a new file gets, or the old file's mode when it is replaced.
mode_t FileMode(const std::string& name) {
  struct stat old{};
  if (stat(name.c_str(), &old) == 0) return old.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void ReportWriteFailure(const std::string& name, int error) {
  ShowAlert("Could not write " + name + ": " + std::strerror(error));
}

}  // namespace

namespace savefile_internal {

std::optional<std::string> ExistingFile(const std::string& name) {
  return FindInDirectory("", name);
}

bool ReplaceFile(const std::string& name, const std::string& bytes) {
  // An existing case variant of the name is the file being replaced.
  const std::string target = ExistingFile(name).value_or(name);
  std::string temporary = target + ".XXXXXX";
  int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) {
    ReportWriteFailure(target, errno);
    return false;
  }
  int error = 0;
  if (fchmod(descriptor, FileMode(target)) != 0 || !WriteAll(descriptor, bytes) ||
      fsync(descriptor) != 0)
    error = errno;
  if (close(descriptor) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    ReportWriteFailure(target, error);
    return false;
  }
  return true;
}

std::string TodayText() {
  CalendarDate today = saveDateSource != nullptr ? saveDateSource() : SystemDate();
  std::string text;
  AppendTwoDigits(text, today.month);
  text += '/';
  AppendTwoDigits(text, today.day);
  text += '/';
  AppendTwoDigits(text, today.year);
  return text;
}

}  // namespace savefile_internal

std::string SaveFileName(std::string_view name, std::string_view extension) {
  std::string fileName(name.substr(0, fileNameStemLength));
  fileName += '.';
  fileName += extension;
  // Blanks as the format has it; "/" and NUL so the name never leaves the directory.
  for (char& c : fileName)
    if (c == ' ' || c == '/' || c == '\0') c = '_';
  return fileName;
}

void SetSaveDateSource(CalendarDate (*source)()) { saveDateSource = source; }

bool SaveFileExists() { return ExistingFile(SaveFileName(CurrentName(), "SAV")).has_value(); }

bool TemplateFileExists() {
  return ExistingFile(SaveFileName(CurrentName(), "TPL")).has_value();
}

void ListSavedCharacters(bool quiet) {
  if (!ListFiles("Character save files in ", "*.SAV", false) && !quiet) {
    PutText("No characters (*.SAV) are currently saved in ");
    WriteCurrentDirectory();
    PutLineEnd();
  }
  PutLineEnd();
  if (!ListFiles("Character template files in ", "*.TPL", false) && !quiet) {
    PutText("No character templates (*.TPL) are currently in ");
    WriteCurrentDirectory();
    PutLineEnd();
  }
  PutLineEnd();
}
