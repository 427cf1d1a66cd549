/*
 * Checks window geometry, frames, stacking, hiding, moving, colours and the reaction to a new
 * terminal height. Definition supplies a window description, CreateWindow turns it into a visible
 * window, and the tests compare the composed screen or the values from QueryWindow. Stacking order
 * and output window are separate shared state: selecting output does not raise a window, but
 * raising one also selects it. Screen positions are zero-based and both edges of a rectangle
 * belong to the window, so rows 1 to 4 are four rows.
 */
#include <gtest/gtest.h>

#include "profile/profile.h"
#include "screen_support.h"
#include "wio/wio.h"

namespace {

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { UseMemoryConsole(25); }
};

ConsoleWindow Definition(int16_t left, int16_t top, int16_t right, int16_t bottom,
                         const char* border) {
  ConsoleWindow d;
  d.left = left;
  d.top = top;
  d.right = right;
  d.bottom = bottom;
  // Exactly eight characters are read, so the border passed in must have at least that many.
  // Fields not set here keep their defaults.
  std::copy(border, border + 8, d.border);
  return d;
}

// The title starts directly after the corner and the frame's line fills the rest: five letters and
// four line characters cover the nine columns between the corners.
TEST_F(WindowsTest, FramedWindowShowsBorderTitleAndInterior) {
  Window w = CreateWindow(Definition(2, 1, 12, 4, singleBorder));
  SetWindowTitle(w, "Title");
  SelectOutput(w);
  PutText("abc");
  EXPECT_EQ(Rows(1, 4), (std::vector<std::string>{
                            Row({{2, "\xDATitle\xC4\xC4\xC4\xC4\xBF"}}),
                            Row({{2, "\xB3" "abc      \xB3"}}),
                            Row({{2, "\xB3         \xB3"}}),
                            Row({{2, "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9"}}),
                        }));
  EXPECT_EQ(ScreenLine(0), Row({}));
  EXPECT_EQ(ScreenLine(5), Row({}));
}

// Columns 0 to 5 leave four places between the corners, so the title shows as "Much" and both
// corners survive.
TEST_F(WindowsTest, TitleIsCutToTheWidthInsideTheCorners) {
  Window w = CreateWindow(Definition(0, 0, 5, 2, doubleBorder));
  SetWindowTitle(w, "Much too long");
  EXPECT_EQ(ScreenLine(0), Row({{0, "\xC9Much\xBB"}}));
}

// Clamping comes before growth as far as the screen allows. Bottom 25 is one past the last row and
// becomes 24. A framed window needs three rows and columns for an interior, so rows 13 to 14 grow
// to 15, but a window in the screen's corner has no room and stays one cell.
TEST_F(WindowsTest, RectanglesAreClampedAndFramedWindowsGrown) {
  struct Case {
    const char* name;
    int16_t left, top, right, bottom;
    const char* border;
    int16_t wantLeft, wantTop, wantRight, wantBottom;
  } cases[] = {
      {"right edge above 79", 10, 2, 120, 5, singleBorder, 10, 2, 79, 5},
      {"bottom at screenRows", 10, 2, 20, 25, singleBorder, 10, 2, 20, 24},
      {"framed grown to 3x3", 5, 5, 5, 5, doubleBorder, 5, 5, 7, 7},
      {"note window grown", 1, 13, 79, 14, singleBorder, 1, 13, 79, 15},
      {"unframed stays one cell", 5, 5, 5, 5, noBorder, 5, 5, 5, 5},
      {"growth stops at the screen", 79, 24, 79, 24, singleBorder, 79, 24, 79, 24},
  };
  for (const Case& c : cases) {
    ConsoleWindow got =
        QueryWindow(CreateWindow(Definition(c.left, c.top, c.right, c.bottom, c.border)));
    EXPECT_EQ(got.left, c.wantLeft) << c.name;
    EXPECT_EQ(got.top, c.wantTop) << c.name;
    EXPECT_EQ(got.right, c.wantRight) << c.name;
    EXPECT_EQ(got.bottom, c.wantBottom) << c.name;
    // Whether a window counts as framed follows from its border characters: noBorder begins with a
    // blank.
    EXPECT_EQ(got.framed, c.border[0] != ' ') << c.name;
  }
}

// The window keeps its frame but has no cell for text, so each output call must leave the screen
// unchanged. The cell shows the bottom right corner, the last of the four to remain visible.
TEST_F(WindowsTest, WindowWithoutInteriorTakesOutputSafely) {
  Window w = CreateWindow(Definition(79, 24, 79, 24, singleBorder));
  SelectOutput(w);
  PutText("text that has nowhere to go");
  PutLineEnd();
  InsertRow();
  DeleteRow();
  ClearWindow();
  EXPECT_EQ(ScreenLine(24), Row({{79, "\xD9"}}));  // all four corners on one cell
}

