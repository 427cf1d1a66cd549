// Typed and rolled appearance.

#include <string>

#include "character/character.h"
#include "edit/edit.h"
#include "fixture.h"
#include "genre/genre.h"
#include "tables/tables.h"
#include "wio/wio.h"

namespace {

// Adds two helpers to the fixture, one to read an appearance field and one to find a seed that
// pins the first height roll.
class AppearanceTest : public EditTest {
 protected:
  // Copies the field into a std::string, so the checks compare contents, and a field not filled in
  // reads as "".
  std::string Text(AppearanceField field) {
    return std::string(FieldText(c().appearance[field]));
  }
  // The first seed from `from` on whose first 3d6 roll is `roll`.
  static uint32_t SeedForFirstRoll(uint16_t roll, uint32_t from = 1) {
    // The loop ends only when a match turns up, so `roll` must lie in 3 to 18. The matching roll
    // is already spent on return, so callers must seed again with the result before rolling.
    for (uint32_t seed = from;; ++seed) {
      SeedRandom(seed);
      if (RollDice(3, 6) == roll) return seed;
    }
  }
};

// Feet are the inches divided by 12, and the remainder follows without padding: 131 = 10 * 12 + 11
// gives 10'11". The cases cover one- and two-digit feet and inches.
TEST_F(AppearanceTest, HeightTexts) {
  struct Case {
    uint16_t inches;
    const char* text;
  } const cases[] = {
      {69, "5'9\""}, {71, "5'11\""}, {70, "5'10\""}, {72, "6'0\""}, {84, "7'0\""},
      {119, "9'11\""}, {120, "10'0\""}, {131, "10'11\""}, {40, "3'4\""},
  };
  for (const Case& test : cases) EXPECT_EQ(HeightText(test.inches), test.text) << test.inches;
}

TEST_F(AppearanceTest, EditAppearanceReplacesNonEmptyAnswersOnly) {
  SetFieldText(c().appearance[appearanceEyeColor], "Blue eyes");
  // Seven answers in prompt order. The first, third and sixth fill height, hair color and
  // complexion; each bare Enter leaves its field alone, which is why the preset eye color
  // survives.
  PushKeys("6'1\"\r" "\r" "Black\r" "\r" "\r" "Pale\r" "\r");
  EditAppearance();
  EXPECT_EQ(Text(appearanceHeight), "6'1\"");
  EXPECT_EQ(Text(appearanceWeight), "");
  EXPECT_EQ(Text(appearanceHairColor), "Black");
  EXPECT_EQ(Text(appearanceEyeColor), "Blue eyes");
  EXPECT_EQ(Text(appearanceComplexion), "Pale");
  EXPECT_TRUE(Showed("New complexion description (e.g., \"tanned complexion\"): "));
}

TEST_F(AppearanceTest, RollsComeInOrderHeightComplexionHairEyes) {
  // The appearance tables, indexed by roll - 3.
  const char* complexion[16] = {
      "Blue-black skin", "Black skin", "Black skin", "Black skin", "White skin with freckles",
      "White tanned skin", "White skin", "White skin", "Brown skin", "Brown skin",
      "Light golden (Oriental) skin", "Light golden (Oriental) skin",
      "Light golden (Oriental) skin", "Golden skin", "Red-bronze skin", "Red-bronze skin"};
  const char* hair[16] = {
      "Blue-black hair", "Black hair", "Black hair", "Blond hair", "Bald", "Red-brown hair",
      "Light brown hair", "Brown hair", "Brown hair", "Dark brown hair", "Dark brown hair",
      "Gray hair", "Strawberry blond hair", "Bright red/orange hair", "Golden blond hair",
      "Pure white hair"};
  const char* eyes[16] = {
      "Purple eyes", "Black eyes", "Ice-blue eyes", "Gray eyes", "Blue eyes", "Blue eyes",
      "Brown eyes", "Brown eyes", "Brown eyes", "Hazel eyes", "Green eyes", "Dark blue eyes",
      "Dark green eyes", "Dark green eyes", "Golden eyes", "Different colored eyes"};
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    SeedRandom(seed);
    // A braced list is evaluated from left to right, so rolls[0] is the first roll drawn from the
    // seed. Function arguments would give no such order.
    const uint16_t rolls[4] = {RollDice(3, 6), RollDice(3, 6), RollDice(3, 6), RollDice(3, 6)};
    // Clears the previous seed's texts; with any left, RandomAppearance would ask about
    // overwriting, and no key is queued to answer.
    NewCharacter(false);
    // Rewinds the dice so that RandomAppearance draws the four rolls recorded above.
    SeedRandom(seed);
    RandomAppearance();
    // ST 10, male, tech level 7.
    const uint16_t height = rolls[0] < 9 ? 78 - rolls[0] : rolls[0] <= 11 ? 69 : 58 + rolls[0];
    // Rolls below 9 count down, from 75 inches for a 3 to 70 for an 8. Rolls 9 to 11 give 69, and
    // from 12 on they count up, from 70 to 76 for an 18.
    EXPECT_EQ(Text(appearanceHeight), HeightText(height));
    // Weight follows from the height and takes no roll in between, or the complexion would not
    // match rolls[1].
    EXPECT_EQ(Text(appearanceWeight), std::to_string(WeightForHeight(height, true)) + " lbs.");
    // Three dice give 3 to 18, so the index runs from 0 to 15; a 10 reads entry 7, "White skin".
    EXPECT_EQ(Text(appearanceComplexion), complexion[rolls[1] - 3]);
    EXPECT_EQ(Text(appearanceHairColor), hair[rolls[2] - 3]);
    EXPECT_EQ(Text(appearanceEyeColor), eyes[rolls[3] - 3]);
    EXPECT_EQ(Text(appearanceHairLength), "");
    EXPECT_EQ(Text(appearanceMiscellaneous), "");
  }
}

