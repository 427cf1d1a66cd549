#pragma once

#include <cstdint>

// The fixed colour table: pairs of text colour (0..15) and background colour (0..7).
namespace Profile {
inline constexpr uint8_t screenFore = 15, screenBack = 0;
inline constexpr uint8_t helpFore = 15, helpBack = 1;
inline constexpr uint8_t noteFore = 14, noteBack = 0;
inline constexpr uint8_t alertFore = 15, alertBack = 4;
inline constexpr uint8_t frameFore = 7, frameBack = 0;
}  // namespace Profile
