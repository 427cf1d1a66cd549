#pragma once

// The symbol table: every named item of the data files, found by name, kind and category.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class SymbolKind : uint8_t {
  attribute = 0, advantage, disadvantage, quirk, skill, spell, equipment,
  bonus, category, counter, modifier, list, package, unknown
};
inline constexpr int symbolKindCount = 14;
// Advantage, disadvantage and quirk: the kinds bought by level that share one set of rules.
inline bool IsAdvantageKind(SymbolKind kind) {
  return kind == SymbolKind::advantage || kind == SymbolKind::disadvantage ||
         kind == SymbolKind::quirk;
}
inline constexpr int symbolNameCapacity = 80;

// The kind names as data files write them after "type", indexed by kind.
extern const char* const kindNames[symbolKindCount];
// Difficulties "P/E".."MS/VH" (0..14), attributes "ST".."HT", damage types and bases.
extern const char* const difficultyNames[15];
extern const char* const attributeNames[4];
extern const char* const damageTypeNames[5];
extern const char* const damageBaseNames[3];

struct Symbol;

struct SymbolListNode {
  Symbol* symbol = nullptr;
  SymbolListNode* next = nullptr;
};

enum : uint8_t { opAdd = 0, opMultiply = 1, opDivide = 2 };

// A bonus entry; `intValue` holds the value when !isReal, `realValue` when isReal.
struct BonusNode {
  Symbol* target = nullptr;
  uint8_t op = opAdd;
  bool isReal = false;
  int16_t intValue = 0;
  float realValue = 0.0f;
  BonusNode* next = nullptr;
};

struct DefaultNode {
  Symbol* target = nullptr;
  uint8_t op = opAdd;
  bool isReal = false;
  int16_t intValue = 0;
  float realValue = 0.0f;
  DefaultNode* next = nullptr;
};

struct GivesNode {
  Symbol* target = nullptr;
  int16_t level = 1;
  GivesNode* next = nullptr;
};

struct CategoryRefNode {
  Symbol* symbol = nullptr;
  CategoryRefNode* next = nullptr;
};

struct CounterNode {
  Symbol* symbol = nullptr;
  CounterNode* next = nullptr;
};

struct SkillModifierNode {
  Symbol* bonus = nullptr;
  SkillModifierNode* next = nullptr;
};

enum : uint8_t { mustBeTaken = 0, levelBelow = 1, levelAtLeast = 2 };

struct Prerequisite {
  Symbol* target = nullptr;
  uint8_t comparison = mustBeTaken;
  int16_t level = 0;
  bool alternativeFollows = false;
};

// `high` + 1 items in file order.
struct PrerequisiteArray {
  uint16_t high = 0;
  Prerequisite* items = nullptr;
};

// Which kind's own fields a record holds: the kinds of one part share them.
enum class SymbolPart : uint8_t { none = 0, attribute, advantage, skill, equipment, package, list };
inline SymbolPart PartOf(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::attribute: return SymbolPart::attribute;
    case SymbolKind::advantage:
    case SymbolKind::disadvantage:
    case SymbolKind::quirk: return SymbolPart::advantage;
    case SymbolKind::skill:
    case SymbolKind::spell: return SymbolPart::skill;
    case SymbolKind::equipment: return SymbolPart::equipment;
    case SymbolKind::package: return SymbolPart::package;
    case SymbolKind::category:
    case SymbolKind::list: return SymbolPart::list;
    default: return SymbolPart::none;
  }
}

