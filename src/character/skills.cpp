// Skills and spells: levels from points and defaults, the recalculations, and TakeSkill.

#include <cctype>
#include <string>

#include "character/character.h"
#include "genre/genre.h"
#include "character/internal.h"
#include "tables/tables.h"

using namespace character_internal;

namespace {

constexpr const char* missingQuestion =
    "You are missing prerequisites: <a>llow it without the prerequisites, try to <g>ive you "
    "the missing prerequisites, or <n>ot take this (a,g,n)?";
constexpr const char* notAllGiven = "Not all the prerequisites could be given";
constexpr float tolerance = 0.1f;
constexpr const char* skillPointBonus = "Skill Point Bonus";

bool SharesModifier(const Symbol* target, const Symbol* bonus) {
  for (const SkillModifierNode* m = target->modifiers; m; m = m->next)
    if (m->bonus == bonus || (m->bonus != nullptr && bonus != nullptr &&
                              SameName(m->bonus->name, bonus->name)))
      return true;
  return false;
}

// The base level a default on another taken skill (or spell) lends, if it lends one.
bool SkillDefaultBase(const Symbol* skill, const Symbol* target, float& base) {
  const TakenItem* taken = FindTaken(target, target->kind);
  if (taken == nullptr) return false;
  // A skill known only by default lends no default, unless it is a maneuver.
  if (taken->fromDefault && !IsManeuver(target->difficulty)) return false;
  base = static_cast<float>(taken->level);
  // The target's level holds these bonuses already, and SkillBonus adds them again.
  for (const SkillModifierNode* m = ModifiersOf(skill); m; m = m->next)
    if (m->bonus != nullptr && SharesModifier(target, m->bonus))
      base -= BonusTotalOf(opAdd, m->bonus, BonusNameForm::symbolName);
  if (skill->category != nullptr && skill->category == target->category)
    base -= BonusTotalOf(opAdd, skill->category, BonusNameForm::categoryBonus);
  float limit = static_cast<float>(Genre().maximumSkillDefault);
  if (base > limit) base = limit;
  return true;
}

bool HasDefaults(const Symbol* symbol) { return DefaultsOf(symbol) != nullptr; }

// Points for a level to set, as adding and changing compute them.
float PointsForLevel(const Symbol* symbol, int16_t setLevel) {
  int16_t relative;
  if (IsManeuver(symbol->difficulty))
    relative = static_cast<int16_t>(setLevel - SkillBonus(symbol) - BestDefault(symbol, true));
  else
    relative = static_cast<int16_t>(setLevel - BasedOnValue(symbol) - SkillBonus(symbol));
  return HalfPoints(SkillPointCost(symbol->difficulty, relative));
}

float LeastPoints(const Symbol* symbol) {
  return symbol->kind == SymbolKind::spell ? 1.0f : 0.5f;
}

void AddSkill(Symbol* symbol, int16_t levelDelta, int16_t setLevel, float pointsDelta,
              float setPoints, float freePointsDelta) {
  bool isSpell = symbol->kind == SymbolKind::spell;
  float np;
  if (symbol->difficulty == static_cast<uint8_t>(Difficulty::MAS)) np = 0.0f;
  else if (pointsDelta > tolerance || pointsDelta < -tolerance) np = pointsDelta;
  else if (levelDelta > 0) np = 0.0f;
  else if (setLevel != 0) np = PointsForLevel(symbol, setLevel);
  else {
    np = setPoints;
    if (setPoints <= -tolerance) return;
  }
  if (np < -tolerance) return;
  // Taking back free points from a skill that is not there adds nothing.
  if (freePointsDelta < -tolerance && np < tolerance && levelDelta <= 0 && setLevel == 0) return;

  TakenItem* item = AddTaken(symbol);
  if (!isSpell && np < tolerance)
    item->points = freePointsDelta >= tolerance || HasDefaults(symbol) ? 0.0f : 0.5f;
  else if (isSpell && np < 0.9f)
    item->points = 1.0f;
  else
    item->points = np;
  item->freePoints =
      symbol->difficulty == static_cast<uint8_t>(Difficulty::MAS) ? 0.0f : freePointsDelta;
  item->fromDefault = item->freePoints < tolerance && item->points < tolerance;
  if (TheCharacter().autoRecalc) {
    SetLevel(item, SkillLevel(item));
    CountItem(symbol, +1);
  }
}

void ChangeSkill(TakenItem* item, int16_t levelDelta, int16_t setLevel, float pointsDelta,
                 float setPoints, float freePointsDelta) {
  const Symbol* symbol = item->symbol;
  bool isSpell = symbol->kind == SymbolKind::spell;
  float old = item->points;
  float np;
  if (symbol->difficulty == static_cast<uint8_t>(Difficulty::MAS)) {
    np = 0.0f;
    item->freePoints = 0.0f;
  } else if (pointsDelta > tolerance || pointsDelta < -tolerance) {
    np = item->points + pointsDelta;
  } else if (levelDelta != 0) {
    int16_t rel = RelativeLevelFromPoints(symbol->difficulty, item->points + item->freePoints);
    np = HalfPoints(SkillPointCost(symbol->difficulty, static_cast<int16_t>(rel + levelDelta))) -
         item->freePoints;
    if (levelDelta > 0 && np < tolerance) np = LeastPoints(symbol);
  } else if (setLevel != 0) {
    np = PointsForLevel(symbol, setLevel);
  } else if (freePointsDelta > tolerance || freePointsDelta < -tolerance) {
    item->freePoints += freePointsDelta;
    if (item->freePoints < tolerance) item->freePoints = 0.0f;
    np = item->points;
  } else {
    np = setPoints >= tolerance ? setPoints : item->points;
  }

  item->points = np;
  if (item->points + item->freePoints < tolerance &&
      ((old < tolerance && levelDelta < 0) || !HasDefaults(symbol))) {
    RemoveSkillItem(item);
    return;
  }
  if (isSpell && np < 0.9f) {
    RemoveSkillItem(item);
    return;
  }
  if (item->freePoints < tolerance && item->points > tolerance) item->fromDefault = false;
  SetLevel(item, SkillLevel(item));
  if (item->level == 0) RemoveSkillItem(item);
}

}  // namespace

