#pragma once

// The plain-text character sheet: the sections and figures of the XHTML sheet in lines of at
// most 80 columns, for printers, e-mail and forum posts.

#include <cstddef>
#include <string>

inline constexpr std::size_t textSheetWidth = 80;

// The current character's text sheet (the taken lists are sorted first): CP437 bytes, each
// line ended by "\n".
std::string TextSheet();
