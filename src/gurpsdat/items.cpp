// Advantage, quirk, bonus, counter, modifier and list lines, and the shared list fields.

#include "gurpsdat/internal.h"
#include "qstorage/qstorage.h"
#include "tables/tables.h"

namespace gurpsdat_internal {

namespace {

// Turns the item lines of the simpler sections into symbols with their linked lists. An item
// parser calls DefineItem, returns at once when that yields nothing, fills the symbol from the
// remaining fields and hands it to AddToLists last. The parsers cut fields off the front of
// Reader().line, so their calls must follow the field order of the data file. Malformed fields are
// reported, and the item is still published with what could be read.
constexpr std::string_view bonusEntryError =
    "Modifier for bonus must be a number preceeded by one of +, -, *, /";

// The gives target: the first kind, then its partner kind, then any kind, then a placeholder.
Symbol* GivesTarget(std::string_view name, SymbolKind first) {
  // A gives entry does not say its kind, so a name sought as an advantage may prove to be a
  // disadvantage, and one sought as a skill a spell. With any other first kind there is no partner
  // to try.
  const SymbolKind partner = first == SymbolKind::advantage ? SymbolKind::disadvantage
                             : first == SymbolKind::skill   ? SymbolKind::spell
                                                            : SymbolKind::unknown;
  return LookupReference(name, first, partner);
}

}  // namespace

BonusNode* ParseBonusList() {
  std::string_view field = NextField(Reader().line, ';');
  BonusNode* list = nullptr;
  while (!field.empty()) {
    std::string_view entry = NextField(field, ',');
    // A leading + or - stays in the entry and becomes the sign of the number, so -2 is stored as
    // adding -2. Only * and / are cut off and change the operator.
    uint8_t op = opAdd;
    const char first = entry.empty() ? '\0' : entry.front();
    if (first == '*' || first == '/') {
      op = first == '*' ? opMultiply : opDivide;
      entry.remove_prefix(1);
    } else if (first != '+' && first != '-') {
      ReportError(bonusEntryError);
      // Entries read so far are kept and the rest of this field is dropped. The line already
      // stands behind the field, so later fields are unaffected.
      break;
    }
    const std::optional<float> number = ReadRealField(entry, ' ');
    if (!number) {
      ReportError(bonusEntryError);
      break;
    }
    BonusNode* node = PoolNew<BonusNode>();
    node->op = op;
    // A number within 0.001 of its truncated value is stored as an integer: 2.0 gives 2 with
    // difference 0, while 1.5 gives 1 with difference 0.5 and stays real.
    const int16_t whole = TruncateToInteger(*number);
    const float difference = *number - static_cast<float>(whole);
    if (difference < 0.001f && difference > -0.001f) {
      node->isReal = false;
      node->intValue = whole;
    } else {
      node->isReal = true;
      node->realValue = *number;
    }
    node->target = LookupOrDefine(entry, SymbolKind::bonus);
    node->next = list;
    list = node;
  }
  return list;
}

GivesNode* ParseGivesList() {
  std::string_view field = NextField(Reader().line, ';');
  GivesNode* list = nullptr;
  while (!field.empty()) {
    std::string_view entry = NextField(field, ',');
    const std::string_view name = NextField(entry, '@');
    int16_t level = 1;
    SymbolKind first = SymbolKind::advantage;
    if (!entry.empty()) {
      const std::optional<int16_t> number = ParseInteger(entry.substr(0, numberFieldCapacity));
      if (number) {
        level = *number;
      } else {
        ReportError("\"Gives\" must be of the form \"name\" or \"name@level\"");
        level = 0;
      }
      // The level picks the kind looked for first: below 1 a skill, 1 to 3 an advantage, from 4 on
      // no particular kind. An unreadable level counts as 0 and so seeks a skill.
      first = level < 1   ? SymbolKind::skill
              : level < 4 ? SymbolKind::advantage
                          : SymbolKind::unknown;
    }
    GivesNode* node = PoolNew<GivesNode>();
    node->target = GivesTarget(name, first);
    node->level = level;
    node->next = list;
    list = node;
  }
  return list;
}

CategoryRefNode* ParseCategoryRefs() {
  std::string_view field = NextField(Reader().line, ';');
  CategoryRefNode* list = nullptr;
  while (!field.empty()) {
    const std::string_view entry = NextField(field, ',');
    CategoryRefNode* node = PoolNew<CategoryRefNode>();
    node->symbol = LookupOrDefine(entry, SymbolKind::category);
    node->next = list;
    list = node;
  }
  return list;
}

void ParseAdvantageLine() {
  Symbol* symbol = DefineItem();
  if (symbol == nullptr) return;
  // This is a reference, so what is cut off here is also gone for the list parsers below, which
  // read Reader().line themselves.
  std::string_view& line = Reader().line;

  std::string_view costs = NextField(line, ';');
  // For 10/5 the initial cost is 10, and the 5 left in costs is the increment.
  if (const auto initial = ReadIntegerField(costs, '/')) {
    symbol->initialCost = *initial;
    if (const auto increment = ParseInteger(costs.substr(0, numberFieldCapacity)))
      symbol->incrementCost = *increment;
    else
      ReportError("No advantage/disadvantage increment cost found");
  } else {
    ReportError("No advantage/disadvantage initial cost found");
  }

  std::string_view increments = NextField(line, ';');
  // Set before reading, so a missing or too small maximum leaves 1.
  symbol->maxIncrements = 1;
  if (const auto maximum = ReadIntegerField(increments, ' ')) {
    if (*maximum < 1)
      ReportError("Maximum increments must be at least 1");
    else
      symbol->maxIncrements = *maximum;
  }

  symbol->bonuses = ParseBonusList();
  symbol->gives = ParseGivesList();
  symbol->extraCategories = ParseCategoryRefs();
  AddToLists(symbol, Reader().currentKind);
}

void ParseQuirkLine() {
  Symbol* symbol = DefineItem();
  if (symbol == nullptr) return;
  symbol->initialCost = -1;
  symbol->maxIncrements = 1;
  AddToLists(symbol, Reader().currentKind);
}

void ParseNameOnlyLine() {
  Symbol* symbol = DefineItem();
  if (symbol == nullptr) return;
  AddToLists(symbol, Reader().currentKind);
}

void ParseModifierLine() {
  Symbol* symbol = DefineItem();
  if (symbol == nullptr) return;
  symbol->bonuses = ParseBonusList();
  AddToLists(symbol, Reader().currentKind);
}

void ParseListLine() {
  Symbol* symbol = DefineItem();
  if (symbol == nullptr) return;
  std::string_view& line = Reader().line;
  while (!line.empty()) {
    const std::string_view member = NextField(line, ',');
    // The line gives no kinds for its members, so they are looked up as unknown.
    InsertSorted(symbol->members, LookupOrDefine(member, SymbolKind::unknown));
  }
  AddToLists(symbol, Reader().currentKind);
}

}  // namespace gurpsdat_internal
