#pragma once

// Shared by the reader and the item parsers: the reader state of the current file, the field
// primitives over the normalised line, and the item parsers.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "character/character.h"
#include "gurpsdat/gurpsdat.h"
#include "gurpsdat/fields.h"
#include "symtable/symtable.h"

namespace gurpsdat_internal {

using gurpsdat::lineCapacity;
inline constexpr std::size_t messageCapacity = 300;
using gurpsdat::numberFieldCapacity;
inline constexpr std::size_t weaponTextCapacity = 80;

// What the reader knows about the file being read.
struct ReaderState {
  // The character on which the file's packages are measured, while a file is read.
  ScratchCharacter* scratch = nullptr;
  SymbolKind currentKind = SymbolKind::unknown;
  Symbol* currentCategory = nullptr;
  bool titleShown = false;
  bool errorSeen = false;
  // The current spell category's chain (category counter, then "Spell Count").
  CounterNode* spellCountChain = nullptr;
  CounterNode* spellCountNode = nullptr;
  // The joined line before normalisation, as messages quote it.
  std::string_view rawLine;
  // The messages reported for the current line: each is said once a line.
  std::vector<std::string> reportedOnLine;
  // The unread rest of the normalised line.
  std::string_view line;
};

ReaderState& Reader();
// The installed trace, or null.
ReaderTrace* Trace();
// Clears the state for a new file.
void ResetReader();

// The field primitives (gurpsdat/fields.h), as the parsers name them.
using gurpsdat::NormaliseLine;
using gurpsdat::NextField;
using gurpsdat::FieldBefore;
using gurpsdat::ReadIntegerField;
using gurpsdat::ReadLongField;
using gurpsdat::ReadRealField;
using gurpsdat::ParseInteger;
using gurpsdat::ParseLong;
using gurpsdat::ParseReal;

// ERROR and WARNING lines; the first "%1" of the message becomes a non-empty argument.
void ReportError(std::string_view message, std::string_view argument = {});
void ReportWarning(std::string_view message, std::string_view argument = {});

// Lookup (name, kind), or a new Define (name, kind) without category when there is none.
Symbol* LookupOrDefine(std::string_view name, SymbolKind kind);
// Lookup (name, first), then (name, partner) unless partner is unknown, then any kind, then a
// new placeholder.
Symbol* LookupReference(std::string_view name, SymbolKind first, SymbolKind partner);

// Defines the item named by the line's first field, or none when the line defines nothing.
Symbol* DefineItem();
// Publishes a finished item in its kind's list and its category.
void AddToLists(Symbol* symbol, SymbolKind kind);

// The "category" line of the current section.
void HandleCategoryLine(std::string_view name);

// Shared list fields, each consuming the next ";"-field of the line; newest entry first.
BonusNode* ParseBonusList();
GivesNode* ParseGivesList();
CategoryRefNode* ParseCategoryRefs();

// Item parsers over the rest of the normalised line.
void ParseAdvantageLine();
void ParseQuirkLine();
void ParseNameOnlyLine();
void ParseModifierLine();
void ParseListLine();
void ParseSkillLine();
void SetUpSpellCounters(Symbol* category);
void ParseEquipmentLine();
void ParsePackageLine();

}  // namespace gurpsdat_internal