// One record for every kind, so a placeholder becomes any kind in place. The kinds' own
// fields share their places (the small ones beside `kind`, the others after the fields every
// kind has), so a field is only meaningful for the kinds named beside it: read it where the
// kind is known, or through the readers below, which give the initial value for records of
// other kinds.
struct Symbol {
  const char* name = "";
  Symbol* category = nullptr;
  Symbol* hashNext = nullptr;
  SymbolKind kind = SymbolKind::unknown;  // set by Define, changed by SetSymbolKind
  // The part whose fields the record holds: that of `kind`, or for a placeholder that had a
  // kind, of the kind it had.
  SymbolPart part = SymbolPart::none;
  union {
    uint16_t partBits = 0;
    struct {  // skill, spell
      uint8_t difficulty : 4;      // 0..14
      uint8_t basedOn : 3;         // 0..3, 4: none
      uint8_t specialization : 2;  // 0..2
      bool techLevel : 1;
    };
    uint8_t weaponType;  // equipment
  };
  // Where a reader trace keeps what it learnt of the symbol (0: nothing yet).
  uint32_t traceSlot = 0;
  // advantage kinds, skill, spell, equipment, modifier, package
  BonusNode* bonuses = nullptr;
  union {
    uint64_t partWords[4] = {};
    // skill, spell
    struct {
      DefaultNode* defaults;
      PrerequisiteArray* prerequisites;
      SkillModifierNode* modifiers;
      CounterNode* counters;
    };
    // advantage kinds, equipment, package
    struct {
      union {
        CategoryRefNode* extraCategories;  // advantage kinds, equipment
        float pointCost;                   // package
      };
      union {
        GivesNode* gives;  // advantage kinds, package
        void* weapon;      // equipment
      };
      union {
        const char* weaponText;  // equipment: description
        GivesNode* gives2;       // package: the equipment it gives
      };
      union {
        struct {  // equipment
          float weight;
          int32_t cost;
        };
        struct {  // package: its two values
          float packageValueA;
          int32_t packageValueB;
        };
        struct {  // advantage kinds
          int16_t initialCost;
          int16_t incrementCost;
          int16_t maxIncrements;
        };
      };
    };
    // category, list
    struct {
      SymbolListNode* members;
      SymbolKind itemKind;  // category
    };
    // attribute
    uint8_t attributeIndex;
  };
};
static_assert(sizeof(Symbol) == 72, "one record per item of every data file: keep it small");

// A record of `part` as it is before its kind sets any field: zero, but for a category or
// list the kind of its items.
const Symbol& BlankRecord(SymbolPart part);
// The fields of `part` of a symbol of any kind: the symbol itself when it holds them, else
// a blank record of that part.
inline const Symbol& FieldsOf(const Symbol* symbol, SymbolPart part) {
  return symbol->part == part ? *symbol : BlankRecord(part);
}
// The kinds' own fields of a symbol of any kind.
inline const GivesNode* GivesOf(const Symbol* s) {
  return s->part == SymbolPart::advantage || s->part == SymbolPart::package ? s->gives : nullptr;
}
inline const GivesNode* EquipmentGivenOf(const Symbol* s) {
  return s->part == SymbolPart::package ? s->gives2 : nullptr;
}
inline const CategoryRefNode* ExtraCategoriesOf(const Symbol* s) {
  return s->part == SymbolPart::advantage || s->part == SymbolPart::equipment ? s->extraCategories
                                                                              : nullptr;
}
inline const DefaultNode* DefaultsOf(const Symbol* s) {
  return s->part == SymbolPart::skill ? s->defaults : nullptr;
}
inline const PrerequisiteArray* PrerequisitesOf(const Symbol* s) {
  return s->part == SymbolPart::skill ? s->prerequisites : nullptr;
}
inline const SkillModifierNode* ModifiersOf(const Symbol* s) {
  return s->part == SymbolPart::skill ? s->modifiers : nullptr;
}
inline const CounterNode* CountersOf(const Symbol* s) {
  return s->part == SymbolPart::skill ? s->counters : nullptr;
}
inline const SymbolListNode* MembersOf(const Symbol* s) {
  return s->part == SymbolPart::list ? s->members : nullptr;
}
inline SymbolKind ItemKindOf(const Symbol* s) {
  return s->part == SymbolPart::list ? s->itemKind : SymbolKind::unknown;
}


