#pragma once

// Text at the bottom of the house: reading and writing numbers, and code page 437, the
// character set of every text the program holds. Used by the console and by code that never
// touches the screen alike.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Folds a to z to upper case; every other character stays (keys, hot keys, file names).
inline char UpperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A whole decimal number with an optional sign, within [low, high]; none for anything else.
std::optional<int64_t> ParseWholeNumber(std::string_view text, int64_t low, int64_t high);
// A decimal number with an optional sign: digits with at most one point ("12", "-1.5", ".25",
// "3."), with `withExponent` also an exponent ("1.5e3"); none for anything else and for
// numbers beyond the REAL range.
std::optional<float> ParseDecimalNumber(std::string_view text, bool withExponent);
// The value with that many decimals (0 to 20), the last one rounded half away from zero from
// the shortest decimal form that reads back as the same value (0.25 and 0.35 give "0.3" and
// "0.4"); a value that shows as zero has no "-".
std::string FixedDecimalText(float value, int16_t decimals);

// The text (cut to 200 characters) with the first "%1" and then the first "%2" replaced, each
// result cut to 200 characters again.
std::string WithArguments(std::string_view text, std::string_view first, std::string_view second);

// Code page 437 as Unicode, and back (none for characters that have no CP437 byte).
char32_t Cp437ToUnicode(unsigned char byte);
std::optional<unsigned char> UnicodeToCp437(char32_t character);
// The text as UTF-8, every byte the character the screen shows for it (code page 437).
std::string Cp437ToUtf8(std::string_view text);
// UTF-8 text as typed (a command-line argument) in code page 437; text that is not UTF-8, or
// holds a character the code page lacks, is returned unchanged.
std::string Utf8ToCp437(std::string_view text);
// CP437 text as UTF-8, bytes from 128 up as the screen shows them. With `caretControls` the
// control bytes (below 32, and 127) are written in caret notation (ESC "^[", DEL "^?"), so that
// nothing a file holds can act on a terminal; otherwise they are kept.
std::string Cp437AsUtf8(std::string_view text, bool caretControls);
// Text of any encoding with its control bytes in caret notation, except tabs and line ends
// (LF, and CR before LF).
std::string WithCaretControls(std::string_view text);
