// The grimoire: loading QUORVINE.GRI and the rows written for the character's spells.

#include <gmock/gmock.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sheet_b_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

// Checks how spell records are read from QUORVINE.GRI and set into the rows of the grimoire table.
// A test writes the file with WriteGrimoire, gives the character spells with Learn, and lets
// Section sort them and return what GrimoireSection wrote. Alerts are looked for in the inherited
// screens, which a test clears when it must tell one sheet's messages from the last one's. A
// grimoire once loaded is kept, so the test that goes through several bad files calls
// ResetGrimoire between them.
constexpr std::string_view missingAlert =
    "The grimoire file \"QUORVINE.GRI\" was not found, press any key";

// Drops the spaces at the start of each line so that fragments can be matched without the
// indentation: "  <tr>\n   <td>a b</td>\n" becomes "<tr>\n<td>a b</td>\n". Spaces further along a
// line stay, and so do the line breaks.
std::string Unindented(std::string_view text) {
  std::string result;
  bool lineStart = true;
  for (char ch : text) {
    if (lineStart && ch == ' ') continue;
    lineStart = ch == '\n';
    result.push_back(ch);
  }
  return result;
}

// Builds one record as six lines in file order, each ended by CR LF. The views carry their
// lengths, so a field may hold a NUL and still be written whole.
std::string Record(std::string_view name, std::string_view page, std::string_view time,
                   std::string_view duration, std::string_view cost, std::string_view notes) {
  std::string text;
  for (std::string_view line : {name, page, time, duration, cost, notes})
    text.append(line).append("\r\n");
  return text;
}

// Runs every test in a directory of its own whose grimoire the test writes; the support-file
// search finds nothing in its parent or in the program directory.
class GrimoireTest : public SheetSectionTest {
 protected:
  void SetUp() override {
    SheetSectionTest::SetUp();
    // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
    // pointer to the literal.
    char pattern[] = "/tmp/quorvine-grimoire-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root / "sheet");
    fs::create_directories(root / "program");
    char current[PATH_MAX];
    ASSERT_NE(getcwd(current, sizeof current), nullptr);
    previousDirectory = current;
    // The value is copied into a string before setenv below, which may invalidate the pointer from
    // getenv.
    if (const char* dir = std::getenv("QUORVINE_DIR"); dir != nullptr) previousProgramDir = dir;
    setenv("QUORVINE_DIR", (root / "program").string().append("/").c_str(), 1);
    ASSERT_EQ(chdir((root / "sheet").c_str()), 0);
  }
  void TearDown() override {
    // Leaves the test's directory before it is deleted. The name is empty only when SetUp stopped
    // before storing it, and then the directory was not changed either.
    if (!previousDirectory.empty()) {
      EXPECT_EQ(chdir(previousDirectory.c_str()), 0);
    }
    if (previousProgramDir.empty()) {
      unsetenv("QUORVINE_DIR");
    } else {
      setenv("QUORVINE_DIR", previousProgramDir.c_str(), 1);
    }
    // The error_code overload does not throw for file system errors, so a failed clean-up cannot
    // end the test with an exception.
    std::error_code ignored;
    fs::remove_all(root, ignored);
    SheetSectionTest::TearDown();
  }

  // Binary mode keeps CR, NUL and other bytes exactly as the test gives them. The stream closes on
  // return, so the text is on disk before Section reads it.
  void WriteGrimoire(std::string_view text) {
    std::ofstream file(root / "sheet" / "QUORVINE.GRI", std::ios::binary | std::ios::trunc);
    file << text;
  }
  // Spends one point on each spell. With IQ 10 that gives Fireball the skill 8 expected in the
  // tests below; the two points spent on Ignite Fire in the first test give 9.
  void Learn(std::initializer_list<std::string_view> spells) {
    SetAttribute(2, 10);  // IQ
    for (std::string_view spell : spells) Buy(spell, SymbolKind::spell, 1.0f);
  }
  // Sorts before writing, so the order in which a test learns its spells does not decide the order
  // of the rows: Purify Air, learned last in one test, still gets its own college heading.
  std::string Section() {
    SortTaken(SymbolKind::spell);
    sheet::GrimoireSection();
    return Written();
  }
  // Looks through all the screens held since the last clear, so an alert from an earlier sheet
  // also counts unless the test clears them in between.
  bool AlertShown(std::string_view text) const {
    for (const std::string& screen : screens)
      if (screen.find(text) != std::string::npos) return true;
    return false;
  }

