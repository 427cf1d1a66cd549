// The scratch character: a character of the rules' own on which package costs are measured.

#include <memory>
#include <utility>

#include "character/character.h"
#include "character/internal.h"

using namespace character_internal;

struct ScratchCharacter::Data {
  Character record{};
  StoredIndexes indexes;
  FixedAnswerer answerer{'a'};
  // Whether a skill or spell taken here gives an attribute bonus: from then on the attribute
  // costs hang on skill levels, which are recalculated after each package.
  bool levelsReachAttributes = false;
  bool recalcPending = false;
};

namespace {

bool GivesAttributeBonus(const Symbol* symbol) {
  if (symbol->kind != SymbolKind::skill && symbol->kind != SymbolKind::spell) return false;
  for (const BonusNode* e = symbol->bonuses; e; e = e->next)
    for (uint8_t i = 0; i < 4; ++i)
      if (e->target != nullptr && SameName(e->target->name, AttributeBonusName(i))) return true;
  return false;
}

// Makes the scratch character the one the rules work on, with its answerer, while in scope.
class Active {
 public:
  explicit Active(Character& record, StoredIndexes& indexes, RulesDialogue& dialogue)
      : record_(record), indexes_(indexes), previousDialogue_(State().dialogue) {
    Trade();
    State().dialogue = &dialogue;
  }
  ~Active() {
    State().dialogue = previousDialogue_;
    Trade();
  }
  Active(const Active&) = delete;
  Active& operator=(const Active&) = delete;

 private:
  void Trade() {
    std::swap(State().record, record_);
    SwapIndexes(indexes_.indexes);
    SwapSkillGraph(indexes_.graph);
  }

  Character& record_;
  StoredIndexes& indexes_;
  RulesDialogue* previousDialogue_;
};

}  // namespace

ScratchCharacter::ScratchCharacter() : data_(std::make_unique<Data>()) {
  Active active(data_->record, data_->indexes, data_->answerer);
  Character& c = TheCharacter();
  c.autoRecalc = true;
  c.giveDepth = 0;
  NewCharacter(false);
}

ScratchCharacter::~ScratchCharacter() { DisposeHeap(data_->record.pool); }

float ScratchCharacter::MeasurePackage(Symbol* package) {
  Active active(data_->record, data_->indexes, data_->answerer);
  // Only the items the take changes can change the totals of the kinds, so only their points
  // are compared; the attributes' costs hang on bonuses and are compared whole. Points are
  // stored, not recalculated, so the recalculations the take would make are put off: the
  // levels are recalculated once at its end, and only when they reach the attribute costs.
  PointsJournal journal;
  PointsJournal* outer = std::exchange(State().journal, &journal);
  const float attributesBefore = PointsByKind(SymbolKind::attribute);
  SetAutoRecalc(true);
  State().recalcPutOff = true;
  Take(package, 1);
  State().recalcPutOff = false;
  State().journal = outer;
  for (const auto& entry : journal.before)
    if (GivesAttributeBonus(entry.first)) data_->levelsReachAttributes = true;
  if (std::exchange(State().recalcPending, false)) data_->recalcPending = true;
  if (data_->recalcPending && data_->levelsReachAttributes) {
    data_->recalcPending = false;
    RecalcAll();
  }
  double added = static_cast<double>(PointsByKind(SymbolKind::attribute)) - attributesBefore;
  for (const auto& [symbol, before] : journal.before)
    added += static_cast<double>(ItemPoints(FindTaken(symbol, symbol->kind))) - before;
  return static_cast<float>(added);
}
