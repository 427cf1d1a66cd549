#pragma once

// State and helpers shared by the display module's files.

#include <cstdint>
#include <string>

#include "wio/wio.h"

namespace display_internal {

// The display's windows, each opened on first use.
struct DisplayState {
  Window nameLine = nullptr;
  Window totalPoints = nullptr;
  Window attributes = nullptr;
  Window encumbrance = nullptr;
  Window description = nullptr;
  Window pointSummary = nullptr;
  Window armor = nullptr;
  Window memoryUsage = nullptr;
  Window reminder = nullptr;
};
DisplayState& State();


}  // namespace display_internal
