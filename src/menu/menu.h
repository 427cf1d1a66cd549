#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wio/key.h"

// The pick-one menu: items "K-Text,K-Text,..."; 0 when cancelled, else the 1-based item number.
uint16_t PickOne(std::string_view items, int16_t helpTopic);

// One row of a menu table: the label PickOne shows ("K-Text", hot key first) and what
// choosing it does.
struct MenuEntry {
  std::string_view label;
  void (*action)();
};
// The labels of a table joined into PickOne's items text.
std::string MenuItems(std::span<const MenuEntry> entries);
// PickOne over a table; the chosen entry, or null when the menu was cancelled.
const MenuEntry* PickEntry(std::span<const MenuEntry> entries, int16_t helpTopic);

// The context the menus give the Alt-key commands.
inline constexpr uint8_t menuContext = 13;
// The documented rows of PickOne's key table.
std::vector<KeyGist> MenuKeys();

// The Alt-key commands, installed by the edit commands; PickOne hands unknown extended keys
// to it with menuContext. Returns false like the edit commands' GlobalKey.
using GlobalKeyHandler = bool (*)(Key key, uint8_t context);
void SetGlobalKeyHandler(GlobalKeyHandler handler);
bool CallGlobalKey(Key key, uint8_t context);

// The help viewer the menu calls on F1, installed by the help module.
using HelpHandler = void (*)(int16_t topic);
void SetHelpHandler(HelpHandler handler);
void CallHelp(int16_t topic);
