#pragma once

// Support files (current directory, parent, program directory), directory listings and
// the program's command-line arguments.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program directory: $QUORVINE_DIR, else the installed data directory; ends with "/".
std::string ProgramDirectory();
// The path of `name` in `directory`: the exact name first, else a case-insensitive match.
std::optional<std::string> FindInDirectory(const std::string& directory, std::string_view name);
// Opens a support file for reading (binary); null, after reporting why, when it cannot be read
// or is in none of the places.
std::FILE* OpenSupportFile(std::string_view name);
// As OpenSupportFile, but a file in none of the places is left for the caller to report.
std::FILE* OpenFoundSupportFile(std::string_view name);
// The message of a support file in none of the places.
std::string SupportFileNotFoundText(std::string_view name);
// The files matching a wildcard pattern ("*.GEN", "../*.GEN", a path into the program
// directory), or with `directories` the subdirectories ("*"), without the pattern's directory
// part, sorted ignoring case.
std::vector<std::string> MatchingFiles(std::string_view pattern, bool directories);
// The current directory's path ("." when it cannot be had).
std::string CurrentDirectoryText();
// Reads up to and including the next line end (LF, CR LF or a lone CR), or to the end of the file.
void SkipLine(std::FILE* file);

// Opens a file for reading (binary) only when it is a regular file, so a FIFO or a device never
// blocks or runs on; null with the reason ("not a regular file", or the system's) otherwise.
std::FILE* OpenRegularFile(const std::string& path, std::string& reason);
// The next line without its line end (LF, CR LF or a lone CR), at most `capacity` characters;
// a longer line's remainder is the next line. None at the end of the file.
std::optional<std::string> ReadTextLine(std::FILE* file, std::size_t capacity);
// The rest of the line, of which at most `length` characters are kept, and its line end.
std::string ReadLinePrefix(std::FILE* file, std::size_t length);

// Copies `from` into a new file `to`; a file already at `to` is never replaced, and a failed
// copy leaves no partial file. False when nothing was copied.
bool CopyToNewFile(const std::string& from, const std::string& to);

// Replaces a file by way of a temporary file beside it: Write puts the bytes into the temporary
// and syncs it, Commit renames it over the file, so the file is either the old one or the new
// one. A symbolic link is followed: its target is replaced, by a temporary beside the target,
// and the link stays. This program's stale temporaries of the file go first; a file that exists
// and is read-only ("read-only") or not a regular file is not replaced. A temporary that is not
// committed is removed.
class FileReplacement {
 public:
  explicit FileReplacement(std::string path);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // False with the reason on failure.
  bool Write(std::string_view bytes);
  bool Commit();
  const std::string& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string path_, target_, temporary_, reason_;
};
// Write and Commit of one file; false with the reason on failure.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& reason);
// The temporary files this program left behind for the file (none of a running process).
std::vector<std::string> StaleTemporaries(const std::string& path);

// Text for the XML export and the sheet: "&", "<", ">" and the double quote escaped, and every
// byte written as the UTF-8 of the character the screen shows for it.
std::string XmlText(std::string_view text);

// A file name as the screen shows it (and the tools write it): a name in UTF-8 in code page
// 437; any other name as it is.
std::string ShownFileName(std::string_view name);

// Whether a character of a name must not stand in a file name made from it: "/" would leave
// the directory, NUL would cut the name and control characters (ESC, BEL, ...) would act on a
// terminal that lists it. Such characters become "_".
inline bool UnfitForFileName(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return c == '/' || byte < 0x20 || byte == 0x7F;
}

// Byte-wise equality after folding a to z to upper case.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// Command-line arguments after the program name.
void SetProgramArguments(int argc, char** argv);
const std::vector<std::string>& ProgramArguments();
// Forgets the program arguments (tests).
void ResetFile();
