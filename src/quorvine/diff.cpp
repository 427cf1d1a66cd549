// --diff: what differs between two characters, in a fixed order: names and appearance,
// attributes, the items added, dropped or changed, then the derived figures that moved.

#include <algorithm>
#include <cmath>

#include "character/character.h"
#include "html/figures.h"
#include "quorvine/internal.h"

namespace tools {
namespace {

using namespace sheet;

// Reduces two characters to text and numbers, compares them and prints a line for each difference.
// RunDiff loads them one after the other; after each load CollectFacts copies what matters into a
// Facts, because the next load replaces the one character that TheCharacter returns. Differences
// then works on the two copies alone: identity and attributes are compared by position, items by
// kind and name, derived figures by label. The number of lines it returns also decides the exit
// status.
constexpr SymbolKind itemKinds[] = {SymbolKind::advantage, SymbolKind::disadvantage,
                                    SymbolKind::quirk,     SymbolKind::skill,
                                    SymbolKind::spell,     SymbolKind::equipment,
                                    SymbolKind::package};
// Indexed by an equipment item's inUse modulo carriedLocationCount, so the order of the words must
// follow the stored values: 0 is "always", 2 is "in pack".
constexpr std::string_view carriedPlaces[carriedLocationCount] = {
    "always", "concealed", "in pack", "on horse", "elsewhere"};
// Runs parallel to the character's appearance array; an entry moved here would put the wrong label
// on a value.
constexpr std::string_view appearanceLabels[appearanceCount] = {
    "height", "weight", "hair colour", "hair length", "eye colour", "complexion",
    "miscellaneous"};

// What the comparison looks at of one taken item.
struct ItemFacts {
  // Has no default value, so an ItemFacts means something only after FactsOf has filled it.
  SymbolKind kind;
  std::string name;
  // FactsOf fills these figures for every kind; Summary and Changes choose by kind which of them
  // to show.
  int16_t level = 0, freeLevels = 0, quantity = 0;
  float points = 0.0f, freePoints = 0.0f;
  uint8_t inUse = 0;
  std::vector<std::string> modifiers;
  std::string comment;
};

// The label and value pairs of identity and attributes come in the same order for every character.
// Those of derived do not, since they hold an entry for each skill and spell taken.
struct Facts {
  std::vector<std::pair<std::string, std::string>> identity;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<ItemFacts> items;
  std::vector<std::pair<std::string, std::string>> derived;
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Points(float value) { return RealText(0, 2, value); }

// The kinds shown by the points put into them. Advantages, disadvantages and quirks are shown by
// level instead.
bool SkillKind(SymbolKind kind) { return kind == SymbolKind::skill || kind == SymbolKind::spell; }

// Copies the names and the comment into strings, so the result stays valid when the taken item is
// gone.
ItemFacts FactsOf(const TakenItem* item) {
  ItemFacts facts;
  facts.kind = item->kind;
  facts.name = DisplayName(item);
  facts.level = item->level;
  facts.freeLevels = item->freeLevels;
  facts.quantity = item->quantity;
  facts.points = item->points;
  facts.freePoints = item->freePoints;
  facts.inUse = item->inUse;
  for (const SymbolListNode* node = item->modifiers; node != nullptr; node = node->next)
    if (node->symbol != nullptr) facts.modifiers.emplace_back(node->symbol->name);
  // Sorted so that the same modifiers attached in another order do not count as a change.
  std::sort(facts.modifiers.begin(), facts.modifiers.end());
  // The length is bounded by commentCapacity, so the copy does not rely on a terminating zero
  // within it. An item without a comment keeps the empty string.
  if (item->comment != nullptr) facts.comment.assign(item->comment, strnlen(item->comment, commentCapacity));
  return facts;
}

Facts CollectFacts() {
  // Must come before the walks below, as items and skill levels are recorded, and later printed,
  // in the order of these lists.
  SortTakenLists();
  const Character& c = TheCharacter();
  Facts facts;
  facts.identity = {{"name prefix", std::string(FieldText(c.namePrefix))},
                    {"name", std::string(FieldText(c.name))},
                    {"name suffix", std::string(FieldText(c.nameSuffix))},
                    {"player", std::string(FieldText(c.playerName))},
                    {"created", std::string(FieldText(c.dateCreated))}};
  for (int i = 0; i < appearanceCount; ++i)
    facts.identity.push_back({std::string(appearanceLabels[i]), std::string(FieldText(c.appearance[i]))});
  facts.identity.push_back({"background", std::string(FieldText(c.background))});
  // attributeOrder only sets the order of the lines; the same index picks both the name and the
  // value.
  for (uint8_t index : attributeOrder)
    facts.attributes.push_back({attributeNames[index], std::to_string(c.attributes[index])});
  for (SymbolKind kind : itemKinds)
    ForEachTaken(kind, nullptr, [&](TakenItem* item) {
      facts.items.push_back(FactsOf(item));
      return true;
    });

  for (const SummaryLine& line : PointSummaryLines()) {
    // Trailing blanks are cut off so that the label runs straight into the colon that Differences
    // adds.
    std::string label(line.label);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    facts.derived.push_back({"points, " + label, RealText(0, 1, line.points)});
  }
  // A level is kept apart from the item's own facts, since it can move while the points spent stay
  // the same.
  for (SymbolKind kind : {SymbolKind::skill, SymbolKind::spell})
    ForEachTaken(kind, nullptr, [&](TakenItem* item) {
      // The kind is part of the label, so a skill and a spell of the same name remain two separate
      // figures.
      facts.derived.push_back({std::string("level of ") + kindNames[static_cast<int>(kind)] + " " +
                                   Quoted(DisplayName(item)),
                               SkillLevelText(item)});
      return true;
    });
  facts.derived.push_back({"Fatigue", CountText(FatiguePoints(c))});
  facts.derived.push_back({"Hit Points", CountText(HitPoints(c))});
  facts.derived.push_back({"Speed", RealText(0, 3, c.basicSpeed)});
  facts.derived.push_back({"Move", CountText(ShownMove(c))});
  facts.derived.push_back({"Dodge", CountText(ShownDodge(c))});
  facts.derived.push_back({"Block", BlockText()});
  facts.derived.push_back({"encumbrance", std::string(LevelName(c.encumbrance))});
  facts.derived.push_back({"travel encumbrance", std::string(LevelName(c.travelEncumbrance))});
  facts.derived.push_back({"weight carried for combat", OneDecimal(CombatWeight(c))});
  facts.derived.push_back({"weight carried for travel", OneDecimal(TravelWeight(c))});
  facts.derived.push_back({"money spent", "$" + std::to_string(c.moneySpent)});
  // Each column gives two figures, PD and DR. The column's name and roll go into the label because
  // Differences finds a figure by its label alone.
  for (int i = 0; i < locationColumnCount; ++i) {
    const LocationColumn& column = locationColumns[i];
    const std::string where =
        std::string(locationColumnNames[i]) + " (" + std::string(column.roll) + ")";
    facts.derived.push_back({"PD " + where, CountText(ColumnPD(column))});
    facts.derived.push_back({"DR " + where, CountText(ColumnDR(column))});
  }
  return facts;
}

// The item's own figures, for an item only one of the characters has.
std::string Summary(const ItemFacts& item) {
  // The first part is led in by a colon and the others by commas, so the result can follow
  // ItemName directly: equipment with quantity 3 and inUse 2 gives ": quantity 3, carried in
  // pack". A package without modifiers or comment gives an empty string.
  std::vector<std::string> parts;
  if (SkillKind(item.kind)) {
    parts.push_back(Points(item.points) + " points");
    // Half a hundredth is the least that would show in two decimals; taking the absolute value
    // lets negative free points through too.
    if (std::fabs(item.freePoints) > 0.005f) parts.push_back(Points(item.freePoints) + " free points");
  } else if (item.kind == SymbolKind::equipment) {
    parts.push_back("quantity " + std::to_string(item.quantity));
    parts.push_back("carried " + std::string(carriedPlaces[item.inUse % carriedLocationCount]));
  } else if (item.kind != SymbolKind::package) {
    parts.push_back("level " + std::to_string(item.level));
    if (item.freeLevels != 0) parts.push_back(std::to_string(item.freeLevels) + " free levels");
  }
  for (const std::string& modifier : item.modifiers) parts.push_back("modifier " + Quoted(modifier));
  if (!item.comment.empty()) parts.push_back("comment " + Quoted(item.comment));
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? ": " : ", ") + part;
  return text;
}

// An empty list reads as none without quotes, which keeps it distinct from a modifier that happens
// to be called "none".
std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + Quoted(name);
  return text.empty() ? "none" : text;
}

// What changed in an item both characters have; empty when nothing did.
std::string Changes(const ItemFacts& a, const ItemFacts& b) {
  // Only the kind of a decides which figures are compared, so both items must be of the same kind,
  // as the lookup in Differences ensures.
  std::vector<std::string> parts;
  // Compares the finished texts, not the numbers, so two point values that print alike count as
  // equal.
  const auto change = [&](std::string_view what, const std::string& from, const std::string& to) {
    if (from != to) parts.push_back(std::string(what) + " " + from + " -> " + to);
  };
  if (SkillKind(a.kind)) {
    change("points", Points(a.points), Points(b.points));
    change("free points", Points(a.freePoints), Points(b.freePoints));
  } else if (a.kind == SymbolKind::equipment) {
    change("quantity", std::to_string(a.quantity), std::to_string(b.quantity));
    change("carried", std::string(carriedPlaces[a.inUse % carriedLocationCount]),
           std::string(carriedPlaces[b.inUse % carriedLocationCount]));
  } else if (a.kind != SymbolKind::package) {
    change("level", std::to_string(a.level), std::to_string(b.level));
    change("free levels", std::to_string(a.freeLevels), std::to_string(b.freeLevels));
  }
  change("modifiers", Joined(a.modifiers), Joined(b.modifiers));
  change("comment", Quoted(a.comment), Quoted(b.comment));
  std::string text;
  // No leading colon here, unlike in Summary: the caller tests the text for emptiness before
  // adding its own.
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

std::string ItemName(const ItemFacts& item) {
  return std::string(kindNames[static_cast<int>(item.kind)]) + " " + Quoted(item.name);
}

// The lines that say how B differs from A.
std::vector<std::string> Differences(const Facts& a, const Facts& b) {
  std::vector<std::string> lines;
  // Compares entry by entry, which relies on CollectFacts having built both lists in the same
  // order.
  const auto pairs = [&](const auto& from, const auto& to, bool quoted) {
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
      if (from[i].second != to[i].second)
        lines.push_back(from[i].first + ": " +
                        (quoted ? Quoted(from[i].second) : from[i].second) + " -> " +
                        (quoted ? Quoted(to[i].second) : to[i].second));
  };
  // Identity values are free text and may be empty, so they are quoted; attributes are plain
  // numbers.
  pairs(a.identity, b.identity, true);
  pairs(a.attributes, b.attributes, false);

  const auto find = [](const Facts& facts, const ItemFacts& item) {
    return std::find_if(facts.items.begin(), facts.items.end(), [&](const ItemFacts& other) {
      return other.kind == item.kind && other.name == item.name;
    });
  };
  // Grouping by kind prints, for each kind, A's dropped and changed items in A's order and then
  // B's added ones.
  for (SymbolKind kind : itemKinds) {
    for (const ItemFacts& item : a.items) {
      if (item.kind != kind) continue;
      auto other = find(b, item);
      if (other == b.items.end())
        lines.push_back("dropped " + ItemName(item) + Summary(item));
      else if (std::string changes = Changes(item, *other); !changes.empty())
        lines.push_back("changed " + ItemName(item) + ": " + changes);
    }
    for (const ItemFacts& item : b.items)
      if (item.kind == kind && find(a, item) == a.items.end())
        lines.push_back("added " + ItemName(item) + Summary(item));
  }

  // Derived figures by label, in A's order, then those only B shows.
  for (const auto& [label, value] : a.derived) {
    // Looked up by label because positions need not line up: one more skill in A shifts all the
    // figures after it.
    auto other = std::find_if(b.derived.begin(), b.derived.end(),
                              [&](const auto& entry) { return entry.first == label; });
    // A label that only one character has gives no line here; for a skill or spell, the dropped or
    // added line above already tells of it.
    if (other != b.derived.end() && other->second != value)
      lines.push_back(label + ": " + value + " -> " + other->second);
  }
  return lines;
}

}  // namespace

int RunDiff(const ToolRequest& request) {
  if (!ReadGenre(request.genre)) return exitTrouble;
  Facts facts[2];
  for (int i = 0; i < 2; ++i) {
    LoadedCharacter loaded;
    // Differences are printed only after both characters are loaded, so a failure here leaves
    // standard output empty.
    if (!LoadNamedCharacter(request.names[i], loaded)) return exitTrouble;
    ShowProblems(loaded.problems);
    facts[i] = CollectFacts();
  }
  const std::vector<std::string> lines = Differences(facts[0], facts[1]);
  for (const std::string& line : lines) PrintOut(line);
  // 0 means no differences, 1 at least one, and 2, returned above, that the genre or a character
  // could not be read.
  return lines.empty() ? exitSuccess : exitFound;
}

}  // namespace tools
