/*
 * Checks how terminal input becomes PC-style keys: curses function keys, Alt letters and typed
 * characters are decoded to PcKey pairs, and console reads are joined into Key values. An extended
 * key travels as a zero followed by its scan code, and that convention ties the tests together.
 * Tests that read from the console first install a fresh memory console and queue bytes with
 * PushKeys, so they need no terminal. Key tables and monochrome marking are checked last, on plain
 * values.
 */
#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

#include "wio/terminal.h"
#include "wio/wio.h"

namespace {

using wio::PcKey;

// A zero character marks an extended key, whose number sits in the second half; Plain is the
// mirror image, with the second half zero.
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
    // ASSERT rather than EXPECT, because the next line reads through the optional.
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(*got, c.key) << c.name;
  }
  EXPECT_FALSE(wio::DecodeFunctionKey(KEY_MOUSE).has_value());
}

TEST(KeyDecoding, EscapeThenLetterIsAnAltKey) {
  // Scan codes follow the key's place on the keyboard, not the alphabet: q is 16, p 25, a 30. Case
  // is ignored, so x and X both give 45.
  struct Case {
    char32_t typed;
    int scanCode;
  } cases[] = {{'x', 45}, {'X', 45}, {'s', 31}, {'p', 25}, {'m', 50}, {'e', 18}, {'d', 32},
               {'c', 46}, {'h', 35}, {'a', 30}, {'q', 16}, {'z', 44}, {'l', 38}, {'n', 49}};
  for (const Case& c : cases)
    EXPECT_EQ(wio::DecodeAltKey(c.typed), Extended(c.scanCode)) << static_cast<char>(c.typed);
  EXPECT_FALSE(wio::DecodeAltKey('1').has_value());
  // Escape followed by [ opens a terminal control sequence, so it must not pass for an Alt key.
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
  for (const Case& c : cases) {
    // The name is wrapped in a string_view because == on two char pointers would compare
    // addresses. NUL, Ctrl-S and Ctrl-Q also decode to nothing, yet they do not count as lacking a
    // code-page form.
    EXPECT_EQ(wio::DecodeCharacter(c.typed), c.key) << c.name;
    // What is no key for want of a code-page form is refused with a beep; nothing else is.
    EXPECT_EQ(wio::HasNoCodePageForm(c.typed), std::string_view(c.name) == "no CP437 byte")
        << c.name;
  }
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
    // A first read of 0 announces an extended key, and only then is there a second half to fetch.
    // Ctrl-C gives 0 and 45, the Alt-X code, where commands work, and a plain 27, Esc, in a
    // question.
    if (read[0] == 0) read.push_back(GetKey());
    EXPECT_EQ(read, c.read) << c.name;
  }
}

