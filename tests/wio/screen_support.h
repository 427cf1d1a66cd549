#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An 80-column screen row holding the texts at their columns, blanks elsewhere.
std::string Row(std::vector<std::pair<int, std::string_view>> texts);
// The screen rows from `first` to `last`, for comparing blocks of lines.
std::vector<std::string> Rows(int first, int last);
