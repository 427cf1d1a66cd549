/*
 * Checks where support files are searched for, what the user sees when one is missing, and how the
 * program arguments are kept. TempTree supplies separate current, parent and program directories
 * by changing the working directory and QUORVINE_DIR, both shared by the whole process, and puts
 * them back when it goes out of scope. A missing file is reported through the active diagnostic
 * sink, so the tests install either a recording sink or the screen. The call for a required file
 * ends the process and is therefore run in death tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "temp_tree.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// The int keeps EOF apart from the byte 0xFF. Reading starts at the current position, and the file
// stays open for the caller to close.
std::string ReadAll(std::FILE* file) {
  std::string bytes;
  for (int c; (c = std::fgetc(file)) != EOF;) bytes += static_cast<char>(c);
  return bytes;
}

// The values index both places and labels in the search test, so the three must keep the same
// order.
enum Place { current, parent, program };

TEST(OpenSupportFile, SearchesCurrentThenParentThenProgramDirectory) {
  struct Case {
    const char* what;
    const char* wanted;
    std::vector<std::pair<Place, const char*>> files;  // place and name on disk
    const char* expected;                              // place whose file opens
  };
  // The place counts before the spelling: "Quorvine.Hlp" in the current directory is taken before
  // the exact "QUORVINE.HLP" in the parent.
  const Case cases[] = {
      {"all three places", "QUORVINE.SCR",
       {{current, "QUORVINE.SCR"}, {parent, "QUORVINE.SCR"}, {program, "QUORVINE.SCR"}}, "current"},
      {"parent before program", "QUORVINE.SCR",
       {{parent, "QUORVINE.SCR"}, {program, "QUORVINE.SCR"}}, "parent"},
      {"parent only", "QUORVINE.SCR", {{parent, "QUORVINE.SCR"}}, "parent"},
      {"program directory only", "QUORVINE.SCR", {{program, "QUORVINE.SCR"}}, "program"},
      {"other case in current", "QUORVINE.SCR", {{current, "quorvine.scr"}}, "current"},
      {"other case in program", "fantasy.GEN", {{program, "FANTASY.gen"}}, "program"},
      {"case variant here before the exact name in the parent", "QUORVINE.HLP",
       {{current, "Quorvine.Hlp"}, {parent, "QUORVINE.HLP"}}, "current"},
      {"name with a directory part", "genres/X.GEN", {{program, "genres/x.gen"}}, "program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh tree for each row keeps the files of one case from being found by the next.
    TempTree tree;
    StartScreen();
    const std::filesystem::path places[] = {tree.Current(), tree.Parent(), tree.Program()};
    const char* labels[] = {"current", "parent", "program"};
    // Each file holds the label of its place, so the bytes read tell which of several files with
    // the same name was opened.
    for (const auto& [place, name] : c.files) TempTree::Write(places[place] / name, labels[place]);
    std::FILE* file = OpenSupportFile(c.wanted);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(file), c.expected);
    std::fclose(file);
    // A file that is found leaves no message on the screen.
    EXPECT_EQ(Row(0), "");
  }
}

// The result is the name as it stands on disk, not as it was asked for. The test needs a file
// system that tells case apart, since "Data.TXT" and "DATA.TXT" exist side by side.
TEST(FindInDirectory, PrefersTheExactNameAndIgnoresDirectories) {
  TempTree tree;
  TempTree::Write(tree.Current() / "Data.TXT", "x");
  TempTree::Write(tree.Current() / "DATA.TXT", "y");
  // Apart from case this name matches "NOTES.TXT", so the null result below comes from its being a
  // directory.
  std::filesystem::create_directories(tree.Current() / "notes.txt");
  EXPECT_EQ(FindInDirectory("", "DATA.TXT"), "DATA.TXT");
  EXPECT_EQ(FindInDirectory("", "Data.TXT"), "Data.TXT");
  // Two case variants, neither exact: the smaller name wins so the choice is stable.
  EXPECT_EQ(FindInDirectory("", "data.txt"), "DATA.TXT");
  EXPECT_EQ(FindInDirectory("", "NOTES.TXT"), std::nullopt);
  EXPECT_EQ(FindInDirectory("../", "DATA.TXT"), std::nullopt);
  EXPECT_EQ(FindInDirectory("missing/", "DATA.TXT"), std::nullopt);
  EXPECT_EQ(FindInDirectory("", ""), std::nullopt);
}

TEST(ProgramDirectory, IsQuorvineDirWithATrailingSlash) {
  // The tree is here for its destructor, which restores the variable that this test overwrites and
  // removes.
  TempTree tree;
  const struct {
    const char* variable;
    const char* expected;
  } cases[] = {{"/opt/quorvine", "/opt/quorvine/"}, {"/opt/quorvine/", "/opt/quorvine/"}};
  for (const auto& c : cases) {
    setenv("QUORVINE_DIR", c.variable, 1);
    EXPECT_EQ(ProgramDirectory(), c.expected) << c.variable;
  }
  // Without the variable there must still be a directory, and it must end in a slash because file
  // names are appended to it.
  unsetenv("QUORVINE_DIR");
  EXPECT_FALSE(ProgramDirectory().empty());
  EXPECT_EQ(ProgramDirectory().back(), '/');
}

// The not-found message as the screen shows it, rows joined where it wrapped.
std::string NotFoundMessage(const TempTree& tree, const std::string& name) {
  return "The file \"" + name + "\" is not in this directory, its parent, nor in " +
         tree.Program().string();
}

TEST(OpenSupportFile, MissingFileReportsAnErrorAndReturnsNone) {
  TempTree tree;
  RecordingSink recorded;
  // StartScreen is left out on purpose here, as it would install the screen sink in place of the
  // recording one.
  ScopedDiagnosticSink sink(&recorded);
  EXPECT_EQ(OpenSupportFile("NOPE.TXT"), nullptr);
  ASSERT_EQ(recorded.reported.size(), 1u);
  EXPECT_EQ(recorded.reported[0].severity, Severity::error);
  EXPECT_EQ(recorded.reported[0].text, NotFoundMessage(tree, "NOPE.TXT"));
  EXPECT_TRUE(recorded.reported[0].file.empty());
}

TEST(OpenSupportFile, OptionalFileMissingWritesOneLineAndReturnsNone) {
  TempTree tree;
  StartScreen();
  EXPECT_EQ(OpenSupportFile("NOPE.TXT"), nullptr);
  const std::string expected = NotFoundMessage(tree, "NOPE.TXT");
  // Makes sure the message wraps. With the tree's path it has 98 characters, 80 in the first row
  // and 18 in the second.
  ASSERT_GT(expected.size(), 80u);
  // The first row is taken untrimmed, so that a blank falling on the wrap is not lost when the
  // rows are joined.
  EXPECT_EQ(ScreenLine(0) + Row(1), expected);
  EXPECT_EQ(Row(2), "");
  // ScreenLine counts rows from 0 and the cursor from 1: the message fills rows 0 and 1, so the
  // cursor stands in its row 3.
  EXPECT_EQ(CursorRow(), 3);
  EXPECT_EQ(CursorColumn(), 1);
}

using OpenSupportFileDeathTest = ::testing::Test;

// The statement runs in a child process. Its output goes to stderr, the only stream the matcher
// sees, and the Enter is queued first because the call does not return. CR LF comes out as one
// line end and two leading blanks as one.
TEST_F(OpenSupportFileDeathTest, RequiredFileMissingShowsReadmeAndStops) {
  TempTree tree;
  TempTree::Write(tree.Program() / "README.1ST",
                  "12 monkeys stay as text\r\n  two blanks keep one\r\nReadme last line\r\n");
  EXPECT_EXIT(
      {
        ScreenToStderr();
        StartScreen();
        PushKeys("\r");
        OpenRequiredSupportFile("QUORVINE.SCR");
      },
      ::testing::ExitedWithCode(1),
      HasSubstr("Press ENTER to finish\n12 monkeys stay as text\n two blanks keep one\n"
                "Readme last line\n"));
}

// The missing README must not lead to a second search for help or a second key: one Enter is
// enough to reach exit code 1.
TEST_F(OpenSupportFileDeathTest, RequiredFileAndReadmeMissingStopsAfterBothMessages) {
  TempTree tree;
  EXPECT_EXIT(
      {
        ScreenToStderr();
        StartScreen();
        PushKeys("\r");
        OpenRequiredSupportFile("QUORVINE.SCR");
      },
      ::testing::ExitedWithCode(1),
      AllOf(HasSubstr("The file \"QUORVINE.SCR\" is not in this directory"),
            HasSubstr("Press ENTER to finish\nThe file \"README.1ST\" is not in this directory"),
            Not(HasSubstr("Out of scripted keys"))));
}

TEST(ProgramArguments, AreTheArgumentsAfterTheProgramName) {
  char program[] = "quorvine", genre[] = "fantasy", name[] = "Bob";
  char* argv[] = {program, genre, name, nullptr};
  SetProgramArguments(3, argv);
  EXPECT_THAT(ProgramArguments(), ::testing::ElementsAre("fantasy", "Bob"));
  // The same array with a count of 1 gives an empty list, so the count sets the limit and the new
  // call replaces the earlier arguments.
  SetProgramArguments(1, argv);
  EXPECT_TRUE(ProgramArguments().empty());
}

}  // namespace
