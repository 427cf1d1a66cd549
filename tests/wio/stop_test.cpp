#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "captured_stdout.h"
#include "wio/wio.h"

namespace {

class StopTest : public ::testing::Test {
 protected:
  void SetUp() override { UseMemoryConsole(25); }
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
  EXPECT_EQ(Printed(), "first\n\u2500\u2500 last\n");
}

TEST_F(StopDeathTest, FatalStopPrintsAtMostTheLastTwentyLines) {
  EXPECT_EXIT(
      {
        RedirectStdout();
        for (int i = 1; i <= 30; ++i) {
          PutNumber(i, 0);
          PutLineEnd();
        }
        FatalStop();
      },
      ::testing::ExitedWithCode(1), "");
  std::string expected;
  for (int i = 11; i <= 30; ++i) expected += std::to_string(i) + "\n";
  EXPECT_EQ(Printed(), expected);
}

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

TEST_F(StopTest, LastScreenLinesSkipsBlankRowsAndTrims) {
  PutText("one  \n\n   \ntwo");
  EXPECT_EQ(LastScreenLines(20), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(LastScreenLines(1), (std::vector<std::string>{"two"}));
  EXPECT_TRUE(LastScreenLines(0).empty());
}

}  // namespace
