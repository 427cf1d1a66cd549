#pragma once

// The one character being edited and the rules that change and evaluate it: the record and
// its taken items, point totals, bonuses and modifiers, skills and spells, attributes,
// advantages, packages, movement, prerequisites and counters.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "qstorage/qstorage.h"
#include "symtable/symtable.h"

// Where an equipment item is carried (the `inUse` of a taken item), letters "acphe".
enum CarriedLocation : uint8_t {
  carriedAlways = 0, carriedConcealed = 1, carriedInPack = 2, carriedOnHorse = 3,
  carriedElsewhere = 4
};
inline constexpr int carriedLocationCount = 5;
// The letters of the carried locations, indexed by CarriedLocation.
inline constexpr char carriedLetters[] = "acphe";

// Skill and spell difficulties, the index into difficultyNames.
enum class Difficulty : uint8_t {
  PE = 0, PA, PH, PVH, PS, ME, MA, MH, MVH, MS, MAA, MAH, MAS, MSH, MSVH
};
// "MA/A", "MA/H" and "MA/S": levels counted from the best default.
bool IsManeuver(uint8_t difficulty);
// "M/E" to "M/S".
bool IsMental(uint8_t difficulty);

inline constexpr uint16_t commentCapacity = 80;
inline constexpr uint8_t noSortChar = 255;

// One item the character has taken. The kind-dependent fields all exist; only those of the
// item's kind have a meaning.
struct TakenItem {
  Symbol* symbol = nullptr;
  int16_t level = 0;
  SymbolListNode* modifiers = nullptr;  // attached modifier Symbols, newest first
  SymbolKind kind = SymbolKind::unknown;
  // advantage, disadvantage, quirk
  int16_t freeLevels = 0;
  // equipment
  int16_t quantity = 0;
  uint8_t sortChar = noSortChar;
  uint8_t inUse = carriedAlways;
  // skill, spell
  float points = 0.0f;
  float freePoints = 0.0f;
  bool fromDefault = false;
  // all kinds: the user's comment, commentCapacity characters, or null
  char* comment = nullptr;
};

// Node of a taken list; sorting exchanges items between nodes.
struct TakenNode {
  TakenItem* item = nullptr;
  TakenNode* next = nullptr;
};

// The character's count for one counter Symbol.
struct CounterEntry {
  Symbol* counter = nullptr;
  int16_t count = 0;
  CounterEntry* next = nullptr;
};

// Indexes of the appearance texts (also the XML element names Height ... Miscellaneous).
enum AppearanceField : uint8_t {
  appearanceHeight = 0, appearanceWeight, appearanceHairColor, appearanceHairLength,
  appearanceEyeColor, appearanceComplexion, appearanceMiscellaneous
};
inline constexpr int appearanceCount = 7;

inline constexpr uint16_t nameCapacity = 80;
inline constexpr uint16_t backgroundCapacity = 500;
inline constexpr uint16_t dateCapacity = 8;

// The character record. Texts are fixed arrays ended by a NUL or by the end of the array.
struct Character {
  char namePrefix[nameCapacity];
  char name[nameCapacity];
  char nameSuffix[nameCapacity];
  char playerName[nameCapacity];
  bool isTemplate;
  char dateCreated[dateCapacity];  // "MM/DD/YY", no NUL
  char background[backgroundCapacity];
  char appearance[appearanceCount][nameCapacity];
  int16_t attributes[4];  // ST, DX, IQ, HT: effective values
  float basicSpeed;
  int16_t dodge;
  float basicMove;
  int16_t move;
  float carriedWeight[carriedLocationCount];
  uint8_t encumbrance;
  uint8_t travelEncumbrance;
  int32_t moneySpent;
  TakenNode* taken[symbolKindCount];
  CounterEntry* counters;
  uint16_t giveDepth;
  bool autoRecalc;
  Heap* pool;
};

// The text of a fixed text field (up to its first NUL or its end).
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}
// Stores text in a fixed field, cut to the field; NUL-ended when shorter. The text ends at its
// first NUL, so nothing is kept that the field does not show.
template <std::size_t N>
void SetFieldText(char (&field)[N], std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::size_t length = text.size() < N ? text.size() : N;
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), length);
}

// A calendar date for the creation date of a new character.
struct CalendarDate {
  int16_t year = 2000;  // full year
  int16_t month = 1;    // 1..12
  int16_t day = 1;      // 1..31
};

// ---- How the rules reach the user ----

// The prerequisite questions, the alerts and the modifiers reminder of the rules. The rules
// never talk to the console themselves: the full-screen program installs the screen, tools
// and tests an answerer that never waits.
class RulesDialogue {
 public:
  virtual ~RulesDialogue() = default;
  // A question answered with one key; the key given.
  virtual char AskKey(std::string_view question) = 0;
  // An alert; the first "%1" and then the first "%2" of the text stand for the arguments.
  virtual void Alert(std::string_view text, std::string_view first, std::string_view second) = 0;
  // The reminder that an item has modifiers.
  virtual void Remind(std::string_view text) = 0;
};

