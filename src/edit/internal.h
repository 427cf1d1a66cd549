#pragma once

// Shared by the edit module's files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "character/character.h"
#include "symtable/symtable.h"
#include "wio/wio.h"

namespace edit_internal {

inline constexpr char notUnderstood[] = "I don't understand that key.  F1 will display brief help";

// The context the Alt keys get for a highlighted symbol: the kind of the screen it is on.
uint8_t ScreenContext(const Symbol* symbol);
// A points text read as a real number, else as a whole number, else none.
std::optional<float> ParsePoints(std::string_view text);

// One user action as one step of the history: the character as it was when the step began, and
// as it is when the next step begins, or at an undo, a redo or a save (so that what the screens
// do after the action, such as sorting the list, belongs to the step). Steps within a step are
// part of it; a step that changed nothing is dropped.
class EditStep {
 public:
  explicit EditStep(std::string label);
  ~EditStep();
  EditStep(const EditStep&) = delete;
  EditStep& operator=(const EditStep&) = delete;
  // Names the step once its action has shown what it did.
  void SetLabel(std::string label);
};

// Forgets every step and what was saved (program start and every test).
void ClearHistory();

// Notes whether the character is over the genre's budget of points, as it was saved or loaded.
void RememberBudgetState();
// After a save: "NAME is N points over the budget of B." when the character was not over the
// budget at the last save or load but is now.
void NoteNewBudgetOverrun();

// Comment blocks the comment editor made (outside the character's pool), so that only those
// are freed when a comment is removed.
char* NewCommentBlock();
// Frees a block made by NewCommentBlock; other pointers are left alone.
void ReleaseCommentBlock(char* block);

}  // namespace edit_internal