  fs::path root;
  std::string previousDirectory;
  std::string previousProgramDir;
};

// One record has CR LF line ends and padded fields, the other plain LF; the padding must be gone
// and &, < and > escaped. Purify Air has no record and so gets a name cell alone, without even its
// skill. The markedStart rows alternate and begin anew under each college: Purify Air and Fireball
// have the class, Ignite Fire does not.
TEST_F(GrimoireTest, WritesEachSpellUnderItsCollegeWithItsRecord) {
  WriteGrimoire(Record("  Fireball  ", " SF 31", "1 to 3 seconds", "Instant", "1 to 3",
                       "Missile; roll vs DX & hit <range>") +
                "Ignite Fire\nSF 30\n1 second\n1 second\n1 to 4\nSets fire\n");
  Learn({"Purify Air", "Fireball"});
  Buy("Ignite Fire", SymbolKind::spell, 2.0f);
  EXPECT_EQ(Section(),
            "<hr class=\"pagebreakhere\"/><table class=\"grimoire\" width=\"100%\">\n"
            " <colgroup>\n"
            "  <col/>\n"
            "  <col width=\"1%\"/>\n"
            "  <col width=\"1%\"/>\n"
            "  <col width=\"15%\"/>\n"
            "  <col width=\"15%\"/>\n"
            "  <col width=\"15%\"/>\n"
            "  <col/>\n"
            " </colgroup>\n"
            " <tbody>\n"
            "  <tr>\n"
            "   <th align=\"center\" colspan=\"6\" class=\"grouphead\">GRIMOIRE</th>\n"
            "  </tr>\n"
            "  <tr>\n"
            "   <th align=\"left\" class=\"grouphead\">Spell name</th>\n"
            "   <th align=\"center\" class=\"grouphead\">Skill</th>\n"
            "   <th align=\"center\" class=\"grouphead\">Page</th>\n"
            "   <th align=\"center\" class=\"grouphead\">Time</th>\n"
            "   <th align=\"center\" class=\"grouphead\">Duration</th>\n"
            "   <th align=\"center\" class=\"grouphead\">Cost</th>\n"
            "   <th align=\"left\" class=\"grouphead\">Notes</th>\n"
            "  </tr>\n"
            "  <tr>\n"
            "   <th align=\"center\" colspan=\"6\">Air</th>\n"
            "  </tr>\n"
            "  <tr class=\"markedStart\">\n"
            "   <td class=\"markedStart\">Purify Air</td>\n"
            "  </tr>\n"
            "  <tr>\n"
            "   <th align=\"center\" colspan=\"6\">Fire</th>\n"
            "  </tr>\n"
            "  <tr class=\"markedStart\">\n"
            "   <td class=\"markedStart\">Fireball</td>\n"
            "   <td class=\"markedStart\">8</td>\n"
            "   <td align=\"center\" class=\"markedStart\">SF 31</td>\n"
            "   <td align=\"center\" class=\"markedStart\">1 to 3 seconds</td>\n"
            "   <td align=\"center\" class=\"markedStart\">Instant</td>\n"
            "   <td align=\"center\" class=\"markedStart\">1 to 3</td>\n"
            "   <td class=\"markedStart\">Missile; roll vs DX &amp; hit &lt;range&gt;</td>\n"
            "  </tr>\n"
            "  <tr>\n"
            "   <td>Ignite Fire</td>\n"
            "   <td>9</td>\n"
            "   <td align=\"center\">SF 30</td>\n"
            "   <td align=\"center\">1 second</td>\n"
            "   <td align=\"center\">1 second</td>\n"
            "   <td align=\"center\">1 to 4</td>\n"
            "   <td>Sets fire</td>\n"
            "  </tr>\n"
            " </tbody>\n"
            "</table>\n");
  EXPECT_TRUE(screens.empty());
}