namespace character_internal {

void RemoveSkillItem(TakenItem* item) {
  RemoveTaken(item);
  if (TheCharacter().autoRecalc) CountItem(item->symbol, -1);
}

}  // namespace character_internal

int16_t BestDefault(const Symbol* skill, bool withBonus) {
  if (skill == nullptr) return 0;
  RulesScope scope;
  const Character& c = TheCharacter();
  float best = 0.0f;
  float base = 0.0f;
  for (const DefaultNode* d = DefaultsOf(skill); d; d = d->next) {
    float amount = NodeValue(d->isReal, d->intValue, d->realValue);
    const Symbol* target = d->target;
    if (target == nullptr) continue;
    if (target->kind == SymbolKind::skill || target->kind == SymbolKind::spell) {
      // A default on a spell is treated like one on a skill.
      if (!SkillDefaultBase(skill, target, base)) continue;
    } else if (target->kind == SymbolKind::attribute && target->attributeIndex < 4) {
      base = static_cast<float>(c.attributes[target->attributeIndex]);
      float limit = static_cast<float>(Genre().maximumAttributeDefault);
      if (base > limit) base = limit;
    } else {
      // A default on anything else (a name never defined) gives no default.
      continue;
    }
    float value;
    switch (d->op) {
      case opAdd: value = base + amount; break;
      case opMultiply: value = amount * base; break;
      case opDivide:
        if (amount == 0.0f) continue;  // a default divided by 0 gives no default
        value = base / amount;
        break;
      default: continue;
    }
    if (value > best) best = value;
  }
  if (withBonus && best > 0.0f) best += static_cast<float>(SkillBonus(skill));
  return TruncateToInteger(best + 0.001f);
}

int16_t SkillLevel(const TakenItem* item) {
  if (item == nullptr || item->symbol == nullptr) return 0;
  RulesScope scope;
  const Symbol* symbol = item->symbol;
  const uint8_t difficulty = FieldsOf(symbol, SymbolPart::skill).difficulty;
  float m = 1.0f;
  float dv = 1.0f;
  if (item->kind == SymbolKind::skill && IsMental(difficulty)) {
    m = static_cast<float>(BonusTotalIntegerOf(opMultiply, skillPointBonus, BonusNameForm::text));
    if (m < 0.1f) m = 1.0f;
    dv = static_cast<float>(BonusTotalIntegerOf(opDivide, skillPointBonus, BonusNameForm::text));
    if (dv < 0.1f) dv = 1.0f;
  }
  int16_t rel =
      RelativeLevelFromPoints(difficulty, item->points * m / dv + item->freePoints);
  if (rel == noRelativeLevel) return BestDefault(symbol, true);
  int16_t level = IsManeuver(difficulty)
                      ? static_cast<int16_t>(rel + BestDefault(symbol, true))
                      : static_cast<int16_t>(rel + BasedOnValue(symbol));
  if (level > 0) level = static_cast<int16_t>(level + SkillBonus(symbol));
  return level > 0 ? level : 0;
}

