#pragma once

// Support files on the screen: what only the full-screen program shows of them.

#include <cstdint>
#include <cstdio>
#include <string_view>

// Opens a support file the program cannot run without; when it is nowhere, says so, waits for
// Enter, shows README.1ST and stops the program.
std::FILE* OpenRequiredSupportFile(std::string_view name);
// Writes one numbered section of a section file into the output window; -1 writes every line.
void ShowSection(std::FILE* file, int16_t section, bool pauseAtEnd);
// The two opening screens of QUORVINE.SCR (only without program arguments); the file is required.
void ShowOpeningScreens();
// Lists the files matching a wildcard pattern (see MatchingFiles) in the output window, eight
// names to a row; false when nothing matches.
bool ListFiles(std::string_view title, std::string_view pattern, bool directories);
// Writes the current directory's path.
void WriteCurrentDirectory();
