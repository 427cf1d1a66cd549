// Exact copies of the character for undo and redo.

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "character/character.h"
#include "character/internal.h"

using namespace character_internal;

namespace {

// One taken item: its values (the pointer fields are cleared), where its modifiers end in the
// kind's modifier list, and where its comment starts in the kind's comment text (or -1).
struct ItemCopy {
  // Still holds the symbol pointer, so a snapshot is usable only as long as the symbol table it
  // was taken from.
  TakenItem values;
  // An item's modifiers begin where the previous item's end, or at 0 for the first. Items with 2,
  // 0 and 1 modifiers store 2, 2 and 3.
  uint32_t modifiersEnd = 0;
  int32_t commentAt = -1;
};

// The taken list of one kind. Comments are kept whole (commentCapacity bytes each).
struct KindCopy {
  std::vector<ItemCopy> items;
  std::vector<Symbol*> modifiers;
  std::string comments;
};

struct CounterCopy {
  Symbol* counter = nullptr;
  int16_t count = 0;
};

// Compares representations, so 0.0 and -0.0 differ while a NaN equals an identical NaN, the
// reverse of what == gives.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// Compares the full array, including bytes after a terminator, so two texts that read alike can
// still count as different.
template <std::size_t N>
bool SameBytes(const char (&a)[N], const char (&b)[N]) {
  return std::memcmp(a, b, N) == 0;
}

// Compares only where modifiers end and whether there is a comment. The modifiers and texts
// themselves lie in the kind's shared vectors, so this is meaningful only after SameKind has found
// those equal.
bool SameItem(const ItemCopy& x, const ItemCopy& y) {
  const TakenItem& a = x.values;
  const TakenItem& b = y.values;
  return a.symbol == b.symbol && a.level == b.level && a.kind == b.kind &&
         a.freeLevels == b.freeLevels && a.quantity == b.quantity && a.sortChar == b.sortChar &&
         a.inUse == b.inUse && SameBits(a.points, b.points) &&
         SameBits(a.freePoints, b.freePoints) && a.fromDefault == b.fromDefault &&
         x.modifiersEnd == y.modifiersEnd && (x.commentAt < 0) == (y.commentAt < 0);
}

bool SameKind(const KindCopy& a, const KindCopy& b) {
  // Equal item counts must be established first, because the loop below indexes both vectors with
  // one counter.
  if (a.items.size() != b.items.size() || a.modifiers != b.modifiers ||
      a.comments != b.comments)
    return false;
  for (std::size_t i = 0; i < a.items.size(); ++i)
    if (!SameItem(a.items[i], b.items[i])) return false;
  return true;
}

// The values of the record; the lists, the pool and the state of a change in progress are
// not values of the character.
bool SameRecord(const Character& a, const Character& b) {
  for (int i = 0; i < appearanceCount; ++i)
    if (!SameBytes(a.appearance[i], b.appearance[i])) return false;
  for (int i = 0; i < 4; ++i)
    if (a.attributes[i] != b.attributes[i]) return false;
  for (int i = 0; i < carriedLocationCount; ++i)
    if (!SameBits(a.carriedWeight[i], b.carriedWeight[i])) return false;
  // A new field in Character must be added to this comparison, or SameCharacter will overlook
  // changes to it.
  return SameBytes(a.namePrefix, b.namePrefix) && SameBytes(a.name, b.name) &&
         SameBytes(a.nameSuffix, b.nameSuffix) && SameBytes(a.playerName, b.playerName) &&
         a.isTemplate == b.isTemplate && SameBytes(a.dateCreated, b.dateCreated) &&
         SameBytes(a.background, b.background) && SameBits(a.basicSpeed, b.basicSpeed) &&
         a.dodge == b.dodge && SameBits(a.basicMove, b.basicMove) && a.move == b.move &&
         a.encumbrance == b.encumbrance && a.travelEncumbrance == b.travelEncumbrance &&
         a.moneySpent == b.moneySpent;
}

// Walks the list twice: the first pass counts, so that each container is reserved once and need
// not grow during the second. This also keeps the capacities that KindBytes reports close to what
// is used.
KindCopy CopyKind(const TakenNode* list) {
  KindCopy copy;
  std::size_t items = 0, modifiers = 0, comments = 0;
  for (const TakenNode* node = list; node != nullptr; node = node->next) {
    ++items;
    for (const SymbolListNode* m = node->item->modifiers; m != nullptr; m = m->next) ++modifiers;
    if (node->item->comment != nullptr) ++comments;
  }
  copy.items.reserve(items);
  copy.modifiers.reserve(modifiers);
  copy.comments.reserve(comments * commentCapacity);
  for (const TakenNode* node = list; node != nullptr; node = node->next) {
    const TakenItem* item = node->item;
    ItemCopy entry;
    entry.values = *item;
    // Both pointers lead into the character's pool, which NewCharacter disposes of, so the copy
    // must not keep them. Their contents are stored separately below.
    entry.values.modifiers = nullptr;
    entry.values.comment = nullptr;
    for (const SymbolListNode* m = item->modifiers; m != nullptr; m = m->next)
      copy.modifiers.push_back(m->symbol);
    entry.modifiersEnd = static_cast<uint32_t>(copy.modifiers.size());
    if (item->comment != nullptr) {
      entry.commentAt = static_cast<int32_t>(copy.comments.size());
      // Takes all commentCapacity bytes without looking for a terminator, so an item's comment
      // must always be a buffer of that size.
      copy.comments.append(item->comment, commentCapacity);
    }
    copy.items.push_back(entry);
  }
  return copy;
}

// Counts capacity rather than size, since the figure is for memory held, not memory filled.
std::size_t KindBytes(const KindCopy& kind) {
  return sizeof(KindCopy) + kind.items.capacity() * sizeof(ItemCopy) +
         kind.modifiers.capacity() * sizeof(Symbol*) + kind.comments.capacity();
}

// Rebuilds one kind's list in the snapshot's order: AddTaken puts each item in front, so the
// items are added last first.
void RestoreKind(const KindCopy& copy) {
  for (std::size_t i = copy.items.size(); i-- > 0;) {
    const ItemCopy& entry = copy.items[i];
    // AddTaken links and registers the item; the assignment that follows then overwrites its
    // fields, leaving modifiers and comment null to be rebuilt here.
    TakenItem* item = AddTaken(entry.values.symbol);
    *item = entry.values;
    const uint32_t begin = i == 0 ? 0 : copy.items[i - 1].modifiersEnd;
    // Runs backwards because each node is put in front. With begin 2 and modifiersEnd 5, entries
    // 4, 3 and 2 are added in turn, and the list reads 2, 3, 4.
    for (uint32_t m = entry.modifiersEnd; m-- > begin;) {
      SymbolListNode* node = PoolNew<SymbolListNode>();
      node->symbol = copy.modifiers[m];
      node->next = item->modifiers;
      item->modifiers = node;
    }
    if (entry.commentAt >= 0)
      item->comment = PoolCopyText(copy.comments.data() + entry.commentAt, commentCapacity);
  }
}

}  // namespace

