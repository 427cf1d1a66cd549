#pragma once

// The field primitives of the data-file reader: the normalisation of a logical line and the
// fields and numbers the item parsers take from it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/text.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gurpsdat {

// The longest logical line, in characters.
inline constexpr std::size_t lineCapacity = 1000;
// Number fields are cut to this many characters.
inline constexpr std::size_t numberFieldCapacity = 16;

// Normalises blanks around separators; `out` holds at least input.size() characters.
std::size_t NormaliseLine(std::string_view input, char* out);

// The position of the first `separator` in the text, or npos: text.find(separator) inline,
// for fields are short and a library call costs more than the search. Reads only the text.
inline std::size_t FindSeparator(std::string_view text, char separator) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t at = 0;
#if defined(__SSE2__)
  const auto matches = [wanted = _mm_set1_epi8(separator)](__m128i bytes) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
  };
  const auto first = [](unsigned mask) { return static_cast<std::size_t>(__builtin_ctz(mask)); };
  if (size >= 16) {
    for (; at + 16 <= size; at += 16) {
      const unsigned mask = matches(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)));
      if (mask != 0) return at + first(mask);
    }
    if (at == size) return std::string_view::npos;
    // The last 16 bytes, the ones already searched shifted out.
    const unsigned mask =
        matches(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + size - 16))) >> (at + 16 - size);
    return mask != 0 ? at + first(mask) : std::string_view::npos;
  }
  if (size >= 8) {
    // The first and the last eight bytes, overlapping: bit i of the low half is byte i, bit i
    // of the high half byte size - 8 + i.
    const unsigned mask =
        matches(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(data)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data + size - 8))));
    if ((mask & 0xFF) != 0) return first(mask);
    return mask != 0 ? size - 8 + first(mask >> 8) : std::string_view::npos;
  }
#endif
  for (; at < size; ++at)
    if (data[at] == separator) return at;
  return std::string_view::npos;
}

// The text before the first separator, removed with it; the whole text when there is none.
inline std::string_view NextField(std::string_view& text, char separator) {
  const std::size_t at = FindSeparator(text, separator);
  if (at == std::string_view::npos) {
    const std::string_view field = text;
    text = {};
    return field;
  }
  const std::string_view field(text.data(), at);
  text = std::string_view(text.data() + at + 1, text.size() - at - 1);
  return field;
}

// Like NextField when the separator occurs; otherwise an empty field, text unchanged.
inline std::string_view FieldBefore(std::string_view& text, char separator) {
  const std::size_t at = FindSeparator(text, separator);
  if (at == std::string_view::npos) return {};
  const std::string_view field(text.data(), at);
  text = std::string_view(text.data() + at + 1, text.size() - at - 1);
  return field;
}
// NextField cut to 16 characters and converted; none when it is not a number in range.
std::optional<int16_t> ReadIntegerField(std::string_view& text, char separator);
std::optional<int32_t> ReadLongField(std::string_view& text, char separator);
// NextField converted as a decimal real, else as a signed integer.
std::optional<float> ReadRealField(std::string_view& text, char separator);

// Conversions of a whole text.
std::optional<int16_t> ParseInteger(std::string_view text);
std::optional<int32_t> ParseLong(std::string_view text);
std::optional<float> ParseReal(std::string_view text);

// The numbers are read inline, as their short forms are (see text.h).

// The text without the blanks around it.
inline std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Conversions of a whole text: an optional sign and at least one digit, blanks around them;
// none when it is not a number in range.
inline std::optional<int16_t> ParseInteger(std::string_view text) {
  const auto value = ParseWholeNumber(TrimSpaces(text), INT16_MIN, INT16_MAX);
  if (!value) return std::nullopt;
  return static_cast<int16_t>(*value);
}

inline std::optional<int32_t> ParseLong(std::string_view text) {
  const auto value = ParseWholeNumber(TrimSpaces(text), INT32_MIN, INT32_MAX);
  if (!value) return std::nullopt;
  return static_cast<int32_t>(*value);
}

inline std::optional<float> ParseReal(std::string_view text) { return ParseDecimalNumber(TrimSpaces(text), true); }

// NextField cut to 16 characters and converted; none when it is not a number in range.
inline std::optional<int16_t> ReadIntegerField(std::string_view& text, char separator) {
  return ParseInteger(NextField(text, separator).substr(0, numberFieldCapacity));
}

inline std::optional<int32_t> ReadLongField(std::string_view& text, char separator) {
  return ParseLong(NextField(text, separator).substr(0, numberFieldCapacity));
}

// NextField converted as a decimal real.
inline std::optional<float> ReadRealField(std::string_view& text, char separator) {
  return ParseReal(NextField(text, separator));
}

}  // namespace gurpsdat
