// The list browser: builds a list of lines, draws a page, scrolls one row at a time and
// dispatches keys.

#include <algorithm>
#include <string>
#include <vector>

#include "symlist/internal.h"
#include "menu/menu.h"

using namespace symlist_internal;

namespace {

constexpr int firstListRow = 2;
constexpr uint16_t listKindLimit = 13;  // kinds 0..12 can be browsed
constexpr uint16_t findCapacity = 40;

constexpr const char* emptySetMessage =
    "There's nothing to show in that list (it's probably just a placeholder).";
constexpr const char* emptyListMessage = "There's nothing in that category, select another";

// One line of a list: the symbol and, in a taken list, its taken record.
struct Line {
  Symbol* symbol = nullptr;
  TakenItem* taken = nullptr;
  SymbolKind kind = SymbolKind::unknown;
};

bool InSet(KindSet kinds, SymbolKind kind) { return (kinds & KindBit(kind)) != 0; }

bool SingleKind(KindSet kinds) { return kinds != 0 && (kinds & (kinds - 1)) == 0; }


// Whether the symbol's name holds the text, case ignored.
bool NameHolds(const Symbol* symbol, std::string_view text) {
  std::string_view name = symbol->name != nullptr ? symbol->name : "";
  auto same = [](char a, char b) { return UpperCase(a) == UpperCase(b); };
  return std::search(name.begin(), name.end(), text.begin(), text.end(), same) != name.end();
}

// Every offered item of a kind whose name holds the text, in name order. Modifiers are those of
// the groups the item being modified allows.
std::vector<Symbol*> Matches(SymbolKind kind, std::string_view text) {
  std::vector<Symbol*> matches;
  auto consider = [&](const Symbol* category) {
    if (category == nullptr) return;
    for (const SymbolListNode* node = MembersOf(category); node != nullptr; node = node->next)
      if (node->symbol != nullptr && node->symbol->kind == kind && NameHolds(node->symbol, text))
        matches.push_back(node->symbol);
  };
  const Symbol* modified = State().modifiedSymbol;
  if (kind == SymbolKind::modifier && modified != nullptr) {
    for (const CategoryRefNode* node = ExtraCategoriesOf(modified); node != nullptr;
         node = node->next)
      consider(node->symbol);
  } else {
    for (SymbolListNode* node = CategoryList(kind); node != nullptr; node = node->next)
      consider(node->symbol);
  }
  std::sort(matches.begin(), matches.end(), [](const Symbol* a, const Symbol* b) {
    const int order = std::string_view(a->name).compare(b->name);
    return order != 0 ? order < 0 : a < b;
  });
  matches.erase(std::unique(matches.begin(), matches.end()), matches.end());
  return matches;
}

struct Browser;
// The interactive browsers running, outermost first.
std::vector<Browser*> activeBrowsers;

// The running state of one browser call; calls nest, each with its own.
struct Browser {
  bool interactive = false;
  KindSet kinds = 0;
  Symbol* item = nullptr;
  const KeyHandler* handler = nullptr;
  // A found list: the offered side lists these symbols, the taken side the taken items whose
  // names hold findText.
  const std::vector<Symbol*>* found = nullptr;
  std::string findText;
  std::vector<Symbol*> matches;  // what `found` points to in a found list being browsed
  uint32_t generation = 0;  // of the character the lines were collected from

  SymbolKind firstKind = SymbolKind::unknown;  // lowest kind of the set
  SymbolKind kind = SymbolKind::unknown;       // current kind
  bool takenSide = false;
  bool inCategoryMode = false;
  bool categoryWhenBack = false;  // the offered side was left in category mode
  Window window = nullptr;
  Window other = nullptr;
  uint16_t height = 0;  // interior rows of the window

  std::vector<Line> lines;
  size_t current = 0;
  int16_t row = firstListRow;
  Symbol* highlighted = nullptr;
  TakenItem* highlightedTaken = nullptr;

  bool ModifierList() const { return kind == SymbolKind::modifier; }
  ListMode Mode() const {
    return takenSide ? takenMode : inCategoryMode ? categoryMode : availableMode;
  }

  void ChooseWindows();
  void CollectLines();
  bool Build();
  void DrawLine(size_t index, int16_t screenRow, bool highlight);
  void DrawPage(size_t first);
  bool HeightChanged() const;
  void DrawTakenBeside();
  void Refresh();
  void Find();
  bool Start();
  void Header(size_t shown);
  void MoveDown(size_t count);
  void MoveUp(size_t count);
  void Search(char letter);
  bool SwitchSides();
  void AfterHandler();
  void Run();
  void Leave();

