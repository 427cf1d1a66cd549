// Support-file location and the program's arguments.

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>

#include "file/file.h"
#include "diagnostics/diagnostics.h"
#include "file/internal.h"
#include "text/text.h"

namespace file_internal {


void SplitPath(std::string_view path, std::string& directory, std::string& name) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    directory.clear();
    name = std::string(path);
  } else {
    directory = std::string(path.substr(0, slash + 1));
    name = std::string(path.substr(slash + 1));
  }
}

// The empty directory part has to become "." because opendir fails on an empty path.
std::string DirectoryToOpen(const std::string& directory) {
  return directory.empty() ? std::string(".") : directory;
}

// stat follows symbolic links, so a link to a directory counts as one; a path that cannot be
// examined does not.
bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace file_internal

using namespace file_internal;

namespace {

struct FileState {
  std::vector<std::string> arguments;
};

FileState& State() {
  static FileState state;
  return state;
}

// Something other than a directory exists at the path.
bool FileExists(const std::string& path) {
  struct stat info {};
  // A FIFO or a device passes this test too, which is why OpenFoundSupportFile still opens the
  // result through OpenRegularFile.
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The size test keeps the root directory "/" from becoming empty.
std::string WithoutTrailingSlash(std::string directory) {
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return directory;
}

std::string NotReadText(const std::string& path, const std::string& reason) {
  return "The file \"" + path + "\" cannot be read: " + reason;
}

}  // namespace

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperCase(a[i]) != UpperCase(b[i])) return false;
  return true;
}

std::string ProgramDirectory() {
  const char* variable = std::getenv("QUORVINE_DIR");
  // An empty variable counts as unset. A directory named by the variable is taken without checking
  // that it exists.
  std::string directory = (variable != nullptr && *variable != '\0') ? variable : QUORVINE_DATA_DIR;
  // A build that was never installed uses the data of the source tree it was built from.
  if ((variable == nullptr || *variable == '\0') && !IsDirectory(directory) &&
      IsDirectory(QUORVINE_SOURCE_DATA_DIR))
    directory = QUORVINE_SOURCE_DATA_DIR;
  // FindInDirectory joins directory and name without adding a separator, so the slash has to be
  // here.
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory;
}

// Only the last part of the name is matched ignoring case; a directory part in it must be spelt
// exactly. With "data/readme.1st", a file "README.1ST" is found in "data/" but not in "DATA/".
std::optional<std::string> FindInDirectory(const std::string& directory, std::string_view name) {
  std::string namePart, leaf;
  SplitPath(name, namePart, leaf);
  if (leaf.empty()) return std::nullopt;
  const std::string folder = directory + namePart;
  // An exact match wins over other case variants and saves reading the directory.
  if (FileExists(folder + leaf)) return folder + leaf;

  DIR* listing = opendir(DirectoryToOpen(folder).c_str());
  if (listing == nullptr) return std::nullopt;
  // Several case variants may exist; the smallest name wins so the choice is stable.
  std::optional<std::string> best;
  while (const dirent* entry = readdir(listing)) {
    const std::string entryName = entry->d_name;
    if (!EqualIgnoringCase(entryName, leaf) || !FileExists(folder + entryName)) continue;
    // readdir promises no order, so all entries are looked at rather than stopping at the first
    // match.
    if (!best || entryName < *best) best = entryName;
  }
  closedir(listing);
  if (!best) return std::nullopt;
  return folder + *best;
}

std::string SupportFileNotFoundText(std::string_view name) {
  return "The file \"" + std::string(name) + "\" is not in this directory, its parent, nor in " +
         WithoutTrailingSlash(ProgramDirectory());
}

std::FILE* OpenFoundSupportFile(std::string_view name) {
  // An absolute name has only one place to be.
  const bool absolute = !name.empty() && name.front() == '/';
  // The order is the precedence: current directory, parent, program directory. The empty place
  // leaves the name as it is, relative or absolute.
  const std::vector<std::string> places =
      absolute ? std::vector<std::string>{""}
               : std::vector<std::string>{"", "../", ProgramDirectory()};
  for (const std::string& place : places) {
    const std::optional<std::string> path = FindInDirectory(place, name);
    if (!path) continue;
    std::string reason;
    // The caller owns the open file and has to close it.
    if (std::FILE* file = OpenRegularFile(*path, reason)) return file;
    // A FIFO, a device or an unreadable file is said so, then passed over.
    ReportLines(Severity::warning, NotReadText(*path, reason));
  }
  return nullptr;
}

std::FILE* OpenSupportFile(std::string_view name) {
  // A null result has by now been tried in each place, so the error follows any warnings about
  // files that were found but could not be read.
  if (std::FILE* file = OpenFoundSupportFile(name)) return file;
  ReportLines(Severity::error, SupportFileNotFoundText(name));
  return nullptr;
}

void SetProgramArguments(int argc, char** argv) {
  State().arguments.clear();
  // Counting starts at 1 to leave out the program name in argv[0].
  for (int i = 1; i < argc; ++i) State().arguments.emplace_back(argv[i]);
}

// The reference is to the live list, so a later SetProgramArguments or ResetFile changes what its
// holder sees.
const std::vector<std::string>& ProgramArguments() { return State().arguments; }

void ResetFile() { State() = FileState{}; }