namespace {

bool HasPointsEnough(const TakenItem* item) { return item->points + item->freePoints > 0.3f; }

// A skill without defaults has no default to be held at, so its free points are its own.
bool HeldAtDefault(const TakenItem* item) {
  return item->kind == SymbolKind::skill && HasDefaults(item->symbol) &&
         (item->points + item->freePoints < 0.3f || item->fromDefault);
}

// The level of a skill or spell that has points.
void PointedStep(TakenItem* item) {
  if (HasPointsEnough(item)) SetLevel(item, SkillLevel(item));
}

// The free points a skill held at (or improved from) its default has, and its level.
void DefaultStep(TakenItem* item) {
  if (!HeldAtDefault(item)) return;
  const Symbol* symbol = item->symbol;
  const uint8_t difficulty = FieldsOf(symbol, SymbolPart::skill).difficulty;
  if (IsManeuver(difficulty))
    item->freePoints = 0.0f;
  else
    item->freePoints = HalfPoints(SkillPointCost(
        difficulty,
        static_cast<int16_t>(BestDefault(symbol, false) - BasedOnValue(symbol))));
  if (item->points + item->freePoints < 0.3f)
    SetLevel(item, BestDefault(symbol, true));
  else if (item->fromDefault)
    SetLevel(item, SkillLevel(item));
  // Bought points with a default now worth nothing: no longer improved from it, as changing
  // the skill and reading it back have it.
  if (item->freePoints < tolerance && item->points > tolerance) item->fromDefault = false;
}

// A level outside any cycle: everything it reads is final, so the steps settle at once, but
// for the free points a default gives, which may bring the skill to its points step in a
// second round.
void EvaluateAlone(TakenItem* item) {
  for (int round = 0; round < 3; ++round) {
    const int16_t oldLevel = item->level;
    const float oldFreePoints = item->freePoints;
    PointedStep(item);
    DefaultStep(item);
    if (item->level == oldLevel && item->freePoints == oldFreePoints) return;
  }
}

// The members of a cycle, once each in list order, as a single pass over a character whose
// levels are not computed yet: a member not yet evaluated counts as level 0, so the cycle
// gives the same levels however often it is recalculated.
void EvaluateCycle(const std::vector<TakenItem*>& members) {
  for (TakenItem* item : members)
    if (HasPointsEnough(item) || HeldAtDefault(item)) SetLevel(item, 0);
  for (TakenItem* item : members) PointedStep(item);
  for (TakenItem* item : members) DefaultStep(item);
}

}  // namespace

// Each level is computed once, after every level that feeds it through a bonus or a default,
// so one recalculation settles; levels that feed each other in a cycle are computed once each.
void RecalcSkills() {
  RulesScope scope;
  for (const SkillGroup& group : SkillOrder()) {
    if (group.cycle) EvaluateCycle(group.members);
    else EvaluateAlone(group.members.front());
  }
}

// A skill's level can feed the levels of skills that have points as well as those held at a
// default, so the defaults are recomputed in the same dependency order, with every level
// they read.
void RecalcDefaults() { RecalcSkills(); }

void TakeSkill(Symbol* symbol, int16_t levelDelta, int16_t setLevel, float pointsDelta,
               float setPoints, float freePointsDelta) {
  if (symbol == nullptr ||
      (symbol->kind != SymbolKind::skill && symbol->kind != SymbolKind::spell))
    return;
  RulesScope scope;
  NotePointsChange(symbol);
  Character& c = TheCharacter();
  bool canRaise = levelDelta > 0 || pointsDelta > tolerance || setLevel > 0 ||
                  setPoints > tolerance;
  if (canRaise && !PrerequisitesMet(symbol)) {
    if (c.giveDepth != 0) {
      GivePrerequisites(symbol);
    } else {
      char key = static_cast<char>(std::tolower(static_cast<unsigned char>(TheRulesDialogue().AskKey(missingQuestion))));
      if (key == 'n') return;
      if (key == 'g' && !GivePrerequisites(symbol)) {
        TheRulesDialogue().Alert(notAllGiven, "", "");
        RecalcAll();
        return;
      }
    }
  }
  TakenItem* item = FindTaken(symbol, symbol->kind);
  if (item == nullptr)
    AddSkill(symbol, levelDelta, setLevel, pointsDelta, setPoints, freePointsDelta);
  else
    ChangeSkill(item, levelDelta, setLevel, pointsDelta, setPoints, freePointsDelta);
  // A level reaches other levels, movement and the encumbrance limits through its bonuses.
  if (c.autoRecalc && c.giveDepth == 0) RecalcAll();
}