// No grimoire is written here, so any look for the file would raise the missing-file alert; the
// empty screens prove that there was none.
TEST_F(GrimoireTest, NoSpellsNoGrimoireAndNoLookForTheFile) {
  Learn({});
  EXPECT_EQ(Section(), "");
  EXPECT_TRUE(screens.empty());
}

TEST_F(GrimoireTest, MissingFileIsReportedOnEverySheetUntilFound) {
  Learn({"Fireball"});
  // One key for each of the two alerts expected below. The later sections find the file and need
  // none.
  PushKeys("  ");
  EXPECT_EQ(Section(), "");
  EXPECT_TRUE(AlertShown(missingAlert));
  // Without this the second check would be met by the alert of the first sheet.
  screens.clear();
  EXPECT_EQ(Section(), "");
  EXPECT_TRUE(AlertShown(missingAlert));

  // Found once, the grimoire is kept: a later change to the file has no effect.
  WriteGrimoire(Record("Fireball", "p1", "t", "d", "c", "first"));
  EXPECT_THAT(Section(), HasSubstr(">first</td>"));
  WriteGrimoire(Record("Fireball", "p1", "t", "d", "c", "second"));
  EXPECT_THAT(Section(), HasSubstr(">first</td>"));
}

// Records go by their first character; the search stops at the first later one.
TEST_F(GrimoireTest, RecordsAreFoundOnlyInFirstCharacterOrder) {
  struct Case {
    const char* spell;
    bool found;
  };
  WriteGrimoire(Record("Apportation", "p", "t", "d", "c", "n") +
                Record("Flame Jet", "p", "t", "d", "c", "n") +
                Record("Fireball", "p", "t", "d", "c", "n") +
                Record("Create Fire", "p", "t", "d", "c", "n") +
                Record("ignite fire", "p", "t", "d", "c", "n"));
  const Case cases[] = {{"Fireball", true}, {"Flame Jet", true}, {"Create Fire", false},
                        {"Ignite Fire", false}};
  Learn({"Fireball", "Flame Jet", "Create Fire", "Ignite Fire"});
  std::string section = Unindented(Section());
  for (const Case& test : cases) {
    // A name cell followed at once by the end of the row marks a spell without a record, so not
    // finding this text means that the record was found.
    std::string alone = std::string(">") + test.spell + "</td>\n</tr>\n";
    EXPECT_EQ(section.find(alone) == std::string::npos, test.found) << test.spell;
    // Makes sure the row exists at all; a spell missing from the table would otherwise pass as
    // found.
    EXPECT_THAT(section, HasSubstr(std::string(">") + test.spell + "</td>\n")) << test.spell;
  }
}

// The name Purify Air comes after F and I, so the order of first characters would not hide it: its
// bare row shows that the incomplete record was dropped, while the two complete ones before it
// stay in use.
TEST_F(GrimoireTest, ARecordCutShortIsDroppedWithoutAMessage) {
  // Thirteen lines: two records and a lone name line.
  WriteGrimoire(Record("Fireball", "p", "t", "d", "c", "n") +
                Record("Ignite Fire", "p", "t", "d", "c", "n") + "Purify Air\r\n");
  Learn({"Fireball", "Ignite Fire", "Purify Air"});
  std::string section = Unindented(Section());
  EXPECT_TRUE(screens.empty());
  EXPECT_THAT(section, HasSubstr("<td class=\"markedStart\">Purify Air</td>\n</tr>\n"));
  EXPECT_THAT(section, HasSubstr("<td class=\"markedStart\">Fireball</td>\n"
                                 "<td class=\"markedStart\">8</td>\n"));
  EXPECT_THAT(section, HasSubstr("<td>Ignite Fire</td>\n<td>8</td>\n"));
}

TEST_F(GrimoireTest, AFileWithoutLineBreakAtTheEndKeepsItsLastRecord) {
  std::string text = Record("Fireball", "p", "t", "d", "c", "last notes");
  // Takes off the final CR LF, leaving the sixth line to be ended by the end of the file.
  text.resize(text.size() - 2);
  WriteGrimoire(text);
  Learn({"Fireball"});
  EXPECT_THAT(Section(), HasSubstr("<td class=\"markedStart\">last notes</td>"));
  EXPECT_TRUE(screens.empty());
}

