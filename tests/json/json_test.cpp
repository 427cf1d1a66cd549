// The JSON of a character: texts as UTF-8 as the sheets show them, REALs as the decimal figures
// the sheets show.

#include "json/json.h"

#include <gtest/gtest.h>

#include <string>

#include "character/character.h"
#include "genre/genre.h"
#include "gurpsdat/gurpsdat.h"
#include "quorvine/state.h"
#include "wio/wio.h"

namespace {

class JsonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseMemoryConsole(25);
    ResetProgramState();
    ASSERT_TRUE(ReadDataFile(QUORVINE_SOURCE_DIR "/tests/fixtures/symlist/browse.dta"));
    NewCharacter(false);
  }
};

TEST_F(JsonTest, TextsAreUtf8AsTheSheetsShowThem) {
  // CP437: 0x82 is é; an ESC a file could hold is the arrow the screen shows for it.
  SetFieldText(TheCharacter().name, "Ren\x82\x1b[31m \"Red\"");
  const std::string json = CharacterJson();
  EXPECT_NE(json.find(R"("name": "René←[31m \"Red\"")"), std::string::npos) << json;
  for (unsigned char c : json) EXPECT_TRUE(c >= 0x20 || c == '\n') << int(c);
  EXPECT_EQ(json.back(), '\n');
}

TEST_F(JsonTest, RealsAreTheSheetsDecimalFiguresAndTheBudgetIsNullWithoutOne) {
  Take(Lookup("DX", SymbolKind::attribute), 1);
  Take(Lookup("Knife", SymbolKind::skill), 0, 0, 0, 0.0f, 1.5f);
  const std::string json = CharacterJson();
  EXPECT_NE(json.find(R"("speed": 5.25)"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("points": 1.5)"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("left": null)"), std::string::npos) << json;
  GenreRecord genre;
  genre.startingPoints = 100;
  genre.startingMoney = 1000;
  SetGenre(genre);
  const std::string budgeted = CharacterJson();
  EXPECT_NE(budgeted.find(R"("left": 88.5)"), std::string::npos) << budgeted;
  EXPECT_NE(budgeted.find(R"("left": 1000)"), std::string::npos) << budgeted;
}

}  // namespace
