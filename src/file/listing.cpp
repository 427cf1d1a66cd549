// Directory listings by wildcard pattern.

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "file/file.h"
#include "file/internal.h"
#include "text/text.h"

using namespace file_internal;

namespace {

// "*" matches any run of characters, "?" any one; letters match in either case.
bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0;
  // The latest star and the place in the name where its run ends are remembered, so a mismatch can
  // go back to them; retrying only the latest star is enough.
  size_t starPattern = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = p++;
      starName = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || UpperCase(pattern[p]) == UpperCase(name[n]))) {
      ++p;
      ++n;
    } else if (starPattern != std::string_view::npos) {
      // Let the star take one more character and try again. With "*.GEN" and "A.B.GEN", the first
      // "." matches but "B" is not "G", so the star grows until it covers "A.B".
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Names ignoring case, with the exact bytes breaking ties.
bool NameOrder(const std::string& a, const std::string& b) {
  // Comparing as unsigned puts bytes from 0x80 up after the ASCII letters, whether or not char is
  // signed.
  const auto folded = [](char x, char y) {
    return static_cast<unsigned char>(UpperCase(x)) < static_cast<unsigned char>(UpperCase(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded)) return false;
  return a < b;
}

}  // namespace

// A directory that cannot be opened gives an empty list, just as when nothing matches.
std::vector<std::string> MatchingFiles(std::string_view pattern, bool directories) {
  std::string directory, namePattern;
  SplitPath(pattern, directory, namePattern);
  std::vector<std::string> names;
  DIR* listing = opendir(DirectoryToOpen(directory).c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    // ".." stays in a listing of directories, the way to the parent.
    if (name == "." || (name == ".." && !directories)) continue;
    if (!MatchesWildcard(namePattern, name)) continue;
    if (IsDirectory(DirectoryToOpen(directory) + "/" + name) != directories) continue;
    names.push_back(name);
  }
  closedir(listing);
  std::sort(names.begin(), names.end(), NameOrder);
  return names;
}

std::string ShownFileName(std::string_view name) { return Utf8ToCp437(name); }

std::string CurrentDirectoryText() {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // The buffer doubles from 256 bytes while the path does not fit; after a failure at 131072
    // bytes, or for another error, "." is the answer.
    if (errno != ERANGE || buffer.size() > 65536) return ".";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}