  // The commands of the list keys; false ends the browser.
  bool SearchKey(Key key);
  bool LeaveKey(Key key);
  bool FindKey(Key key);
  bool SwitchKey(Key key);
  bool SpaceKey(Key key);
  bool DownKey(Key key);
  bool UpKey(Key key);
  bool PageDownKey(Key key);
  bool PageUpKey(Key key);
  bool EndKey(Key key);
  bool HomeKey(Key key);
  bool HelpKey(Key key);
  bool HandlerKey(Key key);
};

using ListCommand = bool (Browser::*)(Key key);

// The keys of every interactive list; the handler gets every other key.
constexpr KeyBinding<ListCommand> listKeys[] = {
    {Key::AnyLetter(), &Browser::SearchKey, "next item of that first letter"},
    {Keys::Escape, &Browser::LeaveKey, "back to where the list was opened"},
    {Key::Character('/'), &Browser::FindKey, "find items of this kind by name"},
    {Keys::Tab, &Browser::SwitchKey, "between the offered and the taken list"},
    {Keys::ShiftTab, &Browser::SwitchKey, "between the offered and the taken list"},
    {Keys::Left, &Browser::SwitchKey, "between the offered and the taken list"},
    {Keys::Right, &Browser::SwitchKey, "between the offered and the taken list"},
    // The lists take extended code 9 as Tab too; the README leaves it out.
    {Key::Extended(KeyCode::tab), &Browser::SwitchKey, ""},
    {Keys::Space, &Browser::SpaceKey, "the item's details and menu"},
    {Keys::Down, &Browser::DownKey, "next line"},
    {Keys::Up, &Browser::UpKey, "previous line"},
    {Keys::PgDn, &Browser::PageDownKey, "next page"},
    {Keys::PgUp, &Browser::PageUpKey, "previous page"},
    {Keys::End, &Browser::EndKey, "last line"},
    {Keys::Home, &Browser::HomeKey, "first line"},
    {Keys::F1, &Browser::HelpKey, "help on the list"},
};

// F1's topics: category lists, item lists by kind, and the other lists.
constexpr int16_t categoryListTopic = 2, otherListTopic = 12;
struct KindTopic {
  SymbolKind kind;
  int16_t topic;
};
constexpr KindTopic itemListTopics[] = {
    {SymbolKind::advantage, 5}, {SymbolKind::disadvantage, 5}, {SymbolKind::quirk, 6},
    {SymbolKind::skill, 4},     {SymbolKind::spell, 4},        {SymbolKind::equipment, 7},
};

void Browser::ChooseWindows() {
  KindGroup group;
  if (!GroupOf(kind, group)) {
    window = other = nullptr;
    return;
  }
  const auto& set = State().lists[group];
  ListMode offered = inCategoryMode ? categoryMode : availableMode;
  if (takenSide) {
    window = set[takenMode];
    other = set[categoryWhenBack ? categoryMode : availableMode];
  } else {
    window = set[offered];
    other = set[takenMode];
  }
}

// The lines of the current mode over the kinds of the set from the first one; the current
// kind becomes the first kind that has lines.
void Browser::CollectLines() {
  lines.clear();
  generation = CharacterGeneration();
  kind = firstKind;
  for (uint16_t k = static_cast<uint16_t>(firstKind); k < listKindLimit; ++k) {
    SymbolKind each = static_cast<SymbolKind>(k);
    if (!InSet(kinds, each)) continue;
    bool hadLines = !lines.empty();
    if (takenSide) {
      for (TakenNode* node = TheCharacter().taken[k]; node != nullptr; node = node->next) {
        TakenItem* taken = node->item;
        if (taken == nullptr) continue;
        if (item != nullptr && taken->symbol->category != item) continue;
        if (found != nullptr && !NameHolds(taken->symbol, findText)) continue;
        lines.push_back({taken->symbol, taken, each});
      }
    } else if (found != nullptr) {
      if (each == firstKind)
        for (Symbol* symbol : *found) lines.push_back({symbol, nullptr, each});
    } else if (inCategoryMode) {
      if (item != nullptr && each == SymbolKind::modifier) {
        for (const CategoryRefNode* node = ExtraCategoriesOf(item); node != nullptr;
             node = node->next)
          if (node->symbol != nullptr) lines.push_back({node->symbol, nullptr, each});
      } else {
        for (SymbolListNode* node = CategoryList(each); node != nullptr; node = node->next)
          if (node->symbol != nullptr) lines.push_back({node->symbol, nullptr, each});
      }
    } else if (item != nullptr && each == firstKind) {
      // A category's members are listed once, whatever the set holds besides.
      for (const SymbolListNode* node = MembersOf(item); node != nullptr; node = node->next)
        if (node->symbol != nullptr) lines.push_back({node->symbol, nullptr, each});
    }
    if (!hadLines && !lines.empty()) kind = each;
  }
}

// Steps 3-5 of a start: the list, its window cleared on top, the first page.
bool Browser::Build() {
  ChooseWindows();
  if (window == nullptr) return false;
  SelectWindow(window, true);
  height = UsableHeight(window);
  CollectLines();
  current = 0;
  row = firstListRow;
  DrawPage(0);
  return !lines.empty();
}

void Browser::DrawLine(size_t index, int16_t screenRow, bool highlight) {
  SelectOutput(window);
  ConsoleWindow d = QueryWindow(window);
  if (highlight) {
    SetTextColour(d.background);
    SetBackColour(static_cast<uint8_t>(d.foreground & 7));
  }
  MoveCursor(1, screenRow);
  if (index < lines.size()) {
    const Line& line = lines[index];
    PutText(line.taken != nullptr ? TakenLine(line.taken) : OfferedLine(line.symbol));
  }
  ClearLineEnd();
  if (highlight) {
    SetTextColour(d.foreground);
    SetBackColour(d.background);
  }
}

void Browser::Header(size_t shown) {
  std::string text = std::to_string(shown) + " of " + std::to_string(lines.size()) + " ";
  if (SingleKind(kinds)) {
    if (found != nullptr)
      text += "Found: " + findText + " ";
    else if (item != nullptr)
      text += SymbolDisplayName(item) + " ";
    else if (inCategoryMode && !takenSide)
      text += std::string(kindNames[static_cast<int>(kind)]) + " categories ";
    else
      text += std::string(kindNames[static_cast<int>(kind)]) + "s ";
  }
  text += "shown";
  SelectOutput(window);
  MoveCursor(1, 1);
  PutText(text);
  ClearLineEnd();
}

// The page whose first line is `first`.
void Browser::DrawPage(size_t first) {
  size_t shown = 0;
  for (int16_t r = firstListRow; r <= static_cast<int16_t>(height); ++r) {
    size_t index = first + static_cast<size_t>(r - firstListRow);
    if (index >= lines.size()) break;
    DrawLine(index, r, false);
    ++shown;
  }
  Header(shown);
}

// The terminal was resized while a nested list ran: the window has another height.
bool Browser::HeightChanged() const {
  if (window == nullptr) return false;
  const ConsoleWindow d = QueryWindow(window);
  return d.bottom - d.top + (d.framed ? -1 : 1) != static_cast<int>(height);
}

void Browser::MoveDown(size_t count) {
  for (; count > 0 && current + 1 < lines.size(); --count) {
    ++current;
    if (row < static_cast<int16_t>(height)) {
      ++row;
      continue;
    }
    SelectOutput(window);
    MoveCursor(1, firstListRow);
    DeleteRow();
    DrawLine(current, row, false);
  }
}

void Browser::MoveUp(size_t count) {
  for (; count > 0 && current > 0; --count) {
    --current;
    if (row > firstListRow) {
      --row;
      continue;
    }
    SelectOutput(window);
    MoveCursor(1, firstListRow);
    InsertRow();
    DrawLine(current, row, false);
  }
}

void Browser::Search(char letter) {
  letter = UpperCase(letter);
  size_t n = lines.size();
  for (size_t step = 1; step <= n; ++step) {
    size_t index = (current + step) % n;
    if (UpperCase(lines[index].symbol->name[0]) != letter) continue;
    if (index > current) MoveDown(index - current);
    else MoveUp(current - index);
    return;
  }
}

// Exchanges the sides; false when neither side has lines.
bool Browser::SwitchSides() {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!takenSide) {
      categoryWhenBack = inCategoryMode;
      inCategoryMode = false;
    } else {
      inCategoryMode = categoryWhenBack;
    }
    takenSide = !takenSide;
    if (Build()) return true;
  }
  return false;
}

