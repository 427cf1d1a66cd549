/*
 * Runs genre loading, listing and choosing against a scratch directory tree and a 25-row console
 * held in memory. A test copies or writes genre files into one of the three search places, queues
 * the keys the code will read, and calls LoadGenre, ListGenres or ChooseGenre. It then compares
 * the return value, the record from Genre(), the text from GenreDataFiles() and the rows from
 * Screen(). The current directory, QUORVINE_DIR, the genre record, the console and the diagnostic
 * sink belong to the whole process, so SetUp sets them before each test, and loops over several
 * cases renew what would carry over.
 */
#include "genre/genre.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/diagnostics_screen.h"
#include "file/file.h"
#include "genre/genre_screen.h"
#include "wio/wio.h"

namespace {

namespace fs = std::filesystem;

// Starts from the source directory because SetUp moves the process into the scratch tree; a path
// relative to the current directory would no longer lead here.
const fs::path fixtures = fs::path(QUORVINE_SOURCE_DIR) / "tests" / "fixtures" / "genre";

// Strips blanks but not tabs. A row of blanks becomes empty, which Screen() relies on to find the
// last row in use.
std::string Trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// A scratch tree: root/work is the current directory, root its parent, root/program the
// program directory.
class GenreTest : public ::testing::Test {
 protected:
  // The order counts: the directories exist before the process moves into one, and the memory
  // console is in place before its main screen is selected for output.
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/qgenXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directory(Work());
    fs::create_directory(Program());
    // Saved before the move so that TearDown can go back.
    previous_ = fs::current_path();
    fs::current_path(Work());
    // The final 1 replaces a value already set, so a QUORVINE_DIR in the caller's environment
    // cannot lead the search to real genre files.
    setenv("QUORVINE_DIR", Program().c_str(), 1);
    ResetFile();
    ResetGenre();
    UseMemoryConsole(25);
    SetDiagnosticSink(&ScreenDiagnostics());
    SelectOutput(MainScreen());
  }
  // Leaves the tree before deleting it. With the current directory gone, the current_path() call
  // of the next SetUp would throw.
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

  fs::path Work() const { return root_ / "work"; }
  fs::path Program() const { return root_ / "program"; }
  fs::path Parent() const { return root_; }

  // An empty third argument keeps the fixture's own name. copy_file throws if the target exists,
  // so loops that reuse a name remove their copy at the end of each round.
  static void Copy(const std::string& fixture, const fs::path& directory,
                   const std::string& as = "") {
    fs::copy_file(fixtures / fixture, directory / (as.empty() ? fixture : as));
  }
  // Puts the program name in front as argv[0]: {"fantasy", "hero"} is passed on as a count of 3
  // with "fantasy" at index 1.
  static void Arguments(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "quorvine");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    SetProgramArguments(static_cast<int>(argv.size()), argv.data());
  }
  // Names the work directory even when the genres listed were found in the parent or the program
  // directory.
  std::string Title() const { return "Available genres in " + Work().string() + " are:"; }
  // Rows 0.. of the screen up to the last non-blank one, blanks trimmed at the right.
  static std::vector<std::string> Screen() {
    std::vector<std::string> rows;
    // Reads as many rows as UseMemoryConsole(25) sets up. Blank rows between others stay in the
    // result, so an index into it is a screen row.
    for (int row = 0; row < 25; ++row) rows.push_back(Trimmed(ScreenLine(row)));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }

  fs::path root_;
  fs::path previous_;
};

// A load without complaints prints nothing, hence the empty screen at the end.
TEST_F(GenreTest, LoadsEveryLineOfAGenreFile) {
  Copy("fantasy.GEN", Work());
  ASSERT_TRUE(LoadGenre("fantasy"));
  const GenreRecord& genre = Genre();
  EXPECT_EQ(genre.genreName, "Fantasy");
  EXPECT_EQ(genre.defaultTechLevel, 3);
  EXPECT_EQ(genre.minimumTechLevel, 0);
  EXPECT_EQ(genre.maximumTechLevel, 4);
  EXPECT_EQ(genre.maximumAttributeDefault, 14);
  EXPECT_EQ(genre.maximumSkillDefault, 12);
  EXPECT_EQ(GenreDataFiles(), "BASIC.DAT MAGIC.DAT");
  EXPECT_TRUE(Screen().empty());
}

