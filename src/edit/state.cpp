/*
 * Keeps the editor's unsaved-changes test and the memory for its comment blocks, both held in one
 * function-local state object. Whether the character changed is not flagged edit by edit but found
 * by comparing its present save text with the text remembered by SetChanged(false). InitEdit
 * empties both and installs the global key handler.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "edit/internal.h"
#include "menu/menu.h"
#include "savefile/savefile.h"
#include "symlist/symlist.h"

using namespace edit_internal;

namespace {

struct EditState {
  // The save text of the character as it was last saved or loaded; none while it is in no
  // file as it stands (a recovered copy, a template).
  std::optional<std::string> savedText;
  // Growing the vector moves only the owning pointers, so addresses handed out by NewCommentBlock
  // stay valid until they are released or InitEdit runs.
  std::vector<std::unique_ptr<char[]>> commentBlocks;
};

EditState& State() {
  static EditState state;
  return state;
}

}  // namespace

void InitEdit() {
  State().savedText.reset();
  State().commentBlocks.clear();
  ClearHistory();
  SetGlobalKeyHandler(GlobalKey);
}

bool CharacterChanged() {
  const std::optional<std::string>& saved = State().savedText;
  return !saved || CharacterSaveText() != *saved;
}

// Dropping the text makes CharacterChanged answer true even if the character is edited back, until
// a call with false records the new text.
void SetChanged(bool changed) {
  if (changed)
    State().savedText.reset();
  else
    State().savedText = CharacterSaveText();
}

namespace edit_internal {


uint8_t ScreenContext(const Symbol* symbol) {
  if (symbol == nullptr) return static_cast<uint8_t>(SymbolKind::unknown);
  SymbolKind kind = symbol->kind;
  if (kind == SymbolKind::category) kind = symbol->itemKind;
  // Modifier lists lie over the screen of the item being modified.
  if (kind == SymbolKind::modifier) {
    const Symbol* modified = ItemBeingModifiedSymbol();
    if (modified != nullptr) kind = modified->kind;
  }
  return static_cast<uint8_t>(kind);
}

std::optional<float> ParsePoints(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::optional<float> value = ParseDecimalNumber(text, false);
  // A parsed value of 5000000000 becomes 1000000000.
  if (value) *value = std::clamp(*value, -1.0e9f, 1.0e9f);
  return value;
}

char* NewCommentBlock() {
  auto block = std::make_unique<char[]>(commentCapacity);
  std::fill_n(block.get(), commentCapacity, '\0');
  char* pointer = block.get();
  State().commentBlocks.push_back(std::move(block));
  return pointer;
}

// A pointer that is not in the list, null included, is ignored.
void ReleaseCommentBlock(char* block) {
  auto& blocks = State().commentBlocks;
  auto found = std::find_if(blocks.begin(), blocks.end(),
                            [block](const auto& owned) { return owned.get() == block; });
  if (found != blocks.end()) blocks.erase(found);
}

}  // namespace edit_internal
