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
void ShowSection(std::FILE* file, int16_t section, bool pauseAtEnd);
void ShowOpeningScreens();
// Lists files matching a wildcard pattern ("*.GEN", "../*.GEN", a path into the program
// directory); false when nothing matches.
bool ListFiles(std::string_view title, std::string_view pattern, bool directories);
// The matching names of a pattern, in directory order, as ListFiles sees them.
std::vector<std::string> MatchingFiles(std::string_view pattern, bool directories);
void WriteCurrentDirectory();
void SkipLine(std::FILE* file);

// Command-line arguments after the program name.
void SetProgramArguments(int argc, char** argv);
const std::vector<std::string>& ProgramArguments();
