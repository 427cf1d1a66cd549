// The save and template file reader, for the current format and the old formats 7 to 10.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "character/character.h"
#include "diagnostics/diagnostics.h"
#include "file/file.h"
#include "equip/equip.h"
#include "character/equipment.h"
#include "genre/genre.h"
#include "savefile/internal.h"
#include "qstorage/qstorage.h"
#include "savefile/savefile.h"
#include "text/text.h"

using namespace savefile_internal;

namespace {

constexpr std::size_t itemNameCapacity = 99;

constexpr char genreQuestion[] =
    "This character was not created with the current genre, continue anyway (y/n)?";

// The item kinds of the item-line letters.
std::optional<SymbolKind> ItemKindOf(char letter) {
  // Case matters: "s" is a skill but "S" a weapon skill, and "m" a spell but "M" a modifier. None
  // lets Dispatch go on to its other letters.
  switch (letter) {
    case 'a': return SymbolKind::advantage;
    case 'd': return SymbolKind::disadvantage;
    case 'q': return SymbolKind::quirk;
    case 's': return SymbolKind::skill;
    case 'm': return SymbolKind::spell;
    case 'e': return SymbolKind::equipment;
    case 'k': return SymbolKind::package;
    default: return std::nullopt;
  }
}

const char* KindHeading(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::advantage: return "Reading advantages";
    case SymbolKind::disadvantage: return "Reading disadvantages";
    case SymbolKind::quirk: return "Reading quirks";
    case SymbolKind::skill: return "Reading skills";
    case SymbolKind::spell: return "Reading spells";
    case SymbolKind::equipment: return "Reading equipment";
    default: return "Reading packages";
  }
}

// A line of the reader's progress, or of a problem with the file.
void PrintLine(std::string text, Severity severity = Severity::progress, bool breakBefore = false) {
  ReportLines(severity, std::move(text), breakBefore);
}

// An item or modifier the genre does not define.
void ReportUnknown(std::string text, Subject subject, std::string_view name) {
  Diagnostic diagnostic;
  diagnostic.severity = Severity::warning;
  diagnostic.text = std::move(text);
  diagnostic.subject = subject;
  diagnostic.name = std::string(name);
  Report(diagnostic);
}

// A defined item of the kind; placeholders and items of other kinds are not.
Symbol* FindItem(std::string_view name, SymbolKind kind) {
  Symbol* symbol = Lookup(name, kind);
  return symbol != nullptr && symbol->kind == kind ? symbol : nullptr;
}

// Symbols and what hangs from them outlive the character, so they come from the root heap.
Symbol* EnterUserItemInRoot(std::string_view name, SymbolKind kind) {
  Push(RootHeap());
  Symbol* symbol = EnterUserItem(name, kind);
  Pop();
  return symbol;
}

class SaveFileReader {
 public:
  SaveFileReader(std::FILE* file, bool isTemplate) : file_(file), isTemplate_(isTemplate) {}

  // Steps 4 to 9 of a load; false when the file is refused.
  bool Read() {
    if (!ReadHead()) return false;
    while (std::optional<std::string> line = NextItemLine()) {
      if (line->empty()) break;
      Dispatch(line->front(), std::string_view(*line).substr(1));
    }
    SetLastItem(nullptr);
    return true;
  }
  bool ErrorMark() const { return errorMark_; }

 private:
  // A missing line reads as an empty one, so a file that ends within its head gives blank texts
  // and zero attributes.
  std::string NextLine(std::size_t capacity = lineCapacity) {
    return ReadSaveLine(file_, capacity).value_or(std::string());
  }

  // The next line of the item part, after one that was looked at ahead.
  std::optional<std::string> NextItemLine() {
    if (aheadLine_) return std::exchange(aheadLine_, std::nullopt);
    return ReadSaveLine(file_, lineCapacity);
  }