// The clamp uses the current screen height and not a fixed 25: with 43 rows the last row is 42.
TEST_F(WindowsTest, BottomEdgeFollowsTheScreenHeight) {
  UseMemoryConsole(43);
  EXPECT_EQ(screenRows(), 43);
  EXPECT_EQ(QueryWindow(CreateWindow(Definition(0, 30, 79, 60, noBorder))).bottom, 42);
  EXPECT_EQ(QueryWindow(MainScreen()).bottom, 42);
}

TEST_F(WindowsTest, MainScreenIsUnframedWrappingAndTheFirstOutput) {
  ConsoleWindow main = QueryWindow(MainScreen());
  EXPECT_FALSE(main.framed);
  EXPECT_TRUE(main.wrap);
  EXPECT_FALSE(main.hidden);
  EXPECT_EQ(main.foreground, Profile::screenFore);
  EXPECT_EQ(main.background, Profile::screenBack);
  EXPECT_EQ(OutputWindow(), MainScreen());
  PutText("hello");
  EXPECT_EQ(ScreenLine(0), Row({{0, "hello"}}));
}

// The text moves with the interior, from screen cell (0,0) to (1,1). The title has 9 characters,
// so 69 line characters and two corners complete the 80 columns.
TEST_F(WindowsTest, FramingTheMainScreenKeepsItsText) {
  PutText("kept");
  SetWindowFrame(MainScreen(), doubleBorder, 7, 0);
  SetWindowTitle(MainScreen(), "\xCD Banner ");
  EXPECT_EQ(ScreenLine(0), Row({{0, "\xC9\xCD Banner " + std::string(69, '\xCD') + "\xBB"}}));
  EXPECT_EQ(ScreenLine(1), Row({{0, "\xBAkept"}, {79, "\xBA"}}));
  EXPECT_EQ(ScreenForeground(0, 0), 7);
}

// The windows share columns 5 to 9, and whichever is higher shows there. The covered text is kept,
// so it returns when the order changes or the upper window is hidden.
TEST_F(WindowsTest, StackingOrderDecidesWhatShows) {
  Window lower = CreateWindow(Definition(0, 0, 9, 0, noBorder));
  Window upper = CreateWindow(Definition(5, 0, 14, 0, noBorder));
  SelectOutput(lower);
  PutText("LLLLLLLLLL");
  SelectOutput(upper);
  PutText("UUUUUUUUUU");
  EXPECT_EQ(TopmostWindow(), upper);
  EXPECT_EQ(ScreenLine(0), Row({{0, "LLLLLUUUUUUUUUU"}}));

  RaiseWindow(lower);
  EXPECT_EQ(TopmostWindow(), lower);
  // Raising changed the output window too; a caller that only wants the window in front must
  // select its former output again.
  EXPECT_EQ(OutputWindow(), lower);
  EXPECT_EQ(ScreenLine(0), Row({{0, "LLLLLLLLLLUUUUU"}}));

  LowerWindowBeneath(lower, upper);
  EXPECT_EQ(TopmostWindow(), upper);
  EXPECT_EQ(ScreenLine(0), Row({{0, "LLLLLUUUUUUUUUU"}}));

  HideWindow(upper);
  EXPECT_TRUE(QueryWindow(upper).hidden);
  EXPECT_EQ(TopmostWindow(), lower);
  EXPECT_EQ(ScreenLine(0), Row({{0, "LLLLLLLLLL"}}));
}

// Output to a hidden window goes into its own contents and leaves the screen alone. The cursor is
// kept as well, so the plus sign follows "before" directly.
TEST_F(WindowsTest, HiddenWindowKeepsAndTakesOutput) {
  Window w = CreateWindow(Definition(0, 3, 9, 3, noBorder));
  SelectOutput(w);
  PutText("before");
  HideWindow(w);
  EXPECT_EQ(ScreenLine(3), Row({}));
  PutText("+");
  RaiseWindow(w);
  EXPECT_EQ(ScreenLine(3), Row({{0, "before+"}}));
}

