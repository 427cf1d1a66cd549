// The save and template file writer.

#include "diagnostics/diagnostics.h"
#include "equip/equip.h"
#include "file/file.h"
#include "genre/genre.h"
#include "savefile/internal.h"
#include "savefile/savefile.h"

using namespace savefile_internal;

namespace {

constexpr char savedMessage[] = "Character saved to disk";

// Builds the file as one string in memory and touches no disk, so the same text serves both for
// saving and for the comparisons made through CharacterSaveText.
class LineWriter {
 public:
  void Line(std::string_view text) {
    bytes_ += text;
    bytes_ += lineEnd;
  }
  // No blank goes between letter and text: the reader takes the first character as the letter and
  // counts its columns from the second.
  void Line(char letter, std::string_view text) {
    bytes_ += letter;
    Line(text);
  }
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// These letters mirror ItemKindOf in the reader, so a letter changed on one side only makes saved
// items unreadable or puts them under another kind.
char KindLetter(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::advantage: return 'a';
    case SymbolKind::disadvantage: return 'd';
    case SymbolKind::quirk: return 'q';
    case SymbolKind::skill: return 's';
    case SymbolKind::spell: return 'm';
    case SymbolKind::equipment: return 'e';
    default: return 'k';
  }
}

// The fields between the kind letter and the item name.
std::string ItemFields(const TakenItem& item) {
  const Symbol& equipment = FieldsOf(item.symbol, SymbolPart::equipment);
  switch (item.kind) {
    case SymbolKind::advantage: case SymbolKind::disadvantage: case SymbolKind::quirk:
      // The name must start at column 14, where ReadLevelLine looks for it: 6 + 1 + 6 + 1. A level
      // of -1 goes out as 65535, which the reader's cast to int16_t turns back into -1.
      return PaddedUnsigned(static_cast<uint16_t>(item.level), 6) + " " +
             PaddedUnsigned(static_cast<uint16_t>(item.freeLevels), 6) + " ";
    case SymbolKind::skill: case SymbolKind::spell:
      // Columns 0 and 7 hold the points, 14 the flag and 16 the name, as ReadPointsLine expects.
      return PaddedReal(item.points, 6) + " " + PaddedReal(item.freePoints, 6) + " " +
             (item.fromDefault ? "1" : "0") + " ";
    case SymbolKind::equipment:
      // Fields start at columns 0, 7, 10, 17 and 24, and the name at 28. The reader uses just the
      // last character of the two-wide location field.
      return PaddedUnsigned(static_cast<uint16_t>(item.quantity), 6) + " " +
             PaddedUnsigned(item.inUse, 2) + " " + PaddedReal(equipment.weight, 6) + " " +
             PaddedUnsigned(static_cast<uint32_t>(equipment.cost), 6) + " " +
             PaddedUnsigned(item.sortChar, 3) + " ";
    default:
      return "";
  }
}

void WriteItem(LineWriter& out, const TakenItem& item) {
  const Symbol& symbol = *item.symbol;
  out.Line(KindLetter(item.kind), ItemFields(item) + symbol.name);
  // The reader looks for this cost only on the line right after the item, so nothing may come
  // between. Its presence also makes the reader enter a user item even beside a data-file item of
  // the same name. Quirks get none because the reader does not look for one there.
  if ((item.kind == SymbolKind::advantage || item.kind == SymbolKind::disadvantage) &&
      IsUserEntered(&symbol))
    out.Line(userCostLetter,
             std::to_string(FieldsOf(&symbol, SymbolPart::advantage).initialCost));
  if (item.kind == SymbolKind::equipment) {
    const char* description = FieldsOf(&symbol, SymbolPart::equipment).weaponText;
    if (description != nullptr && description[0] != '\0') out.Line('t', description);
    // The skill follows the description because the reader parses the "t" line before it asks
    // WeaponOf for the record that receives the skill.
    if (const WeaponRecord* weapon = WeaponOf(&symbol); weapon != nullptr && weapon->skill)
      out.Line('S', weapon->skill->name);
  }
  for (const SymbolListNode* m = item.modifiers; m != nullptr; m = m->next)
    out.Line('M', m->symbol->name);
  // A comment that fills its block has no NUL at the end, so its length is bounded by the
  // capacity.
  if (std::string_view comment = BoundedText(item.comment, commentCapacity); !comment.empty())
    out.Line('c', comment);
}

}  // namespace

