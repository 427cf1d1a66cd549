/*
 * Checks writing into a window: cursor movement, wrapping, cutting, scrolling, row insertion,
 * clearing and number layout. Most tests create the small framed window, which also becomes the
 * output window, write through the global output calls and then read the composed screen back.
 * Window positions count from 1 inside the frame while screen positions count from 0, so interior
 * cell (1,1) is screen cell (11,11). Tests of plain formatting reset the console and write on the
 * main screen instead.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "screen_support.h"
#include "wio/wio.h"

namespace {

class OutputTest : public ::testing::Test {
 protected:
  void SetUp() override { UseMemoryConsole(25); }

  // A framed window of 5 x 3 interior cells at (10,10)-(16,14), selected for output.
  Window SmallWindow(bool wrap) {
    ConsoleWindow d;
    d.left = 10;
    d.top = 10;
    d.right = 16;
    d.bottom = 14;
    d.wrap = wrap;
    // A border is eight characters copied without a terminator. The window is 16 - 10 + 1 = 7
    // columns wide, and the frame takes two of them.
    std::copy(singleBorder, singleBorder + 8, d.border);
    Window w = CreateWindow(d);
    // Creating the window is followed by selecting it, so that the PutText calls in the tests land
    // inside it.
    SelectOutput(w);
    return w;
  }

  // Reads from the composed screen, so a cell covered by another window would show that window's
  // text. Column 10 and row 10 hold the border, hence the start at 11.
  std::vector<std::string> Interior() {
    std::vector<std::string> rows;
    for (int row = 11; row <= 13; ++row) rows.push_back(ScreenLine(row).substr(11, 5));
    return rows;
  }
};

using Lines = std::vector<std::string>;

TEST_F(OutputTest, PositionsAreOneBasedInTheInterior) {
  SmallWindow(true);
  MoveCursor(2, 3);
  PutChar('x');
  EXPECT_EQ(CursorColumn(), 3);
  EXPECT_EQ(CursorRow(), 3);
  EXPECT_EQ(Interior(), (Lines{"     ", "     ", " x   "}));
}

TEST_F(OutputTest, WrapContinuesOnTheNextLineOnlyPastTheEdge) {
  SmallWindow(true);
  PutText("abcde");
  // The wrap is delayed until another character arrives. Ending the line at once would leave a
  // blank row when a line end follows a full row.
  EXPECT_EQ(CursorRow(), 1);  // exactly full: no line end yet
  PutText("fg");
  EXPECT_EQ(Interior(), (Lines{"abcde", "fg   ", "     "}));
}

TEST_F(OutputTest, WithoutWrapTextPastTheEdgeIsCut) {
  SmallWindow(false);
  PutText("abcdefgh");
  PutLineEnd();
  PutText("ij");
  EXPECT_EQ(Interior(), (Lines{"abcde", "ij   ", "     "}));
}

// Three rows are in use, so the line end pushes "one" off the top and the cursor stays on row 3.
// Later "four" and the 5 fill the five columns, and the 6 forces the next scroll.
TEST_F(OutputTest, LineEndAtTheBottomRowScrolls) {
  SmallWindow(true);
  PutText("one\ntwo\nthree");
  PutLineEnd();
  PutText("four");
  EXPECT_EQ(Interior(), (Lines{"two  ", "three", "four "}));
  EXPECT_EQ(CursorRow(), 3);
  PutText("56789");  // wrapping on the bottom row scrolls as well
  EXPECT_EQ(Interior(), (Lines{"three", "four5", "6789 "}));
}

TEST_F(OutputTest, InsertAndDeleteRowMoveTheRowsBelow) {
  SmallWindow(true);
  PutText("one\ntwo\nthree");
  MoveCursor(1, 2);
  // The new blank row pushes "two" down to row 3 and "three" off the bottom, where it is lost.
  // Deleting row 1 afterwards cannot bring it back; a blank row comes in instead.
  InsertRow();
  EXPECT_EQ(Interior(), (Lines{"one  ", "     ", "two  "}));
  MoveCursor(3, 1);
  DeleteRow();
  EXPECT_EQ(Interior(), (Lines{"     ", "two  ", "     "}));
}

TEST_F(OutputTest, ClearingUsesTheCurrentColours) {
  SmallWindow(true);
  PutText("abcde");
  MoveCursor(3, 1);
  SetBackColour(4);
  ClearLineEnd();
  EXPECT_EQ(Interior()[0], "ab   ");
  // The cursor stands on interior column 3, screen column 13. Column 12 keeps its old background,
  // while the cursor's own cell is cleared with the rest of the row.
  EXPECT_EQ(ScreenBackground(12, 11), 0);
  EXPECT_EQ(ScreenBackground(13, 11), 4);
  EXPECT_EQ(ScreenBackground(15, 11), 4);
  SetBackColour(2);
  ClearWindow();
  EXPECT_EQ(ScreenBackground(11, 13), 2);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 1);
}

// The width is a minimum: 123456 in width 3 is written in full. The 64-bit parameter holds both
// the lowest signed and the highest unsigned 32-bit value without wrapping.
TEST_F(OutputTest, NumbersAndTextAreRightAligned) {
  struct Case {
    const char* name;
    int64_t number;
    int16_t width;
    const char* expected;
  } cases[] = {
      {"padded", 42, 5, "   42"},
      {"negative", -7, 4, "  -7"},
      {"wider than width", 123456, 3, "123456"},
      {"zero width", 0, 0, "0"},
      {"INTEGER minimum", INT16_MIN, 7, " -32768"},
      {"CARDINAL maximum", UINT16_MAX, 6, " 65535"},
      {"LONGINT minimum", INT32_MIN, 0, "-2147483648"},
      {"unsigned 32-bit", UINT32_MAX, 11, " 4294967295"},
  };
  for (const Case& c : cases) {
    UseMemoryConsole(25);
    PutNumber(c.number, c.width);
    EXPECT_EQ(ScreenLine(0), Row({{0, c.expected}})) << c.name;
  }
  UseMemoryConsole(25);
  PutRightAligned("ab", 5);
  PutRightAligned("long", 2);
  EXPECT_EQ(ScreenLine(0), Row({{0, "   ablong"}}));
}

TEST_F(OutputTest, CursorFlagBelongsToTheOutputWindow) {
  Window w = SmallWindow(true);
  HideCursor();
  EXPECT_FALSE(QueryWindow(w).cursorVisible);
  EXPECT_TRUE(QueryWindow(MainScreen()).cursorVisible);
  ShowCursor();
  EXPECT_TRUE(QueryWindow(w).cursorVisible);
}

// "ab cdef" needs seven columns, so "cdef" moves down whole. A word of seven letters fits on no
// row, so it is split where the row ends. The blank at a break is not carried to the next row.
TEST_F(OutputTest, WrappedTextBreaksAtBlanks) {
  struct Case {
    const char* name;
    bool wrap;
    const char* text;
    Lines interior;
  } cases[] = {
      {"a word that does not fit starts the next row", true, "ab cdef", {"ab   ", "cdef ", "     "}},
      {"a row filled exactly", true, "ab cd ef", {"ab cd", "ef   ", "     "}},
      {"a word longer than a row is broken", true, "a bcdefgh", {"a bcd", "efgh ", "     "}},
      {"a line end in the text", true, "ab\ncd", {"ab   ", "cd   ", "     "}},
      {"without wrap the row is cut", false, "ab cdef", {"ab cd", "     ", "     "}},
  };
  for (const Case& c : cases) {
    UseMemoryConsole(25);
    SmallWindow(c.wrap);
    PutWrappedText(c.text);
    EXPECT_EQ(Interior(), c.interior) << c.name;
  }
}

}  // namespace
