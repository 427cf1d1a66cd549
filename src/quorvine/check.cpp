// --check: a genre's data files, or characters against the genre and the limits given.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>

#include "character/character.h"
#include "file/file.h"
#include "genre/genre.h"
#include "html/figures.h"
#include "quorvine/internal.h"
#include "quorvine/shell.h"
#include "symtable/symtable.h"

namespace tools {
namespace {

// ---- The genre's data files ----

int CheckGenre(const ToolRequest& request) {
  if (!LoadGenre(request.genre)) {
    ShowProblems(TakeProblems());
    Complain("the genre \"" + request.genre + "\" could not be loaded");
    return exitTrouble;
  }
  // The result is dropped on purpose: the data files are read again below, with a receiver that
  // prints each problem as it arrives.
  TakeProblems();
  bool found = false;
  // Set up before the files are read and kept until the end, because the loop over undefined
  // symbols asks it where each one was first used.
  DataTrace trace;
  // The place an override warning was given, for the note naming the earlier definition.
  trace.defined = [&](const Symbol* symbol, const std::optional<SourcePlace>& overridden) {
    if (!overridden) return;
    PrintOut(overridden->Text() + ": the earlier definition of \"" + symbol->name + "\"");
  };
  // The receiver captures `found` by reference, so it has to be taken away again before this
  // function returns.
  ReceiveProblems([&](const Diagnostic& problem) {
    for (const std::string& line : problem.LocatedLines()) PrintOut(line);
    found = true;
  });
  {
    // The inner scope ends the batch while the receiver is still installed and before
    // UndefinedSymbols is asked.
    SortedListBatch lists;
    // A file that fails to read counts as a finding and the loop goes on, so one run covers the
    // remaining files too.
    for (const std::string& name : DataFileNames(GenreDataFiles()))
      if (!ReadDataFile(name)) found = true;
  }
  ReceiveProblems(nullptr);
  // Asked only after the last file, since a symbol used in one file may be defined in a later one.
  // A symbol without a recorded place is printed without the "place: " prefix.
  for (const Symbol* symbol : UndefinedSymbols()) {
    const std::optional<SourcePlace> place = trace.FirstUsedAt(symbol);
    PrintOut((place ? place->Text() + ": " : std::string()) + PlaceholderText(*symbol));
    found = true;
  }
  return found ? exitFound : exitSuccess;
}

// ---- Characters ----

const char* KindName(char letter) {
  // The letter is the first character of a save file line, and case matters: 'm' is a spell, 'M' a
  // modifier. Callers pass ' ' when they found no line, which gives "item".
  switch (letter) {
    case 'a': return "advantage";
    case 'd': return "disadvantage";
    case 'q': return "quirk";
    case 's': return "skill";
    case 'm': return "spell";
    case 'e': return "equipment";
    case 'k': return "package";
    case 'M': return "modifier";
    default: return "item";
  }
}

// The lines of a save file, without line ends.
std::vector<std::string> FileLines(const std::string& fileName) {
  std::vector<std::string> lines;
  std::string reason;
  std::FILE* file = OpenRegularFile(fileName, reason);
  // A file that cannot be opened gives no lines. FindLine then returns 0 throughout, and the
  // findings are still reported, only without line numbers.
  if (file == nullptr) return lines;
  while (std::optional<std::string> line = ReadTextLine(file, std::string::npos))
    lines.push_back(std::move(*line));
  std::fclose(file);
  return lines;
}

// The findings for one character, each "FILE:LINE: ..." where a line applies.
class CharacterCheck {
 public:
  // Keeps references to both arguments, so they must outlive this object; the lines are read from
  // the file a second time just to give findings their line numbers.
  CharacterCheck(const LoadedCharacter& loaded, const ToolRequest& request)
      : loaded_(loaded), request_(request), lines_(FileLines(loaded.fileName)) {}

  bool Run() {
    ReaderMessages();
    Modifiers();
    Prerequisites();
    Limits();
    // In file order; findings about the whole character come last.
    std::stable_sort(findings_.begin(), findings_.end(), [](const auto& a, const auto& b) {
      return (a.first == 0 ? SIZE_MAX : a.first) < (b.first == 0 ? SIZE_MAX : b.first);
    });
    for (const auto& finding : findings_) PrintOut(finding.second);
    return !findings_.empty();
  }

