/*
 * Checks the file lists that the program writes on screen, and its wildcard matching. Each test
 * fills a temporary tree of current, parent and program directory and compares the names returned
 * or the rows shown. Tests that look at the screen have to start it first, since Row and the
 * cursor functions read from it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "temp_tree.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

TEST(ListFiles, NineMatchesMakeEightNamesAndOne) {
  TempTree tree;
  StartScreen();
  for (const char* name : {"AA.GEN", "BB.gen", "CC.GEN", "DD.GEN", "EE.GEN", "FF.GEN", "GG.GEN",
                           "HH.GEN", "II.GEN", "OTHER.TXT"})
    TempTree::Write(tree.Current() / name, "");
  EXPECT_TRUE(ListFiles("Available genres in ", "*.GEN", false));
  EXPECT_EQ(Row(0), "Available genres in " + tree.Current().string() + " are:");
  EXPECT_EQ(Row(1), "  AA       BB       CC       DD       EE       FF       GG       HH");
  EXPECT_EQ(Row(2), "  II");
  EXPECT_EQ(Row(3), "");
  // Row counts from 0 but CursorRow from 1, so this is the start of the row after the three
  // written.
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST(ListFiles, NamesArePaddedToEightAndCutAtTheFirstDot) {
  TempTree tree;
  StartScreen();
  // Cut at its first dot, .SAV would have no name left, so it is shown whole. Eight is a minimum
  // width and longer names are not shortened.
  for (const char* name : {"a.b.SAV", "LONGERNAME.SAV", ".SAV"}) TempTree::Write(tree.Current() / name, "");
  EXPECT_TRUE(ListFiles("Character save files in ", "*.SAV", false));
  EXPECT_EQ(Row(1), "  .SAV     a        LONGERNAME");
}

TEST(ListFiles, NothingMatchingWritesNothing) {
  TempTree tree;
  StartScreen();
  TempTree::Write(tree.Current() / "X.TXT", "");
  EXPECT_FALSE(ListFiles("Available genres in ", "*.GEN", false));
  EXPECT_FALSE(ListFiles("Available genres in ", "nowhere/*.GEN", false));
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(CursorRow(), 1);
}

TEST(MatchingFiles, MatchesWildcardsIgnoringCaseInAnyDirectory) {
  TempTree tree;
  for (const char* name : {"fantasy.gen", "Space.GEN", "a.GEN", "ab.GEN", "x.GENS", "GEN", "b.txt"})
    TempTree::Write(tree.Current() / name, "");
  TempTree::Write(tree.Parent() / "UP.GEN", "");
  TempTree::Write(tree.Program() / "Prog.gen", "");
  // This directory's name fits *.GEN, to show that it stays out of the file lists and turns up
  // when directories are asked for.
  std::filesystem::create_directories(tree.Current() / "dir.GEN");
  std::filesystem::create_directories(tree.Current() / "Sub");
  const struct {
    const char* pattern;
    bool directories;
    std::vector<std::string> names;
  } cases[] = {
      {"*.GEN", false, {"a.GEN", "ab.GEN", "fantasy.gen", "Space.GEN"}},
      {"*.gen", false, {"a.GEN", "ab.GEN", "fantasy.gen", "Space.GEN"}},
      {"?.GEN", false, {"a.GEN"}},
      {"*GEN*", false, {"a.GEN", "ab.GEN", "fantasy.gen", "GEN", "Space.GEN", "x.GENS"}},
      {"B.TXT", false, {"b.txt"}},
      {"../*.GEN", false, {"UP.GEN"}},
      {"*", true, {"..", "dir.GEN", "Sub"}},
      {"*.none", false, {}},
  };
  // Names come back without the pattern's directory part and in an order that ignores case: GEN
  // stands between fantasy.gen and Space.GEN.
  for (const auto& c : cases)
    EXPECT_THAT(MatchingFiles(c.pattern, c.directories), ElementsAreArray(c.names)) << c.pattern;
  EXPECT_THAT(MatchingFiles(ProgramDirectory() + "*.GEN", false), ElementsAre("Prog.gen"));
  EXPECT_THAT(MatchingFiles("missing/*", false), IsEmpty());
}

TEST(WriteCurrentDirectory, WritesThePathWithoutADrive) {
  TempTree tree;
  StartScreen();
  WriteCurrentDirectory();
  EXPECT_EQ(Row(0), tree.Current().string());
}

}  // namespace
