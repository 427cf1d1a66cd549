// Number forms of the save file and the line and field reading of the reader.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "file/file.h"
#include "savefile/internal.h"
#include "wio/wio.h"

namespace savefile_internal {

std::string_view BoundedText(const char* text, std::size_t capacity) {
  if (text == nullptr) return {};
  return std::string_view(text, strnlen(text, capacity));
}

std::string PaddedUnsigned(uint32_t value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%*u", width, static_cast<unsigned>(value));
  return buffer;
}

std::string PaddedReal(float value, int width) {
  std::string text = FixedDecimalText(value, 2);
  if (text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::optional<std::string> ReadSaveLine(std::FILE* file, std::size_t capacity) {
  return ReadTextLine(file, capacity);
}

std::optional<uint16_t> FormatNumber(std::string_view flag) {
  constexpr std::size_t flagWordLength = 9;  // "QUORVINE "
  return ParseUnsigned(flag.size() > flagWordLength ? flag.substr(flagWordLength) : "");
}

std::optional<uint16_t> ParseUnsigned(std::string_view text) {
  if (text.empty()) return std::nullopt;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
    if (value > std::numeric_limits<uint16_t>::max()) return std::nullopt;
  }
  return static_cast<uint16_t>(value);
}

std::optional<int32_t> ParseLong(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > int64_t{std::numeric_limits<uint32_t>::max()}) return std::nullopt;
  }
  if (negative) {
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    return static_cast<int32_t>(-value);
  }
  // The writer puts costs down as unsigned 32-bit numbers; those above the signed range are
  // negative costs.
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::optional<float> ParseReal(std::string_view text) {
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (std::strchr("+-.eE", c) == nullptr || c == '\0')
      return std::nullopt;
  }
  if (!digit) return std::nullopt;
  std::string copy(text);
  char* end = nullptr;
  float value = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string_view ColumnReader::Field(std::size_t position, std::size_t width) {
  if (!separated_ && position + width < text_.size() && text_[position + width] != ' ') {
    // The value is wider than its column: the rest of the line is read by words.
    separated_ = true;
    cursor_ = position;
  }
  std::string_view field;
  if (separated_) {
    std::size_t start = text_.find_first_not_of(' ', cursor_);
    if (start == std::string_view::npos) start = text_.size();
    std::size_t end = text_.find(' ', start);
    if (end == std::string_view::npos) end = text_.size();
    field = text_.substr(start, end - start);
    cursor_ = end < text_.size() ? end + 1 : end;
  } else {
    if (position < text_.size()) field = text_.substr(position, width);
    std::size_t start = field.find_first_not_of(' ');
    field = start == std::string_view::npos ? std::string_view() : field.substr(start);
  }
  return field;
}

std::string_view ColumnReader::Rest(std::size_t position) const {
  std::size_t start = separated_ ? cursor_ : position;
  return start < text_.size() ? text_.substr(start) : std::string_view();
}

}  // namespace savefile_internal
