// Skill and spell lines and the per-category spell counters.

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "gurpsdat/internal.h"
#include "qstorage/qstorage.h"

namespace gurpsdat_internal {

namespace {

// Turns one skill or spell line into a Symbol. ParseSkillLine cuts the reader's line at each ';',
// in a fixed field order, and hands each field to a helper whose result waits in SkillFields until
// the symbol can be defined. Malformed parts are reported, and reading of the line goes on. Spells
// also share a counter chain kept in the reader state: SetUpSpellCounters builds it for a
// category, so it has to run before that category's spells are parsed.
constexpr std::string_view defaultError =
    "A default must be 'name+#', 'name-#', 'name*#', or 'name/#'";
constexpr uint8_t noAttribute = 4;
constexpr uint8_t attributeDX = 1;
constexpr uint8_t attributeIQ = 2;
constexpr uint8_t difficultyPS = 4;
// A '(' opens an attribute only when its index is below this limit, as in "P/A(IQ)" where it is 3.
// A later one is left in the rest of the field.
constexpr std::size_t bracketFormLimit = 5;

// Holds the parsed values while the line is read, so a symbol whose definition fails is never half
// filled.
struct SkillFields {
  uint8_t difficulty = 5;
  uint8_t basedOn = attributeIQ;
  bool techLevel = false;
  uint8_t specialization = 0;
  DefaultNode* defaults = nullptr;
  PrerequisiteArray* prerequisites = nullptr;
  SkillModifierNode* modifiers = nullptr;
  CounterNode* counters = nullptr;
  BonusNode* bonuses = nullptr;
};

// The kind looked at first, then any kind, then a new placeholder.
Symbol* TargetOf(std::string_view name, SymbolKind first) {
  return LookupReference(name, first, SymbolKind::unknown);
}

// The numbers are indexes into difficultyNames, so reordering that table changes which attribute a
// skill is based on. It is used only when the line gives no attribute in brackets.
uint8_t AttributeOfDifficulty(uint8_t difficulty) {
  if (difficulty <= 4) return attributeDX;   // P/E .. P/S
  if (difficulty <= 9) return attributeIQ;   // M/E .. M/S
  if (difficulty <= 12) return attributeDX;  // MA/A .. MA/S
  return noAttribute;                        // MS/H, MS/VH
}

// The length N is taken from the table itself, so a name added there is picked up here. The views
// point into the table's text and copy nothing.
template <std::size_t N>
std::array<std::string_view, N> Views(const char* const (&names)[N]) {
  std::array<std::string_view, N> views;
  for (std::size_t i = 0; i < N; ++i) views[i] = names[i];
  return views;
}

// The index of `name` among `names`, or none. A skill line compares its difficulty with up to
// fifteen names: as views of their own length, first byte first.
std::optional<uint8_t> IndexIn(std::string_view name, std::span<const std::string_view> names) {
  // An empty name matches nothing, and that test must stay first because front() on an empty view
  // is undefined. The table's own names must not be empty for the same reason.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!name.empty() && name.front() == names[i].front() && name == names[i])
      return static_cast<uint8_t>(i);
  return std::nullopt;
}

// Accepts two forms. "P/A(IQ),TL" gives difficulty P/A and attribute IQ; "P/A,TL" gives P/A and
// derives DX from the difficulty. In both, what is left is searched for the flags.
void ParseDifficulty(std::string_view field, SkillFields& fields) {
  std::string_view difficulty;
  std::string_view attribute;
  std::string_view rest;
  bool hasAttribute = false;
  const std::size_t bracket = field.find('(');
  if (bracket != std::string_view::npos && bracket < bracketFormLimit) {
    difficulty = field.substr(0, bracket);
    std::string_view after = field.substr(bracket + 1);
    attribute = NextField(after, ')');
    rest = after;
    hasAttribute = true;
  } else {
    rest = field;
    difficulty = NextField(rest, ',');
  }

  static const auto difficulties = Views(difficultyNames);
  static const auto attributes = Views(attributeNames);
  // An unknown difficulty is reported but does not stop the line: index 4 is used, which without a
  // bracket also leads to DX.
  const std::optional<uint8_t> known = IndexIn(difficulty, difficulties);
  fields.difficulty = known.value_or(difficultyPS);
  if (!known) ReportError("A difficulty must be P/E, P/A, P/H, etc., and was '%1'", difficulty);

  if (hasAttribute) {
    const std::optional<uint8_t> found = IndexIn(attribute, attributes);
    fields.basedOn = found.value_or(0);
    if (!found) ReportError("A skill may only be based on ST, DX, IQ, or HT");
  } else {
    fields.basedOn = AttributeOfDifficulty(fields.difficulty);
  }

  // The flags are found as substrings anywhere in the rest, so their order and separators don't
  // matter. "Opt" is tested first and wins if "Req" is there too.
  fields.techLevel = rest.find("TL") != std::string_view::npos;
  if (rest.find("Opt") != std::string_view::npos)
    fields.specialization = 1;
  else if (rest.find("Req") != std::string_view::npos)
    fields.specialization = 2;
  else
    fields.specialization = 0;
}

// One default entry 'name', operator, number; false (reported) when it is skipped.
bool ParseDefault(std::string_view entry, SymbolKind kind, DefaultNode& node) {
  // The shortest entry that can hold a name, an operator and a digit has three characters, such as
  // "A-5".
  if (entry.size() < 3) {
    ReportError(defaultError);
    return false;
  }
  // The number is read from the end: each "." makes the digits after it the fraction.
  double value = 0.0;
  // The place value of the next digit to the left. For "1.5" the 5 gives value 5 and scale 10, the
  // point turns that into 0.5 and resets the scale to 1, and the 1 makes 1.5.
  double scale = 1.0;
  bool isReal = false;
  std::size_t at = entry.size();
  while (at > 0 && ((entry[at - 1] >= '0' && entry[at - 1] <= '9') || entry[at - 1] == '.')) {
    const char c = entry[--at];
    if (c == '.') {
      value /= scale;
      scale = 1.0;
      isReal = true;
    } else {
      value += (c - '0') * scale;
      scale *= 10.0;
    }
  }
  std::string_view name;
  bool negate = false;
  node.op = opAdd;
  if (at == 0) {
    ReportError(defaultError);
  } else {
    const char op = entry[at - 1];
    name = entry.substr(0, at - 1);
    switch (op) {
      case '+': break;
      case '-': negate = true; break;
      case '*': node.op = opMultiply; break;
      case '/': node.op = opDivide; break;
      default: ReportError(defaultError); break;
    }
  }
  // Subtraction is stored as adding a negative number, so "A-5" becomes opAdd with -5. Negating
  // before the range test lets -32768 through while +32768 is rejected.
  if (negate) value = -value;
  // A number beyond the field's range would be stored wrongly; it is reported instead.
  if (isReal ? !(std::fabs(value) <= 3.4e38) : !(value >= INT16_MIN && value <= INT16_MAX)) {
    ReportError(defaultError);
    return false;
  }
  // Tells which of the two value fields was set; the other must not be read.
  node.isReal = isReal;
  if (isReal)
    node.realValue = static_cast<float>(value);
  else
    node.intValue = static_cast<int16_t>(value);

  // A name not found under the line's own kind is tried under the other one, so a skill can
  // default to a spell and the reverse.
  const SymbolKind other = kind == SymbolKind::skill ? SymbolKind::spell : SymbolKind::skill;
  node.target = LookupReference(name, kind, other);
  return true;
}

// Each node goes to the front, so the list runs opposite to the text: "A-4,B-5" yields B, then A.
// A rejected entry is left out and the ones after it are still read.
DefaultNode* ParseDefaults(std::string_view field, SymbolKind kind) {
  DefaultNode* list = nullptr;
  while (!field.empty()) {
    const std::string_view entry = NextField(field, ',');
    // Parsed into a local first, so a rejected entry takes no pool memory.
    DefaultNode parsed;
    if (!ParseDefault(entry, kind, parsed)) continue;
    DefaultNode* node = PoolNew<DefaultNode>(parsed);
    node->next = list;
    list = node;
  }
  return list;
}

// Builds an array, not a list, because an item's link to its successor depends on their order.
// `high` is the last index, not the count: "A,B,C" has two commas, high 2 and three items. An
// empty field gives null.
PrerequisiteArray* ParsePrerequisites(std::string_view field, SymbolKind kind) {
  if (field.empty()) return nullptr;
  std::size_t commas = 0;
  for (char c : field)
    if (c == ',') ++commas;
  auto* array = PoolNew<PrerequisiteArray>();
  array->high = static_cast<uint16_t>(commas);
  array->items = static_cast<Prerequisite*>(
      AllocateAligned(sizeof(Prerequisite) * (commas + 1), alignof(Prerequisite)));
  for (std::size_t i = 0; i <= commas; ++i) {
    // The storage is raw, so each item is constructed in place before its fields are set.
    Prerequisite& item = *new (&array->items[i]) Prerequisite{};
    std::string_view text = NextField(field, ',');
    // In "A,|B" the bar comes after the comma, yet the flag goes on A, the item before it. The bar
    // is then removed so that it doesn't become part of B's name.
    if (!field.empty() && field.front() == '|') {
      item.alternativeFollows = true;
      field.remove_prefix(1);
    }
    const std::string_view name = NextField(text, '@');
    // With no '@' the name stands alone: it is looked up as an advantage first, and level and
    // comparison keep their defaults. A name with a level is looked up under the line's own kind
    // first.
    if (text.empty()) {
      item.target = TargetOf(name, SymbolKind::advantage);
      continue;
    }
    if (text.front() == '<') {
      item.comparison = levelBelow;
      text.remove_prefix(1);
    } else {
      item.comparison = levelAtLeast;
    }
    if (const auto level = ParseInteger(text.substr(0, numberFieldCapacity)))
      item.level = *level;
    else
      ReportError(
          "Prerequisite must be of the form \"name@number\", \"name@<number\" or \"name\"");
    item.target = TargetOf(name, kind);
  }
  return array;
}

// A malformed entry ends the reading here, unlike in ParseDefaults; the modifiers already read are
// kept.
SkillModifierNode* ParseSkillModifiers(std::string_view field) {
  SkillModifierNode* list = nullptr;
  while (!field.empty()) {
    std::string_view entry = NextField(field, ',');
    if (entry.empty() || (entry.front() != '+' && entry.front() != '-')) {
      ReportError("Modifier must of of the form \"+Some Bonus\" or \"-Some Bonus\"");
      break;
    }
    entry.remove_prefix(1);
    SkillModifierNode* node = PoolNew<SkillModifierNode>();
    node->bonus = LookupOrDefine(entry, SymbolKind::bonus);
    node->next = list;
    list = node;
  }
  return list;
}

// A spell's own counters are put in front of the category's chain. That tail is shared by the
// category's spells, so its nodes must not be changed through one spell.
CounterNode* ParseCounters(std::string_view field, SymbolKind kind) {
  CounterNode* list = kind == SymbolKind::spell ? Reader().spellCountChain : nullptr;
  while (!field.empty()) {
    const std::string_view entry = NextField(field, ',');
    CounterNode* node = PoolNew<CounterNode>();
    node->symbol = LookupOrDefine(entry, SymbolKind::counter);
    node->next = list;
    list = node;
  }
  return list;
}

}  // namespace

void ParseSkillLine() {
  ReaderState& reader = Reader();
  const SymbolKind kind = reader.currentKind;
  const std::string_view name = NextField(reader.line, ';');
  if (name.empty()) return;

  SkillFields fields;
  // These calls consume reader.line from left to right, so their order is the file format and
  // can't be changed.
  ParseDifficulty(NextField(reader.line, ';'), fields);
  fields.defaults = ParseDefaults(NextField(reader.line, ';'), kind);
  fields.prerequisites = ParsePrerequisites(NextField(reader.line, ';'), kind);
  fields.modifiers = ParseSkillModifiers(NextField(reader.line, ';'));
  fields.counters = ParseCounters(NextField(reader.line, ';'), kind);
  fields.bonuses = ParseBonusList();

  Symbol* symbol = Define(name, kind, reader.currentCategory);
  if (symbol == nullptr) {
    // Define refused the name, so the earlier definition is turned back into a placeholder and the
    // definition is tried once more.
    Symbol* old = Lookup(name, kind, nullptr);
    if (old != nullptr) SetSymbolKind(old, SymbolKind::unknown);
    symbol = Define(name, kind, reader.currentCategory);
    if (symbol == nullptr) {
      // The line is dropped and the earlier definition stays a placeholder, so the
      // undefined-symbol report lists the conflict.
      ReportWarning("\"%1\" is defined in several categories (you want to fix this)", name);
      return;
    }
    ReportWarning("\"%1\" is being overridden", name);
    if (Trace() != nullptr && old != nullptr) Trace()->Overridden(old);
  }
  symbol->difficulty = fields.difficulty;
  symbol->basedOn = fields.basedOn;
  symbol->techLevel = fields.techLevel;
  symbol->specialization = fields.specialization;
  symbol->defaults = fields.defaults;
  symbol->prerequisites = fields.prerequisites;
  symbol->modifiers = fields.modifiers;
  symbol->counters = fields.counters;
  symbol->bonuses = fields.bonuses;
  symbol->category = reader.currentCategory;
  // Tracing and listing come last, when the symbol's fields are complete.
  if (Trace() != nullptr) Trace()->Defined(symbol);
  AddToLists(symbol, kind);
}

// For a category "Fire" the chain becomes "Fire Count", then "Spell Count", so a spell carries
// both counters. The "Spell Count" node is made once and is the shared tail of every category's
// chain.
void SetUpSpellCounters(Symbol* category) {
  ReaderState& reader = Reader();
  if (reader.spellCountNode == nullptr) {
    reader.spellCountNode = PoolNew<CounterNode>();
    reader.spellCountNode->symbol = LookupOrDefine("Spell Count", SymbolKind::counter);
  }
  CounterNode* node = PoolNew<CounterNode>();
  std::string counterName(category->name);
  counterName += " Count";
  node->symbol = LookupOrDefine(counterName, SymbolKind::counter);
  node->next = reader.spellCountNode;
  reader.spellCountChain = node;
}

}  // namespace gurpsdat_internal
