/*
 * Runs a pop-up menu in the menu window and returns the chosen item's number. PickOne splits the
 * item text, sizes the window, then loops: show, highlight, read a key, hide, act. PickEntry puts
 * a table of entries on top by joining the labels and mapping the number back. Help and Alt-key
 * commands are reached through two handlers kept in one shared record, and a handler that is not
 * installed is skipped.
 */
#include "menu/menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "wio/wio.h"

namespace {

constexpr size_t longestItem = 80;
// The context PickOne gives the Alt-key commands.
constexpr uint8_t menuContext = 13;

struct MenuHooks {
  GlobalKeyHandler globalKey = nullptr;
  HelpHandler help = nullptr;
};

MenuHooks& Hooks() {
  static MenuHooks hooks;
  return hooks;
}

// Returns at least one item, even for empty text, so PickOne can index the first. An item over 80
// characters is cut, but the search still resumes after its comma.
std::vector<std::string> SplitItems(std::string_view items) {
  std::vector<std::string> result;
  for (;;) {
    size_t comma = items.find(',');
    result.emplace_back(items.substr(0, std::min(comma, longestItem)));
    if (comma == std::string_view::npos) return result;
    items.remove_prefix(comma + 1);
  }
}


void DrawItem(const std::string& item, uint16_t row) {
  MoveCursor(1, static_cast<int16_t>(row));
  PutText(item);
  ClearLineEnd();
}

// Swaps the window's colours for one row, then restores them. Background colours run only to 7,
// hence the remainder: text colour 15 gives background 7.
void DrawHighlighted(Window menu, const std::string& item, uint16_t row) {
  ConsoleWindow normal = QueryWindow(menu);
  SetTextColour(normal.background);
  SetBackColour(normal.foreground % 8);
  DrawItem(item, row);
  SetTextColour(normal.foreground);
  SetBackColour(normal.background);
}

// The 1-based number of the first item whose hot key is `key` (a-z folded), or 0.
uint16_t ItemOfKey(const std::vector<std::string>& items, char key) {
  // The first match wins, so a later item with the same hot key is reached only by moving the
  // highlight.
  for (size_t i = 0; i < items.size(); ++i)
    if (!items[i].empty() && UpperCase(items[i][0]) == UpperCase(key))
      return static_cast<uint16_t>(i + 1);
  return 0;
}

}  // namespace

uint16_t PickOne(std::string_view itemText, int16_t helpTopic) {
  const std::vector<std::string> items = SplitItems(itemText);
  const uint16_t last = static_cast<uint16_t>(items.size());
  size_t longest = 0;
  for (const std::string& item : items) longest = std::max(longest, item.size());

  Window previous = OutputWindow();
  Window menu = MenuWindow();
  ConsoleWindow place = QueryWindow(menu);
  // With left 10, top 5, a longest item of 12 and 4 items, the right edge is 23 and the bottom 10.
  MoveWindow(menu, place.left, place.top, static_cast<int16_t>(place.left + longest + 1),
             static_cast<int16_t>(place.top + last + 1));
  SelectOutput(menu);
  for (uint16_t i = 1; i <= last; ++i) DrawItem(items[i - 1], i);

  uint16_t selected = 1;
  uint16_t result = 0;
  for (;;) {
    RaiseWindow(menu);
    DrawHighlighted(menu, items[selected - 1], selected);
    char key = GetCommandKey();
    // A zero key announces an extended key, whose scan code is the next one read.
    char scanCode = key == 0 ? GetKey() : 0;
    SelectOutput(menu);
    DrawItem(items[selected - 1], selected);
    // Unhighlighted and hidden before the key is acted on, so help and Alt-key commands run
    // without the menu showing; the next pass raises it again.
    HideWindow(menu);
    if (key == 0) {
      switch (scanCode) {
        case ScanCode::Home:
        case ScanCode::PgUp: selected = 1; break;
        case ScanCode::End:
        case ScanCode::PgDn: selected = last; break;
        // Stops at the first item: 1 - 1 gives 0, which max lifts back to 1.
        case ScanCode::Up: selected = std::max<uint16_t>(selected - 1, 1); break;
        case ScanCode::Down: selected = std::min<uint16_t>(selected + 1, last); break;
        case ScanCode::F1: CallHelp(helpTopic); break;
        default: CallGlobalKey(scanCode, menuContext); break;
      }
      continue;
    }
    if (key == KeyCode::enter || key == ' ' || key == '+') {
      result = selected;
      break;
    }
    if (key == KeyCode::escape) break;
    if (uint16_t match = ItemOfKey(items, key)) {
      result = match;
      break;
    }
  }
  // The menu is hidden now; output goes back where it went before.
  SelectOutput(previous);
  return result;
}

void SetGlobalKeyHandler(GlobalKeyHandler handler) { Hooks().globalKey = handler; }

std::string MenuItems(std::span<const MenuEntry> entries) {
  std::string items;
  for (const MenuEntry& entry : entries) {
    if (!items.empty()) items += ',';
    items += entry.label;
  }
  return items;
}

// Labels must not contain commas, which would shift the item numbers. An empty table still shows
// one blank item; choosing it returns 1, which exceeds size 0 and gives null.
const MenuEntry* PickEntry(std::span<const MenuEntry> entries, int16_t helpTopic) {
  const uint16_t choice = PickOne(MenuItems(entries), helpTopic);
  return choice == 0 || choice > entries.size() ? nullptr : &entries[choice - 1];
}

bool CallGlobalKey(char extendedKey, uint8_t context) {
  return Hooks().globalKey ? Hooks().globalKey(extendedKey, context) : false;
}

void SetHelpHandler(HelpHandler handler) { Hooks().help = handler; }

void CallHelp(int16_t topic) {
  if (Hooks().help) Hooks().help(topic);
}