// Taking CR LF for two line ends would put an empty line after each text and leave the name empty;
// missing a lone CR would make the whole file one line.
TEST_F(GenreTest, EveryLineEndIsALineEnd) {
  for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
    std::string file;
    // The ten lines in file order: version, name, description, authors, the default, minimum and
    // maximum tech level, the maximum attribute and skill defaults, and the data files.
    for (const char* line : {"2", "Fantasy", "Swords", "Me", "3", "0", "4", "14", "12", "A.DAT B.DAT"})
      file += std::string(line) + lineEnd;
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before LoadGenre opens it. Each round overwrites the one before.
    std::ofstream(Work() / "lines.GEN", std::ios::binary) << file;
    ASSERT_TRUE(LoadGenre("lines")) << lineEnd;
    EXPECT_EQ(Genre().genreName, "Fantasy");
    EXPECT_EQ(Genre().maximumTechLevel, 4);
    EXPECT_EQ(Genre().maximumSkillDefault, 12);
    EXPECT_EQ(GenreDataFiles(), "A.DAT B.DAT");
  }
  EXPECT_TRUE(Screen().empty());
}

// The name is cut to 30 characters before the extension is settled. The 26 letters and "0123" make
// 30, so in the last case ".GEN" is cut off and then appended again, giving the same file name as
// the case before it.
TEST_F(GenreTest, NamesAndTheSearchPlaces) {
  struct Case {
    const char* name;
    const char* argument;
    const char* fileName;  // the fixture fantasy.GEN copied under this name
    int place;             // 0 work, 1 parent, 2 program directory
  } cases[] = {
      {"extension appended", "fantasy", "fantasy.GEN", 0},
      {"extension kept, case ignored", "FANTASY.GEN", "fantasy.GEN", 0},
      {"found in the parent", "fantasy", "fantasy.GEN", 1},
      {"found in the program directory", "fantasy", "fantasy.GEN", 2},
      {"35 characters cut to 30", "abcdefghijklmnopqrstuvwxyz0123456789",
       "abcdefghijklmnopqrstuvwxyz0123.GEN", 0},
      {".GEN beyond 30 characters is cut off", "abcdefghijklmnopqrstuvwxyz0123.GEN",
       "abcdefghijklmnopqrstuvwxyz0123.GEN", 0},
  };
  for (const Case& c : cases) {
    // The order must match the numbers in Case::place.
    const fs::path places[] = {Work(), Parent(), Program()};
    Copy("fantasy.GEN", places[c.place], c.fileName);
    // Without a new record, "Fantasy" from the case before would satisfy the name check even if
    // nothing was loaded.
    ResetGenre();
    EXPECT_TRUE(LoadGenre(c.argument)) << c.name;
    EXPECT_EQ(Genre().genreName, "Fantasy") << c.name;
    // A copy left in the work directory would be found ahead of the ones placed later in the
    // parent or the program directory.
    fs::remove(places[c.place] / c.fileName);
  }
}

TEST_F(GenreTest, RejectsFilesThatAreNoGenreFileOfVersion2) {
  struct Case {
    const char* fixture;
    const char* message;
  } cases[] = {
      {"OLD.GEN", "The file \"OLD.GEN\" is out of date.  See QUORVINE.DOC."},
      {"NOTGENRE.GEN", "The file \"NOTGENRE.GEN\" does not appear to be a genre file."},
  };
  for (const Case& c : cases) {
    Copy(c.fixture, Work());
    // A new console for each case, so that Screen() holds one message and not those of earlier
    // rounds too.
    UseMemoryConsole(25);
    SetDiagnosticSink(&ScreenDiagnostics());
    SelectOutput(MainScreen());
    ResetGenre();
    // The stem drops ".GEN", so LoadGenre has to append it again.
    const std::string name = fs::path(c.fixture).stem().string();
    EXPECT_FALSE(LoadGenre(name)) << c.fixture;
    // The refusal stands below a blank row, unlike the range message in
    // OutOfRangeLimitIsReportedAndKept, which starts at row 0.
    EXPECT_EQ(Screen(), (std::vector<std::string>{"", c.message})) << c.fixture;
    EXPECT_EQ(Genre().genreName, "") << c.fixture;
  }
}

TEST_F(GenreTest, MissingGenreFileFails) {
  EXPECT_FALSE(LoadGenre("nosuch"));
  const std::vector<std::string> screen = Screen();
  ASSERT_FALSE(screen.empty());
  // rfind from position 0 tests for a prefix. The rest of the message depends on the random
  // scratch path, so it is not compared.
  EXPECT_EQ(screen[0].rfind("The file \"nosuch.GEN\" is not in this directory", 0), 0u)
      << screen[0];
}