void Browser::Leave() {
  HideWindow(window);
  SortTaken(kind);
  if (inCategoryMode && !takenSide) return;
  if (ModifierList()) {
    LowerWindowBeneath(DetailWindow(), MainScreen());
    HideWindow(DetailWindow());
  } else {
    BrowseList(false, kinds, nullptr, {});
  }
}

void Browser::AfterHandler() {
  SymlistState& state = State();
  if (state.totalPoints != nullptr) state.totalPoints();
  switch (kind) {
    // Every kind whose screen leaves the panel in view: whatever it gives (bonuses, attribute
    // changes, a package's equipment) shows at once.
    case SymbolKind::advantage:
    case SymbolKind::disadvantage:
    case SymbolKind::quirk:
    case SymbolKind::skill:
    case SymbolKind::spell:
    case SymbolKind::package:
      if (state.attributesPanel != nullptr) state.attributesPanel();
      break;
    case SymbolKind::equipment: EquipmentStatusLine(); break;
    case SymbolKind::modifier:
      if (state.modifiedSymbol != nullptr && state.modifiedSymbol->kind == SymbolKind::equipment)
        EquipmentStatusLine();
      break;
    default: break;
  }
  if (!takenSide) {
    SortTaken(kind);
    if (!ModifierList()) DrawTakenBeside();
    return;
  }
  TakenItem* still = FindTaken(highlighted, kind);
  if (still != nullptr) {
    // Items given or dropped along the way change the list without a redraw.
    CollectLines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].taken == still) current = i;
    if (current >= lines.size()) current = lines.size() - 1;
    SelectWindow(window, false);
    DrawLine(current, row, false);
    return;
  }
  if (!Build()) SwitchSides();
}

