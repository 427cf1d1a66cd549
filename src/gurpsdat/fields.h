#pragma once

// The field primitives of the data-file reader: the normalisation of a logical line and the
// fields and numbers the item parsers take from it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gurpsdat {

// The longest logical line, in characters.
inline constexpr std::size_t lineCapacity = 1000;

// Normalises blanks around separators; `out` holds at least input.size() characters.
std::size_t NormaliseLine(std::string_view input, char* out);

// The text before the first separator, removed with it; the whole text when there is none.
std::string_view NextField(std::string_view& text, char separator);
// Like NextField when the separator occurs; otherwise an empty field, text unchanged.
std::string_view FieldBefore(std::string_view& text, char separator);
// NextField cut to 16 characters and converted; none when it is not a number in range.
std::optional<int16_t> ReadIntegerField(std::string_view& text, char separator);
std::optional<int32_t> ReadLongField(std::string_view& text, char separator);
// NextField converted as a decimal real, else as a signed integer.
std::optional<float> ReadRealField(std::string_view& text, char separator);

// Conversions of a whole text.
std::optional<int16_t> ParseInteger(std::string_view text);
std::optional<int32_t> ParseLong(std::string_view text);
std::optional<float> ParseReal(std::string_view text);

}  // namespace gurpsdat