 private:
  // The number of the first line after `after` that starts with one of the letters and holds
  // `name` at its end; 0 when there is none.
  std::size_t FindLine(std::string_view letters, std::string_view name, std::size_t after = 0) {
    for (std::size_t i = std::max<std::size_t>(after, fixedHeadLines); i < lines_.size(); ++i) {
      const std::string& line = lines_[i];
      if (line.empty() || letters.find(line[0]) == std::string_view::npos) continue;
      // The reader's names end at a NUL; an empty one leaves the line at its fields' blank.
      const std::string_view held = std::string_view(line).substr(0, line.find('\0'));
      // `held` has at least its letter here, so back() is valid. The size test keeps that leading
      // letter from being taken as part of the name.
      const bool holdsName = name.empty() ? held.size() == 1 || held.back() == ' '
                                          : held.size() > name.size() && held.ends_with(name);
      if (holdsName) return i + 1;
    }
    return 0;
  }

  void Report(std::size_t line, const std::string& text) {
    std::string place = ShownFileName(loaded_.fileName);
    if (line != 0) {
      place += ':';
      place += std::to_string(line);
    }
    place += ": ";
    place += text;
    findings_.push_back({line, std::move(place)});
  }

  // Items and modifiers of the file that the genre does not define, in file order.
  void ReaderMessages() {
    std::size_t itemLine = 0, modifierLine = 0;
    for (const Diagnostic& problem : loaded_.problems) {
      if (problem.subject == Subject::unknownItem) {
        // Each search resumes below the last item found, so two unknown items of the same name are
        // reported at their own lines. A miss leaves the position where it was.
        const std::size_t line = FindLine("adqsmek", problem.name, itemLine);
        if (line != 0) itemLine = line;
        const char letter = line != 0 ? lines_[line - 1][0] : ' ';
        Report(line, std::string(KindName(letter)) + " \"" + problem.name +
                         "\" is not defined by the genre");
      } else if (problem.subject == Subject::unknownModifier) {
        modifierLine = FindLine("M", problem.name, modifierLine);
        Report(modifierLine, "modifier \"" + problem.name + "\" is not defined by the genre");
      }
    }
  }

  static bool MayCarry(const Symbol* item, const Symbol* modifier) {
    // Categories are compared by symbol address, not by name; an item without extra categories may
    // carry no modifier.
    for (const CategoryRefNode* node = ExtraCategoriesOf(item); node != nullptr; node = node->next)
      if (node->symbol != nullptr && node->symbol == modifier->category) return true;
    return false;
  }

  // Modifiers attached to items whose data no longer offers them.
  void Modifiers() {
    for (SymbolKind kind : {SymbolKind::advantage, SymbolKind::disadvantage, SymbolKind::quirk,
                            SymbolKind::equipment}) {
      ForEachTaken(kind, nullptr, [&](TakenItem* item) {
        for (const SymbolListNode* node = item->modifiers; node != nullptr; node = node->next) {
          if (node->symbol == nullptr || MayCarry(item->symbol, node->symbol)) continue;
          // The item's line is found first so that the modifier is looked for below it; if it is
          // 0, the modifier search starts from the top.
          const std::size_t itemLine = FindLine("adqe", item->symbol->name);
          Report(FindLine("M", node->symbol->name, itemLine),
                 "modifier \"" + std::string(node->symbol->name) + "\" does not apply to " +
                     KindName(lines_.empty() || itemLine == 0 ? ' ' : lines_[itemLine - 1][0]) +
                     " \"" + item->symbol->name + "\"");
        }
        return true;
      });
    }
  }

  static std::string PrerequisiteText(const Prerequisite& prerequisite) {
    // Gives for example "X at level 12 or more" or "X below level 5"; with another comparison the
    // name stands alone.
    std::string text = prerequisite.target != nullptr ? prerequisite.target->name : "?";
    if (prerequisite.comparison == levelAtLeast)
      text += " at level " + std::to_string(prerequisite.level) + " or more";
    else if (prerequisite.comparison == levelBelow)
      text += " below level " + std::to_string(prerequisite.level);
    return text;
  }

