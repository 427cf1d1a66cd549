// Numbers typed by the user or read from files: one reading of whole and decimal numbers, and
// one fixed-point writing of REAL values.

#include <algorithm>
#include <charconv>
#include <cmath>

#include "text/text.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace text_internal {

std::optional<int64_t> ParseLongWholeNumber(std::string_view text, bool negative, int64_t low, int64_t high) {
  if (text.empty()) return std::nullopt;
  // Beyond this the number is out of range whatever its sign, and far from overflow.
  const int64_t limit = std::max(high, -low) + 1;
  int64_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > limit) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<float> ParseLongDecimalNumber(std::string_view text, bool negative, bool withExponent) {
  std::size_t at = 0;
  std::size_t digits = 0;
  while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (withExponent && at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponentStart = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    if (at == exponentStart) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  // from_chars alone would take "inf" and "nan"; the grammar above has ruled them out.
  float value = 0.0f;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return negative ? -value : value;
}

}  // namespace text_internal

std::string FixedDecimalText(float value, int16_t decimals) {
  const int places = std::clamp<int>(decimals, 0, 20);
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  // The shortest fixed form that reads back as the value: the number as it was written.
  char buffer[80];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                     std::chars_format::fixed);
  if (written.ec != std::errc()) return "?";
  std::string digits(buffer, written.ptr);
  std::size_t point = digits.find('.');
  if (point == std::string::npos) {
    point = digits.size();
    digits += '.';
  }
  digits.append(static_cast<std::size_t>(places) + 1, '0');
  const bool up = digits[point + 1 + static_cast<std::size_t>(places)] >= '5';
  digits.resize(point + 1 + static_cast<std::size_t>(places));
  if (up) {
    std::size_t at = digits.size();
    for (;;) {
      if (at == 0) {
        digits.insert(0, 1, '1');
        break;
      }
      --at;
      if (digits[at] == '.') continue;
      if (digits[at] != '9') {
        ++digits[at];
        break;
      }
      digits[at] = '0';
    }
  }
  if (places == 0) digits.pop_back();  // the point
  const bool zero = digits.find_first_not_of("0.") == std::string::npos;
  return (value < 0 && !zero) ? "-" + digits : digits;
}