// A null entry in kinds stands for an empty list. The copies are const because several snapshots
// may share one.
struct CharacterSnapshot {
  Character record{};
  std::shared_ptr<const KindCopy> kinds[symbolKindCount];
  std::vector<CounterCopy> counters;
};

// Passing an earlier snapshot as like saves memory: a kind that has not changed since then shares
// the earlier copy, and the one just made is dropped.
SnapshotPointer TakeSnapshot(const CharacterSnapshot* like) {
  const Character& c = TheCharacter();
  auto snapshot = std::make_shared<CharacterSnapshot>();
  snapshot->record = c;
  for (auto& list : snapshot->record.taken) list = nullptr;
  snapshot->record.counters = nullptr;
  snapshot->record.pool = nullptr;
  // The depth and the recalculation switch belong to a change in progress, so neutral values are
  // stored; RestoreSnapshot keeps the live ones anyway.
  snapshot->record.giveDepth = 0;
  snapshot->record.autoRecalc = true;
  for (int kind = 0; kind < symbolKindCount; ++kind) {
    if (c.taken[kind] == nullptr) continue;
    KindCopy copy = CopyKind(c.taken[kind]);
    if (like != nullptr && like->kinds[kind] != nullptr && SameKind(*like->kinds[kind], copy))
      snapshot->kinds[kind] = like->kinds[kind];
    else
      snapshot->kinds[kind] = std::make_shared<const KindCopy>(std::move(copy));
  }
  for (const CounterEntry* entry = c.counters; entry != nullptr; entry = entry->next)
    snapshot->counters.push_back({entry->counter, entry->count});
  return snapshot;
}