// A file without one complete record is tried again, with its message, by every sheet.
TEST_F(GrimoireTest, FilesWithoutACompleteRecordGiveAMessageAndNoGrimoire) {
  struct Case {
    const char* name;
    std::string text;
    const char* alert;
  };
  // A record needs six lines and none of these files has that many. The three blank lines are too
  // few, and the 1005 binary bytes, cut at 300, make four lines.
  const Case cases[] = {
      {"empty", "", "holds no spell record"},
      {"blank lines only", "\r\n\r\n\r\n", "holds no spell record"},
      {"binary without line breaks", std::string(1000, '\x01') + std::string(5, '\0'),
       "holds no spell record"},
  };
  Learn({"Fireball"});
  for (const Case& test : cases) {
    // Drops what an earlier case may have left, so that each case is read from its own file.
    sheet::ResetGrimoire();
    screens.clear();
    WriteGrimoire(test.text);
    // The second pass runs without a reset: had the failed load been remembered, the alert would
    // not come again.
    for (int sheet = 1; sheet <= 2; ++sheet) {
      screens.clear();
      PushKeys(" ");
      EXPECT_EQ(Section(), "") << test.name;
      EXPECT_TRUE(AlertShown(test.alert)) << test.name << " sheet " << sheet;
    }
  }
}

TEST_F(GrimoireTest, LongLinesAreCutAt300AndGoOnAsTheNextLine) {
  // Exactly 300 characters fit in one line. If the line break after them counted as an empty line,
  // all the following records would shift by one line.
  std::string exactly(300, 'n');
  // The cut leaves "Ignite Fire" as a line of its own. With the five short lines written after it,
  // the file has 18 lines, or three records.
  std::string longer = std::string(300, 'm') + "Ignite Fire";
  WriteGrimoire(Record("Fireball", "p", "t", "d", "c", exactly) +
                Record("Flame Jet", "p", "t", "d", "c", longer) + "p\r\nt\r\nd\r\nc\r\nn\r\n");
  Learn({"Fireball", "Flame Jet", "Ignite Fire"});
  std::string section = Unindented(Section());
  EXPECT_TRUE(screens.empty());
  EXPECT_THAT(section, HasSubstr("<td class=\"markedStart\">" + exactly + "</td>\n"));
  EXPECT_THAT(section, HasSubstr("<td>" + std::string(300, 'm') + "</td>\n"));
  // The rest of the long line became the name line of a record of its own.
  EXPECT_THAT(section, HasSubstr("<td class=\"markedStart\">Ignite Fire</td>\n"
                                 "<td class=\"markedStart\">8</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">p</td>\n"));
}

// If only LF ended a line, the whole text would be one line, too little for a record, and the row
// would have no page cell.
TEST_F(GrimoireTest, ALoneReturnEndsALine) {
  WriteGrimoire("Fireball\rp. 8\r1 sec\rinstant\r2\rhot\r");
  Learn({"Fireball"});
  EXPECT_THAT(Unindented(Section()), HasSubstr("<td align=\"center\" class=\"markedStart\">p. 8</td>\n"));
}

TEST_F(GrimoireTest, NulEndsALineAndOtherBytesAreTheirScreenCharacters) {
  // The length 13 keeps the NUL and the four letters after it in the string. The page cell
  // expected below also shows that "junk" is discarded up to the line break and does not become
  // the next line. The byte E9 is the screen's Θ.
  WriteGrimoire(Record(std::string("Fireball\0junk", 13), "p\xE9", "t", "d", "c", "n"));
  Learn({"Fireball"});
  std::string section = Unindented(Section());
  EXPECT_THAT(section, HasSubstr("<td class=\"markedStart\">Fireball</td>\n"
                                 "<td class=\"markedStart\">8</td>\n"
                                 "<td align=\"center\" class=\"markedStart\">p\u0398</td>\n"));
}

}  // namespace
