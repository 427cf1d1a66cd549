// Bonus totals over the taken items, skill bonuses, and the modifiers of one taken item.

#include <cmath>
#include <string>

#include "character/character.h"
#include "character/internal.h"
#include "tables/tables.h"

using namespace character_internal;

namespace {

constexpr const char* spellBonusName = "Spell Bonus";

// The kinds whose items give bonuses, in the order they are visited.
constexpr SymbolKind bonusKinds[] = {SymbolKind::advantage, SymbolKind::disadvantage,
                                     SymbolKind::quirk,     SymbolKind::skill,
                                     SymbolKind::spell,     SymbolKind::equipment,
                                     SymbolKind::package};

// Calls add(v) for every entry of every taken item that counts for op and name.
template <class Add>
void ForEachContribution(uint8_t op, std::string_view name, Add add) {
  const Character& c = State().record;
  for (SymbolKind kind : bonusKinds) {
    for (const TakenNode* node = c.taken[static_cast<int>(kind)]; node; node = node->next) {
      const TakenItem* item = node->item;
      // This test is made once per item, before its bonus list is walked, so an item that fails it
      // contributes nothing under any name.
      if (!Counts(item)) continue;
      for (const BonusNode* e = item->symbol->bonuses; e; e = e->next) {
        if (e->op != op || e->target == nullptr || !SameName(e->target->name, name)) continue;
        add(Contribution(item, *e));
      }
    }
  }
}

// A factor or divisor that no item gives is 1.
float NeutralFactor(uint8_t op, float total) {
  // The tolerance catches float sums that cancel almost to 0. It applies to factors and divisors
  // only; an additive total of 0 stays 0.
  if ((op == opMultiply || op == opDivide) && total >= -0.01f && total <= 0.01f) return 1.0f;
  return total;
}

int16_t RoundedInteger(float r) {
  // The small nudge makes up for float sums that fall just short of a whole number; it does not
  // round to nearest. 2.996 becomes 3, but 2.9 becomes 2, and -2.996 becomes -3.
  return r >= 0.0f ? TruncateToInteger(r + 0.005f) : TruncateToInteger(r - 0.005f);
}

// REAL to LONGINT toward zero, saturated to the LONGINT range.
int32_t TruncateToLong(float x) {
  // NaN fails both range tests below, and casting it to an integer would be undefined.
  if (std::isnan(x)) return 0;
  if (x <= -2147483648.0f) return INT32_MIN;
  // The limit is 2 to the 31st, which a float holds exactly; INT32_MAX itself has no exact float
  // value.
  if (x >= 2147483648.0f) return INT32_MAX;
  return static_cast<int32_t>(x);
}

// Applies every modifier entry naming the value; Apply(r, entry) gives the new value.
template <class T, class Apply>
T ApplyModifiers(std::string_view name, T base, const SymbolListNode* modifiers, Apply apply) {
  T r = base;
  // Each result feeds the next entry, so list order matters: from 10, adding 5 and then doubling
  // gives 30, while doubling first gives 25.
  for (const SymbolListNode* m = modifiers; m; m = m->next) {
    if (m->symbol == nullptr) continue;
    for (const BonusNode* e = m->symbol->bonuses; e; e = e->next)
      if (e->target != nullptr && SameName(e->target->name, name)) r = apply(r, *e);
  }
  return r;
}

// The last two steps of a total: the IQ rule of "High IQ Guns Bonus", and the neutral factor.
float FinishTotal(uint8_t op, bool highIqGuns, float t) {
  // The IQ step is added even when no item gives the bonus: IQ 12 or more adds 2, IQ 10 or 11 adds
  // 1.
  if (op == opAdd && highIqGuns) {
    int16_t iq = State().record.attributes[2];
    if (iq >= 12) t += 2.0f;
    else if (iq >= 10) t += 1.0f;
  }
  return NeutralFactor(op, t);
}

// AttachModifier and DetachModifier both ask this before they touch an item's modifier list.
bool MayHaveModifiers(const TakenItem* item) {
  switch (item->kind) {
    case SymbolKind::advantage: case SymbolKind::disadvantage: case SymbolKind::quirk:
    case SymbolKind::equipment:
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace character_internal {

float Contribution(const TakenItem* item, const BonusNode& e) {
  switch (item->kind) {
    case SymbolKind::skill: case SymbolKind::spell: {
      // For skills and spells the entry's value is a divisor of the level: level 15 with value 5
      // contributes 3.
      float divisor = NodeValue(e.isReal, e.intValue, e.realValue);
      // A skill's entry of value 0 would divide by zero: it contributes nothing.
      return divisor == 0.0f ? 0.0f : static_cast<float>(item->level) / divisor;
    }
    case SymbolKind::equipment:
      // A carried item's entry counts once per item, whatever its quantity: a bonus
      // comes from having the thing, not from how many of it are carried.
      return NodeValue(e.isReal, e.intValue, e.realValue);
    default:
      // Other kinds multiply the value by the level, so 2 at level 3 gives 6. The integer product
      // is cut to 16 bits before it becomes a float.
      return e.isReal ? e.realValue * static_cast<float>(item->level)
                      : static_cast<float>(static_cast<int16_t>(e.intValue * item->level));
  }
}

}  // namespace character_internal

float BonusTotal(uint8_t op, std::string_view name) {
  float t = 0.0f;
  float best = 0.0f;
  // The index is asked first and the taken items are scanned only when it gives no answer, so both
  // ways must produce the same sum. The best value also comes back but is not needed here.
  if (!IndexedBonus(op, name, t, best)) ForEachContribution(op, name, [&t](float v) { t += v; });
  return FinishTotal(op, SameName(name, "High IQ Guns Bonus"), t);
}

namespace character_internal {

// Takes a key and a form instead of a finished name, so the text has to be built only when the
// index cannot answer.
float BonusTotalOf(uint8_t op, const void* key, BonusNameForm form) {
  float t = 0.0f;
  bool highIqGuns = false;
  // BonusTotal has already applied FinishTotal, so its result is returned as it is; finishing it
  // again would add the IQ step twice.
  if (!IndexedBonusOf(op, key, form, t, highIqGuns)) return BonusTotal(op, BonusName(key, form));
  return FinishTotal(op, highIqGuns, t);
}

int16_t BonusTotalIntegerOf(uint8_t op, const void* key, BonusNameForm form) {
  return RoundedInteger(BonusTotalOf(op, key, form));
}

}  // namespace character_internal

int16_t BonusTotalInteger(uint8_t op, std::string_view name) {
  return RoundedInteger(BonusTotal(op, name));
}

float BonusBest(uint8_t op, std::string_view name) {
  float total = 0.0f;
  // Starting at 0 means negative contributions never win: with only -2 and -1 the best is 0, or 1
  // for a factor or divisor. The IQ step of the totals is not applied here.
  float t = 0.0f;
  if (!IndexedBonus(op, name, total, t))
    ForEachContribution(op, name, [&t](float v) { if (v > t) t = v; });
  return NeutralFactor(op, t);
}

int16_t BonusBestInteger(uint8_t op, std::string_view name) {
  return RoundedInteger(BonusBest(op, name));
}

int16_t SkillBonus(const Symbol* skill) {
  if (skill == nullptr) return 0;
  RulesScope scope;
  auto integer = [](const void* key, BonusNameForm form) {
    return BonusTotalIntegerOf(opAdd, key, form);
  };
  int16_t total = 0;
  for (const SkillModifierNode* m = ModifiersOf(skill); m; m = m->next)
    if (m->bonus != nullptr) total += integer(m->bonus, BonusNameForm::symbolName);
  total += integer(skill, BonusNameForm::ownBonus);
  // An item without category has no category bonus.
  if (skill->category != nullptr) total += integer(skill->category, BonusNameForm::categoryBonus);
  if (skill->kind == SymbolKind::spell) total += integer(spellBonusName, BonusNameForm::text);
  return total;
}

int16_t ModifiedValue(std::string_view name, int16_t base, const SymbolListNode* modifiers) {
  return ApplyModifiers(name, base, modifiers, [](int16_t r, const BonusNode& e) -> int16_t {
    // The half takes the sign of the current value, so that with a positive factor or divisor the
    // truncation rounds to nearest, halves away from zero: 7 / 2 gives 4 and -7 / 2 gives -4.
    float h = r >= 0 ? 0.5f : -0.5f;
    switch (e.op) {
      case opAdd:
        // A real addend loses its fraction before it is added, so 2.9 adds 2.
        return e.isReal ? static_cast<int16_t>(r + TruncateToInteger(e.realValue))
                        : static_cast<int16_t>(r + e.intValue);
      case opMultiply:
        return e.isReal ? TruncateToInteger(e.realValue * static_cast<float>(r) + h)
                        : static_cast<int16_t>(r * e.intValue);
      case opDivide: {
        float v = NodeValue(e.isReal, e.intValue, e.realValue);
        // Dividing by 0 leaves the value unchanged.
        return v == 0.0f ? r : TruncateToInteger(static_cast<float>(r) / v + h);
      }
      default:
        return r;
    }
  });
}

int32_t ModifiedValueLong(std::string_view name, int32_t base, const SymbolListNode* modifiers) {
  return ApplyModifiers(name, base, modifiers, [](int32_t r, const BonusNode& e) -> int32_t {
    float h = r >= 0 ? 0.5f : -0.5f;
    switch (e.op) {
      case opAdd:
        // Sums and integer products are formed unsigned, because signed overflow would be
        // undefined; a result out of range wraps around.
        return e.isReal ? static_cast<int32_t>(static_cast<uint32_t>(r) +
                                               static_cast<uint32_t>(TruncateToLong(e.realValue)))
                        : static_cast<int32_t>(static_cast<uint32_t>(r) +
                                               static_cast<uint32_t>(e.intValue));
      case opMultiply:
        // The real branch passes through float, which holds whole numbers exactly only up to
        // 16,777,216, so larger values can lose their last digits.
        return e.isReal ? TruncateToLong(e.realValue * static_cast<float>(r) + h)
                        : static_cast<int32_t>(static_cast<uint32_t>(r) *
                                               static_cast<uint32_t>(int32_t{e.intValue}));
      case opDivide: {
        float v = NodeValue(e.isReal, e.intValue, e.realValue);
        return v == 0.0f ? r : TruncateToLong(static_cast<float>(r) / v + h);
      }
      default:
        return r;
    }
  });
}

// Nothing is rounded or truncated between entries here, unlike in the integer versions.
float ModifiedValueReal(std::string_view name, float base, const SymbolListNode* modifiers) {
  return ApplyModifiers(name, base, modifiers, [](float r, const BonusNode& e) -> float {
    float v = NodeValue(e.isReal, e.intValue, e.realValue);
    switch (e.op) {
      case opAdd: return r + v;
      case opMultiply: return r * v;
      case opDivide: return v == 0.0f ? r : r / v;
      default: return r;
    }
  });
}

namespace {

// Takes the modifier off the item; false when it had none.
bool Unlink(TakenItem* item, const Symbol* modifier) {
  for (SymbolListNode** link = &item->modifiers; *link; link = &(*link)->next) {
    if ((*link)->symbol == modifier) {
      *link = (*link)->next;
      return true;
    }
  }
  return false;
}

// A modifier changes costs, weights and bonuses: the figures follow at once.
void FollowModifiers() {
  const Character& c = TheCharacter();
  if (c.autoRecalc && c.giveDepth == 0) RecalcAll();
}

}  // namespace

void AttachModifier(TakenItem* item, Symbol* modifier) {
  if (item == nullptr || modifier == nullptr || !MayHaveModifiers(item)) return;
  Unlink(item, modifier);
  SymbolListNode* node = NewInCharacterPool<SymbolListNode>();
  node->symbol = modifier;
  node->next = item->modifiers;
  item->modifiers = node;
  FollowModifiers();
}

void DetachModifier(TakenItem* item, Symbol* modifier) {
  if (item == nullptr || !MayHaveModifiers(item)) return;
  if (Unlink(item, modifier)) FollowModifiers();
}