// Replaces the current character entirely. NewCharacter supplies an empty pool and fresh counters
// and raises the generation, so item pointers from before the call are no longer valid. Levels
// come from the snapshot and are not recalculated here.
void RestoreSnapshot(const CharacterSnapshot& snapshot) {
  NewCharacter(snapshot.record.isTemplate);
  Character& c = TheCharacter();
  // The assignment below would overwrite the new pool and counters with the snapshot's nulls, so
  // they are saved here and put back after it.
  Character kept = c;
  c = snapshot.record;
  c.pool = kept.pool;
  c.counters = kept.counters;
  c.giveDepth = kept.giveDepth;
  c.autoRecalc = kept.autoRecalc;
  for (auto& list : c.taken) list = nullptr;

  // RestoreKind allocates modifiers and comments from the current pool, which therefore has to be
  // this character's while the lists are rebuilt.
  Push(c.pool);
  for (int kind = 0; kind < symbolKindCount; ++kind)
    if (snapshot.kinds[kind] != nullptr) RestoreKind(*snapshot.kinds[kind]);
  Pop();
  for (int kind = 0; kind < symbolKindCount; ++kind)
    ListReordered(static_cast<SymbolKind>(kind));

  // NewCharacter made the entries in the same order, one per counter of the symbol table.
  CounterEntry* entry = c.counters;
  // Walks both sequences side by side and searches only where they disagree. A count whose counter
  // no longer exists is dropped, and a counter absent from the snapshot keeps the count
  // NewCharacter gave it.
  for (const CounterCopy& counter : snapshot.counters) {
    CounterEntry* target = entry != nullptr && entry->counter == counter.counter
                               ? entry
                               : FindCounter(counter.counter);
    if (target != nullptr) target->count = counter.count;
    if (entry != nullptr) entry = entry->next;
  }
}

bool SameCharacter(const CharacterSnapshot& a, const CharacterSnapshot& b) {
  if (&a == &b) return true;
  if (!SameRecord(a.record, b.record) || a.counters.size() != b.counters.size()) return false;
  for (std::size_t i = 0; i < a.counters.size(); ++i)
    if (a.counters[i].counter != b.counters[i].counter ||
        a.counters[i].count != b.counters[i].count)
      return false;
  for (int kind = 0; kind < symbolKindCount; ++kind) {
    const KindCopy* x = a.kinds[kind].get();
    const KindCopy* y = b.kinds[kind].get();
    // Covers two empty kinds as well as a shared copy, which makes comparing snapshots taken with
    // like cheap.
    if (x == y) continue;
    if (x == nullptr || y == nullptr || !SameKind(*x, *y)) return false;
  }
  return true;
}

// Leaves out the kinds shared with sharedWith, so adding up a snapshot and its neighbour does not
// count the same copy twice.
std::size_t SnapshotBytes(const CharacterSnapshot& snapshot, const CharacterSnapshot* sharedWith) {
  std::size_t bytes = sizeof(CharacterSnapshot) + snapshot.counters.capacity() * sizeof(CounterCopy);
  for (int kind = 0; kind < symbolKindCount; ++kind) {
    const KindCopy* copy = snapshot.kinds[kind].get();
    if (copy == nullptr || (sharedWith != nullptr && sharedWith->kinds[kind].get() == copy))
      continue;
    bytes += KindBytes(*copy);
  }
  return bytes;
}

// Rises with each NewCharacter, hence also on RestoreSnapshot and when a ScratchCharacter is
// built. Compare it with a saved value before reusing a stored item pointer.
uint32_t CharacterGeneration() { return State().generation; }
