/*
 * Fills in the character's appearance texts, either by asking for each in turn or by rolling them.
 * The random way works out a height from strength, sex, size advantages and the genre's tech
 * level, derives the weight from that height, and picks complexion, hair and eyes from tables by a
 * 3d6 roll. Both ways write straight into the shared character.
 */
#include <string>

#include "character/character.h"
#include "edit/edit.h"
#include "genre/genre.h"
#include "edit/internal.h"
#include "tables/tables.h"
#include "wio/wio.h"

using namespace edit_internal;

namespace {

struct AppearancePrompt {
  const char* title;
  const char* question;
};

// In the order of the appearance fields.
constexpr AppearancePrompt appearancePrompts[appearanceCount] = {
    {"Current height", "New height (e.g., 5`11\"): "},
    {"Current weight", "New weight (e.g., 165 lbs.): "},
    {"Current hair color", "New hair color (e.g., \"blond\"): "},
    {"Current hair length/style", "New hair length/style (e.g., \"shoulder length hair\"): "},
    {"Current eye description", "New eye description (e.g., \"blue eyes\"): "},
    {"Current complexion", "New complexion description (e.g., \"tanned complexion\"): "},
    {"Current other appearance", "New other appearance (e.g., \"medium build\"): "},
};

// Texts for the 3d6 rolls 3..18.
constexpr const char* complexions[16] = {
    "Blue-black skin", "Black skin", "Black skin", "Black skin",
    "White skin with freckles", "White tanned skin", "White skin", "White skin",
    "Brown skin", "Brown skin", "Light golden (Oriental) skin",
    "Light golden (Oriental) skin", "Light golden (Oriental) skin", "Golden skin",
    "Red-bronze skin", "Red-bronze skin"};
// Indexed by roll - 3, so a 7 gives "Bald". Rolls near the middle are the likeliest: 10 and 11,
// both "Brown hair", come up in 54 of 216 cases.
constexpr const char* hairColors[16] = {
    "Blue-black hair", "Black hair", "Black hair", "Blond hair", "Bald", "Red-brown hair",
    "Light brown hair", "Brown hair", "Brown hair", "Dark brown hair", "Dark brown hair",
    "Gray hair", "Strawberry blond hair", "Bright red/orange hair", "Golden blond hair",
    "Pure white hair"};
constexpr const char* eyeColors[16] = {
    "Purple eyes", "Black eyes", "Ice-blue eyes", "Gray eyes", "Blue eyes", "Blue eyes",
    "Brown eyes", "Brown eyes", "Brown eyes", "Hazel eyes", "Green eyes", "Dark blue eyes",
    "Dark green eyes", "Dark green eyes", "Golden eyes", "Different colored eyes"};

// The parameter accepts only arrays of exactly 16 texts, one for each roll from 3 to 18. A roll of
// 10 reads index 7, and a roll outside the range falls back to the first text.
const char* RollText(const char* const (&texts)[16]) {
  const uint16_t roll = RollDice(3, 6);
  return texts[roll >= 3 && roll <= 18 ? roll - 3 : 0];
}

// A name that Lookup does not find counts as not taken, and FindTaken is then not called.
bool HasTakenAdvantage(std::string_view name) {
  const Symbol* symbol = Lookup(name, SymbolKind::advantage, nullptr);
  return symbol != nullptr && FindTaken(symbol, SymbolKind::advantage) != nullptr;
}

bool AnyAppearanceSet() {
  for (const auto& text : TheCharacter().appearance)
    if (!FieldText(text).empty()) return true;
  return false;
}

}  // namespace

void EditAppearance() {
  Character& c = TheCharacter();
  for (int i = 0; i < appearanceCount; ++i) {
    std::string text(FieldText(c.appearance[i]));
    // Edits the local copy, which is stored before the next question, so earlier answers are
    // already in the character.
    EditString(appearancePrompts[i].title, appearancePrompts[i].question, text, nameCapacity);
    SetFieldText(c.appearance[i], text);
  }
}

// Splits inches into feet and the rest: 71 gives 5'11".
std::string HeightText(uint16_t inches) {
  // Heights of ten feet or more simply get more feet digits (10'0").
  return std::to_string(inches / 12) + "'" + std::to_string(inches % 12) + "\"";
}

void RandomAppearance() {
  // The question appears only when some text is set; any answer but y or Y leaves all of them
  // unchanged.
  if (AnyAppearanceSet() && UpperCase(AskKey("Overwrite current appearance (Y/N)?")) != 'Y')
    return;
  Character& c = TheCharacter();
  const bool male = !HasTakenAdvantage("Female");
  const bool giant = HasTakenAdvantage("Gigantism");
  const bool dwarf = HasTakenAdvantage("Dwarfism");
  // A negative strength becomes 0, as the cast alone would turn -1 into 65535.
  const uint16_t strength = c.attributes[0] > 0 ? static_cast<uint16_t>(c.attributes[0]) : 0;
  const uint16_t height = RandomHeight(strength, male, giant, dwarf,
                                       static_cast<int16_t>(Genre().defaultTechLevel));
  SetFieldText(c.appearance[appearanceHeight], HeightText(height));
  // Uses the height just rolled, so the two texts agree.
  SetFieldText(c.appearance[appearanceWeight],
               std::to_string(WeightForHeight(height, male)) + " lbs.");
  SetFieldText(c.appearance[appearanceComplexion], RollText(complexions));
  SetFieldText(c.appearance[appearanceHairColor], RollText(hairColors));
  // Hair length and other appearance are not rolled and keep their texts.
  SetFieldText(c.appearance[appearanceEyeColor], RollText(eyeColors));
}
