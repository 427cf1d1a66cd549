#pragma once

// Keys as values, and the key tables of the screens: one row per binding (key, command, the
// gist the README gives for it), so that what a screen does and what it documents cannot drift.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Scan codes of the extended keys (GetKey returns 0, then one of these).
namespace ScanCode {
inline constexpr char F1 = 59, Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                      Down = 80, PgDn = 81, ShiftTab = 15, Insert = 82, Delete = 83;
inline constexpr char AltX = 45, AltS = 31, AltP = 25, AltM = 50, AltE = 18, AltD = 32,
                      AltC = 46, AltH = 35, AltA = 30, AltU = 22, AltR = 19;
}  // namespace ScanCode

// Character codes of the keys that are no extended keys.
namespace KeyCode {
inline constexpr char backspace = 8, tab = 9, enter = 13, escape = 27;
}  // namespace KeyCode

// PC scan codes of the letter keys, 'A' to 'Z' (Alt and a letter gives the letter's).
inline constexpr char letterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                             49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// One key press: a character (Enter, Esc, Tab and Backspace by their codes) or an extended key,
// which is a named special key (F1, the cursor keys, ...) or Alt and a letter. The console makes
// it once from the PC's two reads; screens compare keys by value.
class Key {
 public:
  constexpr Key() = default;
  static constexpr Key Character(char c) { return Key(c, 0); }
  // An extended key by its PC scan code.
  static constexpr Key Extended(char scanCode) { return Key(0, scanCode); }
  // Alt and a letter of either case.
  static constexpr Key Alt(char letter) {
    const Key folded = Character(letter).Upper();
    return folded.IsLetter() ? Extended(letterScanCodes[folded.character_ - 'A']) : Key();
  }
  // The key of the two reads: a character, or 0 followed by a scan code.
  static constexpr Key FromReads(char first, char second) {
    return first != 0 ? Character(first) : Extended(second);
  }
  // Stands in a key table for every letter, a to z and A to Z; no key is it.
  static constexpr Key AnyLetter() {
    Key key;
    key.anyLetter_ = true;
    return key;
  }

  constexpr bool IsExtended() const { return character_ == 0; }
  // The character, 0 for an extended key.
  constexpr char character() const { return character_; }
  // The scan code, 0 for a character.
  constexpr char scanCode() const { return scanCode_; }
  constexpr bool IsLetter() const {
    return (character_ >= 'a' && character_ <= 'z') || (character_ >= 'A' && character_ <= 'Z');
  }
  // The letter of Alt and a letter, upper case; 0 for every other key.
  constexpr char AltLetter() const {
    if (!IsExtended()) return 0;
    for (int i = 0; i < 26; ++i)
      if (letterScanCodes[i] == scanCode_) return static_cast<char>('A' + i);
    return 0;
  }
  // a to z folded to upper case; every other key stays.
  constexpr Key Upper() const {
    if (character_ < 'a' || character_ > 'z') return *this;
    return Character(static_cast<char>(character_ - 'a' + 'A'));
  }
  // Whether a table row of this key takes the key pressed.
  constexpr bool Takes(Key pressed) const {
    return anyLetter_ ? pressed.IsLetter() : *this == pressed;
  }
  // The key as help and the README name it: "F1", "Alt-X", "Enter", "Esc", "Space", "+".
  std::string Name() const;

  constexpr bool operator==(const Key&) const = default;

 private:
  constexpr Key(char character, char scanCode) : character_(character), scanCode_(scanCode) {}
  char character_ = 0;
  char scanCode_ = 0;
  bool anyLetter_ = false;
};

// The keys the screens bind by name.
namespace Keys {
inline constexpr Key Enter = Key::Character(KeyCode::enter),
                     Escape = Key::Character(KeyCode::escape), Tab = Key::Character(KeyCode::tab),
                     Space = Key::Character(' '), Backspace = Key::Character(KeyCode::backspace);
inline constexpr Key F1 = Key::Extended(ScanCode::F1), Home = Key::Extended(ScanCode::Home),
                     End = Key::Extended(ScanCode::End), Up = Key::Extended(ScanCode::Up),
                     Down = Key::Extended(ScanCode::Down), PgUp = Key::Extended(ScanCode::PgUp),
                     PgDn = Key::Extended(ScanCode::PgDn), Left = Key::Extended(ScanCode::Left),
                     Right = Key::Extended(ScanCode::Right),
                     ShiftTab = Key::Extended(ScanCode::ShiftTab);
}  // namespace Keys

// One row of a screen's key table: the key, what it does, and its gist in the README (empty
// for a key the README leaves out).
template <typename Command>
struct KeyBinding {
  Key key;
  Command command;
  std::string_view gist;
};

// The first row of the table that takes the key; null when none does.
template <typename Command>
constexpr const KeyBinding<Command>* FindBinding(std::span<const KeyBinding<Command>> table,
                                                 Key key) {
  for (const KeyBinding<Command>& row : table)
    if (row.key.Takes(key)) return &row;
  return nullptr;
}
template <typename Command, std::size_t size>
constexpr const KeyBinding<Command>* FindBinding(const KeyBinding<Command> (&table)[size],
                                                 Key key) {
  return FindBinding(std::span<const KeyBinding<Command>>(table), key);
}

// A documented row of a key table, without its command.
struct KeyGist {
  Key key;
  std::string_view gist;
};
// The rows of a table that have a gist, in table order.
template <typename Command>
std::vector<KeyGist> KeyGists(std::span<const KeyBinding<Command>> table) {
  std::vector<KeyGist> gists;
  for (const KeyBinding<Command>& row : table)
    if (!row.gist.empty()) gists.push_back({row.key, row.gist});
  return gists;
}
template <typename Command, std::size_t size>
std::vector<KeyGist> KeyGists(const KeyBinding<Command> (&table)[size]) {
  return KeyGists(std::span<const KeyBinding<Command>>(table));
}
