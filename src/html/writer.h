#pragma once

// The sheet's tag layer, shared by the section writers: tags with indentation, balance counts
// with their alerts, row marking, escaping and the value writers. Everything is written to the
// sheet buffer, which GenerateSheet stores in the file.

#include <cstdint>
#include <string>
#include <string_view>

#include "character/character.h"
#include "html/figures.h"
#include "tables/tables.h"

namespace sheet {

// The line end of the sheet file.
inline constexpr std::string_view lineBreak = "\r\n";

// ---- Output buffer and state ----

// Clears the buffer and every count, depth and marking state.
void ResetWriter();
// The text written since the last ResetWriter or TakeOutput.
const std::string& Output();
// Hands the text over and empties the buffer (counts are kept).
std::string TakeOutput();
// Copies into the sheet's directory ("" for the current one, else ending in "/") the shipped
// images (logo, badges, default portraits) that the sheet's text names and that are not there
// yet; a file already there is kept.
void CopySheetImages(std::string_view sheetText, const std::string& directory);
// The end-of-sheet checks: divisions, tables, and rows, header cells and cells of levels
// 1 to 10; then the table level is 0.
void EndChecks();
// The basic damage for this sheet, set by the DAMAGE table and read by the weapons table.
void SetSheetDamage(const BasicDamageResult& damage);
const BasicDamageResult& SheetDamage();

// ---- Tags (attribute text is written after the tag name with one blank, or left out) ----

void OpenTable(std::string_view attributes);
void CloseTable();
void OpenTableBody();
void CloseTableBody();
// Opens a row with the marking class of its group.
void OpenRow();
void CloseRow();
// Opening cell tags end without a line break: content and closing tag follow on that line.
void OpenHeaderCell(std::string_view attributes);
void CloseHeaderCell();
// OpenHeaderCell, the text escaped, CloseHeaderCell.
void HeaderCell(std::string_view attributes, std::string_view text);
void OpenCell(std::string_view attributes);
void CloseCell();
// OpenCell, the text escaped, CloseCell.
void Cell(std::string_view attributes, std::string_view text);
void OpenColumnGroup();
void CloseColumnGroup();
// "<col .../>" one step deeper than the current depth.
void Column(std::string_view attributes);
void OpenDiv(std::string_view attributes);
void CloseDiv();
// "<!-- text -->" on a line of its own.
void Comment(std::string_view text);

// ---- Text ----

// Writes the text escaped, as UTF-8 (XmlText).
void WriteText(std::string_view text);
// Writes prefix (and a blank when there is one), name, a blank and suffix, escaped.
void WriteFullName(const Character& character);
// Writes the text unchanged.
void WriteMarkup(std::string_view text);
// Writes the text unchanged and a line break.
void WriteLine(std::string_view text);
// Writes a line break.
void NewLine();
// Writes depth - 1 blanks.
void Indent();
// Following rows alternate in marked and unmarked groups of `groupSize`; 0 turns marking off.
void MarkRows(uint16_t groupSize);

// ---- Values ----

// Decimal, no fill.
void WriteUnsigned(uint16_t value);
// "+" or "-" and the magnitude: 3 gives +3, 0 gives +0.
void WriteSigned(int16_t value);
// Decimal with "-" when negative, no fill.
void WriteLong(int32_t value);
// Rounded to `decimals`, trailing zeros and point removed, right-aligned to `width`.
void WriteReal(int16_t width, int16_t decimals, float value);
// Exactly `width` characters: cut or filled with blanks; not escaped.
void WritePadded(std::string_view text, uint16_t width);
// Today's date as MM/DD/YY (TodayText).
void WriteToday();

// ---- Sections, in the order of the sheet's body ----

// The name block (logo, credit, identity, dates and badges); links only for the web.
void NameBlock(bool forWeb);
// The portrait's image line (or the default portrait after a note).
void WritePortrait();
// The attribute and combat block, with the portrait and the weapons table.
void AttributeAndCombatBlock();
// The first five weapons with their damage; written after the DAMAGE table.
void WeaponsTable();
// Traits, point summary, skills and spells.
void MainBlock();
// Speed/size, encumbrance and carried equipment; nothing without equipment.
void EquipmentSection();
// The spells' details from the grimoire file; nothing without spells.
void GrimoireSection();
// Reads the grimoire file into the entry list; GrimoireSection calls it while the list is empty.
void LoadGrimoire();
// Forgets the loaded grimoire, whose entries live in the root heap (tests).
void ResetGrimoire();

}  // namespace sheet
