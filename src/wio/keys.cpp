/*
 * Turns what curses reads into the PC's key pairs: a character with scan code 0, or 0 followed by
 * a scan code. The terminal's key loop picks the decoder by how the input came: a curses key code,
 * a character right after Esc, or a plain character. An empty result means the decoder has no key
 * for that input.
 */
#include "wio/internal.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace wio {
namespace {

constexpr PcKey Extended(char scanCode) { return PcKey{0, scanCode}; }

constexpr char32_t ctrlQ = 17, ctrlS = 19;

}  // namespace

std::optional<PcKey> DecodeFunctionKey(int cursesKey) {
  // F1 to F10 have consecutive scan codes: KEY_F(3) gives 59 + 2 = 61.
  if (cursesKey >= KEY_F(1) && cursesKey <= KEY_F(10))
    return Extended(static_cast<char>(59 + (cursesKey - KEY_F(1))));
  switch (cursesKey) {
    case KEY_F(11): return Extended(static_cast<char>(133));
    case KEY_F(12): return Extended(static_cast<char>(134));
    case KEY_UP: return Extended(72);
    case KEY_DOWN: return Extended(80);
    case KEY_LEFT: return Extended(75);
    case KEY_RIGHT: return Extended(77);
    case KEY_PPAGE: return Extended(73);
    case KEY_NPAGE: return Extended(81);
    case KEY_HOME: return Extended(71);
    case KEY_END: return Extended(79);
    case KEY_IC: return Extended(82);
    case KEY_DC: return Extended(83);
    case KEY_BTAB: return Extended(15);
    case KEY_ENTER: return PcKey{13, 0};
    case KEY_BACKSPACE: return PcKey{8, 0};
    default: return std::nullopt;
  }
}

// Both cases share a scan code: 'x' and 'X' give index 23, so 45.
std::optional<PcKey> DecodeAltKey(char32_t typed) {
  if (typed >= 'a' && typed <= 'z') return Extended(letterScanCodes[typed - 'a']);
  if (typed >= 'A' && typed <= 'Z') return Extended(letterScanCodes[typed - 'A']);
  return std::nullopt;
}

std::optional<PcKey> DecodeCharacter(char32_t typed) {
  switch (typed) {
    case '\r':
    case '\n': return PcKey{13, 0};
    case 127:
    case 8: return PcKey{8, 0};
    default: break;
  }
  // A 0 would read as the start of an extended key. Ctrl-S and Ctrl-Q, typed from the habit of
  // flow control, do nothing.
  if (typed == 0 || typed == ctrlS || typed == ctrlQ) return std::nullopt;
  if (typed < 0x20) return PcKey{static_cast<char>(typed), 0};
  std::optional<unsigned char> byte = UnicodeToCp437(typed);
  if (!byte) return std::nullopt;
  return PcKey{static_cast<char>(*byte), 0};
}

// Tells characters dropped for want of a CP437 form from those ignored on purpose, so that the
// terminal beeps only for the first kind.
bool HasNoCodePageForm(char32_t typed) {
  return typed >= 0x20 && typed != 127 && !UnicodeToCp437(typed);
}

}  // namespace wio
