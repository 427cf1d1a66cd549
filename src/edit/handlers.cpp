/*
 * Turns keys pressed in category and item lists into changes of the character. A public handler
 * picks its key table, and ListKey sends extended keys to GlobalKey and others to the table's
 * command, which may open a Space menu whose row does the work. Commands that need a number ask
 * for it first, then open an EditStep and make the change inside it, so the history label can name
 * the answer. Modifier lists also depend on the item being modified, which ChooseModifiers sets
 * for the time they are browsed and ChangeItem reads.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "character/character.h"
#include "edit/edit.h"
#include "character/equipment.h"
#include "edit/internal.h"
#include "menu/menu.h"
#include "symlist/symlist.h"
#include "wio/wio.h"

using namespace edit_internal;

namespace {

constexpr char carriedQuestion[] = "a=always,c=carried,p=in pack,h=on horse,e=elsewhere";
constexpr char sortingKeyQuestion[] = "Enter a character to be used as a sorting key";
constexpr uint16_t pointsCapacity = 100;

// How the history names the steps.
std::string WithSign(int32_t value) {
  // Zero gets a plus as well: 3 becomes "+3", 0 becomes "+0", and -2 keeps the minus that
  // to_string gave it.
  std::string text = std::to_string(value);
  if (value >= 0) text.insert(text.begin(), '+');
  return text;
}

// %+g drops trailing zeros and forces a sign, so 2.5 gives "+2.5" and 4 gives "+4".
std::string SignedNumberText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%+g", static_cast<double>(value));
  return text;
}

std::string NumberText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Equipment counts pieces and other kinds count levels: a change of -1 reads "quantity -1" for the
// first and "-1 level" for the second.
std::string LevelLabel(const Symbol* symbol, int32_t change) {
  if (symbol->kind == SymbolKind::equipment)
    return SymbolDisplayName(symbol) + " quantity " + WithSign(change);
  return SymbolDisplayName(symbol) + " " + WithSign(change) + " level";
}

// Without an item being modified the label is just "Modifier" and the modifier's name.
std::string ModifierLabel(const Symbol* modifier, bool attach) {
  std::string label = std::string("Modifier ") + modifier->name;
  if (const Symbol* item = ItemBeingModifiedSymbol())
    label += (attach ? " added to " : " removed from ") + SymbolDisplayName(item);
  return label;
}

// Indexed by TakenItem::inUse in SetInUse, so the order has to follow the numbers of the carried
// locations.
constexpr const char* carriedPlaces[carriedLocationCount] = {"always", "carried", "in pack",
                                                             "on horse", "elsewhere"};

bool IsSkillKind(SymbolKind kind) { return kind == SymbolKind::skill || kind == SymbolKind::spell; }

// Equipment takes a relative change, so -3 gives up three pieces, while the other kinds take the
// new level itself, passed as Take's third argument with a change of 0. A modifier matches neither
// branch and nothing is asked.
void EnterLevel(Symbol* symbol) {
  const SymbolKind kind = symbol->kind;
  if (kind == SymbolKind::equipment) {
    const int16_t change = AskInteger("Change quantity by how many? ");
    EditStep step(LevelLabel(symbol, change));
    Take(symbol, change);
  } else if (IsAdvantageKind(kind) || IsSkillKind(kind) || kind == SymbolKind::package) {
    const int16_t level = AskInteger("Enter the new level: ");
    EditStep step(SymbolDisplayName(symbol) + " level set to " + std::to_string(level));
    Take(symbol, 0, level);
  }
}

// Modifiers hang on a taken item, so a symbol that is not taken opens no list. The item must be
// set before browsing, since + and - in the modifier list act on it, and it is cleared afterwards
// so that no later command finds a stale one. No step is opened here: attaching or detaching a
// modifier is a step of its own.
void ChooseModifiers(Symbol* symbol) {
  if (!IsAdvantageKind(symbol->kind) && symbol->kind != SymbolKind::equipment) return;
  TakenItem* taken = FindTaken(symbol, symbol->kind);
  if (taken == nullptr) return;
  SetItemBeingModified(symbol, taken);
  BrowseList(true, KindBit(SymbolKind::modifier), symbol, CategoryKeyHandler);
  SetItemBeingModified(nullptr, nullptr);
}

// An answer that ParsePoints cannot read counts as 0, and the callers pass that 0 on like a typed
// one.
float AskPoints(std::string_view question) {
  std::string answer;
  AskString(question, answer, pointsCapacity);
  return ParsePoints(answer).value_or(0.0f);
}

void SetInUse(Symbol* symbol) {
  char letter = AskKey(carriedQuestion);
  // An extended key is "any other key" too: the item goes elsewhere.
  if (letter == '\0') letter = ' ';
  // The place is known by name once SetCarried has turned the letter into a location, so the step
  // starts with a general label and is renamed afterwards. The general label stays when the item
  // is not taken or its location lies outside carriedPlaces.
  EditStep step(SymbolDisplayName(symbol) + " carried place");
  SetCarried(symbol, letter, '\0');
  if (const TakenItem* taken = FindTaken(symbol, symbol->kind);
      taken != nullptr && taken->inUse < carriedLocationCount)
    step.SetLabel(SymbolDisplayName(symbol) + " carried: " + carriedPlaces[taken->inUse]);
}

// The '\0' in the place argument means that no place was chosen. Enter is stored as noSortChar
// rather than as a character to sort by.
void SetSortingKey(Symbol* symbol) {
  const char key = AskKey(sortingKeyQuestion);
  if (key == '\0') return;  // an extended key is no character
  EditStep step(SymbolDisplayName(symbol) + " sorting key");
  SetCarried(symbol, '\0', key == KeyCode::enter ? static_cast<char>(noSortChar) : key);
}

// The commands of the item menus; true when the character may have changed.
bool Comment(Symbol* symbol) {
  // The step begins before the editor opens because EditComment both asks and stores. A comment
  // left as it was makes no step.
  EditStep step("Comment on " + SymbolDisplayName(symbol));
  EditComment(symbol);
  return false;
}

bool Level(Symbol* symbol) {
  EnterLevel(symbol);
  return true;
}

bool Modifiers(Symbol* symbol) {
  ChooseModifiers(symbol);
  return true;
}

bool Unlisted(Symbol* symbol) {
  // The highlighted symbol supplies just its kind; the new item is unrelated to it otherwise.
  EnterUnlistedItem(symbol->kind);
  return true;
}

bool InUse(Symbol* symbol) {
  SetInUse(symbol);
  return true;
}

bool SortingKey(Symbol* symbol) {
  SetSortingKey(symbol);
  return true;
}

// Points mean something for skills and spells, free points or levels for them and for
// advantages; on other kinds the choices do nothing.
bool Points(Symbol* symbol) {
  if (IsSkillKind(symbol->kind)) {
    const float points = AskPoints("Enter the number of skill points: ");
    EditStep step(SymbolDisplayName(symbol) + " points set to " + NumberText(points));
    // Points go in Take's sixth argument and free points in the seventh, as Free does; the zeros
    // before them fill the places of the changes not asked for.
    Take(symbol, 0, 0, 0, 0.0f, points);
  }
  return true;
}

bool Free(Symbol* symbol) {
  if (IsSkillKind(symbol->kind)) {
    const float points = AskPoints("Enter the number of \"free\" skill points: ");
    EditStep step(SymbolDisplayName(symbol) + " free points " + SignedNumberText(points));
    Take(symbol, 0, 0, 0, 0.0f, 0.0f, points);
  } else if (IsAdvantageKind(symbol->kind)) {
    // Advantages get whole free levels through Take's fourth argument, where skills and spells get
    // free points that may have a fraction.
    const int16_t levels = AskInteger("Enter the number of \"free\" levels: ");
    EditStep step(SymbolDisplayName(symbol) + " free levels " + WithSign(levels));
    Take(symbol, 0, 0, levels);
  }
  return true;
}

using ItemMenuRow = MenuRow<bool (*)(Symbol* symbol)>;

// The Space menus of items and categories, and F1's topic in them.
constexpr int16_t itemCommandsTopic = 12;
constexpr ItemMenuRow equipmentMenu[] = {
    {"C-Add comment", Comment},        {"L-Buy/sell lots", Level},
    {"M-Choose modifiers", Modifiers}, {"E-Enter unlisted", Unlisted},
    {"U-Set in-use flag", InUse},      {"K-Enter a sorting key", SortingKey},
};
constexpr ItemMenuRow itemMenu[] = {
    {"C-Add comment", Comment},        {"L-Enter level", Level},
    {"M-Choose modifiers", Modifiers}, {"E-Enter unlisted", Unlisted},
    {"P-Enter points", Points},        {"F-Free points/levels", Free},
};
constexpr ItemMenuRow categoryMenu[] = {
    {"E-Enter unlisted item",
     [](Symbol* category) {
       EnterUnlistedItem(ItemKindOf(category));
       return true;
     }},
};

// A menu left without a choice gives null, which is reported as no change.
bool ItemMenu(Symbol* symbol) {
  const ItemMenuRow* chosen = symbol->kind == SymbolKind::equipment
                                  ? PickRow(equipmentMenu, itemCommandsTopic)
                                  : PickRow(itemMenu, itemCommandsTopic);
  return chosen != nullptr && chosen->action(symbol);
}

// The scan stops at commentCapacity because a comment that fills its block has no terminating
// zero. Empty text counts as blank.
bool IsBlank(const char* text) {
  for (size_t i = 0; i < commentCapacity && text[i] != '\0'; ++i)
    if (text[i] != ' ') return false;
  return true;
}

// What a list key does to the highlighted symbol; true when the character may have changed.
using ListCommand = bool (*)(Symbol* symbol);

// The first call draws the taken items of this category and the second browses the category with
// the item keys. Modifiers skip the drawing pass.
bool OpenCategory(Symbol* category) {
  const KindSet kinds = KindBit(ItemKindOf(category));
  if (ItemKindOf(category) != SymbolKind::modifier) BrowseList(false, kinds, category, {});
  BrowseList(true, kinds, category, ItemKeyHandler);
  return true;
}

bool UnlistedInCategory(Symbol* category) {
  const ItemMenuRow* chosen = PickRow(categoryMenu, itemCommandsTopic);
  return chosen != nullptr && chosen->action(category);
}

// One more (raise) or one less of the item; a modifier is added to or removed from the item
// being modified.
bool ChangeItem(Symbol* symbol, bool raise) {
  // The step must exist before the change, as its constructor takes the snapshot that undo returns
  // to. For a modifier, raise chooses between attaching and detaching; for other kinds it becomes
  // +1 or -1 in both the label and the call to Take.
  const bool modifier = symbol->kind == SymbolKind::modifier;
  EditStep step(modifier ? ModifierLabel(symbol, raise) : LevelLabel(symbol, raise ? 1 : -1));
  if (modifier && raise)
    AttachModifier(ItemBeingModifiedTaken(), symbol);
  else if (modifier)
    DetachModifier(ItemBeingModifiedTaken(), symbol);
  else
    Take(symbol, raise ? 1 : -1);
  return true;
}
bool RaiseItem(Symbol* symbol) { return ChangeItem(symbol, true); }
bool LowerItem(Symbol* symbol) { return ChangeItem(symbol, false); }

// Letters are matched folded to upper case.
constexpr KeyBinding<ListCommand> categoryKeys[] = {
    {Keys::Enter, OpenCategory, "open the category"},
    {Key::Character('+'), OpenCategory, "open the category"},
    {Keys::Space, UnlistedInCategory, "enter an unlisted item"},
};

// Minus has a row here but none in categoryKeys, so on a category it ends in the "not understood"
// alert.
constexpr KeyBinding<ListCommand> itemKeys[] = {
    {Keys::Enter, RaiseItem, "one more (a level, an item, the modifier)"},
    {Key::Character('+'), RaiseItem, "one more (a level, an item, the modifier)"},
    {Key::Character('-'), LowerItem, "one less (a level, an item, the modifier)"},
    {Keys::Space, ItemMenu, "the item's menu"},
};

// A key of a list: its row, or the Alt-key commands for the other extended keys, or "not
// understood".
bool ListKey(std::span<const KeyBinding<ListCommand>> table, Key key, Symbol* symbol) {
  // Extended keys leave before the table is searched, so a row for one in categoryKeys or itemKeys
  // would have no effect. Alt commands need the symbol to tell which screen they were pressed on.
  key = key.Upper();
  if (key.IsExtended()) return GlobalKey(key, ScreenContext(symbol));
  if (const KeyBinding<ListCommand>* row = FindBinding(table, key)) return row->command(symbol);
  ShowAlert(notUnderstood);
  return false;
}

}  // namespace

std::vector<KeyGist> CategoryKeys() { return KeyGists(categoryKeys); }

std::vector<KeyGist> ItemKeys() { return KeyGists(itemKeys); }

// A list browsed with this handler may show items among its categories, so the kind of the
// highlighted symbol decides which table applies. With nothing highlighted the key is ignored, Alt
// keys included.
bool CategoryKeyHandler(Key key, Symbol* symbol) {
  if (symbol == nullptr) return false;
  if (symbol->kind != SymbolKind::category) return ItemKeyHandler(key, symbol);
  return ListKey(categoryKeys, key, symbol);
}

bool ItemKeyHandler(Key key, Symbol* symbol) {
  if (symbol == nullptr) return false;
  return ListKey(itemKeys, key, symbol);
}

// A taken item without a comment gets a block before the editor opens, and the blank test at the
// end gives it back if nothing was typed. The editor works on a string copy, whose length is
// bounded because a full block has no terminating zero.
void EditComment(Symbol* symbol) {
  if (symbol == nullptr) return;
  TakenItem* taken = FindTaken(symbol, symbol->kind);
  if (taken == nullptr) return;
  if (taken->comment == nullptr) taken->comment = NewCommentBlock();
  std::string text(taken->comment, strnlen(taken->comment, commentCapacity));
  EditString("Current comment:", "New comment:", text, commentCapacity);
  // Clearing the whole block first keeps the tail of a longer old comment from showing after a
  // shorter new one: "rusty" over "borrowed" would otherwise read "rustywed".
  std::memset(taken->comment, 0, commentCapacity);
  std::memcpy(taken->comment, text.data(), std::min<size_t>(text.size(), commentCapacity));
  // Typing just spaces removes the comment. ReleaseCommentBlock leaves blocks from elsewhere
  // alone, but the pointer is cleared in both cases so that the item no longer has a comment.
  if (IsBlank(taken->comment)) {
    ReleaseCommentBlock(taken->comment);
    taken->comment = nullptr;
  }
}