  void Prerequisites() {
    for (SymbolKind kind : {SymbolKind::skill, SymbolKind::spell}) {
      ForEachTaken(kind, nullptr, [&](TakenItem* item) {
        const Symbol* symbol = item->symbol;
        const PrerequisiteArray* prerequisites = PrerequisitesOf(symbol);
        if (prerequisites == nullptr || PrerequisitesMet(symbol)) return true;
        std::string missing;
        // `high` is the last index, not the count: high = 2 visits items 0, 1 and 2.
        for (uint16_t i = 0; i <= prerequisites->high; ++i) {
          if (PrerequisiteMet(symbol, i)) continue;
          if (!missing.empty()) missing += ", ";
          missing += PrerequisiteText(prerequisites->items[i]);
        }
        Report(FindLine(kind == SymbolKind::skill ? "s" : "m", symbol->name),
               std::string(KindName(kind == SymbolKind::skill ? 's' : 'm')) + " \"" +
                   symbol->name + "\" lacks its prerequisites: " + missing);
        return true;
      });
    }
  }

  void Limits() {
    using sheet::RealText;
    const float total = PointsByKind(SymbolKind::unknown);
    // Without --budget the genre's starting points are the budget.
    std::optional<float> budget = request_.budget;
    // With neither --budget nor starting points in the genre, `budget` stays empty and the total
    // is not checked.
    if (!budget && Genre().startingPoints) budget = static_cast<float>(*Genre().startingPoints);
    if (budget && OverBudget(total, *budget))
      Report(0, RealText(0, 1, total) + " points, over the budget of " + RealText(0, 1, *budget));
    // Disadvantages count as negative points, so the sign is turned: -45 points compare as 45
    // against the limit.
    const float disadvantages = -PointsByKind(SymbolKind::disadvantage);
    // The margin absorbs float rounding: with a limit of 40, a sum of 40.04 passes and 40.1 is
    // reported.
    if (request_.disadvantageLimit && disadvantages > *request_.disadvantageLimit + 0.05f)
      Report(0, RealText(0, 1, disadvantages) + " points of disadvantages, over the limit of " +
                    RealText(0, 1, *request_.disadvantageLimit));
    int quirks = 0;
    ForEachTaken(SymbolKind::quirk, nullptr, [&](TakenItem*) {
      ++quirks;
      return true;
    });
    if (request_.quirkLimit && quirks > *request_.quirkLimit)
      Report(0, std::to_string(quirks) + " quirks, over the limit of " +
                    std::to_string(*request_.quirkLimit));
  }

  // Lines 1 to 11 (flag, genre, names, player, date, attributes) hold no items.
  static constexpr std::size_t fixedHeadLines = 11;

  const LoadedCharacter& loaded_;
  const ToolRequest& request_;
  std::vector<std::string> lines_;
  // The line number, 0 for the whole character, kept beside the finished text as the sort key.
  std::vector<std::pair<std::size_t, std::string>> findings_;
};

int CheckCharacters(const ToolRequest& request) {
  if (!ReadGenre(request.genre)) return exitTrouble;
  bool found = false, trouble = false;
  for (const std::string& name : request.names) {
    LoadedCharacter loaded;
    std::string genreProblem;
    if (!LoadNamedCharacter(name, loaded, &genreProblem)) {
      // A filled `genreProblem` makes the failure a finding about the character; an empty one
      // means trouble loading it. Either way the next name is still tried.
      if (genreProblem.empty()) {
        trouble = true;
      } else {
        PrintOut(genreProblem);
        found = true;
      }
      continue;
    }
    // Checked right after its own load: ForEachTaken and PointsByKind are not told which character
    // is meant.
    if (CharacterCheck(loaded, request).Run()) found = true;
  }
  // Trouble outranks findings in the exit status, though findings for the other characters have
  // been printed by then.
  if (trouble) return exitTrouble;
  return found ? exitFound : exitSuccess;
}

}  // namespace

int RunCheck(const ToolRequest& request) {
  return request.names.empty() ? CheckGenre(request) : CheckCharacters(request);
}

}  // namespace tools