  // The cost of a user-entered advantage, when the next line carries it; a cost that does not
  // convert is 0, as other malformed numbers give their fallback.
  std::optional<int16_t> ReadUserCost() {
    aheadLine_ = ReadSaveLine(file_, lineCapacity);
    if (!aheadLine_ || aheadLine_->empty() || aheadLine_->front() != userCostLetter)
      return std::nullopt;
    const std::string_view text = std::string_view(*aheadLine_).substr(1);
    const int16_t cost =
        static_cast<int16_t>(ParseWholeNumber(text, INT16_MIN, INT16_MAX).value_or(0));
    aheadLine_.reset();
    return cost;
  }

  bool ReadHead() {
    Character& c = TheCharacter();
    const std::string flag = NextLine(flagCapacity);
    PrintLine(flag, Severity::progress, true);
    std::optional<uint16_t> format = FormatNumber(flag);
    if (!format) {
      PrintLine("Bad save file flag, aborting.", Severity::error);
      return false;
    }
    if (*format < oldestFormat) {
      PrintLine("This save file is too old to be read by the current quorvine.  Sorry!",
                Severity::error);
      return false;
    }
    format_ = *format;
    if (NextLine(genreCapacity) != Genre().genreName) {
      char key = TheRulesDialogue().AskKey(genreQuestion);
      if (key != 'y' && key != 'Y') return false;
    }
    SetFieldText(c.namePrefix, NextLine());
    SetFieldText(c.name, NextLine());
    SetFieldText(c.nameSuffix, NextLine());
    if (format_ < currentFormat) {
      PrintLine("Reading an old format save file.  Current flag is " +
                    std::to_string(currentFormat) + ", file's flag is " + std::to_string(format_),
                Severity::note, true);
      PrintLine("Please save this character even if you don't change it.", Severity::note);
    }
    SetFieldText(c.playerName, NextLine());
    const std::string date = NextLine();
    if (!isTemplate_) SetFieldText(c.dateCreated, date);
    for (int16_t& value : c.attributes)
      value = static_cast<int16_t>(ParseUnsigned(NextLine()).value_or(0));
    return true;
  }

  void Dispatch(char letter, std::string_view text) {
    // The item letters are tried first; a letter known to neither table is skipped without a
    // message.
    if (std::optional<SymbolKind> kind = ItemKindOf(letter)) {
      ReadItemLine(*kind, text);
      return;
    }
    switch (letter) {
      case 't': ReadDescription(text); break;
      case 'S': ReadWeaponSkill(text); break;
      case 'M': ReadModifier(text); break;
      case 'c': ReadComment(text); break;
      case 'P': ReadAppearance(text); break;
      case 'B': SetFieldText(TheCharacter().background, text); break;
      case 'p': ReadOldPersonalLine(text); break;
      default: break;
    }
  }

  void ReadItemLine(SymbolKind kind, std::string_view text) {
    // The heading appears once for a run of lines of one kind and again if the kind comes back
    // later.
    if (kind != currentKind_) {
      PrintLine(KindHeading(kind));
      currentKind_ = kind;
    }
    // A letter with nothing after it can still print its heading, but takes no item and leaves the
    // last item as it was.
    if (text.empty()) return;
    switch (kind) {
      case SymbolKind::skill: case SymbolKind::spell: ReadPointsLine(kind, text); break;
      case SymbolKind::equipment: ReadEquipmentLine(text); break;
      case SymbolKind::package: ReadPackageLine(text); break;
      default: ReadLevelLine(kind, text); break;
    }
  }

  // The name ends at a NUL as a text array's does, so a name that starts with one is empty.
  static std::string_view ItemName(std::string_view rest) {
    // Without a NUL, find gives npos and the capacity is the limit.
    return rest.substr(0, std::min(rest.find('\0'), itemNameCapacity));
  }

  void Unknown(std::string_view name) {
    ReportUnknown('"' + std::string(name) + "\" is unknown.  It will be ignored.", Subject::unknownItem,
                  name);
    errorMark_ = true;
    SetLastItem(nullptr);
  }

