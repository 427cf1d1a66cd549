#pragma once

// State and helpers shared by the browser's files.

#include <cstdint>
#include <string>
#include <string_view>

#include "symlist/symlist.h"
#include "tables/tables.h"

namespace symlist_internal {

// The three lists of a kind; the index into a window set.
enum ListMode : uint8_t { availableMode = 0, categoryMode = 1, takenMode = 2 };

// The kinds that share one place on the screen.
enum KindGroup : uint8_t { advantageGroup = 0, skillGroup, equipmentGroup, modifierGroup };
inline constexpr int kindGroupCount = 4;

struct SymlistState {
  bool windowsOpen = false;
  Window lists[kindGroupCount][3] = {};
  Window detail = nullptr;
  Window backdrop = nullptr;
  Symbol* modifiedSymbol = nullptr;
  TakenItem* modifiedTaken = nullptr;
  void (*totalPoints)() = nullptr;
  void (*attributesPanel)() = nullptr;
  void (*editScreen)() = nullptr;
};
SymlistState& State();

// Opens every list window on first use.
void OpenListWindows();
// The group of a kind; false for kinds without windows.
bool GroupOf(SymbolKind kind, KindGroup& group);

// The value with the decimals, right-aligned in the width (as WriteReal).
std::string FixedText(float value, int16_t decimals, int16_t width = 0);
// Text right-aligned in at least the width.
std::string RightText(std::string_view text, int16_t width);
// Text cut or padded to exactly the width.
std::string FieldOf(std::string_view text, int16_t width);

// The text of a list line.
std::string OfferedLine(const Symbol* symbol);
std::string TakenLine(const TakenItem* item);

}  // namespace symlist_internal
