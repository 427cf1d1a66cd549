// --explain: every definition of a name in the genre's data files, and every item that
// refers to it, each with FILE:LINE.

#include <algorithm>
#include <tuple>

#include "character/equipment.h"
#include "file/file.h"
#include "genre/genre.h"
#include "quorvine/internal.h"
#include "quorvine/shell.h"
#include "symtable/symtable.h"
#include "text/text.h"

namespace tools {
namespace {

// Reads a genre's data files while listening to the reader, then prints where a name is defined
// and which symbols refer to it. During the reading a DataTrace callback collects Definitions and
// a problem receiver buffers messages; the two are matched by the place being read. Afterwards
// Targets settles which symbols the name stands for, the definitions are filtered by them, and
// Relations tests every defined symbol against each target. A name without targets gets
// suggestions from ClosestNames instead.
struct Definition {
  const Symbol* symbol;
  SourcePlace place;
  std::string what;
  // The place of the earlier definition that this one replaces; empty when there was none.
  std::optional<SourcePlace> overridden;
  std::vector<std::string> messages;
};

// A symbol that no data file line defines has no place; its line is printed without one, before
// all others.
struct User {
  std::optional<SourcePlace> place;
  std::string text;
};

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

std::string KindName(const Symbol* symbol) { return kindNames[static_cast<int>(symbol->kind)]; }

// The category is added only when the symbol has one.
std::string Describe(const Symbol* symbol) {
  std::string what = KindName(symbol);
  if (symbol->category != nullptr) what += ", category " + Quoted(symbol->category->name);
  return what;
}

// The relations in which `user` refers to `target`.
std::vector<std::string_view> Relations(const Symbol* user, const Symbol* target) {
  // The views point at string literals, so they stay valid after the return. One user may stand in
  // several relations to the target, and each becomes a line of its own.
  std::vector<std::string_view> relations;
  // Adds a relation once however many nodes express it: two defaults to the same target still give
  // one "defaults to it".
  const auto note = [&](bool refers, std::string_view relation) {
    if (refers && std::find(relations.begin(), relations.end(), relation) == relations.end())
      relations.push_back(relation);
  };
  for (const GivesNode* node = GivesOf(user); node != nullptr; node = node->next)
    note(node->target == target, "gives it");
  // Packages have a second list of what they give; note drops the repeat when both lists name the
  // target.
  if (user->kind == SymbolKind::package)
    for (const GivesNode* node = user->gives2; node != nullptr; node = node->next)
      note(node->target == target, "gives it");
  // high is the last valid index, not a count, so the loop includes it: with high 2 it looks at
  // items 0, 1 and 2.
  if (const PrerequisiteArray* prerequisites = PrerequisitesOf(user); prerequisites != nullptr)
    for (uint16_t i = 0; i <= prerequisites->high; ++i)
      note(prerequisites->items[i].target == target, "requires it");
  for (const DefaultNode* node = DefaultsOf(user); node != nullptr; node = node->next)
    note(node->target == target, "defaults to it");
  if (user->kind == SymbolKind::list)
    for (const SymbolListNode* node = user->members; node != nullptr; node = node->next)
      note(node->symbol == target, "lists it");
  for (const BonusNode* node = user->bonuses; node != nullptr; node = node->next)
    note(node->target == target, "modifies it");
  for (const SkillModifierNode* node = ModifiersOf(user); node != nullptr; node = node->next)
    note(node->bonus == target, "is modified by it");
  for (const CounterNode* node = CountersOf(user); node != nullptr; node = node->next)
    note(node->symbol == target, "counts toward it");
  for (const CategoryRefNode* node = ExtraCategoriesOf(user); node != nullptr; node = node->next)
    note(node->symbol == target, "takes modifiers from it");
  // The weapon record is asked for only when the equipment is a weapon, and may still be null.
  if (user->kind == SymbolKind::equipment && EquipmentTypeOf(user) == EquipmentType::weapon)
    if (const WeaponRecord* weapon = WeaponOf(user); weapon != nullptr)
      note(weapon->skill == target, "is used with it");
  return relations;
}

// The symbols of `name`: those spelt exactly so, else those that differ only in case (as "/"
// in the lists finds them).
std::vector<const Symbol*> Targets(std::string_view name) {
  // One exact match is enough to discard the others. With "Axe" and "AXE" both in the table, "Axe"
  // finds only the first, while "axe" finds both.
  std::vector<const Symbol*> exact, folded;
  ForEachSymbolInBuckets([&](const Symbol* symbol) {
    if (symbol->name == name)
      exact.push_back(symbol);
    else if (EqualIgnoringCase(symbol->name, name))
      folded.push_back(symbol);
  });
  return exact.empty() ? folded : exact;
}

// Edits (insertions, deletions, changes, swaps of neighbours) from `a` to `b`, case ignored.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Three rows of the distance table are enough: previous is the row above current, and before the
  // one above that, which only the swap case needs.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  // Row zero: building the first j characters of b from nothing takes j insertions.
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = UpperCase(a[i - 1]) == UpperCase(b[j - 1]);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      // The last two characters are the same pair in reverse, so one swap on top of the distance
      // before both will do: "ab" to "ba" costs 1, not 2.
      if (i > 1 && j > 1 && UpperCase(a[i - 1]) == UpperCase(b[j - 2]) &&
          UpperCase(a[i - 2]) == UpperCase(b[j - 1]))
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    // Moves the rows up by one; the oldest ends up in current, where the next pass overwrites it.
    before.swap(previous);
    previous.swap(current);
  }
  // The last finished row has been swapped into previous. For an empty a this is still row zero,
  // giving the length of b.
  return previous[b.size()];
}

