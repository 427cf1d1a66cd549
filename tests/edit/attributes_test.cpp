// The attribute editor: cursor keys and changes -> the four attributes.

#include <array>
#include <string>

#include "character/character.h"
#include "display/display.h"
#include "edit/edit.h"
#include "fixture.h"
#include "wio/wio.h"

namespace {

using namespace std::string_literals;

class AttributeEditorTest : public EditTest {
 protected:
  // Returns ST, DX, IQ and HT in that order as one array, so a single comparison checks all four
  // and shows that the other rows stayed put.
  std::array<int16_t, 4> Attributes() {
    return {c().attributes[0], c().attributes[1], c().attributes[2], c().attributes[3]};
  }
};

// Each row starts at ST with all four at 10. In DownStopsAtHT three Downs reach HT and the fourth
// has no effect, so "+" makes HT 11. SpaceEntersALevel sets DX to 14 outright.
TEST_F(AttributeEditorTest, KeysMoveTheCursorAndChangeTheAttributeUnderIt) {
  struct Case {
    const char* name;
    std::string keys;
    std::array<int16_t, 4> expected;
  } const cases[] = {
      {"PlusOnST", "+", {11, 10, 10, 10}},
      {"EnterOnST", "\r\r", {12, 10, 10, 10}},
      {"MinusOnDX", "d-", {10, 9, 10, 10}},
      {"LettersPickRows", "i+h+s+", {11, 10, 11, 11}},
      {"DownMoves", Extended(ScanCode::Down) + "+", {10, 11, 10, 10}},
      {"DownStopsAtHT", Extended(ScanCode::Down) + Extended(ScanCode::Down) +
                            Extended(ScanCode::Down) + Extended(ScanCode::Down) + "+",
       {10, 10, 10, 11}},
      {"UpStopsAtST", Extended(ScanCode::Up) + "+", {11, 10, 10, 10}},
      {"PgDnJumpsToST", "h"s + Extended(ScanCode::PgDn) + "+", {11, 10, 10, 10}},
      {"PgUpJumpsToHT", Extended(ScanCode::PgUp) + "+", {10, 10, 10, 11}},
      {"HomeJumpsToST", "i"s + Extended(ScanCode::Home) + "-", {9, 10, 10, 10}},
      {"EndJumpsToHT", Extended(ScanCode::End) + "-", {10, 10, 10, 9}},
      {"SpaceEntersALevel", "d L14\r", {10, 14, 10, 10}},
      {"SpaceCancelled", "d \x1b", {10, 10, 10, 10}},
      {"LevelBelowOneRefused", " L0\r", {10, 10, 10, 10}},
      {"UnknownKey", "x ", {10, 10, 10, 10}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    NewCharacter(false);
    // The added Esc leaves the editor. SpaceCancelled needs it as well, because its own Esc closes
    // only the prompt.
    PushKeys(test.keys + "\x1b");
    EditAttributes();
    EXPECT_EQ(Attributes(), test.expected);
  }
}

TEST_F(AttributeEditorTest, UnknownKeyIsAnswered) {
  // The space answers the wait after the message, and Esc then leaves the editor.
  PushKeys("x \x1b");
  EditAttributes();
  EXPECT_TRUE(Showed("I don't understand that key.  F1 will display brief help"));
}

TEST_F(AttributeEditorTest, PanelShowsTheChangeAndMovement) {
  PushKeys("h+\x1b");
  EditAttributes();
  // The panel at home, row 4 (HT) after the change; the speed row follows HT + DX.
  EXPECT_NE(ScreenLine(5).find("HT:  11"), std::string::npos) << ScreenLine(5);
  // Speed is (HT + DX) / 4, here (11 + 10) / 4 = 5.25, shown with three decimals.
  EXPECT_NE(ScreenLine(6).find("Speed: 5.250"), std::string::npos) << ScreenLine(6);
  EXPECT_FLOAT_EQ(c().basicSpeed, 5.25f);
}

TEST_F(AttributeEditorTest, TheCursorRowIsHighlighted) {
  std::vector<uint8_t> backgrounds;
  // Replaces the fixture's hook, so Showed records nothing in this test. It runs once per key
  // wait: before "d" with the cursor on ST, and before Esc with it on DX.
  SetKeyWaitHook([&] { backgrounds.push_back(ScreenBackground(3, 3)); });
  PushKeys("d\x1b");
  EditAttributes();
  ASSERT_EQ(backgrounds.size(), 2u);
  EXPECT_NE(backgrounds[0], backgrounds[1]);  // DX row: normal, then highlighted
}

// A resize while the editor waits: the edit screen is laid out for the new height before the
// key acts, as at the menus and lists.
TEST_F(AttributeEditorTest, AResizeLaysTheEditScreenOutAtTheNextKey) {
  ResizeMemoryConsole(40);
  ShowEditScreen();
  int waits = 0;
  std::string lastRow;
  SetKeyWaitHook([&] {
    if (++waits == 1) ResizeMemoryConsole(25);
    if (waits == 2) lastRow = ScreenLine(24);
  });
  // Down moves to DX; nothing changes that would redraw the panels on its own.
  PushKeys(Extended(ScanCode::Down) + "+\x1b");
  EditAttributes();
  EXPECT_EQ(lastRow.substr(0, 3), "\xC8\xCD\xCD") << "the panels' bottom border on the last row";
  EXPECT_EQ(c().attributes[1], 11) << "the key acted after the resize";
}

}  // namespace