// A limit out of range is a warning and no failure: 50 is reported against 0 to 40 and stored all
// the same, while 40, on the bound itself, passes without a message.
TEST_F(GenreTest, OutOfRangeLimitIsReportedAndKept) {
  Copy("wide.GEN", Work());
  ASSERT_TRUE(LoadGenre("wide"));
  EXPECT_EQ(Screen(), (std::vector<std::string>{
                          "The maximum skill default in the file wide.GEN is not in the valid "
                          "range 0 to 40"}));
  EXPECT_EQ(Genre().maximumSkillDefault, 50);
  EXPECT_EQ(Genre().maximumAttributeDefault, 40);
  EXPECT_EQ(Genre().genreName, "Wide");
}

// Loading fantasy first fills the limits with 3, 0, 4 and 14. An unreadable limit must fall back
// to the value of a new record, not keep the one from the file loaded before.
TEST_F(GenreTest, LimitWithoutANumberKeepsTheNewRecordValue) {
  Copy("fantasy.GEN", Work());
  Copy("blanks.GEN", Work());
  ASSERT_TRUE(LoadGenre("fantasy"));
  ASSERT_TRUE(LoadGenre("blanks"));
  EXPECT_EQ(Screen(), (std::vector<std::string>{
                          "The default tech level in the file blanks.GEN is not an unsigned number.",
                          "The minimum tech level in the file blanks.GEN is not an unsigned number.",
                          "The maximum tech level in the file blanks.GEN is not an unsigned number.",
                          "The maximum attribute default in the file blanks.GEN is not an unsigned "
                          "number.",
                      }));
  // The expected values come from a new record, so the test follows if the defaults change.
  const GenreRecord fresh;
  EXPECT_EQ(Genre().genreName, "Blank Limits");
  EXPECT_EQ(Genre().defaultTechLevel, fresh.defaultTechLevel);
  EXPECT_EQ(Genre().minimumTechLevel, fresh.minimumTechLevel);
  EXPECT_EQ(Genre().maximumTechLevel, fresh.maximumTechLevel);
  EXPECT_EQ(Genre().maximumAttributeDefault, fresh.maximumAttributeDefault);
  EXPECT_EQ(Genre().maximumSkillDefault, 12);
  EXPECT_EQ(GenreDataFiles(), "ONE.DAT TWO.DAT");
}

// The two budget lines are optional and keep "not given" apart from zero: "0" gives 0, while a
// missing or blank line gives no value and no message. 2147483648 is one more than an int32_t
// holds, so it is reported like a word.
TEST_F(GenreTest, BudgetLinesAfterTheDataFileLine) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;  // after the data-file line
    std::optional<int32_t> points, money;
    std::vector<std::string> screen;
  } cases[] = {
      {"none, as old genre files", {}, std::nullopt, std::nullopt, {}},
      {"both, the rest of a line ignored", {"100 starting points", "  15000 dollars"}, 100, 15000,
       {}},
      {"points only", {"150"}, 150, std::nullopt, {}},
      {"blank lines give none", {"", "   "}, std::nullopt, std::nullopt, {}},
      {"a DOS end-of-file mark gives none", {"\x1a"}, std::nullopt, std::nullopt, {}},
      {"no number",
       {"lots", "-5"},
       std::nullopt,
       std::nullopt,
       {"The starting points in the file budget.GEN is not an unsigned number.",
        "The starting money in the file budget.GEN is not an unsigned number."}},
      {"beyond a LONGINT", {"0", "2147483648"}, 0, std::nullopt,
       {"The starting money in the file budget.GEN is not an unsigned number."}},
  };
  for (const Case& c : cases) {
    std::string file = "2\r\nBudget\r\nd\r\na\r\n3\r\n0\r\n4\r\n14\r\n12\r\nA.DAT\r\n";
    for (const char* line : c.lines) file += std::string(line) + "\r\n";
    std::ofstream(Work() / "budget.GEN", std::ios::binary) << file;
    UseMemoryConsole(25);
    SelectOutput(MainScreen());
    // There is no ResetGenre in this loop. "points only" follows a case with 15000 dollars, so its
    // missing money also checks that a load starts from a new record.
    ASSERT_TRUE(LoadGenre("budget")) << c.name;
    EXPECT_EQ(Genre().startingPoints, c.points) << c.name;
    EXPECT_EQ(Genre().startingMoney, c.money) << c.name;
    EXPECT_EQ(Genre().maximumSkillDefault, 12) << c.name;
    EXPECT_EQ(GenreDataFiles(), "A.DAT") << c.name;
    EXPECT_EQ(Screen(), c.screen) << c.name;
  }
}

