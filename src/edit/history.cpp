// The undo and redo history: snapshots of the character between the user's actions.

#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "character/character.h"
#include "display/display.h"
#include "edit/edit.h"
#include "edit/internal.h"
#include "symlist/symlist.h"
#include "wio/wio.h"

using namespace edit_internal;

namespace {

struct Step {
  std::string label;
  SnapshotPointer before;
  SnapshotPointer after;
};

struct History {
  std::deque<Step> steps;
  std::size_t applied = 0;   // steps[0, applied) are done, the rest can be redone
  std::optional<Step> open;  // begun; its `after` is taken when it is closed
  int depth = 0;             // EditSteps alive
  SnapshotPointer latest;    // the newest snapshot, whose parts the next one may share
};

History& TheHistory() {
  static History history;
  return history;
}

SnapshotPointer Snapshot() {
  History& h = TheHistory();
  SnapshotPointer now = TakeSnapshot(h.latest.get());
  if (h.latest != nullptr && SameCharacter(*now, *h.latest)) return h.latest;
  h.latest = now;
  return now;
}

// Ends the open step with the character as it is now; a step that changed nothing is dropped,
// one that did drops the steps that could have been redone.
void CloseOpenStep() {
  History& h = TheHistory();
  if (!h.open) return;
  Step step = std::move(*h.open);
  h.open.reset();
  step.after = Snapshot();
  if (SameCharacter(*step.after, *step.before)) return;
  h.steps.erase(h.steps.begin() + static_cast<std::ptrdiff_t>(h.applied), h.steps.end());
  h.steps.push_back(std::move(step));
  if (h.steps.size() > historyLimit) h.steps.pop_front();
  h.applied = h.steps.size();
}

void Restore(const SnapshotPointer& snapshot) {
  History& h = TheHistory();
  RestoreSnapshot(*snapshot);
  h.latest = snapshot;
}

// The name of the step taken back or made again; none when there is none.
std::optional<std::string> TakeBack() {
  History& h = TheHistory();
  CloseOpenStep();
  if (h.applied == 0) return std::nullopt;
  const Step& step = h.steps[--h.applied];
  Restore(step.before);
  return step.label;
}

std::optional<std::string> MakeAgain() {
  History& h = TheHistory();
  CloseOpenStep();
  if (h.applied == h.steps.size()) return std::nullopt;
  const Step& step = h.steps[h.applied++];
  Restore(step.after);
  return step.label;
}

}  // namespace

namespace edit_internal {

void ClearHistory() {
  TheHistory() = History{};
  RememberBudgetState();
}

EditStep::EditStep(std::string label) {
  History& h = TheHistory();
  if (h.depth++ > 0) return;
  CloseOpenStep();
  h.open = Step{std::move(label), Snapshot(), nullptr};
}

EditStep::~EditStep() { --TheHistory().depth; }

void EditStep::SetLabel(std::string label) {
  History& h = TheHistory();
  if (h.depth == 1 && h.open) h.open->label = std::move(label);
}

}  // namespace edit_internal

void ResetHistory() {
  History& h = TheHistory();
  h.steps.clear();
  h.applied = 0;
  h.open.reset();
  h.latest = nullptr;
  h.latest = Snapshot();
  RememberBudgetState();
}

void CharacterSaved() {
  CloseOpenStep();
  SetChanged(false);
  NoteNewBudgetOverrun();
}

void UndoOrRedo(bool redo) {
  OutputScope scope;
  for (;;) {
    std::optional<std::string> label = redo ? MakeAgain() : TakeBack();
    std::string note;
    if (label) {
      ShowEditScreen();
      RedrawBrowsers();
      note = (redo ? "Redone: " : "Undone: ") + *label;
    } else {
      note = redo ? "Nothing to redo" : "Nothing to undo";
    }
    const Key key = ShowNoteForKey(note);
    if (key != undoKey && key != redoKey) break;
    redo = key == redoKey;
  }
}

std::size_t UndoableSteps() {
  CloseOpenStep();
  return TheHistory().applied;
}

std::size_t RedoableSteps() {
  CloseOpenStep();
  return TheHistory().steps.size() - TheHistory().applied;
}