  void ReadLevelLine(SymbolKind kind, std::string_view text) {
    ColumnReader fields(text);
    uint16_t level = ParseUnsigned(fields.Field(0, 6)).value_or(0);
    uint16_t freeLevels = ParseUnsigned(fields.Field(7, 6)).value_or(0);
    std::string_view name = ItemName(fields.Rest(14));
    Symbol* symbol = nullptr;
    std::optional<int16_t> userCost;
    if (kind != SymbolKind::quirk) userCost = ReadUserCost();
    if (userCost) {
      // Entered by the user: it goes back to its own category, even beside a data-file item
      // of the same name.
      if (!name.empty()) symbol = EnterUserItemInRoot(name, kind);
      if (symbol != nullptr) symbol->initialCost = *userCost;
    } else {
      symbol = FindItem(name, kind);
      if (symbol == nullptr && kind == SymbolKind::quirk && !name.empty())
        symbol = EnterUserItemInRoot(name, SymbolKind::quirk);
    }
    if (symbol == nullptr) return Unknown(name);
    Take(symbol, 0, static_cast<int16_t>(level), static_cast<int16_t>(freeLevels));
    SetLastItem(FindTaken(symbol, kind));
  }

  void ReadPointsLine(SymbolKind kind, std::string_view text) {
    ColumnReader fields(text);
    float points = ParseReal(fields.Field(0, 6)).value_or(0.0f);
    float freePoints = ParseReal(fields.Field(7, 6)).value_or(0.0f);
    // "-0" is none, as the writer's "0.00" reads back.
    if (points == 0.0f) points = 0.0f;
    if (freePoints == 0.0f) freePoints = 0.0f;
    std::string_view flag = fields.Field(14, 1);
    std::string_view name = ItemName(fields.Rest(16));
    if (points < -0.1f) {
      freePoints -= points;
      points = 0.0f;
    }
    if (freePoints < -0.1f) {
      points -= freePoints;
      freePoints = 0.0f;
    }
    Symbol* symbol = FindItem(name, kind);
    if (symbol == nullptr) return Unknown(name);
    Take(symbol, 0, 0, 0, 0.0f, points, freePoints);
    TakenItem* item = FindTaken(symbol, kind);
    if (item == nullptr) {
      // A line the rules cannot take (no points at all) is dropped like an unknown one
      // instead of stopping the program.
      PrintLine("Error adding skill " + std::string(name), Severity::error);
      errorMark_ = true;
      SetLastItem(nullptr);
      return;
    }
    // Judged on the item as taken, which a repeated line of the skill may have left with
    // other points than this line's, so that saving and loading again gives the same flag.
    item->fromDefault = flag == "1" && (item->freePoints > 0.1f || item->points < 0.1f);
    SetLastItem(item);
  }