// The defined names closest to a name that matched none, at most a third of it apart.
std::vector<std::string> ClosestNames(std::string_view name) {
  constexpr std::size_t shown = 5;
  // At least 1, so that short names get suggestions too: a name of 2 or 4 characters allows 1
  // edit, one of 9 allows 3.
  const std::size_t limit = std::max<std::size_t>(1, name.size() / 3);
  std::size_t best = limit;
  std::vector<std::string> closest;
  ForEachSymbolInBuckets([&](const Symbol* symbol) {
    if (symbol->kind == SymbolKind::unknown) return;
    const std::size_t distance = EditDistance(name, symbol->name);
    // best only shrinks. From a limit of 3, a name at distance 2 clears those found at 3, and
    // later ones at 3 are refused; equal distances are gathered.
    if (distance > best) return;
    if (distance < best) closest.clear();
    best = distance;
    closest.push_back(symbol->name);
  });
  // unique removes only neighbouring duplicates, so the sort must come first. It also means that
  // the names kept are the first in sorted order.
  std::sort(closest.begin(), closest.end());
  closest.erase(std::unique(closest.begin(), closest.end()), closest.end());
  if (closest.size() > shown) closest.resize(shown);
  return closest;
}

}  // namespace

int RunExplain(const ToolRequest& request) {
  const std::string& name = request.names[0];
  if (!LoadGenre(request.genre)) {
    ShowProblems(TakeProblems());
    Complain("the genre \"" + request.genre + "\" could not be loaded");
    return exitTrouble;
  }
  // Drops what loading reported, so that only problems from the reading below are considered.
  TakeProblems();

  // The messages of the line being read, for the definition it makes.
  std::vector<std::string> pending;
  std::string pendingPlace;
  std::vector<Definition> definitions;
  // Must exist before the files are read and stay alive to the end, as the places of targets and
  // users are looked up in it.
  DataTrace trace;
  trace.defined = [&](const Symbol* symbol, const std::optional<SourcePlace>& overridden) {
    // Case is ignored because it is not yet known whether an exact spelling will turn up; the
    // definitions that do not belong to a target are passed over when printing.
    if (!EqualIgnoringCase(symbol->name, name)) return;
    const SourcePlace here = SourcePlace::Here();
    // Described at once, so the text tells what this line made of the symbol even if a later line
    // overrides it.
    Definition definition{symbol, here, Describe(symbol), overridden, {}};
    // Messages left from an earlier line are not attached. They are copied, not moved, as the same
    // line may define another matching symbol.
    if (pendingPlace == here.Text()) definition.messages = pending;
    definitions.push_back(std::move(definition));
  };
  ReceiveProblems([&](const Diagnostic& problem) {
    const std::string here = SourcePlace::Here().Text();
    // The first problem at a new place discards the messages of the line before.
    if (here != pendingPlace) {
      pending.clear();
      pendingPlace = here;
    }
    // The definition's place stands before its messages already.
    const bool atHere = !problem.file.empty() &&
                        problem.file + ":" + std::to_string(problem.line) == here;
    for (const std::string& line : atHere ? problem.Lines() : problem.LocatedLines())
      pending.push_back(line);
  });
  std::vector<std::string> unread;
  const std::vector<std::string> files = DataFileNames(GenreDataFiles());
  {
    SortedListBatch lists;
    // A file that fails does not stop the loop; what the others define is still shown.
    for (const std::string& file : files)
      if (!ReadDataFile(file)) unread.push_back(file);
  }
  // The receiver refers to local variables, so it must be removed before this function returns.
  ReceiveProblems(nullptr);
  for (const std::string& file : unread)
    Complain("the data file \"" + file + "\" holds errors (see quorvine --check " + request.genre +
             ")");

  const std::vector<const Symbol*> targets = Targets(name);
  if (targets.empty()) {
    Complain(Quoted(name) + " is neither defined nor used by the data files of " +
             request.genre);
    const std::vector<std::string> closest = ClosestNames(name);
    std::string suggestion;
    for (const std::string& candidate : closest)
      suggestion += (suggestion.empty() ? "" : ", ") + candidate;
    if (!suggestion.empty()) Complain("did you mean: " + suggestion + "?");
    return exitFound;
  }

  for (const Definition& definition : definitions) {
    if (std::find(targets.begin(), targets.end(), definition.symbol) == targets.end()) continue;
    std::string line = definition.place.Text() + ": " + definition.what;
    if (definition.overridden) line += ", overriding " + definition.overridden->Text();
    PrintOut(line);
    for (const std::string& message : definition.messages) PrintOut("    " + message);
  }
  for (const Symbol* target : targets) {
    // A target still of unknown kind has been used by some item but not defined, so the place of
    // its first use is shown.
    if (target->kind == SymbolKind::unknown) {
      const std::optional<SourcePlace> place = trace.FirstUsedAt(target);
      PrintOut((place ? place->Text() + ": " : std::string()) + "never defined (" +
               PlaceholderText(*target) + "), first used here");
    } else if (!trace.DefinedAt(target)) {
      // The kind is known but no line defined it: either a use in a data file created it, or, with
      // no use recorded, the program did.
      const std::optional<SourcePlace> place = trace.FirstUsedAt(target);
      PrintOut((place ? place->Text() + ": " + KindName(target) + ", made by its first use here"
                      : KindName(target) + ", defined by the program"));
    }
  }

  // The users in the order of the files and lines that define them.
  std::vector<User> users;
  ForEachSymbolInBuckets([&](const Symbol* user) {
    if (user->kind == SymbolKind::unknown) return;
    for (const Symbol* target : targets)
      for (std::string_view relation : Relations(user, target))
        users.push_back({trace.DefinedAt(user), KindName(user) + " " + Quoted(user->name) + " " +
                                                   std::string(relation)});
  });
  const auto order = [&](const User& user) {
    if (!user.place) return std::make_tuple(std::size_t{0}, uint32_t{0}, user.text);
    const auto file = std::find(files.begin(), files.end(), user.place->FileName());
    return std::make_tuple(static_cast<std::size_t>(file - files.begin()) + 1, user.place->line,
                           user.text);
  };
  std::sort(users.begin(), users.end(),
            [&](const User& a, const User& b) { return order(a) < order(b); });
  for (const User& user : users)
    PrintOut((user.place ? user.place->Text() + ": " : std::string()) + user.text);
  return exitSuccess;
}

}  // namespace tools
