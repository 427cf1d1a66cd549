// Number forms of the save file and the line and field reading of the reader.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "file/file.h"
#include "savefile/internal.h"
#include "text/text.h"

namespace savefile_internal {

// Converts between values and the text forms of the save file. The Padded functions write numbers
// to a minimum width, and the Parse functions give none for text that is no number in range.
// ColumnReader takes an item line apart, starting with fixed columns and changing to words for the
// rest of the line once a value overruns its column. Its fields must therefore be asked for from
// left to right.
std::string_view BoundedText(const char* text, std::size_t capacity) {
  if (text == nullptr) return {};
  return std::string_view(text, strnlen(text, capacity));
}

std::string PaddedUnsigned(uint32_t value, int width) {
  char buffer[32];
  // The width is a minimum: 12345 at width 4 still takes five characters, which is the overrun
  // ColumnReader copes with.
  std::snprintf(buffer, sizeof buffer, "%*u", width, static_cast<unsigned>(value));
  return buffer;
}

std::string PaddedReal(float value, int width) {
  std::string text = FixedDecimalText(value, 2);
  // Text already wide enough is left whole; the test also keeps the unsigned subtraction from
  // wrapping.
  if (text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::optional<std::string> ReadSaveLine(std::FILE* file, std::size_t capacity) {
  return ReadTextLine(file, capacity);
}

std::optional<uint16_t> FormatNumber(std::string_view flag) {
  constexpr std::size_t flagWordLength = 9;  // "QUORVINE "
  // "QUORVINE 11" leaves "11". A flag of nine characters or fewer gives empty text and so no
  // number, and substr is not asked to start past the end.
  return ParseUnsigned(flag.size() > flagWordLength ? flag.substr(flagWordLength) : "");
}

std::optional<uint16_t> ParseUnsigned(std::string_view text) {
  // The first character must be a digit, which turns away signs and leading blanks before the
  // conversion.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const std::optional<int64_t> value = ParseWholeNumber(text, 0, UINT16_MAX);
  if (!value) return std::nullopt;
  return static_cast<uint16_t>(*value);
}

std::optional<int32_t> ParseLong(std::string_view text) {
  // The writer puts costs down as unsigned 32-bit numbers; those above the signed range are
  // negative costs.
  const std::optional<int64_t> value = ParseWholeNumber(text, INT32_MIN, UINT32_MAX);
  if (!value) return std::nullopt;
  // Both forms meet here: 4294967295 and -1 each give -1.
  return static_cast<int32_t>(static_cast<uint32_t>(*value));
}

std::optional<float> ParseReal(std::string_view text) { return ParseDecimalNumber(text, true); }

std::string_view ColumnReader::Field(std::size_t position, std::size_t width) {
  // With "12345 7" and a first field of width 4, the 5 stands where the blank should be, so the
  // whole word "12345" is read and the next field is "7". A field that ends the line needs no
  // blank.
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
    // Only one blank is passed over, so Rest keeps any further blanks as part of the text.
    cursor_ = end < text_.size() ? end + 1 : end;
  } else {
    if (position < text_.size()) field = text_.substr(position, width);
    // Numbers are right-aligned in their columns; a field of blanks alone becomes empty.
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
