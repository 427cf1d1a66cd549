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
// Opens a support file for reading (binary); null when absent. A missing required file
// writes its message, shows README.1ST and stops the program.
std::FILE* OpenSupportFile(std::string_view name, bool required);
// Writes one numbered section of a section file into the output window; -1 writes every line.
void ShowSection(std::FILE* file, int16_t section, bool pauseAtEnd);
// The two opening screens of QUORVINE.SCR (only without program arguments); the file is required.
void ShowOpeningScreens();
// Lists the files matching a wildcard pattern ("*.GEN", "../*.GEN", a path into the program
// directory), or with `directories` the subdirectories ("*"); false when nothing matches.
bool ListFiles(std::string_view title, std::string_view pattern, bool directories);
// The names ListFiles lists (without the pattern's directory part), sorted ignoring case.
std::vector<std::string> MatchingFiles(std::string_view pattern, bool directories);
// Writes the current directory's path.
void WriteCurrentDirectory();
// Reads up to and including the next line feed, or to the end of the file.
void SkipLine(std::FILE* file);

// Command-line arguments after the program name.
void SetProgramArguments(int argc, char** argv);
const std::vector<std::string>& ProgramArguments();
// Forgets the program arguments (tests).
void ResetFile();