// Answers every question with one key and shows nothing.
class FixedAnswerer : public RulesDialogue {
 public:
  explicit FixedAnswerer(char answer = 'a') : answer_(answer) {}
  char AskKey(std::string_view) override { return answer_; }
  void Alert(std::string_view, std::string_view, std::string_view) override {}
  void Remind(std::string_view) override {}

 private:
  char answer_;
};

// Installs the dialogue the rules use; it must live as long as it is installed. Null installs
// a FixedAnswerer of "a" (also the dialogue at program start).
void SetRulesDialogue(RulesDialogue* dialogue);
// The dialogue installed.
RulesDialogue& TheRulesDialogue();

// A character of its own, apart from the one being edited, for measuring what packages add:
// the data-file reader keeps one per file. Its questions are answered with "a" and it shows
// nothing; the character being edited is never touched.
class ScratchCharacter {
 public:
  // An empty new character with a pool of its own.
  ScratchCharacter();
  // Disposes of its pool.
  ~ScratchCharacter();
  ScratchCharacter(const ScratchCharacter&) = delete;
  ScratchCharacter& operator=(const ScratchCharacter&) = delete;

  // Takes the package, with everything it gives, on this character (which keeps it) and
  // answers the points that added: the package's pointCost on top of those taken before.
  // The work is that of the changes the take makes, not of the character's size.
  float MeasurePackage(Symbol* package);

 private:
  struct Data;
  std::unique_ptr<Data> data_;
};

// One operation of the rules: the bonus totals are kept from the outermost scope to its end
// and computed afresh by the next, so a level or location written directly between
// operations is always seen. Every rule opens one; a caller asking many questions in a row
// (the sheet, a test of the totals) may hold one around them.
class RulesScope {
 public:
  RulesScope();
  ~RulesScope();
  RulesScope(const RulesScope&) = delete;
  RulesScope& operator=(const RulesScope&) = delete;
};

// ---- Record and point totals ----

// At program start: no pool yet, autoRecalc on, giveDepth 0.
void InitCharacterModule();
// Everything the rules need, set up anew in this order: the pool, the symbol table, the genre
// record and the character module. ResetProgramState starts with it; tests of the rules,
// which have no console, use it alone.
void ResetGameState();
// The one character.
Character& TheCharacter();
// Replaces the system clock as the date source (tests); null restores the clock.
void SetDateSource(CalendarDate (*source)());
// Today's date: from the system clock, or from the source SetDateSource installed. The one
// date source of the program (creation dates, save files and the sheet).
CalendarDate Today();
// A date as "MM/DD/YY": month, day and the year's last two digits, two digits each.
std::string DateText(const CalendarDate& date);
// Disposes of the character's pool and makes a new, empty character.
void NewCharacter(bool isTemplate);
// Sets autoRecalc.
void SetAutoRecalc(bool on);
// The taken item of the symbol in the list of kind, or null.
TakenItem* FindTaken(const Symbol* symbol, SymbolKind kind);
// Visits the items of a kind in list order (only those of the category, when one is given)
// until the visit answers false.
void ForEachTaken(SymbolKind kind, const Symbol* category,
                  const std::function<bool(TakenItem*)>& visit);
// A cleared new taken item at the front of its kind's list.
TakenItem* AddTaken(Symbol* symbol);
// Unlinks the item's node from its list.
void RemoveTaken(TakenItem* item);
// Puts a kind's list into display order.
void SortTaken(SymbolKind kind);
// Puts the items of one taken list (of kind) into the order SortTaken gives the list.
void SortTakenItems(std::vector<TakenItem*>& items, SymbolKind kind);
// The item's name, with "/TL" for a skill tied to a tech level (valid until the next call).
const char* DisplayName(const TakenItem* item);
// The one entry point for every change of a taken item or attribute; 0 means "not given".
void Take(Symbol* symbol, int16_t levelDelta = 0, int16_t setLevel = 0, int16_t freeDelta = 0,
          float pointsDelta = 0.0f, float setPoints = 0.0f, float freePointsDelta = 0.0f);
// Point total of a kind; SymbolKind::unknown gives the grand total.
float PointsByKind(SymbolKind selector);
// The same without disadvantages and quirks.
float PointsWithoutDisadvantages(SymbolKind selector);

// ---- The genre's budget ----

// The genre's starting points less the grand total (negative when overspent); none when the
// genre gives no budget.
std::optional<float> PointsLeft();
// The genre's starting money less `moneySpent`; none when the genre gives no budget.
std::optional<int32_t> MoneyLeft();
// Whether a point total is over a budget (with 0.05 of tolerance for the half points).
bool OverBudget(float total, float budget);

// ---- Bonuses and modifiers ----

