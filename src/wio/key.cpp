/*
 * Gives a key a readable name, going from the special to the general: the any-letter key, Alt
 * letters, function keys, the table of named keys, and last a number or the character itself.
 */
#include "wio/key.h"

namespace {

struct NamedKey {
  char scanCode;
  const char* name;
};

// F11 and F12 are listed here because their codes do not follow on from F10's.
constexpr NamedKey namedExtendedKeys[] = {
    {ScanCode::Home, "Home"},     {ScanCode::Up, "Up"},         {ScanCode::PgUp, "PgUp"},
    {ScanCode::Left, "Left"},     {ScanCode::Right, "Right"},   {ScanCode::End, "End"},
    {ScanCode::Down, "Down"},     {ScanCode::PgDn, "PgDn"},     {ScanCode::Insert, "Insert"},
    {ScanCode::Delete, "Delete"}, {ScanCode::ShiftTab, "Shift-Tab"},
    {static_cast<char>(133), "F11"}, {static_cast<char>(134), "F12"},
};

constexpr char firstFunctionKey = ScanCode::F1, functionKeys = 10;

}  // namespace

std::string Key::Name() const {
  if (anyLetter_) return "A-Z";
  if (IsExtended()) {
    if (const char letter = AltLetter()) return std::string("Alt-") + letter;
    if (scanCode_ >= firstFunctionKey && scanCode_ < firstFunctionKey + functionKeys)
      return "F" + std::to_string(scanCode_ - firstFunctionKey + 1);
    for (const NamedKey& named : namedExtendedKeys)
      if (named.scanCode == scanCode_) return named.name;
    // The cast keeps codes from 128 up positive where char is signed.
    return "Extended-" + std::to_string(static_cast<unsigned char>(scanCode_));
  }
  switch (character_) {
    case KeyCode::enter: return "Enter";
    case KeyCode::escape: return "Esc";
    case KeyCode::tab: return "Tab";
    case KeyCode::backspace: return "Backspace";
    case ' ': return "Space";
    default: break;
  }
  const auto code = static_cast<unsigned char>(character_);
  // Enter, Tab and the like are control codes too, so the switch comes first. Code 3 gives '@' +
  // 3, "Ctrl-C".
  if (code < 0x20) return std::string("Ctrl-") + static_cast<char>('@' + code);
  return std::string(1, character_);
}