// The taken list beside the offered side, holding what this list holds.
void Browser::DrawTakenBeside() {
  if (found == nullptr) {
    BrowseList(false, kinds, item, {});
    return;
  }
  Browser taken;
  taken.kinds = kinds;
  taken.found = found;
  taken.findText = findText;
  taken.Start();
}

// Collects and draws the list again for a character that was replaced, keeping the cursor on
// its line where that line is still there; draws the windows beside it too.
void Browser::Refresh() {
  if (window == nullptr) return;
  if (firstKind == SymbolKind::equipment) {
    RaiseWindow(EquipmentBackdrop());
    EquipmentStatusLine();
    RaiseWindow(State().lists[equipmentGroup][takenMode]);
  }
  if (!takenSide && !ModifierList()) DrawTakenBeside();
  if (takenSide && other != nullptr && other != window && !QueryWindow(other).hidden)
    RaiseWindow(other);
  Symbol* kept = current < lines.size() ? lines[current].symbol : nullptr;
  const size_t above = static_cast<size_t>(row - firstListRow);
  SelectWindow(window, true);
  height = UsableHeight(window);
  CollectLines();
  if (lines.empty()) {
    DrawPage(0);
    if (takenSide) SwitchSides();
    return;
  }
  size_t index = std::min(current, lines.size() - 1);
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].symbol == kept) index = i;
  // The current line keeps its row, or takes the last one when the window got shorter.
  const size_t rowsBelowHeader = height > firstListRow ? height - firstListRow : 0;
  const size_t first = index - std::min({index, above, rowsBelowHeader});
  current = index;
  row = static_cast<int16_t>(firstListRow + (index - first));
  DrawPage(first);
}

// "/": asks for a text and browses the offered items of the current kind that hold it; Esc
// comes back here. In a found list the new one takes its place, so that Esc from any of them
// comes back to where the first search began.
void Browser::Find() {
  std::string text;
  if (!AskStringUnlessEscaped("Find: ", text, findCapacity) || text.empty()) return;
  std::vector<Symbol*> hits = Matches(kind, text);
  if (hits.empty()) {
    ShowNote("Nothing matches \"" + text + "\"");
    return;
  }
  if (found != nullptr) {
    matches = std::move(hits);
    findText = text;
    takenSide = categoryWhenBack = false;
    if (!ModifierList()) DrawTakenBeside();
    Build();
    return;
  }
  Browser list;
  list.interactive = true;
  list.kinds = KindBit(kind);
  list.handler = handler;
  list.matches = std::move(hits);
  list.found = &list.matches;
  list.findText = text;
  if (!ModifierList()) list.DrawTakenBeside();
  list.Start();
  Refresh();
}

bool Browser::SearchKey(Key key) {
  Search(key.character());
  return true;
}

bool Browser::LeaveKey(Key) {
  Leave();
  return false;
}

bool Browser::FindKey(Key) {
  Find();
  return true;
}

// Modifier lists have no sides to switch.
bool Browser::SwitchKey(Key) { return ModifierList() || SwitchSides(); }

bool Browser::SpaceKey(Key key) {
  const bool details = !inCategoryMode;
  if (details) ShowItemDetails(highlighted, highlightedTaken, row, height);
  const bool changed = (*handler)(key, highlighted);
  if (details) {
    LowerWindowBeneath(DetailWindow(), MainScreen());
    HideWindow(DetailWindow());
  }
  if (changed) AfterHandler();
  return true;
}

