// The XML export of the character (written only).

#include "equip/equip.h"
#include "file/file.h"
#include "genre/genre.h"
#include "savefile/internal.h"
#include "savefile/savefile.h"
#include "tables/tables.h"

using namespace savefile_internal;

namespace {

// Only the middle argument of Line and Text is escaped; the other two go out as they are. Text
// that comes from the character or the data files must therefore be passed as the value, or a "<"
// or "&" in it would break the document.
class XmlWriter {
 public:
  // Markup, an escaped value and markup, as one line.
  void Line(std::string_view before, std::string_view value = {}, std::string_view after = {}) {
    Text(before, value, after);
    bytes_ += lineEnd;
  }
  // The same without the line end.
  void Text(std::string_view before, std::string_view value = {}, std::string_view after = {}) {
    bytes_ += before;
    bytes_ += XmlText(value);
    bytes_ += after;
  }
  // Closes a line begun with Text; called after a finished line it leaves a blank one.
  void EndLine() { bytes_ += lineEnd; }
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// The name serves for both the start and the end tag of an item, and the default stands for
// packages.
const char* ElementName(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::advantage: return "advantage";
    case SymbolKind::disadvantage: return "disadvantage";
    case SymbolKind::quirk: return "quirk";
    case SymbolKind::skill: return "skill";
    case SymbolKind::spell: return "spell";
    case SymbolKind::equipment: return "equipment";
    default: return "package";
  }
}

// Each case leaves its last line open, and the single EndLine after the switch closes it. A case
// that ended its own line would add a blank one.
void WriteDetailLine(XmlWriter& out, const TakenItem& item) {
  const Symbol& equipment = FieldsOf(item.symbol, SymbolPart::equipment);
  switch (item.kind) {
    case SymbolKind::skill: case SymbolKind::spell:
      // Numbers can be joined into the markup argument, since their digits, signs and blanks need
      // no escaping.
      out.Text("   <points>" + PaddedReal(item.points, 6) + "</points> <freePoints>" +
               PaddedReal(item.freePoints, 6) + "</freePoints> <fromDefault>" +
               (item.fromDefault ? "1" : "0") + "</fromDefault>");
      break;
    case SymbolKind::advantage: case SymbolKind::disadvantage: case SymbolKind::quirk:
      // Written unsigned as in the save file, so a level of -1 appears as 65535.
      out.Text("   <level>" + std::to_string(static_cast<uint16_t>(item.level)) +
               "</level> <freeLevels>" + std::to_string(static_cast<uint16_t>(item.freeLevels)) +
               "</freeLevels>");
      break;
    case SymbolKind::equipment:
      out.Text("   <inUse>" + std::to_string(item.inUse) + "</inUse> <weight>" +
               PaddedReal(equipment.weight, 6) + "</weight> <cost>" +
               std::to_string(static_cast<uint32_t>(equipment.cost)) + "</cost> <sortChar>" +
               std::to_string(item.sortChar) + "</sortChar>");
      if (equipment.weaponText != nullptr && equipment.weaponText[0] != '\0') {
        // Ends the line of numbers first, so the description gets its own; an item without a
        // description has no such element at all.
        out.EndLine();
        out.Text("   <description>", equipment.weaponText, "</description>");
      }
      // WeaponOf may give null, and a weapon may have no skill, as when the reader did not find
      // the skill's name; either way the element is left out.
      if (const WeaponRecord* weapon = WeaponOf(item.symbol); weapon != nullptr && weapon->skill) {
        out.EndLine();
        out.Text("   <skill>", weapon->skill->name, "</skill>");
      }
      break;
    default:
      // Packages have no details, so the shared EndLine leaves a blank line after their name.
      break;
  }
  out.EndLine();
}

void WriteItemElement(XmlWriter& out, const TakenItem& item) {
  const std::string element = ElementName(item.kind);
  out.Line("  <" + element + ">");
  out.Line("   <name>", item.symbol->name, "</name>");
  WriteDetailLine(out, item);
  if (item.modifiers != nullptr) {
    const char* indent = "   ";
    for (const SymbolListNode* m = item.modifiers; m != nullptr; m = m->next) {
      out.Line(std::string(indent) + "<modifier>", m->symbol->name, "</modifier>");
      indent = " ";
    }
    out.EndLine();
  }
  // The same bound as in the save file, as the comment's block need not end in a NUL.
  if (std::string_view comment = BoundedText(item.comment, commentCapacity); !comment.empty())
    out.Line("    <comment>", comment, "</comment>");
  out.Line("  </" + element + ">");
}

}  // namespace

