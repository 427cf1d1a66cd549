/*
 * Drives the help window on a memory console and checks what it shows, which keys it takes and
 * what stays on screen afterwards. A TempTree comes first, because StartHelp() copies the topic
 * file into its program directory. Tests that expect a wait either queue keys with PushKeys()
 * before the call, or queue none and let the wait end a child process whose stderr carries the
 * screen. With no topic file the call returns without taking a key.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../file/temp_tree.h"
#include "help/help.h"
#include "menu/menu.h"
#include "profile/profile.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

const std::filesystem::path fixture = std::filesystem::path(QUORVINE_SOURCE_DIR) /
                                      "tests/fixtures/file/QUORVINE.HLP";

// A fresh console with the help module reset and the fixture topics in the program directory.
void StartHelp(const TempTree& tree, bool withFile = true) {
  StartScreen();
  InitHelp();
  if (withFile) std::filesystem::copy_file(fixture, tree.Program() / "QUORVINE.HLP");
}

// The help window's interior text on a screen row: columns 2..78.
std::string HelpRow(int row) {
  std::string text = ScreenLine(row).substr(2, 77);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

using ShowHelpDeathTest = ::testing::Test;

TEST_F(ShowHelpDeathTest, ShowsTheTopicInTheHelpWindowAndWaits) {
  TempTree tree;
  // No key is queued, so the wait after the prompt ends the child with code 1, and the text
  // matched on stderr is the screen at that moment.
  EXPECT_EXIT(
      {
        ScreenToStderr();
        StartHelp(tree);
        ShowHelp(0);
      },
      ::testing::ExitedWithCode(1),
      HasSubstr("Main menu help\nsecond line\n... Press any key to continue ...\n"
                "Out of scripted keys"));
}

TEST_F(ShowHelpDeathTest, MissingTopicShowsAnEmptyWindowWithThePrompt) {
  TempTree tree;
  EXPECT_EXIT(
      {
        ScreenToStderr();
        StartHelp(tree);
        ShowHelp(1);
      },
      ::testing::ExitedWithCode(1),
      AllOf(HasSubstr("... Press any key to continue ...\nOut of scripted keys"),
            Not(HasSubstr("help\n"))));
}

TEST(ShowHelp, DrawsTheWindowAndHidesItAfterAKey) {
  TempTree tree;
  StartHelp(tree);
  const std::string before = ScreenLine(1);
  PushKeys("k");
  ShowHelp(2);
  EXPECT_EQ(ScreenLine(1), before);
  EXPECT_EQ(OutputWindow(), MainScreen());
}

TEST(ShowHelp, LongTopicPausesOnceMidwayAndOnceAtTheEnd) {
  TempTree tree;
  StartHelp(tree);
  PushKeys("abz");
  ShowHelp(4);
  // Of the three queued keys the two pauses take "a" and "b"; a third pause would also take "z".
  EXPECT_EQ(GetKey(), 'z');
}

TEST(ShowHelp, MissingFileLeavesItsMessageInTheWindow) {
  TempTree tree;
  StartHelp(tree, false);
  PushKeys("k");
  CallHelp(3);  // through the handler InitHelp installed
  EXPECT_EQ(GetKey(), 'k');
  EXPECT_EQ(ScreenLine(1).substr(1, 18), "\xC9Help for Quorvine");
  EXPECT_EQ(ScreenLine(24)[79], '\xBC');
  // No wrap: the message is cut at the window's edge.
  const std::string message = "The file \"QUORVINE.HLP\" is not in this directory, its parent, nor in " +
                              tree.Program().string();
  EXPECT_EQ(HelpRow(2), message.substr(0, 77));
  EXPECT_EQ(HelpRow(3), "");
  EXPECT_EQ(ScreenForeground(2, 2), Profile::helpFore);
  EXPECT_EQ(ScreenBackground(2, 2), Profile::helpBack);
  EXPECT_EQ(OutputWindow(), MainScreen());
}

TEST(ShowHelp, FitsTallScreens) {
  TempTree tree;
  UseMemoryConsole(50);
  ResetFile();
  InitHelp();
  RaiseWindow(MainScreen());
  // No help file is copied here, so the window stays up after the call and its bottom right corner
  // can be looked for on the last of the 50 rows.
  CallHelp(0);
  EXPECT_EQ(ScreenLine(49)[79], '\xBC');
  EXPECT_EQ(ScreenLine(49)[0], ' ');
}

}  // namespace