  void ReadEquipmentLine(std::string_view text) {
    ColumnReader fields(text);
    uint16_t quantity = ParseUnsigned(fields.Field(0, 6)).value_or(0);
    std::string_view where = fields.Field(7, 2);
    // The last character decides, so both "3" and "03" mean location 3.
    int location = where.empty() ? 0 : where.back() - '0';
    // Only the digits of the five locations are places; anything else is "always".
    if (location < 0 || location >= carriedLocationCount) location = 0;
    std::string_view weightField = fields.Field(10, 6);
    // Formats before 10 hold the weight as a whole number of tenths: "25" is 2.5. From format 10
    // on the field is the weight itself.
    float weight = format_ < 10
                       ? static_cast<float>(ParseUnsigned(weightField).value_or(0)) / 10.0f
                       : ParseReal(weightField).value_or(0.0f);
    int32_t cost = ParseLong(fields.Field(17, 6)).value_or(0);
    uint8_t sortChar = noSortChar;
    std::string_view name;
    // Formats before 8 have no sort key column, so the name starts at 24 instead of 28.
    if (format_ < 8) {
      name = ItemName(fields.Rest(24));
    } else {
      uint16_t key = ParseUnsigned(fields.Field(24, 3)).value_or(0);
      // A key above 255 does not fit the byte and counts as no key. A missing or unreadable one
      // was read as 0, which is turned into no key further down.
      sortChar = key <= 255 ? static_cast<uint8_t>(key) : noSortChar;
      name = ItemName(fields.Rest(28));
    }
    Symbol* symbol = FindItem(name, SymbolKind::equipment);
    if (symbol == nullptr) {
      // An item the genre lacks is entered with the weight and cost of the line. For one already
      // defined, those two fields are read but the symbol keeps its own values.
      if (!name.empty()) symbol = EnterUserItemInRoot(name, SymbolKind::equipment);
      if (symbol == nullptr) return Unknown(name);
      symbol->weight = weight;
      symbol->cost = cost;
      // The null text lets the "t" line that follows fill in the description, since
      // ReadDescription leaves an existing one alone.
      symbol->weaponText = nullptr;
      symbol->weaponType = static_cast<uint8_t>(EquipmentType::other);
      symbol->weapon = nullptr;
    }
    Take(symbol, static_cast<int16_t>(quantity));
    TakenItem* item = FindTaken(symbol, SymbolKind::equipment);
    SetLastItem(item);
    if (item != nullptr) {
      SetCarried(symbol, carriedLetters[location], '\0');
      // The key 0 cannot be given a taken item; it stands for none, as 255 does.
      SetCarried(symbol, '\0', static_cast<char>(sortChar != 0 ? sortChar : noSortChar));
    }
  }

  void ReadPackageLine(std::string_view text) {
    // There are no columns here: the whole line is the name, and the package is taken at level 1.
    std::string_view name = ItemName(text);
    Symbol* symbol = FindItem(name, SymbolKind::package);
    if (symbol == nullptr) return Unknown(name);
    Take(symbol, 0, 1);
    SetLastItem(FindTaken(symbol, SymbolKind::package));
  }

  // Descriptions and weapon skills belong to equipment only.
  void ReadDescription(std::string_view text) {
    if (lastItem_ == nullptr || lastItem_->kind != SymbolKind::equipment) return;
    Symbol* symbol = lastItem_->symbol;
    // A description the symbol already has wins over the one in the file.
    if (symbol->weaponText != nullptr) return;
    // The description belongs to the symbol, which outlives the character. The parsing stays
    // inside the same Push so that anything it allocates comes from the root heap too.
    Push(RootHeap());
    symbol->weaponText = PoolCopyText(text.data(), text.size());
    ParseEquipmentDescription(symbol, text);
    Pop();
  }

  void ReadWeaponSkill(std::string_view text) {
    if (lastItem_ == nullptr || lastItem_->kind != SymbolKind::equipment) return;
    // Equipment without a weapon record ignores the line. A skill name that is not found sets the
    // weapon's skill to null.
    if (WeaponRecord* weapon = WeaponOf(lastItem_->symbol))
      weapon->skill = FindItem(text, SymbolKind::skill);
  }

  void ReadModifier(std::string_view text) {
    if (lastItem_ == nullptr) return;
    if (Symbol* modifier = FindItem(text, SymbolKind::modifier)) {
      pendingModifiers_.push_back(modifier);
      return;
    }
    ReportUnknown("The modifier \"" + std::string(text) + "\" is not found and will be ignored.",
                  Subject::unknownModifier, text);
  }

  void ReadComment(std::string_view text) {
    // A comment ends at a NUL; one with no text is no comment, as the writer sees it.
    text = text.substr(0, text.find('\0'));
    if (lastItem_ == nullptr || text.empty()) return;
    Push(TheCharacter().pool);
    void* block = nullptr;
    ALLOCATE(block, commentCapacity);
    Pop();
    char* comment = static_cast<char*>(block);
    std::memset(comment, 0, commentCapacity);
    std::memcpy(comment, text.data(), std::min<std::size_t>(text.size(), commentCapacity));
    lastItem_->comment = comment;
  }

