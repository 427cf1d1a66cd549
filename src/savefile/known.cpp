// The save and template files as this program last loaded or saved them, so a save notices a
// file that another program (another copy of this one) has written since.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "file/file.h"
#include "savefile/internal.h"
#include "savefile/savefile.h"

namespace {

// A hash of each file's bytes, by absolute path (which outlives a change of directory). The
// bytes decide, not the modification time: a file rewritten within one tick of the clock keeps
// its time, and one touched or copied unchanged has lost nothing.
std::map<std::string, std::size_t>& KnownFiles() {
  static std::map<std::string, std::size_t> files;
  return files;
}

std::string Key(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::absolute(path, ignored).string();
}

std::size_t HashOf(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

// The bytes of an open file from its start; none when it cannot be read.
std::optional<std::string> AllBytes(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_SET) != 0) return std::nullopt;
  std::string bytes;
  char buffer[8192];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    bytes.append(buffer, got);
  if (std::ferror(file)) return std::nullopt;
  return bytes;
}

}  // namespace

namespace savefile_internal {

void RememberLoadedFile(const std::string& path, std::FILE* file) {
  if (std::optional<std::string> bytes = AllBytes(file)) RememberSavedFile(path, *bytes);
}

void RememberSavedFile(const std::string& path, std::string_view bytes) {
  KnownFiles()[Key(path)] = HashOf(bytes);
}

bool ChangedSinceKnown(const std::string& path) {
  const auto known = KnownFiles().find(Key(path));
  if (known == KnownFiles().end()) return false;
  std::string reason;
  std::FILE* file = OpenRegularFile(path, reason);
  // A file that has gone loses nothing by being written again; one that cannot be read now
  // is not the file this program knows.
  if (file == nullptr) return std::filesystem::exists(path);
  const std::optional<std::string> bytes = AllBytes(file);
  std::fclose(file);
  return !bytes || HashOf(*bytes) != known->second;
}

}  // namespace savefile_internal

void ForgetKnownSaveFiles() { KnownFiles().clear(); }
