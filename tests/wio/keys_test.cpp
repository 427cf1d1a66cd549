#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

#include "wio/terminal.h"
#include "wio/wio.h"

namespace {

using wio::PcKey;

PcKey Extended(int scanCode) { return PcKey{0, static_cast<char>(scanCode)}; }
PcKey Plain(int character) { return PcKey{static_cast<char>(character), 0}; }

TEST(KeyDecoding, FunctionAndCursorKeysGiveScanCodes) {
  struct Case {
    const char* name;
    int cursesKey;
    PcKey key;
  } cases[] = {
      {"F1", KEY_F(1), Extended(59)},     {"F2", KEY_F(2), Extended(60)},
      {"F10", KEY_F(10), Extended(68)},   {"Up", KEY_UP, Extended(72)},
      {"Down", KEY_DOWN, Extended(80)},   {"Left", KEY_LEFT, Extended(75)},
      {"Right", KEY_RIGHT, Extended(77)}, {"PgUp", KEY_PPAGE, Extended(73)},
      {"PgDn", KEY_NPAGE, Extended(81)},  {"Home", KEY_HOME, Extended(71)},
      {"End", KEY_END, Extended(79)},     {"Insert", KEY_IC, Extended(82)},
      {"Delete", KEY_DC, Extended(83)},   {"Shift-Tab", KEY_BTAB, Extended(15)},
      {"keypad Enter", KEY_ENTER, Plain(13)}, {"Backspace", KEY_BACKSPACE, Plain(8)},
  };
  for (const Case& c : cases) {
    std::optional<PcKey> got = wio::DecodeFunctionKey(c.cursesKey);
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(*got, c.key) << c.name;
  }
  EXPECT_FALSE(wio::DecodeFunctionKey(KEY_MOUSE).has_value());
}

TEST(KeyDecoding, EscapeThenLetterIsAnAltKey) {
  struct Case {
    char32_t typed;
    int scanCode;
  } cases[] = {{'x', 45}, {'X', 45}, {'s', 31}, {'p', 25}, {'m', 50}, {'e', 18}, {'d', 32},
               {'c', 46}, {'h', 35}, {'a', 30}, {'q', 16}, {'z', 44}, {'l', 38}, {'n', 49}};
  for (const Case& c : cases)
    EXPECT_EQ(wio::DecodeAltKey(c.typed), Extended(c.scanCode)) << static_cast<char>(c.typed);
  EXPECT_FALSE(wio::DecodeAltKey('1').has_value());
  EXPECT_FALSE(wio::DecodeAltKey('[').has_value());
}

TEST(KeyDecoding, TypedCharactersBecomeCp437) {
  struct Case {
    const char* name;
    char32_t typed;
    std::optional<PcKey> key;
  } cases[] = {
      {"letter", 'a', Plain('a')},
      {"return", '\r', Plain(13)},
      {"line feed", '\n', Plain(13)},
      {"delete as backspace", 127, Plain(8)},
      {"control H", 8, Plain(8)},
      {"tab", '\t', Plain(9)},
      {"e acute", U'\u00E9', Plain(0x82)},
      {"sharp s", U'\u00DF', Plain(0xE1)},
      {"no CP437 byte", U'\u20AC', std::nullopt},
      {"NUL is never a key", 0, std::nullopt},
      {"Ctrl-S is no flow control and no key", 19, std::nullopt},
      {"Ctrl-Q likewise", 17, std::nullopt},
      {"Ctrl-C is a key", 3, Plain(3)},
      {"Ctrl-backslash is a key", 28, Plain(28)},
  };
  for (const Case& c : cases) EXPECT_EQ(wio::DecodeCharacter(c.typed), c.key) << c.name;
}

TEST(InterruptKeys, CancelInQuestionsAndQuitWhereCommandsWork) {
  struct Case {
    const char* name;
    const char* typed;
    bool commandsWork;
    std::vector<char> read;  // what GetCommandKey / GetKey and the following GetKey give
  } cases[] = {
      {"Ctrl-C in a question", "\x03", false, {27}},
      {"Ctrl-backslash in a question", "\x1c", false, {27}},
      {"Ctrl-C in a menu or list", "\x03", true, {0, 45}},
      {"Ctrl-backslash in a menu or list", "\x1c", true, {0, 45}},
      {"other keys pass", "a", true, {'a'}},
  };
  for (const Case& c : cases) {
    UseMemoryConsole(25);
    PushKeys(c.typed);
    std::vector<char> read{c.commandsWork ? GetCommandKey() : GetKey()};
    if (read[0] == 0) read.push_back(GetKey());
    EXPECT_EQ(read, c.read) << c.name;
  }
}

TEST(Monochrome, HighlightsAndMarksShowInReverse) {
  struct Case {
    const char* name;
    uint8_t foreground, background;
    bool marked;
  } cases[] = {
      {"screen text", 15, 0, false},      {"list text", 15, 1, false},
      {"note text", 14, 0, false},        {"alert text", 15, 4, false},
      {"frame", 7, 0, false},             {"screen highlight", 0, 7, true},
      {"list highlight", 1, 7, true},     {"menu highlight", 0, 6, true},
      {"red mark", 4, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wio::MarkedInMonochrome(c.foreground, c.background), c.marked) << c.name;
}

}  // namespace