TEST_F(AppearanceTest, SexSizeAndTechLevelShapeTheHeight) {
  struct Case {
    const char* name;
    int16_t ST;
    const char* advantage;  // taken, or null
    uint16_t techLevel;
    const char* height;
    const char* weight;
  } const cases[] = {
      {"Male", 10, nullptr, 7, "5'9\"", "150 lbs."},
      {"Female", 10, "Female", 7, "5'7\"", "130 lbs."},
      {"Gigantism", 5, "Gigantism", 7, "7'0\"", "280 lbs."},
      {"Dwarfism", 10, "Dwarfism", 7, "3'5\"", "10 lbs."},
      {"LowTech", 10, nullptr, 4, "5'6\"", "135 lbs."},
  };
  // With a first roll of 10 in every row, the male row's 69 inches is the base, and differences
  // come from the row's settings: the female row is 2 inches shorter, the low-tech row 3.
  const uint32_t seed = SeedForFirstRoll(10);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    NewCharacter(false);
    GenreRecord genre;
    genre.defaultTechLevel = test.techLevel;
    SetGenre(genre);
    c().attributes[0] = test.ST;
    // Sex is an advantage here too: a character who has not taken "Female" counts as male.
    if (test.advantage) Take(Find(test.advantage, SymbolKind::advantage), 1);
    // Needed in each row, since the seed search and the previous row have both moved the dice on.
    SeedRandom(seed);
    RandomAppearance();
    EXPECT_EQ(Text(appearanceHeight), test.height);
    EXPECT_EQ(Text(appearanceWeight), test.weight);
  }
}

TEST_F(AppearanceTest, AsksBeforeOverwritingAndKeepsUnrolledTexts) {
  // One filled field is enough to bring the question, even one that the roll never writes.
  SetFieldText(c().appearance[appearanceMiscellaneous], "Scar on the cheek");
  PushKeys("n");
  RandomAppearance();
  EXPECT_EQ(Text(appearanceHeight), "");
  EXPECT_TRUE(Showed("Overwrite current appearance (Y/N)?"));

  SetFieldText(c().appearance[appearanceHairLength], "Long hair");
  PushKeys("y");
  RandomAppearance();
  EXPECT_NE(Text(appearanceHeight), "");
  EXPECT_NE(Text(appearanceEyeColor), "");
  // Even after a yes, only the rolled fields are replaced; hair length and miscellaneous keep
  // their texts.
  EXPECT_EQ(Text(appearanceHairLength), "Long hair");
  EXPECT_EQ(Text(appearanceMiscellaneous), "Scar on the cheek");
}

TEST_F(AppearanceTest, EmptyAppearanceIsRolledWithoutAsking) {
  RandomAppearance();  // no keys pushed: a question would stop the test
  EXPECT_NE(Text(appearanceHeight), "");
}

}  // namespace