// Sum of a named bonus with the op over the taken items.
float BonusTotal(uint8_t op, std::string_view name);
// BonusTotal rounded to an INTEGER.
int16_t BonusTotalInteger(uint8_t op, std::string_view name);
// The largest single contribution of a named bonus, never below 0.
float BonusBest(uint8_t op, std::string_view name);
// BonusBest rounded to an INTEGER.
int16_t BonusBestInteger(uint8_t op, std::string_view name);
// Everything that adds to the level of a skill or spell.
int16_t SkillBonus(const Symbol* skill);
// The base value after every attached modifier naming the value (INTEGER form).
int16_t ModifiedValue(std::string_view name, int16_t base, const SymbolListNode* modifiers);
// LONGINT form of ModifiedValue.
int32_t ModifiedValueLong(std::string_view name, int32_t base, const SymbolListNode* modifiers);
// REAL form of ModifiedValue.
float ModifiedValueReal(std::string_view name, float base, const SymbolListNode* modifiers);
// Attaches a modifier once to an advantage-kind or equipment item; the figures follow.
void AttachModifier(TakenItem* item, Symbol* modifier);
// Removes a modifier from an advantage-kind or equipment item; the figures follow.
void DetachModifier(TakenItem* item, Symbol* modifier);

// ---- Skills and spells ----

// The best level through the skill's defaults; 0 when there is none.
int16_t BestDefault(const Symbol* skill, bool withBonus);
// The level of a taken skill or spell; 0 means none.
int16_t SkillLevel(const TakenItem* item);
// Recomputes every taken skill and spell, those held at a default included, each once and
// after the levels that feed it (the members of a cycle once each, in list order).
void RecalcSkills();
// The same: a default reads levels that may themselves read defaults.
void RecalcDefaults();
// Takes, raises, lowers or drops a skill or spell (called by Take).
void TakeSkill(Symbol* symbol, int16_t levelDelta, int16_t setLevel, float pointsDelta,
               float setPoints, float freePointsDelta);

// ---- Attributes, advantages, packages and movement ----

// Points for an attribute value (attribute index 0..3).
int16_t AttributeCost(int16_t value, uint8_t attributeIndex);
// Points an advantage-kind item costs.
int16_t ItemCost(const TakenItem* item);
// Changes an attribute by delta or, when delta is 0, sets it to newValue.
void ChangeAttribute(Symbol* attribute, int16_t delta, int16_t newValue);
// Takes or changes an advantage, disadvantage or quirk (called by Take).
void TakeAdvantage(Symbol* symbol, int16_t levelDelta, int16_t setLevel, int16_t freeDelta);
// Takes or drops a package (called by Take).
void TakePackage(Symbol* symbol, int16_t levelDelta, int16_t setLevel);
// Applies the attribute bonuses of a list for a level change.
void ApplyAttributeBonuses(int16_t change, const BonusNode* bonuses);
// Gives (m = +1) or takes back (m = -1) what an advantage-kind symbol gives.
void ApplyGives(const Symbol* symbol, int16_t m);
// Gives what a package gives, m times (m = new - old level).
void ApplyPackageGives(const Symbol* symbol, int16_t m);
// Recomputes basicSpeed, dodge, basicMove and move.
void RecalcMovement();
// Recomputes every value the rules derive and store: skill levels and defaults, then movement,
// then money, carried weight and encumbrance. (Counters are kept by every change and rebuilt
// from scratch only by RebuildCounters.)
void RecalcAll();

// ---- Prerequisites and counters ----

// Is prerequisite item `index` of the symbol met.
bool PrerequisiteMet(const Symbol* symbol, uint16_t index);
// Is every item of at least one alternative met.
bool PrerequisitesMet(const Symbol* symbol);
// Takes what the first alternative needs; false when something was left to the user.
bool GivePrerequisites(const Symbol* symbol);
// Offers to give the missing prerequisites of each taken item of a kind.
void CheckPrerequisites(SymbolKind kind);
// Makes the counter entries (once per character) and counts the taken skills and spells anew.
void RebuildCounters();
// Adds delta to each counter the skill or spell counts toward.
void CountItem(const Symbol* symbol, int16_t delta);
// The character's entry for a counter Symbol, or null.
CounterEntry* FindCounter(const Symbol* counter);

// ---- Snapshots ----

// An exact copy of the character, held apart from its pool: every stored and derived value,
// the taken items in list order with their modifiers and comments, and the counters.
struct CharacterSnapshot;
using SnapshotPointer = std::shared_ptr<const CharacterSnapshot>;
// The character as it is now; the kinds whose items equal those of `like` share its copy.
SnapshotPointer TakeSnapshot(const CharacterSnapshot* like = nullptr);
// Makes the character exactly the snapshot again. It starts as a new character, so every
// pointer to a taken item of the old one becomes invalid.
void RestoreSnapshot(const CharacterSnapshot& snapshot);
// Whether two snapshots hold the same character, value for value.
bool SameCharacter(const CharacterSnapshot& a, const CharacterSnapshot& b);
// The bytes a snapshot holds, leaving out the parts it shares with `sharedWith`.
std::size_t SnapshotBytes(const CharacterSnapshot& snapshot,
                          const CharacterSnapshot* sharedWith = nullptr);
// Changes whenever NewCharacter (and so RestoreSnapshot) replaces every taken item.
uint32_t CharacterGeneration();