  void ReadAppearance(std::string_view text) {
    SetFieldText(TheCharacter().appearance[appearanceIndex_], text);
    // The index stops at the miscellaneous entry: further "P" lines overwrite it instead of
    // running past the array.
    if (appearanceIndex_ < appearanceMiscellaneous) ++appearanceIndex_;
  }

  void ReadOldPersonalLine(std::string_view text) {
    Character& c = TheCharacter();
    if (oldPersonalLine_ == 1)
      SetFieldText(c.appearance[appearanceMiscellaneous], text);
    else if (oldPersonalLine_ <= 7)
      SetFieldText(c.appearance[oldPersonalLine_ - 2], text);
    else if (oldPersonalLine_ == 8)
      SetFieldText(c.background, text);
    if (oldPersonalLine_ <= 8) ++oldPersonalLine_;
  }

  // Attaching puts a modifier in front, so the "M" lines of an item are attached last line
  // first: the item gets back the list in the order it was written from.
  void SetLastItem(TakenItem* item) {
    // With the lines A, B, C, C is attached first and A last, which leaves A in front. The waiting
    // modifiers belong to the outgoing item, so this must come before lastItem_ changes.
    if (lastItem_ != nullptr)
      for (auto m = pendingModifiers_.rbegin(); m != pendingModifiers_.rend(); ++m)
        AttachModifier(lastItem_, *m);
    pendingModifiers_.clear();
    lastItem_ = item;
  }

  std::FILE* file_;
  bool isTemplate_;
  uint16_t format_ = currentFormat;
  std::optional<SymbolKind> currentKind_;
  std::optional<std::string> aheadLine_;
  TakenItem* lastItem_ = nullptr;
  std::vector<Symbol*> pendingModifiers_;
  int appearanceIndex_ = 0;
  int oldPersonalLine_ = 1;
  bool errorMark_ = false;
};

}  // namespace

namespace {

// Steps 3 to 12 of a load, from the file at `path`.
bool LoadCharacterFile(const std::string& path, bool isTemplate) {
  std::string reason;
  std::FILE* file = OpenRegularFile(path, reason);
  if (file == nullptr) {
    PrintLine("Could not read " + path + ": " + reason, Severity::error, true);
    return false;
  }
  NewCharacter(isTemplate);
  SetAutoRecalc(false);

  SaveFileReader reader(file, isTemplate);
  bool accepted = reader.Read();
  if (accepted) RememberLoadedFile(path, file);
  std::fclose(file);
  if (!accepted) {
    SetAutoRecalc(true);
    return false;
  }
  for (SymbolKind kind : {SymbolKind::skill, SymbolKind::spell, SymbolKind::advantage,
                          SymbolKind::disadvantage, SymbolKind::quirk, SymbolKind::equipment,
                          SymbolKind::package})
    SortTaken(kind);
  SetAutoRecalc(true);
  RecalcAll();
  RebuildCounters();

  if (reader.ErrorMark()) {
    PrintLine("Warning - Error in reading character (shown above)", Severity::note, true);
    Diagnostic pause;
    pause.severity = Severity::note;
    pause.text = "- Press any key to continue -";
    pause.shown = Presentation::pause;
    pause.breakAfter = false;
    Report(pause);
  }
  PrintLine("");
  return true;
}

void PrintReading(const std::string& name) {
  Diagnostic reading;
  reading.text = "Reading " + name + " from disk";
  reading.breakBefore = true;
  reading.breakAfter = false;
  Report(reading);
}

}  // namespace

bool LoadCharacter(std::string_view name) {
  PrintReading(std::string(name));
  bool isTemplate = false;
  std::optional<std::string> path = FindSaveFile(name, "SAV");
  if (!path) {
    path = FindSaveFile(name, "TPL");
    isTemplate = true;
  }
  if (!path) return false;
  return LoadCharacterFile(*path, isTemplate);
}

bool LoadRecoveredCharacter(std::string_view name) {
  std::optional<RecoveredCopy> copy = FindRecoveredCopy(name);
  if (!copy) return false;
  PrintReading(std::string(name));
  return LoadCharacterFile(copy->path, false);
}
