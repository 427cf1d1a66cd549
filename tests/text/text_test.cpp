/*
 * Pins down conversion between CP437, Unicode and UTF-8, the caret form of control bytes, and the
 * reading and printing of numbers. Tables hold the special cases, while loops sweep whole input
 * spaces such as the upper half of the code page or short decimal texts. Both number readers are
 * measured against std::from_chars: decimals directly, whole numbers through a plain reference
 * reader defined here. No state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "text/text.h"

namespace {

TEST(Cp437, BoxCharactersAndTextConvertToUnicode) {
  EXPECT_EQ(Cp437ToUnicode(0xC9), U'\u2554');
  EXPECT_EQ(Cp437ToUnicode(0xCD), U'\u2550');
  EXPECT_EQ(Cp437ToUnicode(0xB3), U'\u2502');
  EXPECT_EQ(Cp437ToUnicode('A'), U'A');
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(Cp437ToUtf8("\xDA\xC4 ok"), "\u250C\u2500 ok");
  // The sweep starts at 0x80 because the lower half is not one to one: byte 0 gives a space, which
  // is also byte 0x20. The counter is an int, as an unsigned char could never reach 0x100 and the
  // loop would not end.
  for (int byte = 0x80; byte < 0x100; ++byte) {
    auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<unsigned char>(byte)));
    ASSERT_TRUE(back.has_value()) << byte;
    EXPECT_EQ(*back, byte);
  }
}

TEST(Cp437, TypedUtf8BecomesCodePageTextAndAnythingElseStaysAsItIs) {
  struct Case {
    const char* name;
    std::string typed;
    std::string held;
  };
  // Conversion is all or nothing: one character without a CP437 byte leaves the accented letter
  // before it in UTF-8 too, and malformed input comes back byte for byte. The overlong pair C1 A9
  // would decode to 0x69, the letter i, if its length went unchecked.
  const Case cases[] = {
      {"ASCII", "Brom Ironfist", "Brom Ironfist"},
      {"two-byte letters", "Jos\u00E9 Zo\u00EB", "Jos\x82 Zo\x89"},
      {"three-byte characters", "\u2554\u2550\u20A7", "\xC9\xCD\x9E"},
      {"code-page bytes already", "Jos\x82", "Jos\x82"},
      {"a character the code page lacks", "Jos\u00E9 \u0141", "Jos\u00E9 \u0141"},
      {"cut short", "Jos\xC3", "Jos\xC3"},
      {"overlong", "\xC1\xA9", "\xC1\xA9"},
      {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp437(c.typed), c.held) << c.name;
  for (int byte = 0x80; byte < 0x100; ++byte) {
    const std::string held(1, static_cast<char>(byte));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(held)), held) << byte;
  }
}

TEST(Cp437, ControlBytesShowInCaretNotation) {
  struct Case {
    const char* name;
    std::string text;
    std::string visible;
  };
  // The NUL row passes its length of 8 explicitly, since a C string would end at the first zero.
  // Its literal is split after \x01 because the c that follows is a hex digit and would join the
  // escape.
  const Case cases[] = {
      {"plain text", "Robin", "Robin"},
      {"title sequence", "\x1B]0;pwned\x07x", "^[]0;pwned^Gx"},
      {"clear screen", "\x1B[2J", "^[[2J"},
      {"NUL, SOH, CR and DEL", std::string("a\0b\x01" "c\rd\x7F", 8), "a^@b^Ac^Md^?"},
      {"code page letters", "Jos\x82", "Jos\u00E9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437AsUtf8(c.text, true), c.visible) << c.name;
    EXPECT_EQ(WithCaretControls(Cp437AsUtf8(c.text, false)), c.visible) << c.name;
  }
  EXPECT_EQ(Cp437AsUtf8("a\x1B\x82", false), "a\x1B\u00E9");
  // Line feeds, tabs and a CR directly before LF survive; the last CR has no LF after it and
  // becomes ^M.
  EXPECT_EQ(WithCaretControls("line\r\nnext\tcell\n\r"), "line\r\nnext\tcell\n^M");
}

// Fixed decimals round half away from zero from the number as written (0.35 is stored a little
// below 0.35 and still gives 0.4), and a value that shows as zero has no sign.
// Every text of one to six digits, with a point at any place or none and any sign, reads as
// the very float that from_chars gives for it, negated for "-".
TEST(DecimalNumbers, ShortTextsReadBitForBitAsFromChars) {
  // Slot 0 is kept for the sign, so one built text serves the three sign variants. The longest
  // text takes 8 places: sign, six digits and a point.
  char text[9];
  for (int length = 1; length <= 6; ++length) {
    int count = 1;
    for (int i = 0; i < length; ++i) count *= 10;
    for (int digits = 0; digits < count; ++digits) {
      char written[6];
      for (int i = length - 1, rest = digits; i >= 0; --i, rest /= 10) written[i] = static_cast<char>('0' + rest % 10);
      // A point of -1 means none, 0 puts it in front and length puts it at the end. With length 3
      // and digits 25 the written digits are 025, and point 1 makes 0.25.
      for (int point = -1; point <= length; ++point) {
        std::size_t size = 1;
        for (int i = 0; i < length; ++i) {
          if (i == point) text[size++] = '.';
          text[size++] = written[i];
        }
        if (point == length) text[size++] = '.';
        float expected = 0.0f;
        // from_chars takes no leading plus, so it reads the unsigned part and the sign is applied
        // to its result.
        std::from_chars(text + 1, text + size, expected);
        for (const char sign : {'\0', '+', '-'}) {
          text[0] = sign;
          const std::string_view typed = sign == '\0' ? std::string_view(text + 1, size - 1) : std::string_view(text, size);
          const std::optional<float> value = ParseDecimalNumber(typed, true);
          ASSERT_TRUE(value.has_value()) << typed;
          // Comparing bits tells -0.0 from 0.0, which compare equal as floats.
          ASSERT_EQ(std::bit_cast<uint32_t>(*value), std::bit_cast<uint32_t>(sign == '-' ? -expected : expected)) << typed;
        }
      }
    }
  }
}

TEST(DecimalNumbers, LongerAndMalformedTextsKeepTheirReading) {
  struct Case {
    const char* text;
    bool withExponent;
    std::optional<float> value;
  } cases[] = {
      {"1234567", false, 1234567.0f}, {"0.1234567", false, 0.1234567f}, {"-.0000001", false, -1e-7f},
      {"1.5e2", true, 150.0f},        {"1.5e2", false, std::nullopt},   {".", false, std::nullopt},
      {"1..2", false, std::nullopt},  {"1.2.3", false, std::nullopt},   {"+-1", false, std::nullopt},
      {"", false, std::nullopt},      {"-", false, std::nullopt},       {"12a", false, std::nullopt},
      {" 1", false, std::nullopt},    {"1 ", false, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDecimalNumber(c.text, c.withExponent), c.value) << c.text;
}

// A sign, then digits only, within the range: the reading every caller relies on.
std::optional<int64_t> WholeAsDefined(std::string_view text, int64_t low, int64_t high) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (text.empty() || text.front() == '+' || text.front() == '-' || end != text.data() + text.size())
    return std::nullopt;
  // 2^40 lies above the ranges tested and far inside int64_t, so the cast and the negation cannot
  // overflow. Twenty nines do not fit uint64_t and fail on the error code here.
  if (error != std::errc() || magnitude > (uint64_t{1} << 40)) return std::nullopt;
  const int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  if (value < low || value > high) return std::nullopt;
  return value;
}

TEST(WholeNumbers, EveryRangeReadsAsDefined) {
  const std::pair<int64_t, int64_t> ranges[] = {{INT16_MIN, INT16_MAX}, {0, UINT16_MAX}, {0, 10000},
                                                {INT32_MIN, INT32_MAX}, {INT32_MIN, UINT32_MAX}, {0, INT32_MAX}};
  std::vector<std::string> texts;
  // Every text of up to five digits, where the small ranges end.
  for (int length = 0; length <= 5; ++length) {
    int count = 1;
    for (int i = 0; i < length; ++i) count *= 10;
    for (int digits = 0; digits < count; ++digits) {
      std::string written = std::to_string(digits);
      // min keeps the unsigned subtraction from wrapping at length 0, where the written 0 is
      // longer than the length and is then dropped for the empty text. Length 3 with digits 7
      // gives 007.
      texts.push_back(std::string(static_cast<std::size_t>(length) - std::min<std::size_t>(length, written.size()), '0') +
                      (length == 0 ? "" : written));
    }
  }
  // The edges of every range, with leading zeros up to both sides of the short way's length.
  for (const auto& [low, high] : ranges) {
    for (const int64_t edge : {low - 1, low, high, high + 1}) {
      const std::string magnitude = std::to_string(edge < 0 ? -edge : edge);
      for (std::size_t zeros = 0; zeros <= 12; ++zeros) texts.push_back(std::string(zeros, '0') + magnitude);
    }
  }
  for (const char* text : {"999999999", "1000000000", "99999999999999999999", "12345678x", "x12345678", "1 2", "+", "-"})
    texts.push_back(text);
  for (const std::string& digits : texts) {
    for (const char* sign : {"", "+", "-", "--", "+-"}) {
      const std::string text = sign + digits;
      for (const auto& [low, high] : ranges)
        ASSERT_EQ(ParseWholeNumber(text, low, high), WholeAsDefined(text, low, high)) << text << " in " << low << ".." << high;
    }
  }
}

TEST(FixedDecimalText, RoundsHalfAwayFromZero) {
  struct Case { float value; int16_t decimals; const char* text; };
  // A carry can run through the whole number, as when 99.95 becomes 100.0. 1.005f is stored
  // slightly below 1.005, yet gives 1.01 since the decimal text is what gets rounded.
  const Case cases[] = {
      {0.25f, 1, "0.3"},     {0.35f, 1, "0.4"},     {-0.25f, 1, "-0.3"},   {0.24f, 1, "0.2"},
      {2.5f, 0, "3"},        {-2.5f, 0, "-3"},      {1.005f, 2, "1.01"},   {99.95f, 1, "100.0"},
      {9.5f, 0, "10"},       {-0.04f, 1, "0.0"},    {-0.0f, 2, "0.00"},    {0.0f, 0, "0"},
      {5.75f, 3, "5.750"},   {1e-30f, 2, "0.00"},   {12.0f, 3, "12.000"},  {-1.5f, 2, "-1.50"},
      {2.675f, 2, "2.68"},   {1234567.0f, 1, "1234567.0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FixedDecimalText(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
}

}  // namespace
