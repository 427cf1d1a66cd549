/*
 * Builds the sheet's XHTML in one shared buffer and keeps count of the tags that are open. Opening
 * a tag raises the depth and its count before writing, and closing lowers them after writing, so
 * both tags of a pair get the same indentation. Table parts are counted per nesting level, and a
 * count that does not balance is reported and then corrected, so that one slip does not cause a
 * chain of alerts. Row marking runs alongside: MarkRows starts a pattern, OpenRow moves it on, and
 * the row's cells read it. ResetWriter comes before a sheet, TakeOutput and EndChecks after it.
 */
#include "html/writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "file/file.h"
#include "html/html.h"
#include "diagnostics/diagnostics.h"
#include "text/text.h"

namespace sheet {
namespace {

// Counts exist for table levels 1 to 10; level 0 (outside tables) gets its own set so that
// stray rows and cells are still counted, and deeper levels share the last set.
constexpr int16_t tableLevelCount = 10;

// Tags of one table level that are open at the moment; each is raised by the opening call and
// lowered by the closing one.
struct LevelCounts {
  int16_t rows = 0;
  int16_t headerCells = 0;
  int16_t cells = 0;
  int16_t columnGroups = 0;
};

// The one state behind the free functions below, so just one sheet can be in the making at a time.
// ResetWriter replaces it whole, the damage included, so SetSheetDamage has to follow the reset.
struct WriterState {
  std::string output;
  int16_t depth = 0;
  int16_t tableLevel = 0;
  int16_t bodyCount = 0;
  int16_t divCount = 0;
  std::array<LevelCounts, tableLevelCount + 1> levels{};
  uint16_t markGroupSize = 0;
  uint16_t markPosition = 0;
  bool markOn = false;
  BasicDamageResult damage{};
};

WriterState state;

// The clamp keeps the index inside the array: level 12 uses set 10, and a level below 0, after one
// CloseTable too many, uses set 0.
LevelCounts& CurrentLevel() {
  int16_t level = std::clamp<int16_t>(state.tableLevel, 0, tableLevelCount);
  return state.levels[static_cast<std::size_t>(level)];
}

// The writer's own bookkeeping gone wrong: shown on the screen, no problem of the user's files.
void ReportMarkupCount(std::string_view message) { ReportAlert(Severity::note, std::string(message)); }

// Reports a count that should be 0 once, then puts it right.
void CheckZero(int16_t& count, std::string_view message) {
  if (count != 0) {
    ReportMarkupCount(message);
    count = 0;
  }
}

void CheckRows() { CheckZero(CurrentLevel().rows, "<TR> count should be 0 but is not."); }
void CheckHeaderCells() {
  CheckZero(CurrentLevel().headerCells, "<TH> count should be 0 but is not.");
}
void CheckCells() { CheckZero(CurrentLevel().cells, "<TD> count should be 0 but is not."); }
void CheckColumnGroups() {
  CheckZero(CurrentLevel().columnGroups, "<COLGROUP> count should be 0 but is not.");
}
void CheckLevel() {
  CheckRows();
  CheckHeaderCells();
  CheckCells();
  CheckColumnGroups();
}
// Each open table should have one open body. The two differ between OpenTable and OpenTableBody,
// and again between CloseTableBody and CloseTable, so this is called just outside those gaps.
void CheckBodies() {
  if (state.bodyCount != state.tableLevel) {
    ReportMarkupCount("<TBODY> count should match <TABLE> count but does not.");
    state.bodyCount = state.tableLevel;
  }
}

void MarkingOff() {
  state.markGroupSize = 0;
  state.markPosition = 0;
  state.markOn = false;
}

// Moves to the next row's place in its group. With groups of 3, MarkRows starts at position 0 and
// marked; rows 1 to 3 get positions 1 to 3, row 4 finds the group full and flips to unmarked at
// position 1, and row 7 flips back.
void AdvanceMarking() {
  if (state.markGroupSize == 0) return;
  if (state.markPosition >= state.markGroupSize) {
    state.markOn = !state.markOn;
    state.markPosition = 1;
  } else {
    ++state.markPosition;
  }
}

// The class of the current row group's position; empty when the group is not marked.
std::string_view MarkingClass() {
  if (!state.markOn || state.markGroupSize == 0) return {};
  // Tested before the final position, so in groups of 1 a marked row is markedStart and never
  // markedFinal.
  if (state.markPosition <= 1) return "markedStart";
  if (state.markPosition >= state.markGroupSize) return "markedFinal";
  return "markedMiddle";
}

// The attribute text with its leading blank, and the marking class joined into an existing
// class attribute so that the tag keeps a single one.
std::string TagAttributes(std::string_view attributes, bool marked) {
  std::string text;
  if (!attributes.empty()) {
    text.push_back(' ');
    text.append(attributes);
  }
  // Tags outside the marking, such as table and div, pass false and keep their attributes as
  // given.
  std::string_view markClass = marked ? MarkingClass() : std::string_view{};
  if (markClass.empty()) return text;
  constexpr std::string_view classStart = "class=\"";
  for (std::size_t at = text.find(classStart); at != std::string::npos;
       at = text.find(classStart, at + 1)) {
    // Skips names that merely end in class, such as data-class, which are not the class attribute.
    if (text[at - 1] != ' ') continue;  // text starts with a blank, so at >= 1
    std::size_t end = text.find('"', at + classStart.size());
    if (end == std::string::npos) break;
    // The mark goes in before the closing quote: class="num" becomes class="num markedStart".
    std::string mark = " ";
    mark += markClass;
    text.insert(end, mark);
    return text;
  }
  // Reached when there is no class attribute to join, or its closing quote is absent.
  text.append(" class=\"").append(markClass).append("\"");
  return text;
}

void Write(std::string_view text) { state.output.append(text); }

void StartTag(std::string_view name, std::string_view attributes, bool marked) {
  Indent();
  Write("<");
  Write(name);
  Write(TagAttributes(attributes, marked));
  Write(">");
}

void EndTagLine(std::string_view name) {
  Indent();
  Write("</");
  Write(name);
  Write(">");
  NewLine();
}


}  // namespace

// ---- Output buffer and state ----

void ResetWriter() { state = WriterState{}; }

// The reference shows later writes as well, and an empty text after TakeOutput.
const std::string& Output() { return state.output; }

std::string TakeOutput() {
  std::string text;
  text.swap(state.output);
  return text;
}

// Run after the last tag is closed. Level 0 is not checked here, though its counts are cleared
// with the rest; the damage stays until ResetWriter.
void EndChecks() {
  CheckZero(state.divCount, "<DIV> count should be 0 but is not.");
  CheckZero(state.tableLevel, "<TABLE> count should be 0 but is not.");
  for (int16_t level = 1; level <= tableLevelCount; ++level) {
    LevelCounts& counts = state.levels[static_cast<std::size_t>(level)];
    CheckZero(counts.rows, "<TR> count should be 0 but is not.");
    CheckZero(counts.headerCells, "<TH> count should be 0 but is not.");
    CheckZero(counts.cells, "<TD> count should be 0 but is not.");
  }
  state.tableLevel = 0;
  // Every count returns to 0 after a sheet, the unchecked ones included.
  state.depth = 0;
  state.bodyCount = 0;
  state.levels = {};
  MarkingOff();
}

void SetSheetDamage(const BasicDamageResult& damage) { state.damage = damage; }
const BasicDamageResult& SheetDamage() { return state.damage; }

// ---- Tags ----

void OpenTable(std::string_view attributes) {
  ++state.depth;
  ++state.tableLevel;
  // The level has already been raised, so this looks at the new table's own set, which the
  // previous table of that level should have left at 0.
  CheckLevel();
  // A nested table ends the outer table's marking too, and CloseTable does the same. MarkRows
  // therefore belongs after OpenTable, and has to be called again if marking is to go on after a
  // nested table.
  MarkingOff();
  StartTag("table", attributes, false);
  NewLine();
}

void CloseTable() {
  EndTagLine("table");
  // Needs the level of the table being closed, so it comes before the decrement; CheckBodies
  // compares with the outer level and comes after it.
  CheckLevel();
  MarkingOff();
  --state.tableLevel;
  --state.depth;
  CheckBodies();
}

void OpenTableBody() {
  ++state.depth;
  ++state.bodyCount;
  CheckBodies();
  StartTag("tbody", {}, false);
  NewLine();
}

void CloseTableBody() {
  EndTagLine("tbody");
  CheckBodies();
  --state.bodyCount;
  --state.depth;
}

void OpenRow() {
  CheckBodies();
  ++state.depth;
  ++CurrentLevel().rows;
  // Has to precede the tag, since the row and its cells take their class from this position. Cells
  // do not advance it, so they match their row.
  AdvanceMarking();
  StartTag("tr", {}, true);
  NewLine();
}

void CloseRow() {
  EndTagLine("tr");
  --CurrentLevel().rows;
  --state.depth;
  // By now the row's cells should be closed. Cells of the outer row around a nested table are
  // counted in another set and do not disturb this.
  CheckHeaderCells();
  CheckCells();
}

void OpenHeaderCell(std::string_view attributes) {
  ++state.depth;
  ++CurrentLevel().headerCells;
  StartTag("th", attributes, true);
}

void CloseHeaderCell() {
  // No indentation here, as the tag follows the content on the same line.
  Write("</th>");
  NewLine();
  --CurrentLevel().headerCells;
  --state.depth;
}

void HeaderCell(std::string_view attributes, std::string_view text) {
  OpenHeaderCell(attributes);
  WriteText(text);
  CloseHeaderCell();
}

void OpenCell(std::string_view attributes) {
  ++state.depth;
  ++CurrentLevel().cells;
  StartTag("td", attributes, true);
}

void CloseCell() {
  Write("</td>");
  NewLine();
  --CurrentLevel().cells;
  --state.depth;
}

void Cell(std::string_view attributes, std::string_view text) {
  OpenCell(attributes);
  WriteText(text);
  CloseCell();
}

void OpenColumnGroup() {
  ++state.depth;
  ++CurrentLevel().columnGroups;
  StartTag("colgroup", {}, false);
  NewLine();
}

void CloseColumnGroup() {
  EndTagLine("colgroup");
  --CurrentLevel().columnGroups;
  --state.depth;
}

void Column(std::string_view attributes) {
  // A col tag has no closing call, so the depth is raised for its indentation alone and put back
  // at once.
  ++state.depth;
  Indent();
  --state.depth;
  Write("<col");
  Write(TagAttributes(attributes, false));
  Write("/>");
  NewLine();
}

void OpenDiv(std::string_view attributes) {
  ++state.depth;
  ++state.divCount;
  StartTag("div", attributes, false);
  NewLine();
}

void CloseDiv() {
  EndTagLine("div");
  --state.divCount;
  --state.depth;
}

void Comment(std::string_view text) {
  Indent();
  Write("<!-- ");
  Write(text);
  Write(" -->");
  NewLine();
}

// ---- Text ----

void WriteText(std::string_view text) { Write(XmlText(text)); }
void WriteFullName(const Character& character) { WriteText(FullNameText(character)); }
void WriteMarkup(std::string_view text) { Write(text); }
void WriteLine(std::string_view text) {
  Write(text);
  NewLine();
}
void NewLine() { Write(lineBreak); }

void Indent() {
  // Depth 1 starts at the margin and depth 3 gets two blanks; at 0 or below nothing is written,
  // which also keeps the unsigned count from wrapping.
  if (state.depth > 1) state.output.append(static_cast<std::size_t>(state.depth - 1), ' ');
}

void MarkRows(uint16_t groupSize) {
  state.markGroupSize = groupSize;
  // Position 0 means before the first row; the next OpenRow makes it 1.
  state.markPosition = 0;
  state.markOn = groupSize > 0;
}

// ---- Values ----

void WriteUnsigned(uint16_t value) { Write(std::to_string(value)); }

void WriteSigned(int16_t value) { Write(SignedText(value)); }

void WriteLong(int32_t value) { Write(std::to_string(value)); }

void WriteReal(int16_t width, int16_t decimals, float value) {
  Write(RealText(width, decimals, value));
}

void WritePadded(std::string_view text, uint16_t width) {
  // Width counts bytes: with width 4, abcdef becomes abcd and ab gains two blanks.
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  Write(field);
}

void WriteToday() { WriteText(TodayText()); }

}  // namespace sheet

// After this the grimoire list is empty, so the next GrimoireSection with spells to show loads the
// file again.
void ResetHtml() {
  sheet::ResetWriter();
  sheet::ResetGrimoire();
}
