#pragma once

#include <cstddef>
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
template <typename Action>
struct MenuRow {
  std::string_view label;
  Action action;
};
using MenuEntry = MenuRow<void (*)()>;

// The labels of a table joined into PickOne's items text.
template <typename Action>
std::string MenuItems(std::span<const MenuRow<Action>> rows) {
  std::string items;
  for (const MenuRow<Action>& row : rows) {
    if (!items.empty()) items += ',';
    items += row.label;
  }
  return items;
}
// PickOne over a table; the chosen row, or null when the menu was cancelled.
template <typename Action>
const MenuRow<Action>* PickRow(std::span<const MenuRow<Action>> rows, int16_t helpTopic) {
  const uint16_t choice = PickOne(MenuItems(rows), helpTopic);
  return choice == 0 || choice > rows.size() ? nullptr : &rows[choice - 1];
}
template <typename Action, std::size_t size>
const MenuRow<Action>* PickRow(const MenuRow<Action> (&rows)[size], int16_t helpTopic) {
  return PickRow(std::span<const MenuRow<Action>>(rows), helpTopic);
}
inline const MenuEntry* PickEntry(std::span<const MenuEntry> entries, int16_t helpTopic) {
  return PickRow(entries, helpTopic);
}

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

// Follows a terminal resize on the screen under the menu, installed once that screen is up;
// PickOne calls it before each key it awaits and after each, before the key acts.
using ResizeHandler = void (*)();
void SetResizeHandler(ResizeHandler handler);
