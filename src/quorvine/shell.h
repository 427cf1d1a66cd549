#pragma once

#include <string>
#include <string_view>
#include <vector>

// The banner in the main screen's top border.
std::string Banner();
// Splits a genre's data-file line into names at runs of blanks, each cut to 80 characters.
std::vector<std::string> DataFileNames(std::string_view line);
// Console set-up, opening screens, genre, data files, first character, then the main menu.
[[noreturn]] void RunProgram();
