#pragma once

// How the terminal back end reads keys and draws cells: code page 437, the PC keys of terminal
// input and the monochrome marks (the console's own, public so that they can be tested alone).

#include <cstdint>
#include <optional>

namespace wio {

// A key as the PC keyboard gives it: a character, or 0 with the scan code of an extended key.
struct PcKey {
  char character = 0;
  char scanCode = 0;
  bool operator==(const PcKey&) const = default;
};

// Key decoding of the terminal back end.
// The PC key of a curses function-key code (KEY_UP, KEY_F(1), ...); none when it has none.
std::optional<PcKey> DecodeFunctionKey(int cursesKey);
// The Alt key of a character that followed Esc; none when it is not a letter.
std::optional<PcKey> DecodeAltKey(char32_t typed);
// A typed character: Enter 13, Backspace 8, other characters as their CP437 byte; none for
// the flow-control keys Ctrl-S and Ctrl-Q.
std::optional<PcKey> DecodeCharacter(char32_t typed);
// Whether a typed character is refused because code page 437 has no form for it (ø, €): the
// terminal back end answers it with a beep, so it does not vanish without a sign.
bool HasNoCodePageForm(char32_t typed);
// Whether a cell in these colours is drawn in reverse video and bold without colours: the
// highlighted rows and the marks.
bool MarkedInMonochrome(uint8_t foreground, uint8_t background);

}  // namespace wio
