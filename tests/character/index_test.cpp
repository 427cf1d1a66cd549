// The indexes behind FindTaken and the bonus totals give the answers of a walk over the lists,
// whatever sequence of changes made the character.

#include <bit>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "character/equipment.h"
#include "fixture.h"
#include "tables/tables.h"

using namespace testdata;

namespace {

const std::vector<std::string> bonusNames = {"Speed Bonus", "B1", "High IQ Guns Bonus",
                                             "Ag1 Bonus", "Cat Bonus"};

// Items whose entries share names, with REAL values whose sums depend on the order of adding.
struct World {
  std::vector<Symbol*> advantages, skills, equipment, packages, attributes;
  std::vector<Symbol*> all;
};

// `copies` times the items: with many, a name sums enough entries that a total is kept as
// running sums and changed from the changed entry on.
World MakeWorld(int copies) {
  World w;
  Symbol* category = Category("Cat", SymbolKind::skill);
  // Name, value and op cycle with different periods, so that each name sums many unlike
  // values, whose REAL sum depends on the order of adding.
  const float values[] = {0.1f, 0.7f, 1e-3f, -0.3f, 1e4f, 3.3f, 0.0f};
  int k = 0;
  auto entries = [&](Symbol* item, int count) {
    for (int i = 0; i < count; ++i, ++k) {
      const uint8_t op = k % 11 < 7 ? opAdd : k % 11 < 9 ? opMultiply : opDivide;
      AddRealBonus(item, bonusNames[k % bonusNames.size()], op, values[k % 7]);
    }
  };
  for (int i = 0; i < 5 * copies; ++i) {
    Symbol* a = Advantage("Adv" + std::to_string(i), 5, 5, 3,
                          i % 5 == 4 ? SymbolKind::disadvantage : SymbolKind::advantage);
    entries(a, 3 + i % 2);
    w.advantages.push_back(a);
  }
  for (int i = 0; i < 5 * copies; ++i) {
    Symbol* s = Skill("Ag" + std::to_string(i), Difficulty::PA, 1, i % 2 ? category : nullptr,
                      i % 5 == 4 ? SymbolKind::spell : SymbolKind::skill);
    AddDefault(s, Attribute("DX"), opAdd, -4);
    if (i > 0) AddDefault(s, w.skills.back(), opAdd, -2);
    entries(s, 2 + i % 3);
    w.skills.push_back(s);
  }
  AddGives(w.advantages[0], w.skills[2], 1);
  for (int i = 0; i < 4 * copies; ++i) {
    Symbol* e = Equipment("Eq" + std::to_string(i));
    e->weight = 1.5f;
    entries(e, 3 + i % 2);
    w.equipment.push_back(e);
  }
  for (int i = 0; i < 3; ++i) {
    Symbol* p = Package("Pk" + std::to_string(i), 10.0f);
    entries(p, 3);
    AddGives(p, w.skills[i], 1);
    AddGives(p, w.advantages[i + 1], 1);
    AddEquipmentGives(p, w.equipment[i], 2);
    w.packages.push_back(p);
  }
  for (const char* name : {"DX", "IQ"}) w.attributes.push_back(Attribute(name));
  for (auto* list : {&w.advantages, &w.skills, &w.equipment, &w.packages})
    w.all.insert(w.all.end(), list->begin(), list->end());
  return w;
}

TakenItem* WalkFind(const Symbol* symbol) {
  TakenItem* found = nullptr;
  ForEachTaken(symbol->kind, nullptr, [&](TakenItem* item) {
    if (item->symbol == symbol) found = item;
    return found == nullptr;
  });
  return found;
}

TakenItem* AnyTaken(std::mt19937& random, const std::vector<Symbol*>& symbols) {
  Symbol* symbol = symbols[random() % symbols.size()];
  return FindTaken(symbol, symbol->kind);
}

// What one entry of a taken item gives, as the rules define it: skills their level divided by
// the value, carried equipment the value once, the other kinds the value times the level.
float Contribution(const TakenItem* item, const BonusNode& e) {
  const float value = e.isReal ? e.realValue : static_cast<float>(e.intValue);
  switch (item->kind) {
    case SymbolKind::skill: case SymbolKind::spell:
      return value == 0.0f ? 0.0f : static_cast<float>(item->level) / value;
    case SymbolKind::equipment: return value;
    default:
      return e.isReal ? e.realValue * static_cast<float>(item->level)
                      : static_cast<float>(static_cast<int16_t>(e.intValue * item->level));
  }
}

// Equipment counts only while always carried or carried.
bool Counts(const TakenItem* item) {
  return item->kind != SymbolKind::equipment || item->inUse <= carriedConcealed;
}

// The totals as the walk over the lists makes them: kind by kind, in list order.
void WalkTotals(uint8_t op, std::string_view name, float& total, float& best) {
  total = best = 0.0f;
  for (SymbolKind kind : {SymbolKind::advantage, SymbolKind::disadvantage, SymbolKind::quirk,
                          SymbolKind::skill, SymbolKind::spell, SymbolKind::equipment,
                          SymbolKind::package})
    ForEachTaken(kind, nullptr, [&](TakenItem* item) {
      if (!Counts(item)) return true;
      for (const BonusNode* e = item->symbol->bonuses; e; e = e->next) {
        if (e->op != op || e->target == nullptr || name != e->target->name) continue;
        float v = Contribution(item, *e);
        total += v;
        if (v > best) best = v;
      }
      return true;
    });
  if (op != opAdd && total >= -0.01f && total <= 0.01f) total = 1.0f;
  if (op != opAdd && best >= -0.01f && best <= 0.01f) best = 1.0f;
  if (op == opAdd && name == "High IQ Guns Bonus")
    total += TheCharacter().attributes[2] >= 12 ? 2.0f : TheCharacter().attributes[2] >= 10 ? 1.0f : 0.0f;
}

struct Mode {
  const char* name;
  bool oneOperation;  // every step within one outer operation of the rules
  int copies;
  int steps;
};

class IndexTest : public CharacterTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(IndexTest, IndexedAnswersEqualTheWalkAfterEveryChange) {
  World w = MakeWorld(GetParam().copies);
  std::mt19937 random(7);
  auto pick = [&](const std::vector<Symbol*>& v) { return v[random() % v.size()]; };
  std::optional<RulesScope> outer;
  if (GetParam().oneOperation) outer.emplace();
  for (int step = 0; step < GetParam().steps; ++step) {
    const int16_t m = random() % 3 == 0 ? -1 : 1;
    switch (random() % 9) {
      case 0: Take(pick(w.advantages), m); break;
      case 1: Take(pick(w.skills), 0, 0, 0, 1.0f * m); break;
      case 2: Take(pick(w.equipment), m); break;
      case 3: SetCarried(pick(w.equipment), "acphe"[random() % 5], '\0'); break;
      case 4: Take(pick(w.packages), m); break;
      case 5: Take(pick(w.attributes), m); break;
      case 6: SortTaken(pick(w.all)->kind); break;
      // Changed directly between operations, as the save file reader and some tests do.
      case 7:
        if (TakenItem* item = AnyTaken(random, w.advantages); item && !outer) item->level = 1 + random() % 3;
        break;
      case 8:
        if (TakenItem* item = AnyTaken(random, w.equipment); item && !outer) item->inUse = random() % 5;
        break;
    }
    for (Symbol* symbol : w.all) ASSERT_EQ(FindTaken(symbol, symbol->kind), WalkFind(symbol));
    // Outside an operation a total is the walk itself: ask within one.
    std::optional<RulesScope> query;
    if (!outer) query.emplace();
    for (const std::string& name : bonusNames) {
      for (uint8_t op : {opAdd, opMultiply, opDivide}) {
        float total, best;
        WalkTotals(op, name, total, best);
        ASSERT_EQ(std::bit_cast<uint32_t>(BonusTotal(op, name)), std::bit_cast<uint32_t>(total))
            << "step " << step << " " << name << " op " << int{op};
        ASSERT_EQ(std::bit_cast<uint32_t>(BonusBest(op, name)), std::bit_cast<uint32_t>(best))
            << "step " << step << " " << name << " op " << int{op};
      }
    }
    // The same through the names SkillBonus builds from a skill and its category.
    for (Symbol* skill : w.skills) {
      float own, category, unused;
      WalkTotals(opAdd, std::string(skill->name) + " Bonus", own, unused);
      WalkTotals(opAdd, "Cat Bonus", category, unused);
      const int16_t expected = TruncateToInteger(own + (own >= 0 ? 0.005f : -0.005f)) +
                               (skill->category != nullptr
                                    ? TruncateToInteger(category + (category >= 0 ? 0.005f : -0.005f))
                                    : 0);
      ASSERT_EQ(SkillBonus(skill), expected) << "step " << step << " " << skill->name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, IndexTest,
                         ::testing::Values(Mode{"StepByStep", false, 1, 3000},
                                           Mode{"OneOperation", true, 1, 3000},
                                           Mode{"ManyEntriesStepByStep", false, 16, 1500},
                                           Mode{"ManyEntriesOneOperation", true, 16, 1500}),
                         [](const auto& info) { return std::string(info.param.name); });

// A data file may define a taken item anew (a package measured earlier in the file took it):
// the totals of the next operation read its new bonus list.
TEST_F(CharacterTest, BonusTotalsFollowAnItemDefinedAnew) {
  Symbol* a = Advantage("Redefined", 5, 5, 3);
  AddBonus(a, "Old Bonus", opAdd, 2);
  Take(a, 1);
  {
    RulesScope scope;
    EXPECT_EQ(BonusTotal(opAdd, "Old Bonus"), 2.0f);
  }
  SetSymbolKind(a, SymbolKind::unknown);
  ASSERT_EQ(Define("Redefined", SymbolKind::advantage, nullptr), a);
  AddBonus(a, "New Bonus", opAdd, 3);
  RulesScope scope;
  EXPECT_EQ(BonusTotal(opAdd, "Old Bonus"), 0.0f);
  EXPECT_EQ(BonusTotal(opAdd, "New Bonus"), 3.0f);
}

TEST_F(CharacterTest, FindTakenAnswersTheFirstItemOfASymbolInListOrder) {
  Symbol* a = Advantage("Twice", 5, 5, 3);
  TakenItem* older = AddTaken(a);
  TakenItem* newer = AddTaken(a);
  EXPECT_EQ(FindTaken(a, SymbolKind::advantage), newer);
  RemoveTaken(newer);
  EXPECT_EQ(FindTaken(a, SymbolKind::advantage), older);
  RemoveTaken(older);
  EXPECT_EQ(FindTaken(a, SymbolKind::advantage), nullptr);
  NewCharacter(false);
  AddTaken(a);
  NewCharacter(false);
  EXPECT_EQ(FindTaken(a, SymbolKind::advantage), nullptr);
}

}  // namespace