TEST(KeyValues, TwoReadsMakeOneKeyThatNamesItself) {
  struct Case {
    const char* name;
    std::string typed;  // as the memory console takes it
    Key key;
    const char* shown;
  } cases[] = {
      {"letter", "a", Key::Character('a'), "a"},
      {"plus", "+", Key::Character('+'), "+"},
      {"Enter", "\r", Keys::Enter, "Enter"},
      {"Esc", "\x1b", Keys::Escape, "Esc"},
      {"Tab", "\t", Keys::Tab, "Tab"},
      {"Space", " ", Keys::Space, "Space"},
      {"Backspace", "\b", Keys::Backspace, "Backspace"},
      {"control", "\x01", Key::Character(1), "Ctrl-A"},
      {"F1", std::string("\0\x3b", 2), Keys::F1, "F1"},
      {"F10", std::string("\0\x44", 2), Key::Extended(68), "F10"},
      {"Up", std::string("\0\x48", 2), Keys::Up, "Up"},
      {"Shift-Tab", std::string("\0\x0f", 2), Keys::ShiftTab, "Shift-Tab"},
      {"Alt-X", std::string("\0\x2d", 2), Key::Alt('x'), "Alt-X"},
      {"Alt-U", std::string("\0\x16", 2), Key::Alt('U'), "Alt-U"},
      {"unnamed extended", std::string("\0\x09", 2), Key::Extended(9), "Extended-9"},
  };
  for (const Case& c : cases) {
    UseMemoryConsole(25);
    PushKeys(c.typed);
    const Key read = ReadKey();
    EXPECT_EQ(read, c.key) << c.name;
    EXPECT_EQ(read.Name(), c.shown) << c.name;
    // The key is reached by two routes that must agree: ReadKey from the queue and FromReads from
    // the raw halves. Plain keys pass 0 as the second half.
    EXPECT_EQ(Key::FromReads(c.typed[0], c.typed.size() > 1 ? c.typed[1] : 0), c.key) << c.name;
  }
  EXPECT_NE(Key::Alt('X'), Key::Character('X'));
  EXPECT_NE(Key::Alt('A'), Key::Alt('B'));
  EXPECT_EQ(Key::Alt('C').AltLetter(), 'C');
  EXPECT_EQ(Keys::F1.AltLetter(), 0);
  EXPECT_EQ(Key::Character('s').Upper(), Key::Character('S'));
  EXPECT_EQ(Key::Character('1').Upper(), Key::Character('1'));
  EXPECT_EQ(Key::Alt('s').Upper(), Key::Alt('S'));
}

TEST(KeyValues, CommandKeysAndTheTwoReadsAgree) {
  UseMemoryConsole(25);
  // The same byte is queued twice: the command read turns it into Alt-X, the plain read into
  // Escape.
  PushKeys("\x03\x03");
  EXPECT_EQ(ReadCommandKey(), Key::Alt('X'));
  EXPECT_EQ(ReadKey(), Keys::Escape);
  // A key whose first half GetKey gave: the next read of either kind finishes it.
  PushKeys(std::string("\0\x50" "b", 3));
  EXPECT_EQ(GetKey(), 0);
  EXPECT_EQ(GetKey(), ScanCode::Down);
  EXPECT_EQ(ReadKey(), Key::Character('b'));
  PushExtendedKey(ScanCode::Down);
  EXPECT_EQ(GetKey(), 0);
  // GetKey has already taken the 0, so ReadKey must know that and treat 80 as a scan code; on its
  // own that byte would be the letter P.
  EXPECT_EQ(ReadKey(), Keys::Down);
}

TEST(KeyTables, TheFirstRowThatTakesTheKeyWins) {
  // Order decides: x is a letter, so the second row takes it and the third, though it names x,
  // never applies. Alt-X and the digit 1 match no row and give a null pointer.
  constexpr KeyBinding<int> table[] = {
      {Keys::Enter, 1, "enter"},
      {Key::AnyLetter(), 2, "letters"},
      {Key::Character('x'), 3, "never reached"},
      {Keys::F1, 4, ""},
  };
  EXPECT_EQ(FindBinding(table, Keys::Enter)->command, 1);
  EXPECT_EQ(FindBinding(table, Key::Character('x'))->command, 2);
  EXPECT_EQ(FindBinding(table, Key::Character('Q'))->command, 2);
  EXPECT_EQ(FindBinding(table, Keys::F1)->command, 4);
  EXPECT_EQ(FindBinding(table, Key::Alt('X')), nullptr);
  EXPECT_EQ(FindBinding(table, Key::Character('1')), nullptr);
  const std::vector<KeyGist> gists = KeyGists(table);
  // The F1 row has an empty gist and is left out, hence three entries from four rows. The
  // unreachable row is still listed.
  ASSERT_EQ(gists.size(), 3u);
  EXPECT_EQ(gists[1].key.Name(), "A-Z");
  EXPECT_EQ(gists[2].gist, "never reached");
}

TEST(Monochrome, HighlightsAndMarksShowInReverse) {
  // The background alone does not decide: on background 0, foreground 7 is plain while 4 is
  // marked.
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