// The excess of a line is dropped and does not spill into the next field: 150 characters become 99
// and 1200 become 999, and the data files are still found on the tenth line.
TEST_F(GenreTest, TextsAreCutToTheirLengths) {
  const std::string longName(150, 'N');
  const std::string longFiles(1200, 'F');
  {
    std::FILE* file = std::fopen((Work() / "long.GEN").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "2\r\n%s\r\nd\r\na\r\n1\r\n1\r\n1\r\n1\r\n1\r\n%s\r\n", longName.c_str(),
                 longFiles.c_str());
    std::fclose(file);
  }
  ASSERT_TRUE(LoadGenre("long"));
  EXPECT_EQ(Genre().genreName, std::string(99, 'N'));
  EXPECT_EQ(GenreDataFiles(), std::string(999, 'F'));
}

// OLD is listed although LoadGenre refuses that file, so a name here does not mean that the genre
// loads. Plain byte order would put OLD before fantasy.
TEST_F(GenreTest, ShortListingTakesTheFirstPlaceWithGenres) {
  struct Case {
    const char* name;
    int place;
  } cases[] = {{"current directory", 0}, {"parent only", 1}, {"program directory only", 2}};
  for (const Case& c : cases) {
    const fs::path places[] = {Work(), Parent(), Program()};
    Copy("fantasy.GEN", places[c.place]);
    Copy("OLD.GEN", places[c.place]);
    UseMemoryConsole(25);
    SetDiagnosticSink(&ScreenDiagnostics());
    SelectOutput(MainScreen());
    ListGenres(false);
    EXPECT_EQ(Screen(), (std::vector<std::string>{Title(), "  fantasy  OLD"})) << c.name;
    fs::remove(places[c.place] / "fantasy.GEN");
    fs::remove(places[c.place] / "OLD.GEN");
  }
}

TEST_F(GenreTest, DetailsListEachLoadableGenre) {
  Copy("fantasy.GEN", Work());
  Copy("OLD.GEN", Work());
  Copy("wide.GEN", Work());
  // Answers the pause that ends the details; it has to be queued before the call.
  PushKeys(" ");
  ListGenres(true);
  const std::vector<std::string> screen = Screen();
  const std::vector<std::string> expected = {
      "Fantasy:  Swords and sorcery",
      "  Author(s): A. Writer,  TL: 3 (0 to 4)",
      "",
      "The file \"OLD.GEN\" is out of date.  See QUORVINE.DOC.",
      "The maximum skill default in the file wide.GEN is not in the valid range 0 to 40",
      "Wide:  Wide defaults",
      "  Author(s): B. Writer, C. Writer,  TL: 8 (7 to 9)",
  };
  ASSERT_GE(screen.size(), expected.size());
  // Compares the leading rows, leaving out what the closing pause prints. A message from a load
  // stands above its genre's own lines, and the refused OLD.GEN does not end the listing.
  EXPECT_EQ(std::vector<std::string>(screen.begin(), screen.begin() + expected.size()), expected);
}

