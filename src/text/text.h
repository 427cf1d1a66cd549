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

namespace text_internal {

// The readings below of the texts that do not take their short way, the sign taken off.
std::optional<int64_t> ParseLongWholeNumber(std::string_view digits, bool negative, int64_t low, int64_t high);
std::optional<float> ParseLongDecimalNumber(std::string_view digits, bool negative, bool withExponent);

// The text without a leading sign; `negative` tells which sign it had.
inline std::string_view WithoutSign(std::string_view text, bool& negative) {
  negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  return text;
}

}  // namespace text_internal

// The short forms of numbers, the ones data files are full of, are read inline: a call that
// returns an optional costs more than reading one.

// A whole decimal number with an optional sign, within [low, high]; none for anything else.
inline std::optional<int64_t> ParseWholeNumber(std::string_view text, int64_t low, int64_t high) {
  bool negative = false;
  text = text_internal::WithoutSign(text, negative);
  // Below 10^9 digits nothing overflows, and a number once beyond the range stays beyond it,
  // so one check at the end does.
  if (text.empty() || text.size() > 9) return text_internal::ParseLongWholeNumber(text, negative, low, high);
  int64_t value = 0;
  for (char c : text) {
    const unsigned digit = static_cast<unsigned char>(c) - '0';
    if (digit >= 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// A decimal number with an optional sign: digits with at most one point ("12", "-1.5", ".25",
// "3."), with `withExponent` also an exponent ("1.5e3"); none for anything else and for
// numbers beyond the REAL range.
inline std::optional<float> ParseDecimalNumber(std::string_view text, bool withExponent) {
  bool negative = false;
  text = text_internal::WithoutSign(text, negative);
  // Up to six digits and a point: the digits as a whole number and the power of ten are both
  // exact in a float, so one division rounds as the long reading does.
  static constexpr float powersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f};
  if (text.size() <= 7) {
    uint32_t whole = 0;
    std::size_t digits = 0;
    std::size_t point = text.size();
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
      const unsigned digit = static_cast<unsigned char>(text[at]) - '0';
      if (digit < 10) {
        whole = whole * 10 + digit;
        ++digits;
      } else if (text[at] == '.' && point == text.size()) {
        point = at;
      } else {
        break;
      }
    }
    if (at == text.size() && digits > 0 && digits <= 6) {
      const std::size_t decimals = point == text.size() ? 0 : text.size() - point - 1;
      const float value = static_cast<float>(whole) / powersOfTen[decimals];
      return negative ? -value : value;
    }
  }
  return text_internal::ParseLongDecimalNumber(text, negative, withExponent);
}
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
