#pragma once

// The user's style sheet, copied line by line into the head of every character sheet.

#include <functional>
#include <string_view>

// Hands every line of "QUORVINE.CSS" (at most 300 characters a piece, without its line end) to
// writeLine as UTF-8: well-formed UTF-8 as it stands, other bytes as their code page 437
// characters. When the file is not found, alerts and hands nothing. False when not found.
bool CopyStyleSheet(const std::function<void(std::string_view line)>& writeLine);