// A hidden window has no place in the visible order, so lowering beneath it puts the window at the
// very bottom and also makes it visible. Hiding the main screen is what uncovers it.
TEST_F(WindowsTest, LoweringBeneathAHiddenWindowShowsItBeneathAll) {
  Window hidden = CreateWindow(Definition(0, 0, 9, 0, noBorder));
  HideWindow(hidden);
  Window w = CreateWindow(Definition(0, 0, 4, 0, noBorder));
  HideWindow(w);
  SelectOutput(w);
  PutText("below");
  LowerWindowBeneath(w, hidden);
  EXPECT_FALSE(QueryWindow(w).hidden);
  EXPECT_EQ(ScreenLine(0), Row({}));  // the main screen covers it
  HideWindow(MainScreen());
  EXPECT_EQ(ScreenLine(0), Row({{0, "below"}}));
}

TEST_F(WindowsTest, MovingKeepsTheContentsThatFit) {
  Window w = CreateWindow(Definition(0, 0, 5, 3, singleBorder));
  SelectOutput(w);
  PutText("abcd");
  PutLineEnd();
  PutText("efgh");
  // The interior changes from 4 x 2 to 2 x 3 cells. Contents keep their place from the top left,
  // so "abcd" is cut to "ab" and the added row is blank.
  MoveWindow(w, 10, 5, 13, 9);
  EXPECT_EQ(Rows(5, 9), (std::vector<std::string>{
                            Row({{10, "\xDA\xC4\xC4\xBF"}}),
                            Row({{10, "\xB3" "ab\xB3"}}),
                            Row({{10, "\xB3" "ef\xB3"}}),
                            Row({{10, "\xB3  \xB3"}}),
                            Row({{10, "\xC0\xC4\xC4\xD9"}}),
                        }));
  EXPECT_EQ(ScreenLine(1), Row({}));
  MoveWindow(w, 10, 5, 15, 9);  // wider again: the cut cells are gone for good
  EXPECT_EQ(ScreenLine(6), Row({{10, "\xB3" "ab  \xB3"}}));
}

// Colours are stored with each cell when it is written. The later colour calls therefore affect b
// but not the a already there, and QueryWindow reports the current colour, 15.
TEST_F(WindowsTest, BorderAndTextColoursShowOnTheScreen) {
  ConsoleWindow d = Definition(0, 0, 9, 2, singleBorder);
  d.foreground = 14;
  d.background = 1;
  d.borderForeground = 7;
  d.borderBackground = 4;
  Window w = CreateWindow(d);
  SelectOutput(w);
  PutText("a");
  SetTextColour(15);
  SetBackColour(2);
  PutText("b");
  EXPECT_EQ(ScreenForeground(0, 0), 7);
  EXPECT_EQ(ScreenBackground(0, 0), 4);
  EXPECT_EQ(ScreenForeground(1, 1), 14);
  EXPECT_EQ(ScreenBackground(1, 1), 1);
  EXPECT_EQ(ScreenForeground(2, 1), 15);
  EXPECT_EQ(ScreenBackground(2, 1), 2);
  EXPECT_EQ(QueryWindow(w).foreground, 15);
}

// A window that touches the last row is stretched or shrunk with the screen, while its top stays.
// The list ends on row 24 of 25 and follows; the box ends on row 20 and keeps its size.
TEST_F(WindowsTest, WindowsReachingTheLastRowFollowANewTerminalHeight) {
  Window list = CreateWindow(Definition(0, 9, 39, 24, doubleBorder));
  Window box = CreateWindow(Definition(26, 10, 56, 20, singleBorder));
  SelectOutput(list);
  PutText("kept");
  EXPECT_FALSE(AdoptTerminalSize()) << "no resize yet";
  struct Step {
    int rows;
    int16_t listBottom;
  } steps[] = {{40, 39}, {30, 29}, {25, 24}};
  for (const Step& step : steps) {
    // Resizing only changes the terminal's reported height. The windows are adjusted when
    // AdoptTerminalSize is called, which returns true once for each change.
    ResizeMemoryConsole(step.rows);
    EXPECT_TRUE(AdoptTerminalSize()) << step.rows;
    EXPECT_FALSE(AdoptTerminalSize()) << "taken up once";
    EXPECT_EQ(screenRows(), step.rows);
    EXPECT_EQ(QueryWindow(MainScreen()).bottom, step.rows - 1);
    EXPECT_EQ(QueryWindow(list).bottom, step.listBottom);
    EXPECT_EQ(QueryWindow(list).top, 9);
    EXPECT_EQ(QueryWindow(box).bottom, 20) << "a window above the last row stays";
    // Screen row 10 is the list's first interior row. The box begins at column 26, so it does not
    // cover the text checked here.
    EXPECT_EQ(ScreenLine(10).substr(1, 4), "kept");
    EXPECT_EQ(ScreenLine(step.rows - 1).substr(0, 1), "\xC8") << "the list's corner";
  }
}

}  // namespace
