/*
 * Checks how the program ends and what it leaves behind for the shell. FatalStop prints the output
 * window's lines as UTF-8 and exits with 1, and NormalStop exits with 0. The exits happen in the
 * child process of a death test, which redirects its standard output first; the parent then reads
 * the captured text. OutputWindowLines is also tested directly, without ending the process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "captured_stdout.h"
#include "wio/wio.h"

namespace {

class StopTest : public ::testing::Test {
 protected:
  void SetUp() override { UseMemoryConsole(25); }
  // Must run inside the EXPECT_EXIT block, so that only the child's output is redirected and the
  // test runner's own report still appears.
  void RedirectStdout() { ASSERT_TRUE(captured_.Redirect()); }
  std::string Printed() { return captured_.Printed(); }
  CapturedStdout captured_{"wio_stop_"};
};

using StopDeathTest = StopTest;

TEST_F(StopDeathTest, FatalStopPrintsTheOutputWindowAndExitsWithOne) {
  EXPECT_EXIT(
      {
        RedirectStdout();
        Window w = OpenWindow(0, 0, 39, 8, "", singleBorder, true, 0, 7);
        SelectWindow(w, true);
        PutText("first   \n\n\xC4\xC4 last");
        FatalStop();
      },
      ::testing::ExitedWithCode(1), "");
  // Blanks at row ends are trimmed, the empty row between the texts is kept, and each 0xC4 byte
  // becomes U+2500.
  EXPECT_EQ(Printed(), "first\n\n\u2500\u2500 last\n");
}

// A data file's errors on a tall screen: each begins with a blank line, and all of them reach
// the shell, not just the last few.
TEST_F(StopDeathTest, FatalStopPrintsEveryLineTheWindowHeld) {
  // Fifteen errors of three rows each and two closing rows make 47, so everything fits on the
  // 60-row screen without scrolling.
  std::string expected;
  for (int i = 1; i <= 15; ++i) expected += "\nERROR-- " + std::to_string(i) + "\n  in line\n";
  expected += "\nError reading data file\n";
  EXPECT_EXIT(
      {
        UseMemoryConsole(60);
        RedirectStdout();
        SelectWindow(MainScreen(), true);
        for (int i = 1; i <= 15; ++i) {
          PutLineEnd();
          PutText("ERROR-- " + std::to_string(i));
          PutLineEnd();
          PutText("  in line");
          PutLineEnd();
        }
        PutLineEnd();
        PutText("Error reading data file");
        FatalStop();
      },
      ::testing::ExitedWithCode(1), "");
  // The first expected character is the line feed of the opening blank row, which is not printed
  // because leading blank rows are dropped.
  EXPECT_EQ(Printed(), expected.substr(1));
}

// A test that pushes too few keys ends with a message instead of hanging. The message follows the
// window's text.
TEST_F(StopDeathTest, RunningOutOfScriptedKeysIsAFatalStop) {
  EXPECT_EXIT(
      {
        RedirectStdout();
        PutText("waiting");
        GetKey();
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(Printed(), "waiting\nOut of scripted keys\n");
}

TEST_F(StopDeathTest, NormalStopExitsWithZero) {
  EXPECT_EXIT(NormalStop(), ::testing::ExitedWithCode(0), "");
}

// Only whole blank rows at the start and end are dropped. The indentation of "  one" stays, and a
// window without text gives no lines.
TEST_F(StopTest, OutputWindowLinesKeepInnerBlankRowsAndTrim) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"inner blanks kept", "one  \n\n   \ntwo", {"one", "", "", "two"}},
      {"leading and trailing blanks dropped", "\n\n  one\n\n", {"  one"}},
      {"empty window", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseMemoryConsole(25);
    PutText(c.text);
    EXPECT_EQ(OutputWindowLines(), c.lines);
  }
}

}  // namespace
