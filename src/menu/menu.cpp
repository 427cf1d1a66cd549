#include "menu/menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "wio/wio.h"

namespace {

constexpr size_t longestItem = 80;

struct MenuHooks {
  GlobalKeyHandler globalKey = nullptr;
  HelpHandler help = nullptr;
  ResizeHandler resized = nullptr;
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

// One run of PickOne: the items, the selection, and the chosen item once one is chosen.
struct MenuRun {
  const std::vector<std::string>& items;
  int16_t helpTopic;
  uint16_t selected = 1;
  uint16_t result = 0;
  uint16_t Last() const { return static_cast<uint16_t>(items.size()); }
};

// What a key does in a menu; true ends the menu with `result`.
using MenuCommand = bool (*)(MenuRun& run, Key key);

bool Choose(MenuRun& run, Key) {
  run.result = run.selected;
  return true;
}
bool Cancel(MenuRun&, Key) { return true; }
bool First(MenuRun& run, Key) {
  run.selected = 1;
  return false;
}
bool Last(MenuRun& run, Key) {
  run.selected = run.Last();
  return false;
}
bool Previous(MenuRun& run, Key) {
  run.selected = std::max<uint16_t>(run.selected - 1, 1);
  return false;
}
bool Next(MenuRun& run, Key) {
  run.selected = std::min<uint16_t>(run.selected + 1, run.Last());
  return false;
}
bool Help(MenuRun& run, Key) {
  CallHelp(run.helpTopic);
  return false;
}
// An item's hot key chooses it at once; a key that is none does nothing.
bool ChooseItemOfKey(MenuRun& run, Key key) {
  run.result = ItemOfKey(run.items, key.character());
  return run.result != 0;
}
bool HandToGlobalKeys(MenuRun&, Key key) {
  CallGlobalKey(key, menuContext);
  return false;
}

constexpr KeyBinding<MenuCommand> menuKeys[] = {
    {Keys::Enter, Choose, "choose the highlighted item"},
    {Keys::Space, Choose, "choose the highlighted item"},
    {Key::Character('+'), Choose, "choose the highlighted item"},
    {Keys::Escape, Cancel, "leave the menu"},
    {Keys::Home, First, "first item"},
    {Keys::PgUp, First, "first item"},
    {Keys::End, Last, "last item"},
    {Keys::PgDn, Last, "last item"},
    {Keys::Up, Previous, "previous item"},
    {Keys::Down, Next, "next item"},
    {Keys::F1, Help, "help on the menu"},
    {Key::AnyLetter(), ChooseItemOfKey, "choose the item of that first letter"},
};

// Keys without a row: the other extended keys are the Alt-key commands' and every other
// character may be an item's hot key.
MenuCommand CommandOf(Key key) {
  if (const KeyBinding<MenuCommand>* row = FindBinding(menuKeys, key)) return row->command;
  return key.IsExtended() ? HandToGlobalKeys : ChooseItemOfKey;
}

void FollowResize() {
  if (Hooks().resized) Hooks().resized();
}

}  // namespace

std::vector<KeyGist> MenuKeys() { return KeyGists(menuKeys); }

uint16_t PickOne(std::string_view itemText, int16_t helpTopic) {
  const std::vector<std::string> items = SplitItems(itemText);
  const uint16_t last = static_cast<uint16_t>(items.size());
  size_t longest = 0;
  for (const std::string& item : items) longest = std::max(longest, item.size());

  // The menu is hidden when PickOne returns; output goes back where it went before.
  OutputScope scope;
  Window menu = MenuWindow();
  ConsoleWindow place = QueryWindow(menu);
  MoveWindow(menu, place.left, place.top, static_cast<int16_t>(place.left + longest + 1),
             static_cast<int16_t>(place.top + last + 1));
  SelectOutput(menu);
  for (uint16_t i = 1; i <= last; ++i) DrawItem(items[i - 1], i);

  MenuRun run{items, helpTopic};
  for (;;) {
    // A resize an Alt window saw while it waited, then one while this key was awaited.
    FollowResize();
    RaiseWindow(menu);
    DrawHighlighted(menu, items[run.selected - 1], run.selected);
    const Key key = ReadCommandKey();
    FollowResize();
    SelectOutput(menu);
    DrawItem(items[run.selected - 1], run.selected);
    HideWindow(menu);
    if (CommandOf(key)(run, key)) break;
  }
  return run.result;
}

void SetGlobalKeyHandler(GlobalKeyHandler handler) { Hooks().globalKey = handler; }

bool CallGlobalKey(Key key, uint8_t context) {
  return Hooks().globalKey ? Hooks().globalKey(key, context) : false;
}

void SetHelpHandler(HelpHandler handler) { Hooks().help = handler; }

void SetResizeHandler(ResizeHandler handler) { Hooks().resized = handler; }

void CallHelp(int16_t topic) {
  if (Hooks().help) Hooks().help(topic);
}