namespace savefile_internal {

// The save date comes in as an argument, while everything else is read from the current character
// and genre. SaveCharacter and WriteXmlExport both use this text.
std::string XmlExportText(std::string_view today) {
  const Character& c = TheCharacter();
  XmlWriter out;
  out.Line("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
  out.Line("<?xml-stylesheet type=\"text/xsl\" href=\"Quorvine.xsl\"?>");
  out.EndLine();
  out.Line("<GURPSCharacter version=\"1.0\">");
  out.Line(" <genre>", Genre().genreName, "</genre>");
  out.Line(" <name>", FieldText(c.name), "</name>");
  out.Line(" <namePrefix>", FieldText(c.namePrefix), "</namePrefix>");
  out.Line(" <nameSuffix>", FieldText(c.nameSuffix), "</nameSuffix>");
  out.Line(" <playerName>", FieldText(c.playerName), "</playerName>");
  out.Line(" <dateCreated>", FieldText(c.dateCreated), "</dateCreated>");
  out.Line(" <dateSaved>", today, "</dateSaved>");
  out.EndLine();
  // One index picks the name, the value and the cost, so attributeNames must keep the order of
  // c.attributes.
  for (uint8_t i = 0; i < 4; ++i) {
    out.Line(" <attribute>");
    std::string line = "  <name>";
    line += attributeNames[i];
    line += "</name> <value>";
    line += std::to_string(static_cast<uint16_t>(c.attributes[i]));
    line += "</value> <cost>";
    // The cost is worked out from the signed value, not from the unsigned form printed before it.
    line += SignedText(AttributeCost(c.attributes[i], i));
    line += "</cost>";
    out.Line(line);
    out.Line(" </attribute>");
  }
  for (SymbolKind kind : savedKinds) {
    // Comes before the items are visited, so a kind with none still leaves its blank line.
    out.EndLine();
    ForEachTaken(kind, nullptr, [&out](TakenItem* item) {
      WriteItemElement(out, *item);
      return true;
    });
  }
  out.EndLine();
  out.Line(" <appearance>");
  for (int i = 0; i < appearanceCount; ++i) {
    std::string_view value = FieldText(c.appearance[i]);
    // Empty entries can be skipped here, unlike in the save file, because the tag and not the
    // position tells which entry a value is. appearanceTags must run parallel to c.appearance.
    if (value.empty()) continue;
    const std::string tag = appearanceTags[i];
    out.Text("  <" + tag + ">", value, "</" + tag + ">");
  }
  // The entries share one line, which is closed here; with all of them empty it is a blank line.
  out.EndLine();
  out.Line(" </appearance>");
  out.Line(" <background>", FieldText(c.background), "</background>");
  out.Line("</GURPSCharacter>");
  return std::move(out.Bytes());
}

}  // namespace savefile_internal

// Replaces the named file without the questions SaveCharacter asks, and leaves the save file and
// the recovery file alone.
bool WriteXmlExport(const std::string& fileName) {
  const std::string target = TargetFile(fileName);
  std::string reason;
  // The reason is used only on failure, when it goes into the alert together with the full target
  // path.
  if (ReplaceFile(target, XmlExportText(TodayText()), reason)) return true;
  ReportWriteFailure(target, reason);
  return false;
}
