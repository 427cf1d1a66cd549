/*
 * Checks how numbered sections of a text file reach the screen and how the opening screens use
 * them. A line belongs to the section whose number it starts with, or to section 0 without one,
 * and section -1 stands for the whole file. Tests script their keys beforehand and read the next
 * key afterwards to see how many were consumed. With none left, the console prints the screen and
 * ends the program, which the death tests match.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "profile/profile.h"
#include "temp_tree.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The first `count` rows of the screen, trailing blanks removed.
std::vector<std::string> Rows(int count) {
  std::vector<std::string> rows;
  for (int row = 0; row < count; ++row) rows.push_back(Row(row));
  return rows;
}

// Reading stops at the first number above the one wanted, so sections must stand in ascending
// order: in a file numbered 0, 2, 1 a request for 1 writes nothing. The empty last row of a case
// checks that no further text follows.
TEST(ShowSection, WritesTheLinesOfOneSection) {
  const std::string long90(90, 'x');
  // 83 characters are the most read as one piece. The line end after exactly 83 must not count as
  // an empty line of its own.
  const std::string exact83(83, 'y');
  struct Case {
    const char* what;
    std::string file;
    int16_t section;
    std::vector<std::string> rows;  // screen rows 0..n-1 afterwards (80 columns, wrapping)
  };
  const Case cases[] = {
      {"section 0", "0 Title\n1 Second\n", 0, {"Title", ""}},
      {"section 1", "0 Title\n1 Second\n", 1, {"Second", ""}},
      {"unnumbered line is section 0", "Plain\n1 Second\n", 0, {"Plain", ""}},
      {"one blank removed, no blank needed", "0  indented\n0Tight\n", 0, {" indented", "Tight", ""}},
      {"carriage returns dropped", "0 one\r\n0 two\r\n", 0, {"one", "two", ""}},
      {"a lone carriage return ends a line", "0 one\r0 two\r1 three\r", 0, {"one", "two", ""}},
      {"last line without a line end", "0 one\n0 two", 0, {"one", "two", ""}},
      {"multi-digit numbers", "1 a\n10 b\n12 c\n12 d\n13 e\n", 12, {"c", "d", ""}},
      {"smaller numbers skipped, larger ends", "0 a\n2 b\n1 c\n", 1, {""}},
      {"absent section writes nothing", "0 a\n2 b\n", 1, {""}},
      {"empty lines belong to section 0", "0 a\n\n0 b\n", 0, {"a", "", "b", ""}},
      {"whole file: digits shown, one blank removed", "1 one\n  two\n", -1, {"1 one", " two", ""}},
      // 90 characters read as 83 ("0 " and 81 shown, wrapping after 80) and 7.
      {"long line read as two", "0 " + long90.substr(2) + "\n0 z\n", 0,
       {long90.substr(0, 80), "x", "xxxxxxx", "z", ""}},
      {"line of exactly 83 characters is one line", exact83 + "\r\n0 z\n", -1,
       {exact83.substr(0, 80), exact83.substr(80), "0 z", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartScreen();
    std::FILE* file = FileWith(c.file);
    std::fgetc(file);  // the section is read from the start whatever the position
    ShowSection(file, c.section, false);
    std::fclose(file);
    EXPECT_THAT(Rows(static_cast<int>(c.rows.size())), ElementsAreArray(c.rows));
  }
}

// A framed window whose height measure (bottom - top) is 5.
Window SmallWindow() {
  Window window = OpenWindow(0, 0, 79, 5, "", singleBorder, true, 0, 7);
  RaiseWindow(window);
  return window;
}

TEST(ShowSection, PausesWhenASectionIsLongerThanTheWindow) {
  StartScreen();
  SmallWindow();
  PushKeys("ab");
  std::FILE* file = FileWith("0 1\n0 2\n0 3\n0 4\n0 5\n0 6\n0 7\n");
  ShowSection(file, 0, false);
  std::fclose(file);
  EXPECT_EQ(GetKey(), 'b');  // exactly one pause, before line 6
  // The interior (rows 1-4) shows the last lines, scrolled.
  EXPECT_EQ(Row(2).substr(0, 2), "\xB3" "6");
  // The literal is split because a hex escape takes in the hex digits that follow it: written in
  // one piece, the 7 would become part of the escape.
  EXPECT_EQ(Row(3).substr(0, 2), "\xB3" "7");
}

TEST(ShowSection, AnExtendedKeyAtAPauseIsReadWhole) {
  StartScreen();
  SmallWindow();
  // If the pause took only part of this key, the GetKey below would return the rest of it and not
  // 'b'.
  PushExtendedKey(ScanCode::Down);
  PushKeys("b");
  std::FILE* file = FileWith("0 1\n0 2\n0 3\n0 4\n0 5\n0 6\n");
  ShowSection(file, 0, false);
  std::fclose(file);
  EXPECT_EQ(GetKey(), 'b');
}

using ShowSectionDeathTest = ::testing::Test;

// The memory console stops when it runs out of keys, printing the screen: that shows what
// stands on the screen while ShowSection waits.
TEST_F(ShowSectionDeathTest, WaitsAfterTheFirstBatchOfLines) {
  EXPECT_EXIT(
      {
        ScreenToStderr();
        StartScreen();
        SmallWindow();
        std::FILE* file = FileWith("0 1\n0 2\n0 3\n0 4\n0 5\n0 6\n0 7\n");
        ShowSection(file, 0, false);
      },
      ::testing::ExitedWithCode(1), HasSubstr("3\n4\n5\nOut of scripted keys"));
}

// The last argument asks for a pause at the end, and it happens even though no line was written.
// It takes 'x', and the screen is cleared afterwards.
TEST(ShowSection, AbsentSectionWithPauseOnlyPausesAndClears) {
  StartScreen();
  PushKeys("xy");
  std::FILE* file = FileWith("0 a\n2 b\n");
  ShowSection(file, 1, true);
  std::fclose(file);
  EXPECT_EQ(GetKey(), 'y');
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(CursorRow(), 1);
}

TEST_F(ShowSectionDeathTest, PauseAtEndPromptsForAKey) {
  EXPECT_EXIT(
      {
        ScreenToStderr();
        StartScreen();
        std::FILE* file = FileWith("0 a\n1 b\n");
        ShowSection(file, 1, true);
      },
      ::testing::ExitedWithCode(1),
      HasSubstr("b\n... Press any key to continue ...\nOut of scripted keys"));
}

// The carriage return is passed over like the other characters. End of file has to stop the
// reading too, or the later calls would never return.
TEST(SkipLine, ReadsThroughTheNextLineFeed) {
  std::FILE* file = FileWith("abc\r\ndef");
  SkipLine(file);
  EXPECT_EQ(std::fgetc(file), 'd');
  SkipLine(file);
  EXPECT_EQ(std::fgetc(file), EOF);
  SkipLine(file);  // at the end: returns at once
  std::fclose(file);
}

void GiveOneArgument() {
  char program[] = "quorvine", genre[] = "fantasy";
  char* argv[] = {program, genre, nullptr};
  SetProgramArguments(2, argv);
}

// With an argument given, the screens are skipped although the file exists: no timed pause runs
// and 'k' is still waiting.
TEST(ShowOpeningScreens, ShowsNothingWithProgramArguments) {
  TempTree tree;
  StartScreen();
  TempTree::Write(tree.Program() / "QUORVINE.SCR", "0 Title\n1 Second\n");
  GiveOneArgument();
  PushKeys("k");
  ShowOpeningScreens();
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(PausedMilliseconds(), 0u);
  EXPECT_EQ(GetKey(), 'k');
}

// The title is held for 4000 ms without a key; the second screen then takes 'k' and leaves 'z'.
TEST(ShowOpeningScreens, ShowsBothScreensThenClearsTheMainScreen) {
  TempTree tree;
  StartScreen();
  TempTree::Write(tree.Parent() / "QUORVINE.SCR", "0 Title\n1 Second\n");
  PushKeys("kz");
  ShowOpeningScreens();
  EXPECT_EQ(PausedMilliseconds(), 4000u);
  EXPECT_EQ(GetKey(), 'z');
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(OutputWindow(), MainScreen());
}

TEST(ShowOpeningScreens, TallScreensShowBothAtOnceWithoutWaiting) {
  TempTree tree;
  // With 43 rows both screens fit at once, so the timed pause after the title drops out.
  StartScreen(43);
  TempTree::Write(tree.Program() / "QUORVINE.SCR", "0 Title\n1 Second\n");
  PushKeys("k");
  ShowOpeningScreens();
  EXPECT_EQ(PausedMilliseconds(), 0u);
}

using ShowOpeningScreensDeathTest = ::testing::Test;

TEST_F(ShowOpeningScreensDeathTest, SecondScreenFollowsTheTitleAndWaits) {
  TempTree tree;
  TempTree::Write(tree.Current() / "quorvine.scr", "0 Title\n1 Second\n");
  EXPECT_EXIT(
      {
        ScreenToStderr();
        StartScreen();
        ShowOpeningScreens();
      },
      ::testing::ExitedWithCode(1),
      HasSubstr("Title\nSecond\n... Press any key to continue ...\nOut of scripted keys"));
}

// The missing file ends the program even though the argument would have kept the screens from
// being shown, so the arguments must not be used to skip the search for it.
TEST_F(ShowOpeningScreensDeathTest, MissingScreensStopEvenWithArguments) {
  TempTree tree;
  EXPECT_EXIT(
      {
        ScreenToStderr();
        StartScreen();
        GiveOneArgument();
        PushKeys("\r");
        ShowOpeningScreens();
      },
      ::testing::ExitedWithCode(1), HasSubstr("The file \"QUORVINE.SCR\" is not in"));
}

}  // namespace
