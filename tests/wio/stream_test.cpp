/*
 * Checks the console that passes finished lines to a function while no one can answer questions.
 * StreamTest collects the lines in memory; StreamStopTest writes them to a redirected stdout
 * inside a death test's child process. The windows still work underneath, but their wrapping does
 * not split the streamed lines.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "captured_stdout.h"
#include "wio/wio.h"

namespace {

using Lines = std::vector<std::string>;

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The function receives a view, so the line is copied before it is stored.
    UseStreamConsole([this](std::string_view line) { lines_.emplace_back(line); });
  }
  // The stream console's function points at this fixture, so another console replaces it before
  // lines_ is destroyed.
  void TearDown() override { UseMemoryConsole(25); }
  Lines lines_;
};

TEST_F(StreamTest, LinesEndOnlyWhereTheProgramEndsThem) {
  const std::string longText(100, 'x');
  PutText(longText);  // wraps on the screen, one line in the stream
  PutLineEnd();
  PutText("two\nthree");
  PutLineEnd();
  PutLineEnd();
  EXPECT_EQ(lines_, (Lines{longText, "two", "three", ""}));
  // The screen still works as usual.
  EXPECT_EQ(ScreenLine(1).substr(0, 20), std::string(20, 'x'));
}

// Questions are answered at once with Enter, character 13, or an empty line. The unfinished
// "before" is ended first, so that the question begins a line of its own.
TEST_F(StreamTest, QuestionsAndPopUpsAreLinesAndNeverWait) {
  PutText("before");
  EXPECT_EQ(AskKey("Really? (y/n)"), 13);
  ShowAlert("Something failed");
  ShowNote("Done.");
  PressAnyKey();
  EXPECT_EQ(GetLine(20), "");
  EXPECT_EQ(lines_, (Lines{"before", "Really? (y/n)", "Something failed", "Done.", ""}));
}

class StreamStopTest : public ::testing::Test {
 protected:
  void TearDown() override { UseMemoryConsole(25); }
  void StartOnFile() {
    ASSERT_TRUE(captured_.Redirect());
    // Redirection comes first, so the stream's lines go to the capture from the start.
    UseStreamConsole(LinesTo(stdout));
  }
  std::string Printed() { return captured_.Printed(); }
  CapturedStdout captured_{"wio_stream_"};
};

using StreamStopDeathTest = StreamStopTest;

TEST_F(StreamStopDeathTest, FatalStopDoesNotRepeatTheScreen) {
  EXPECT_EXIT(
      {
        StartOnFile();
        PutText("first");
        PutLineEnd();
        PutText("unfinished");
        FatalStop();
      },
      ::testing::ExitedWithCode(1), "");
  // The lines have already been streamed, so the stop only ends the unfinished one and does not
  // print the window again.
  EXPECT_EQ(Printed(), "first\nunfinished\n");
}

TEST_F(StreamStopDeathTest, AnEndlessInputLoopIsStopped) {
  EXPECT_EXIT(
      {
        StartOnFile();
        GetWord();  // Enter never ends an empty word
      },
      ::testing::ExitedWithCode(1), "");
  const std::string message = "Stopped: input was asked for and nobody can type it.\n";
  const std::string printed = Printed();
  // Without this check the subtraction of the unsigned sizes below could wrap around. Only the end
  // is compared, because the loop may print lines before it is stopped.
  ASSERT_GE(printed.size(), message.size());
  EXPECT_EQ(printed.substr(printed.size() - message.size()), message);
}

}  // namespace