// Empties the table and makes the start-up definitions (four attributes, five
// "User Entered" categories); itemCount is then 9.
void InitSymbolTable();
// The bucket 0..511 of a name: rotate-left-3 and add the position, per character.
uint16_t HashName(std::string_view name);
// Names are taken as stored: up to the first NUL, at most 80 characters.
// Newest first in the name's bucket; kind unknown and category none are wildcards, a
// placeholder matches any kind, an item without category any category.
Symbol* Lookup(std::string_view name, SymbolKind kind, Symbol* category = nullptr);
// The first of Lookup(name, first), Lookup(name, partner) (unless partner is unknown) and
// Lookup(name, unknown), from one probe of the name index.
Symbol* LookupEither(std::string_view name, SymbolKind first, SymbolKind partner);
// Asks for the part of the name index that a lookup of `name` reads first, so that the lookup
// finds it in the caches; a hint, with no effect on any result.
void PrefetchName(std::string_view name);
// A name's hash in the name index, from its bytes alone (as stored): any thread may compute it.
uint64_t NameTag(std::string_view name);
// A name within a line, with its NameTag computed ahead.
struct LineName {
  uint64_t tag;
  uint16_t offset;
  uint16_t length;
};
// Until the next call (an empty line ends it), Lookup, LookupEither and Define take the tag
// of a name that is exactly one of these views of `line` rather than hashing it again; the
// line's bytes must not change meanwhile.
void SetLineNames(std::string_view line, const LineName* names, std::size_t count);
// PrefetchName for each of the names, whose tags are known.
void PrefetchNames(const LineName* names, std::size_t count);
// None when a non-placeholder is found; otherwise a new or re-used record, initialised.
Symbol* Define(std::string_view name, SymbolKind kind, Symbol* category);
// Changes the kind of a defined symbol. The name index keeps each name's newest kind, so
// this is the only way to change `kind` after Define. A placeholder keeps the fields it held;
// a kind of another part gets that part's fields as a record has them before its kind sets
// any (see BlankRecord).
void SetSymbolKind(Symbol* symbol, SymbolKind kind);
// Inserts into a name-sorted list unless an equal name is already there. Within a batch,
// an insertion into one of the table's lists (the kind and category lists, the members of a
// category or list) is gathered and made later, as described at SortedListBatch.
void InsertSorted(SymbolListNode*& list, Symbol* symbol);
// InsertSorted into KindList(kind) and CategoryList(itemKind), without reading the list.
void InsertInKindList(SymbolKind kind, Symbol* symbol);
void InsertInCategoryList(SymbolKind itemKind, Symbol* symbol);

// While a batch is open (the data files of a genre being read), insertions into the table's
// lists are gathered, and each list is sorted and merged once when the outermost batch ends:
// the lists then hold what the insertions one by one would have left. A list read through
// KindList or CategoryList meanwhile is completed first and takes later insertions at once;
// the members of a category or list are complete only once the batch has ended.
class SortedListBatch {
 public:
  SortedListBatch();
  ~SortedListBatch();
  SortedListBatch(const SortedListBatch&) = delete;
  SortedListBatch& operator=(const SortedListBatch&) = delete;
};
// The name, with "/TL" for a skill tied to a tech level.
std::string SymbolDisplayName(const Symbol* symbol);
// Finds or creates an item typed in by the user or brought by a save file.
Symbol* EnterUserItem(std::string_view name, SymbolKind kind);
// Whether the symbol is an item typed in by the user (one of the "User Entered" categories).
bool IsUserEntered(const Symbol* symbol);

// The lines of the undefined-symbol report, in order: before the first placeholder the
// explanation (one line, which the window wraps), then one line per placeholder in bucket
// order; with no placeholder, one line saying so. `placeholder` tells the lines that name one.
using UndefinedSymbolLineVisit = std::function<void(std::string_view line, bool placeholder)>;
void UndefinedSymbolLines(const UndefinedSymbolLineVisit& visit);
// The placeholders (symbols of kind unknown) in bucket order 0..511, newest first within a
// bucket, without a walk over the whole table.
std::vector<Symbol*> UndefinedSymbols();
// A placeholder's line of that report: "unknown", ", category=" and its category, ": " and
// its name.
std::string PlaceholderText(const Symbol& symbol);

// Read access to the sorted lists (complete even within a batch) and the counts.
SymbolListNode*& KindList(SymbolKind kind);
SymbolListNode*& CategoryList(SymbolKind itemKind);
uint32_t ItemCount();
// Changes whenever a symbol is (re)initialised or changes kind, and never goes back: what was
// read from the symbols under an earlier value may be out of date.
uint64_t SymbolGeneration();
// Visits every symbol in bucket order 0..511, newest first within a bucket.
template <class Visit>
void ForEachSymbolInBuckets(Visit visit);
// The newest symbol of a bucket (null past the last bucket).
Symbol* BucketHead(uint16_t bucket);
inline constexpr uint16_t bucketCount = 512;

template <class Visit>
void ForEachSymbolInBuckets(Visit visit) {
  for (uint16_t b = 0; b < bucketCount; ++b)
    for (Symbol* s = BucketHead(b); s != nullptr; s = s->hashNext) visit(s);
}