// The first row has 77 characters; " with" would bring it to 82. The break therefore falls before
// that word, and the blank at the break is dropped.
TEST_F(GenreTest, ALongDescriptionBreaksAtABlank) {
  std::FILE* file = std::fopen((Work() / "long.GEN").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fprintf(file, "2\r\nSample Fantasy\r\nA world of swords and sorcery at the end "
                     "of the middle ages, with spells in eleven colleges.\r\na\r\n1\r\n0\r\n"
                     "2\r\n10\r\n10\r\nX.DAT\r\n");
  std::fclose(file);
  PushKeys(" ");
  ListGenres(true);
  const std::vector<std::string> screen = Screen();
  ASSERT_GE(screen.size(), 2u);
  EXPECT_EQ(screen[0],
            "Sample Fantasy:  A world of swords and sorcery at the end of the middle ages,");
  EXPECT_EQ(screen[1], "with spells in eleven colleges.");
}

TEST_F(GenreTest, DetailsPauseWhenTheScreenIsFull) {
  // 25 rows: a pause once more than 19 lines are counted, and none after it when none follow.
  for (int i = 0; i < 10; ++i) {
    std::FILE* file = std::fopen((Work() / ("g" + std::to_string(i) + ".GEN")).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "2\r\nGenre %d\r\nd\r\na\r\n1\r\n0\r\n2\r\n10\r\n10\r\nX.DAT\r\n", i);
    std::fclose(file);
  }
  // One key more than the single pause needs. The number of rows below the list, not the keys,
  // shows that there was one pause.
  PushKeys("  ");
  ListGenres(true);
  const std::vector<std::string> screen = Screen();
  ASSERT_GE(screen.size(), 20u);
  // Ten genres of two lines each fill rows 0 to 19, so the last one stands on rows 18 and 19,
  // followed by a single prompt row.
  EXPECT_EQ(screen[18], "Genre 9:  d");
  EXPECT_EQ(screen[19], "  Author(s): a,  TL: 1 (0 to 2)");
  EXPECT_EQ(std::count_if(screen.begin() + 20, screen.end(),
                          [](const std::string& row) { return !row.empty(); }),
            1);
}

// The first argument is taken as the genre and "hero" does not disturb it. Neither the listing nor
// the question appears.
TEST_F(GenreTest, ArgumentNamesTheGenreWithoutAsking) {
  Copy("fantasy.GEN", Work());
  Arguments({"fantasy", "hero"});
  EXPECT_EQ(ChooseGenre(), "BASIC.DAT MAGIC.DAT");
  EXPECT_EQ(Genre().genreName, "Fantasy");
  EXPECT_TRUE(Screen().empty());
}

TEST_F(GenreTest, UnknownArgumentFallsBackToTheQuestion) {
  Copy("fantasy.GEN", Work());
  Arguments({"nosuch"});
  PushKeys("fantasy\r");
  EXPECT_EQ(ChooseGenre(), "BASIC.DAT MAGIC.DAT");
  // The not-found message names the program directory and may wrap; the listing follows it.
  const std::vector<std::string> screen = Screen();
  ASSERT_GE(screen.size(), 5u);
  EXPECT_EQ(screen[0].rfind("The file \"nosuch.GEN\" is not in this directory", 0), 0u);
  // Counted from the end because the message above can take a varying number of rows. The size
  // check before it leaves room for these four and at least one message row.
  const std::vector<std::string> last(screen.end() - 4, screen.end());
  EXPECT_EQ(last, (std::vector<std::string>{
                      Title(), "  fantasy", "",
                      "Which one do you want to use (press ENTER for genre details)? fantasy"}));
}

// An empty answer is a request for details, not a choice, so ChooseGenre asks again. The keys are
// read in the order in which they are queued.
TEST_F(GenreTest, EnterShowsTheDetailsThenTheListingAgain) {
  Copy("fantasy.GEN", Work());
  Copy("wide.GEN", Work());
  PushKeys("\r");  // at the question
  PushKeys(" ");   // the details listing's pause
  PushKeys("wide\r");
  EXPECT_EQ(ChooseGenre(), "WIDE.DAT");
  const std::vector<std::string> screen = Screen();
  const std::string question = "Which one do you want to use (press ENTER for genre details)?";
  ASSERT_GE(screen.size(), 9u);
  EXPECT_EQ(screen[0], Title());
  EXPECT_EQ(screen[1], "  fantasy  wide");
  EXPECT_EQ(screen[2], "");
  EXPECT_EQ(screen[3], question);
  EXPECT_EQ(screen[4], "");
  EXPECT_EQ(screen[5], "Fantasy:  Swords and sorcery");
  EXPECT_EQ(screen[6], "  Author(s): A. Writer,  TL: 3 (0 to 4)");
  // After wide's range message and lines, the pause, a line end, the listing and the question.
  const auto title = std::find(screen.begin() + 7, screen.end(), Title());
  // The search began at row 7 to pass over the first title in row 0. These two checks keep
  // title[1] to title[3] inside the vector.
  ASSERT_NE(title, screen.end());
  ASSERT_LE(title + 4, screen.end());
  EXPECT_EQ(title[1], "  fantasy  wide");
  EXPECT_EQ(title[2], "");
  EXPECT_EQ(title[3], question + " wide");
  EXPECT_EQ(Genre().genreName, "Wide");
}

TEST_F(GenreTest, NoGenreAnywhereStops) {
  // The stop prints the last screen lines on standard output; the child sends it to stderr.
  const char* message = "There are no genres available\\.";
  // The statement runs in a child process, so neither the exit nor the redirected output touches
  // the test program. The redirection is needed because a death test matches its pattern against
  // standard error.
  EXPECT_EXIT((dup2(STDERR_FILENO, STDOUT_FILENO), ListGenres(false)),
              ::testing::ExitedWithCode(1), message);
  EXPECT_EXIT((dup2(STDERR_FILENO, STDOUT_FILENO), ListGenres(true)),
              ::testing::ExitedWithCode(1), message);
  EXPECT_EXIT((dup2(STDERR_FILENO, STDOUT_FILENO), ChooseGenre()), ::testing::ExitedWithCode(1),
              message);
}

}  // namespace
