// The grimoire: spell details read once per run from QUORVINE.GRI and written for the
// character's spells.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "file/file.h"
#include "qstorage/qstorage.h"
#include "diagnostics/diagnostics.h"
#include "text/text.h"
#include "html/writer.h"

namespace sheet {
namespace {

constexpr std::string_view grimoireFileName = "QUORVINE.GRI";
constexpr std::string_view grimoireMissingMessage =
    "The grimoire file \"QUORVINE.GRI\" was not found";
constexpr std::string_view grimoireEmptyMessage =
    "The grimoire file \"QUORVINE.GRI\" holds no spell record";
constexpr std::size_t lineCapacity = 300;

constexpr int fieldCount = grimoireFieldCount;

// One record of the file; the texts live in the root heap for the rest of the run.
struct GrimoireEntry {
  std::string_view fields[fieldCount];
  GrimoireEntry* next = nullptr;
};

struct GrimoireList {
  GrimoireEntry* first = nullptr;
  GrimoireEntry* last = nullptr;
};

GrimoireList grimoire;

// Reads one line of at most lineCapacity characters; a longer line goes on as the next read.
// False at the end of the file when nothing was read. A last line without a line break
// still counts, so a file that lacks its final line break loses nothing.
bool ReadGrimoireLine(std::FILE* file, std::string& line) {
  std::optional<std::string> read = ReadTextLine(file, lineCapacity);
  if (!read) return false;
  line = std::move(*read);
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The text up to its first NUL, without leading and trailing blanks (and the CR of a CR LF).
std::string_view Trimmed(const std::string& line) {
  std::string_view text(line.data(), strnlen(line.data(), line.size()));
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

void AppendEntry(const std::string (&lines)[fieldCount]) {
  Push(RootHeap());
  GrimoireEntry* entry = PoolNew<GrimoireEntry>();
  for (int i = 0; i < fieldCount; ++i) {
    std::string_view text = Trimmed(lines[i]);
    entry->fields[i] = std::string_view(PoolCopyText(text.data(), text.size()), text.size());
  }
  Pop();
  if (grimoire.last == nullptr) {
    grimoire.first = entry;
  } else {
    grimoire.last->next = entry;
  }
  grimoire.last = entry;
}

// The first character of a text as an unsigned code; an empty text sorts first.
unsigned FirstCode(std::string_view text) {
  return text.empty() ? 0u : static_cast<unsigned char>(text.front());
}

// The record of a spell name. The records are grouped by ascending first character, so the
// search gives up at the first record whose name starts with a later one.
const GrimoireEntry* FindEntry(std::string_view name) {
  unsigned first = FirstCode(name);
  for (const GrimoireEntry* entry = grimoire.first; entry != nullptr; entry = entry->next) {
    unsigned entryFirst = FirstCode(entry->fields[fieldName]);
    if (entryFirst > first) return nullptr;
    if (entryFirst == first && entry->fields[fieldName] == name) return entry;
  }
  return nullptr;
}

void SpellRow(std::string_view name) {
  OpenRow();
  const std::string_view* record = GrimoireRecord(name);
  if (record == nullptr) {
    Cell({}, name);
    CloseRow();
    return;
  }
  Cell({}, record[fieldName]);
  Cell({}, SpellLevelText(name));
  for (int field = fieldPage; field <= fieldCost; ++field) Cell("align=\"center\"", record[field]);
  Cell({}, record[fieldNotes]);
  CloseRow();
}

void ColumnGroup() {
  OpenColumnGroup();
  Column({});
  Column("width=\"1%\"");
  Column("width=\"1%\"");
  for (int i = 0; i < 3; ++i) Column("width=\"15%\"");
  Column({});
  CloseColumnGroup();
}

void HeadingRows() {
  OpenRow();
  HeaderCell("align=\"center\" colspan=\"6\" class=\"grouphead\"", "GRIMOIRE");
  CloseRow();
  OpenRow();
  HeaderCell("align=\"left\" class=\"grouphead\"", "Spell name");
  for (std::string_view heading : {"Skill", "Page", "Time", "Duration", "Cost"})
    HeaderCell("align=\"center\" class=\"grouphead\"", heading);
  HeaderCell("align=\"left\" class=\"grouphead\"", "Notes");
  CloseRow();
}

}  // namespace

void LoadGrimoire() {
  std::FILE* file = OpenSupportFile(grimoireFileName);
  if (file == nullptr) {
    ReportAlert(Severity::warning, std::string(grimoireMissingMessage));
    return;
  }
  // A record cut short at the end of the file is dropped quietly.
  std::string lines[fieldCount];
  for (;;) {
    int read = 0;
    while (read < fieldCount && ReadGrimoireLine(file, lines[read])) ++read;
    if (read < fieldCount) break;
    AppendEntry(lines);
  }
  std::fclose(file);
  if (grimoire.first == nullptr) ReportAlert(Severity::warning, std::string(grimoireEmptyMessage));
}

void ResetGrimoire() { grimoire = GrimoireList{}; }

bool GrimoireAvailable() {
  if (grimoire.first == nullptr) LoadGrimoire();
  return grimoire.first != nullptr;
}

const std::string_view* GrimoireRecord(std::string_view spellName) {
  const GrimoireEntry* entry = FindEntry(spellName);
  return entry != nullptr ? entry->fields : nullptr;
}

std::string SpellLevelText(std::string_view spellName) {
  Symbol* spell = Lookup(spellName, SymbolKind::spell);
  if (spell == nullptr) return {};
  const TakenItem* taken = FindTaken(spell, SymbolKind::spell);
  return taken != nullptr ? std::to_string(static_cast<uint16_t>(taken->level)) : std::string();
}

void GrimoireSection() {
  if (TheCharacter().taken[static_cast<int>(SymbolKind::spell)] == nullptr) return;
  if (!GrimoireAvailable()) return;
  WriteMarkup("<hr class=\"pagebreakhere\"/>");
  OpenTable("class=\"grimoire\" width=\"100%\"");
  ColumnGroup();
  OpenTableBody();
  HeadingRows();
  const Symbol* category = nullptr;
  ForEachTaken(SymbolKind::spell, nullptr, [&](TakenItem* item) {
    if (item->symbol->category != category) {
      category = item->symbol->category;
      if (category != nullptr) {
        MarkRows(0);
        OpenRow();
        HeaderCell("align=\"center\" colspan=\"6\"", category->name);
        CloseRow();
        MarkRows(1);
      }
    }
    SpellRow(DisplayName(item));
    return true;
  });
  CloseTableBody();
  CloseTable();
}

}  // namespace sheet