bool Browser::DownKey(Key) {
  MoveDown(1);
  return true;
}

bool Browser::UpKey(Key) {
  MoveUp(1);
  return true;
}

bool Browser::PageDownKey(Key) {
  MoveDown(height > 2 ? height - 2u : 0u);
  return true;
}

bool Browser::PageUpKey(Key) {
  MoveUp(height > 2 ? height - 2u : 0u);
  return true;
}

bool Browser::EndKey(Key) {
  MoveDown(lines.size() - 1);
  return true;
}

bool Browser::HomeKey(Key) {
  MoveUp(lines.size() - 1);
  return true;
}

bool Browser::HelpKey(Key) {
  int16_t topic = otherListTopic;
  if (inCategoryMode) {
    topic = categoryListTopic;
  } else {
    for (const KindTopic& each : itemListTopics)
      if (each.kind == kind) topic = each.topic;
  }
  CallHelp(topic);
  return true;
}

bool Browser::HandlerKey(Key key) {
  if ((*handler)(key, highlighted)) AfterHandler();
  return true;
}

// A resize the terminal has seen and the console not yet followed: the edit screen and every
// open list are laid out for the new height.
void FollowTerminalSize() {
  if (!AdoptTerminalSize()) return;
  if (State().editScreen != nullptr) State().editScreen();
  RedrawBrowsers();
}

void Browser::Run() {
  for (;;) {
    // One a window over the list saw while it waited (an Alt key's) is followed before the
    // list waits again.
    FollowTerminalSize();
    if (generation != CharacterGeneration() || HeightChanged()) Refresh();
    if (lines.empty()) {
      HideWindow(window);
      return;
    }
    SelectWindow(window, false);
    height = UsableHeight(window);
    const Line& line = lines[current];
    highlighted = line.symbol;
    highlightedTaken = takenSide ? line.taken : FindTaken(line.symbol, line.symbol->kind);
    if (ModifierList() && !inCategoryMode)
      ShowItemDetails(highlighted, highlightedTaken, row, height);
    DrawLine(current, row, true);
    const Key key = ReadCommandKey();
    DrawLine(current, row, false);
    // A resize while the key was awaited: every open list, not only this one, is laid out for
    // the new height before the key acts.
    FollowTerminalSize();
    const KeyBinding<ListCommand>* binding = FindBinding(listKeys, key);
    if (!(this->*(binding != nullptr ? binding->command : &Browser::HandlerKey))(key)) return;
  }
}


// Shows the list and, when interactive, browses it until Esc; false when the kinds have no
// windows.
bool Browser::Start() {
  uint16_t k = 0;
  while (k < listKindLimit && !InSet(kinds, static_cast<SymbolKind>(k))) ++k;
  if (k == listKindLimit) {
    ShowNote(emptySetMessage);
    return false;
  }
  firstKind = kind = static_cast<SymbolKind>(k);

  if (kind == SymbolKind::equipment) {
    RaiseWindow(EquipmentBackdrop());
    EquipmentStatusLine();
    RaiseWindow(State().lists[equipmentGroup][takenMode]);
  }

  if (!interactive) {
    takenSide = true;
  } else if (found != nullptr) {
    inCategoryMode = false;
  } else if (item == nullptr) {
    inCategoryMode = true;
  } else if (kind == SymbolKind::modifier &&
             (IsAdvantageKind(item->kind) || item->kind == SymbolKind::equipment)) {
    inCategoryMode = true;
  }
  bool hasLines = Build();
  if (!interactive || window == nullptr) return window != nullptr;
  if (!hasLines) {
    ShowAlert(emptyListMessage);
    return true;
  }
  activeBrowsers.push_back(this);
  Run();
  activeBrowsers.pop_back();
  return true;
}

}  // namespace

std::vector<KeyGist> ListKeys() { return KeyGists(listKeys); }

void BrowseList(bool interactive, KindSet kinds, Symbol* item, const KeyHandler& handler) {
  // Each list is drawn from scratch, so it follows a new terminal height.
  AdoptTerminalSize();
  OpenListWindows();
  Browser b;
  b.interactive = interactive && handler != nullptr;
  b.kinds = kinds;
  b.item = item;
  b.handler = &handler;
  b.Start();
}

void RedrawBrowsers() {
  const bool detailShown = !QueryWindow(DetailWindow()).hidden;
  for (Browser* browser : activeBrowsers) browser->Refresh();
  if (detailShown) RaiseWindow(DetailWindow());
}
