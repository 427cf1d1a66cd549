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

constexpr char unlistedMenuItems[] = "E-Enter unlisted item";
constexpr char equipmentMenuItems[] =
    "C-Add comment,L-Buy/sell lots,M-Choose modifiers,E-Enter unlisted,U-Set in-use flag,"
    "K-Enter a sorting key";
constexpr char itemMenuItems[] =
    "C-Add comment,L-Enter level,M-Choose modifiers,E-Enter unlisted,P-Enter points,"
    "F-Free points/levels";
constexpr char carriedQuestion[] = "a=always,c=carried,p=in pack,h=on horse,e=elsewhere";
constexpr char sortingKeyQuestion[] = "Enter a character to be used as a sorting key";
constexpr uint16_t pointsCapacity = 100;

enum ItemChoice : uint16_t {
  choiceNone = 0, choiceComment, choiceLevel, choiceModifiers, choiceUnlisted, choiceFifth,
  choiceSixth
};

bool IsAdvantageKind(SymbolKind kind) {
  return kind == SymbolKind::advantage || kind == SymbolKind::disadvantage ||
         kind == SymbolKind::quirk;
}

bool IsSkillKind(SymbolKind kind) { return kind == SymbolKind::skill || kind == SymbolKind::spell; }

void EnterLevel(Symbol* symbol) {
  const SymbolKind kind = symbol->kind;
  if (kind == SymbolKind::equipment) {
    Take(symbol, AskInteger("Change quantity by how many? "));
  } else if (IsAdvantageKind(kind) || IsSkillKind(kind) || kind == SymbolKind::package) {
    Take(symbol, 0, AskInteger("Enter the new level: "));
  }
}

void ChooseModifiers(Symbol* symbol) {
  if (!IsAdvantageKind(symbol->kind) && symbol->kind != SymbolKind::equipment) return;
  TakenItem* taken = FindTaken(symbol, symbol->kind);
  if (taken == nullptr) return;
  SetItemBeingModified(symbol, taken);
  BrowseList(true, KindBit(SymbolKind::modifier), symbol, CategoryKeyHandler);
  SetItemBeingModified(nullptr, nullptr);
}

float AskPoints(std::string_view question) {
  std::string answer;
  AskString(question, answer, pointsCapacity);
  return ParsePoints(answer).value_or(0.0f);
}

void SetInUse(Symbol* symbol) {
  char letter = AskKey(carriedQuestion);
  // An extended key is "any other key" too: the item goes elsewhere.
  if (letter == '\0') letter = ' ';
  SetCarried(symbol, letter, '\0');
}

void SetSortingKey(Symbol* symbol) {
  const char key = AskKey(sortingKeyQuestion);
  if (key == '\0') return;  // an extended key is no character
  SetCarried(symbol, '\0', key == enterKey ? static_cast<char>(noSortChar) : key);
}

// The fifth and sixth choices of the Space menu mean different things by kind.
void FifthChoice(Symbol* symbol) {
  if (symbol->kind == SymbolKind::equipment) {
    SetInUse(symbol);
  } else if (IsSkillKind(symbol->kind)) {
    Take(symbol, 0, 0, 0, 0.0f, AskPoints("Enter the number of skill points: "));
  }
}

void SixthChoice(Symbol* symbol) {
  if (symbol->kind == SymbolKind::equipment) {
    SetSortingKey(symbol);
  } else if (IsSkillKind(symbol->kind)) {
    Take(symbol, 0, 0, 0, 0.0f, 0.0f, AskPoints("Enter the number of \"free\" skill points: "));
  } else if (IsAdvantageKind(symbol->kind)) {
    Take(symbol, 0, 0, AskInteger("Enter the number of \"free\" levels: "));
  }
}

bool ItemMenu(Symbol* symbol) {
  const bool equipment = symbol->kind == SymbolKind::equipment;
  switch (PickOne(equipment ? equipmentMenuItems : itemMenuItems, itemCommandsTopic)) {
    case choiceNone: return false;
    case choiceComment: EditComment(symbol); return false;
    case choiceLevel: EnterLevel(symbol); break;
    case choiceModifiers: ChooseModifiers(symbol); break;
    case choiceUnlisted: EnterUnlistedItem(symbol->kind); break;
    case choiceFifth: FifthChoice(symbol); break;
    case choiceSixth: SixthChoice(symbol); break;
    default: break;
  }
  return true;
}

bool IsBlank(const char* text) {
  for (size_t i = 0; i < commentCapacity && text[i] != '\0'; ++i)
    if (text[i] != ' ') return false;
  return true;
}

}  // namespace

bool CategoryKeyHandler(char key, char extendedKey, Symbol* symbol) {
  if (symbol == nullptr) return false;
  if (symbol->kind != SymbolKind::category) return ItemKeyHandler(key, extendedKey, symbol);
  key = UpperCase(key);
  if (key == '\0') return GlobalKey(extendedKey, ScreenContext(symbol));
  if (key == enterKey || key == '+') {
    const KindSet kinds = KindBit(symbol->itemKind);
    if (symbol->itemKind != SymbolKind::modifier) BrowseList(false, kinds, symbol, {});
    BrowseList(true, kinds, symbol, ItemKeyHandler);
    return true;
  }
  if (key == ' ') {
    if (PickOne(unlistedMenuItems, itemCommandsTopic) != 1) return false;
    EnterUnlistedItem(symbol->itemKind);
    return true;
  }
  ShowAlert(notUnderstood);
  return false;
}

bool ItemKeyHandler(char key, char extendedKey, Symbol* symbol) {
  if (symbol == nullptr) return false;
  key = UpperCase(key);
  if (key == '\0') return GlobalKey(extendedKey, ScreenContext(symbol));
  if (key == enterKey || key == '+') {
    if (symbol->kind == SymbolKind::modifier)
      AttachModifier(ItemBeingModifiedTaken(), symbol);
    else
      Take(symbol, 1);
    return true;
  }
  if (key == '-') {
    if (symbol->kind == SymbolKind::modifier)
      DetachModifier(ItemBeingModifiedTaken(), symbol);
    else
      Take(symbol, -1);
    return true;
  }
  if (key == ' ') return ItemMenu(symbol);
  ShowAlert(notUnderstood);
  return false;
}

void EditComment(Symbol* symbol) {
  if (symbol == nullptr) return;
  TakenItem* taken = FindTaken(symbol, symbol->kind);
  if (taken == nullptr) return;
  if (taken->comment == nullptr) taken->comment = NewCommentBlock();
  std::string text(taken->comment, strnlen(taken->comment, commentCapacity));
  EditString("Current comment:", "New comment:", text, commentCapacity);
  std::memset(taken->comment, 0, commentCapacity);
  std::memcpy(taken->comment, text.data(), std::min<size_t>(text.size(), commentCapacity));
  if (IsBlank(taken->comment)) {
    ReleaseCommentBlock(taken->comment);
    taken->comment = nullptr;
  }
}