namespace savefile_internal {

// The head has no letters: ReadHead knows each line by its position alone. An empty field
// therefore still takes a line, and a line added or dropped would shift all that follow.
std::string SaveFileText() {
  const Character& c = TheCharacter();
  LineWriter out;
  out.Line(flagLine);
  out.Line(Genre().genreName);
  out.Line(FieldText(c.namePrefix));
  out.Line(FieldText(c.name));
  out.Line(FieldText(c.nameSuffix));
  out.Line(FieldText(c.playerName));
  out.Line(FieldText(c.dateCreated));
  for (int16_t value : c.attributes) out.Line(std::to_string(static_cast<uint16_t>(value)));
  for (SymbolKind kind : savedKinds)
    ForEachTaken(kind, nullptr, [&out](TakenItem* item) {
      WriteItem(out, *item);
      return true;
    });
  // Empty entries are written too, since the reader counts "P" lines to find the entry: the third
  // one fills appearance[2].
  for (const auto& entry : c.appearance) out.Line('P', FieldText(entry));
  out.Line('B', FieldText(c.background));
  // Bytes() returns a reference, so without the move the whole text would be copied.
  return std::move(out.Bytes());
}

}  // namespace savefile_internal

namespace {

// Whether the save may replace the file: yes unless another program has written it since this
// one loaded or saved it, or it holds another character, and the user keeps it.
bool MayReplace(const std::string& path, std::string_view name) {
  const std::string file = ShownFileName(path);
  // This question settles the matter: a yes here skips the check for another character below.
  if (ChangedSinceKnown(path)) {
    const char key = TheRulesDialogue().AskKey(
        file + " was changed by another program since it was loaded. Replace it (y/n)?");
    return key == 'y' || key == 'Y';
  }
  std::optional<std::string> other = OtherCharacterIn(path, name);
  if (!other) return true;
  const char key =
      TheRulesDialogue().AskKey(file + " holds the character " + *other + ". Replace it (y/n)?");
  if (key == 'y' || key == 'Y') return true;
  // The note tells the user how to keep both characters; a refusal of the first question returns
  // without one.
  ReportNote(std::string(name) + " was not saved: " + file + " holds " + *other +
             ". R renames this character.");
  return false;
}

}  // namespace

std::string CharacterSaveText() { return SaveFileText(); }

bool SaveCharacter(bool asTemplate) {
  const std::string name(FieldText(TheCharacter().name));
  const std::string_view extension = asTemplate ? "TPL" : "SAV";
  FileReplacement saveFile(TargetFile(SaveFileName(name, extension)));
  FileReplacement exportFile(TargetFile(SaveFileName(name, "SVX")));
  if (!MayReplace(saveFile.Path(), name)) return false;
  // Both files are written and synced before either is renamed, so the export is never a save
  // behind; the save file is the one that counts.
  const std::string saveText = SaveFileText();
  // A failure here returns before either file is committed.
  if (!saveFile.Write(saveText)) {
    ReportWriteFailure(saveFile.Path(), saveFile.Reason());
    return false;
  }
  // A failed export is only remembered at this point, so that it cannot keep the save file from
  // being committed.
  const bool exportWritten = exportFile.Write(XmlExportText(TodayText()));
  if (!saveFile.Commit()) {
    ReportWriteFailure(saveFile.Path(), saveFile.Reason());
    return false;
  }
  // Reached only after a successful commit, so a failed save neither updates what is known of the
  // file nor costs the user the recovery copy.
  RememberSavedFile(saveFile.Path(), saveText);
  RemoveRecoveryFile(name);
  const bool codePageFileRemoved = RemoveCodePageFile(name, extension);
  // The short circuit keeps an export whose Write failed from being committed. The result is still
  // true because the character itself is saved.
  if (!exportWritten || !exportFile.Commit()) {
    ReportAlert(Severity::error, ShownFileName(saveFile.Path()) + " was saved, but " +
                                     ShownFileName(exportFile.Path()) +
                                     " could not be written: " + exportFile.Reason());
    return true;
  }
  // The code page export goes only when its save file went too and the new export is in place.
  if (codePageFileRemoved) RemoveCodePageFile(name, "SVX");
  ReportNote(savedMessage);
  return true;
}
