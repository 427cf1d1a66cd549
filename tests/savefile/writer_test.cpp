// The save, template and XML files as written.

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include "character/equipment.h"
#include "savefile/savefile.h"
#include "support.h"
#include "wio/wio.h"

namespace {

// Holds an ampersand and angle brackets, so the export has to escape item comments too.
char luckComment[commentCapacity] = "Lucky & <bold>";

// Builds one full character for the tests that compare whole files with robin.SAV and robin.SVX. A
// change to BuildRobin therefore needs the same change in both fixtures.
class WriterTest : public SaveFileTest {
 protected:
  // Sir Robin with an item of every kind, modifiers, a comment, a weapon and personal texts.
  void BuildRobin() {
    SetFieldText(c().namePrefix, "Sir");
    SetFieldText(c().name, "Robin the Brave");
    SetFieldText(c().nameSuffix, "of Camelot");
    SetFieldText(c().playerName, "Eric");
    const int16_t attributes[4] = {12, 11, 10, 9};
    for (int i = 0; i < 4; ++i) c().attributes[i] = attributes[i];
    Take(Find("Luck", SymbolKind::advantage), 0, 1);
    // The comment can be set only after Take, which makes the taken item that FindTaken returns.
    FindTaken(Find("Luck", SymbolKind::advantage), SymbolKind::advantage)->comment = luckComment;
    Take(Find("Toughness", SymbolKind::advantage), 0, 2);
    AttachModifier(FindTaken(Find("Toughness", SymbolKind::advantage), SymbolKind::advantage),
                   Find("Cheap", SymbolKind::modifier));
    Take(Find("Greed", SymbolKind::disadvantage), 0, 1);
    Take(Find("Hums", SymbolKind::quirk), 0, 1);
    Take(Find("Knife", SymbolKind::skill), 0, 0, 0, 0.0f, 2.0f);
    Take(Find("Broadsword", SymbolKind::skill), 0, 0, 0, 0.0f, 4.0f);
    Take(Find("Ignite", SymbolKind::spell), 0, 0, 0, 0.0f, 1.0f);
    Take(Find("Rope", SymbolKind::equipment), 3);
    Symbol* sword = Find("Broadsword", SymbolKind::equipment);
    Take(sword, 1);
    SetCarried(sword, 'c', 0);
    SetCarried(sword, 0, 'a');
    TakenItem* swordItem = FindTaken(sword, SymbolKind::equipment);
    AttachModifier(swordItem, Find("Cheap", SymbolKind::modifier));
    AttachModifier(swordItem, Find("Fine", SymbolKind::modifier));
    Take(Find("Soldier", SymbolKind::package), 1);
    SetFieldText(c().appearance[appearanceHeight], "5'9\"");
    SetFieldText(c().appearance[appearanceHairColor], "Brown");
    SetFieldText(c().appearance[appearanceMiscellaneous], "Scar <left> & \"mark\"");
    SetFieldText(c().background, "Born in a barn.");
    // The items were taken in no particular order, for example Knife before Broadsword. Sorting
    // fixes the order that the fixtures expect.
    for (SymbolKind kind : {SymbolKind::advantage, SymbolKind::disadvantage, SymbolKind::quirk,
                            SymbolKind::skill, SymbolKind::spell, SymbolKind::equipment,
                            SymbolKind::package})
      SortTaken(kind);
  }
  // Saves with a key for the closing note, remembering whether the note was shown.
  bool Save(bool asTemplate) {
    noteShown_ = false;
    // The screen is examined whenever the program waits for a key, because the note need not be
    // there any more once SaveCharacter returns. The flag keeps an earlier sighting when a later
    // wait shows something else.
    SetKeyWaitHook([this] { noteShown_ = noteShown_ || ScreenShows("Character saved to disk"); });
    PushKeys(" ");
    bool saved = SaveCharacter(asTemplate);
    // The hook holds a pointer to this fixture, so it is removed before the fixture can go away.
    SetKeyWaitHook({});
    return saved;
  }
  bool noteShown_ = false;
};

// The name is cut to eight characters first, then blanks, slashes and control characters become
// underscores: "../../etc/passwd" is cut to "../../et" and gives ".._.._et". The cut counts code
// page characters, not UTF-8 bytes, so the last case keeps eight letters although they take ten
// bytes.
TEST(SaveFileNameTest, CutsToEightAndKeepsFilesInTheDirectory) {
  struct Case {
    const char* label;
    // A std::string rather than a C string, because the case with an embedded NUL must keep the
    // character after it.
    std::string name;
    const char* extension;
    const char* expected;
  } cases[] = {
      {"long name with blanks", "Sir Robin the Brave", "SAV", "Sir_Robi.SAV"},
      {"short name", "Bob", "SAV", "Bob.SAV"},
      {"template", "Bob", "TPL", "Bob.TPL"},
      {"slashes", "../../etc/passwd", "SVX", ".._.._et.SVX"},
      {"embedded NUL", std::string("A\0B", 3), "SAV", "A_B.SAV"},
      {"control characters", "B\ax\x1b[2J\x7f", "SAV", "B_x_[2J_.SAV"},
      {"other characters untouched", "O'Hara.x", "SAV", "O'Hara.x.SAV"},
      // Eight characters of the code page, written in UTF-8.
      {"code page letters", "Jos\x82 Fa\xa4" "ez", "SAV", "Jos\xc3\xa9_Fa\xc3\xb1.SAV"},
  };
  for (const Case& test : cases)
    EXPECT_EQ(SaveFileName(test.name, test.extension), test.expected) << test.label;
}

TEST_F(WriterTest, SaveAndExportMatchTheExpectedBytes) {
  BuildRobin();
  ASSERT_TRUE(Save(false));
  EXPECT_TRUE(noteShown_);
  // The file is named after the name field alone: "Robin the Brave" is cut to "Robin th", and the
  // prefix "Sir" plays no part.
  EXPECT_EQ(ReadFile("Robin_th.SAV"), Fixture("robin.SAV"));
  EXPECT_EQ(ReadFile("Robin_th.SVX"), Fixture("robin.SVX"));
}

TEST_F(WriterTest, TemplateIsWrittenLikeASaveFile) {
  BuildRobin();
  ASSERT_TRUE(Save(true));
  // A template is compared with the save file's own fixture, since the two differ in the extension
  // and not in the contents.
  EXPECT_EQ(ReadFile("Robin_th.TPL"), Fixture("robin.SAV"));
  EXPECT_FALSE(std::filesystem::exists("Robin_th.SAV"));
  EXPECT_EQ(ReadFile("Robin_th.SVX"), Fixture("robin.SVX"));
}

TEST_F(WriterTest, EmptyCharacterHasHeadThenPersonalLines) {
  SetFieldText(c().name, "Bob");
  ASSERT_TRUE(Save(false));
  // The date is the creation date, not the day of saving. After the four attributes come seven
  // empty personal lines and an empty background line, written although there is nothing in them.
  EXPECT_EQ(ReadFile("Bob.SAV"),
            Lines({"QUORVINE 11", "Fantasy", "", "Bob", "", "None", "01/03/05", "10", "10", "10",
                   "10", "P", "P", "P", "P", "P", "P", "P", "B"}));
  const std::string xml = ReadFile("Bob.SVX");
  // The first of the eight line ends closes the line before, so seven blank lines precede the
  // appearance. The search text runs to the closing tag and thus pins the whole end of the export.
  EXPECT_NE(xml.find("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n <appearance>\r\n\r\n </appearance>\r\n"
                     " <background></background>\r\n</GURPSCharacter>\r\n"),
            std::string::npos);
}

TEST_F(WriterTest, MarkupCharactersAreEscapedInTheExportOnly) {
  BuildRobin();
  // The name has nine characters, so the file name loses the final angle bracket. SaveFileName
  // works out the name here instead of a literal.
  SetFieldText(c().name, "A&B <\"C\">");
  SetFieldText(c().playerName, "O'Brien & <Sons>");
  ASSERT_TRUE(Save(false));
  const std::string file = SaveFileName("A&B <\"C\">", "SVX");
  EXPECT_NE(ReadFile(file).find(" <name>A&amp;B &lt;&quot;C&quot;&gt;</name>\r\n"),
            std::string::npos);
  // The apostrophe stays as it is, while the ampersand and the angle brackets are replaced.
  EXPECT_NE(ReadFile(file).find(" <playerName>O'Brien &amp; &lt;Sons&gt;</playerName>\r\n"),
            std::string::npos);
  EXPECT_NE(ReadFile(SaveFileName("A&B <\"C\">", "SAV")).find("\r\nA&B <\"C\">\r\n"),
            std::string::npos);
  // The single quotes keep the shell from acting on the ampersand, the angle bracket and the
  // double quotes in the file name. They would not hold for a name with an apostrophe.
  const std::string command = "xmllint --noout '" + file + "' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(WriterTest, CodePageBytesAndControlsAreUtf8InTheExportAndBytesInTheSaveFile) {
  // The first eight characters end with the square bracket. The blank and the two control
  // characters among them give the three underscores in the file names below.
  const std::string name = "Jos\x82 \x01\x1b]0;x\x07";
  SetFieldText(c().name, name);
  SetFieldText(c().background, "Caf\x82 \xe9t\xe9");
  ASSERT_TRUE(Save(false));
  const std::string xml = ReadFile("Jos\xc3\xa9___].SVX");
  // XML 1.0 does not allow these control characters, not even as references, so the export holds
  // the symbols that the code page draws for them.
  EXPECT_NE(xml.find(" <name>Jos\u00e9 \u263a\u2190]0;x\u2022</name>\r\n"), std::string::npos);
  // Byte 82 is the accented e in this code page, while byte E9 is a Greek theta. Reading the text
  // as Latin-1 would turn E9 into the accented e and fail here.
  EXPECT_NE(xml.find(" <background>Caf\u00e9 \u0398t\u0398</background>\r\n"),
            std::string::npos);
  EXPECT_NE(ReadFile("Jos\xc3\xa9___].SAV").find("\r\n" + name + "\r\n"), std::string::npos);
  const std::string command = "xmllint --noout 'Jos\xc3\xa9___].SVX' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

// Save files kept elsewhere and linked in stay linked; the files they point to are saved.
TEST_F(WriterTest, LinkedSaveAndExportFilesAreWrittenThroughTheLinks) {
  namespace fs = std::filesystem;
  BuildRobin();
  fs::create_directory("kept");
  WriteFile("kept/Robin_th.SAV", "old");
  // A relative target is resolved from the directory of the link, so both links lead into "kept".
  fs::create_symlink("kept/Robin_th.SAV", "Robin_th.SAV");
  fs::create_symlink("kept/Robin_th.SVX", "Robin_th.SVX");  // points nowhere yet
  ASSERT_TRUE(Save(false));
  EXPECT_TRUE(noteShown_);
  // is_symlink looks at the link itself. It would be false if the save had put a regular file in
  // the place of the link.
  for (const char* link : {"Robin_th.SAV", "Robin_th.SVX"}) EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile("kept/Robin_th.SAV"), Fixture("robin.SAV"));
  EXPECT_EQ(ReadFile("kept/Robin_th.SVX"), Fixture("robin.SVX"));
}

// A save under the UTF-8 name takes the place of the file an earlier version named in the code
// page, as it would have replaced that file; another character's file stays.
TEST_F(WriterTest, ASaveReplacesTheFileNamedInTheCodePage) {
  struct Case {
    // The character name stored in the old file decides: the same name marks it as this
    // character's file, a longer one as someone else's.
    const char* stored;
    bool removed;
  } cases[] = {{"Jos\x82", true}, {"Jos\x82 the Elder", false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.stored);
    WriteFile("Jos\x82.SAV", Lines({"QUORVINE 11", "Fantasy", "", test.stored, "", "", "01/01/01"}));
    WriteFile("Jos\x82.SVX", "<GURPSCharacter/>");
    // Clears what the previous case saved, so each case starts with just the files named in the
    // code page.
    std::filesystem::remove("Jos\xc3\xa9.SAV");
    ForgetKnownSaveFiles();
    SetFieldText(c().name, "Jos\x82");
    PushKeys("y ");
    ASSERT_TRUE(SaveCharacter(false));
    EXPECT_NE(ReadFile("Jos\xc3\xa9.SAV").find("\r\nJos\x82\r\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists("Jos\xc3\xa9.SVX"));
    EXPECT_EQ(std::filesystem::exists("Jos\x82.SAV"), !test.removed);
    // The old export shares the fate of the old save file, whatever the export itself contains.
    EXPECT_EQ(std::filesystem::exists("Jos\x82.SVX"), !test.removed);
    ResetWio();
  }
}

// Save files are named by 8 characters of the name, so two characters can share one.
TEST_F(WriterTest, AFileOfAnotherCharacterIsReplacedOnlyWhenTheUserSaysSo) {
  // Ironwood and Ironfist both give Brom_Iro.SAV. The last case differs from the current name only
  // in upper and lower case, which counts as the same character, so no question comes and one key
  // is enough.
  struct Case {
    const char* stored;
    const char* keys;  // answer to the question, then the note or alert
    bool asked, saved;
  } cases[] = {{"Brom Ironfist", "n ", true, false},
               {"Brom Ironfist", "Y ", true, true},
               {"brom IRONWOOD", " ", false, true}};
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.stored) + " " + test.keys);
    const std::string old = Lines({"QUORVINE 11", "Fantasy", "", test.stored, "", "", "01/01/01"});
    WriteFile("Brom_Iro.SAV", old);
    ForgetKnownSaveFiles();  // each case as a program that has not saved the file yet
    SetFieldText(c().name, "Brom Ironwood");
    bool asked = false, declined = false;
    SetKeyWaitHook([&] {
      asked = asked ||
              ScreenShows("Brom_Iro.SAV holds the character Brom Ironfist. Replace it (y/n)?");
      // The note wraps in its window.
      declined = declined ||
                 (ScreenShows("Brom Ironwood was not saved: Brom_Iro.SAV holds Brom Ironfist. R renames this") &&
                  ScreenShows(" character."));
    });
    PushKeys(test.keys);
    EXPECT_EQ(SaveCharacter(false), test.saved);
    SetKeyWaitHook({});
    EXPECT_EQ(asked, test.asked);
    // The message that nothing was saved belongs to a refused question alone; it must not appear
    // after a yes or when nothing was asked.
    EXPECT_EQ(declined, test.asked && !test.saved);
    EXPECT_EQ(ReadFile("Brom_Iro.SAV") == old, !test.saved);
    ResetWio();
  }
}

// Two copies of the program with one character: the later save asks before it replaces what
// the other one saved since this one loaded or saved the file.
TEST_F(WriterTest, AFileWrittenByAnotherProgramSinceItWasLoadedIsReplacedOnlyWhenTheUserSaysSo) {
  // Records the questions and answers them with one key.
  class Answerer : public FixedAnswerer {
   public:
    using FixedAnswerer::FixedAnswerer;
    // Keeps the text of the question and leaves the answer to the base class, so a test can check
    // both whether and what was asked.
    char AskKey(std::string_view question) override {
      questions.emplace_back(question);
      return FixedAnswerer::AskKey(question);
    }
    std::vector<std::string> questions;
  };
  const std::vector<std::string> question = {
      "Robin.SAV was changed by another program since it was loaded. Replace it (y/n)?"};
  // Both texts hold the character Robin, so the question about a different character cannot come
  // up here. They differ in a quirk and the background.
  const std::string loaded = Head() + Lines({"P", "P", "P", "P", "P", "P", "P", "B"});
  const std::string other = Head() + Lines({"q     1      0 Hums", "P", "P", "P", "P", "P", "P",
                                            "P", "BSaved elsewhere"});
  struct Case {
    const char* label;
    // Without a value the file is left alone. The case that writes the same bytes again shows that
    // the contents decide, not the mere fact of a write.
    std::optional<std::string> meanwhile;  // what the other program leaves in the file
    char answer;
    bool asked, saved;
  } cases[] = {{"untouched", std::nullopt, 'y', false, true},
               {"the same bytes written again", loaded, 'y', false, true},
               {"another state of the character, kept", other, 'n', true, false},
               {"another state of the character, replaced", other, 'y', true, true}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.label);
    WriteFile("Robin.SAV", loaded);
    ASSERT_TRUE(Load("Robin"));
    // Changes the character in memory, so a successful save differs from both prepared texts.
    SetFieldText(c().background, "Changed here");
    if (test.meanwhile) WriteFile("Robin.SAV", *test.meanwhile);
    Answerer answerer(test.answer);
    SetRulesDialogue(&answerer);
    // One key for each of the two saves below. The question takes none of them, because the
    // answerer replies to it.
    PushKeys("  ");
    EXPECT_EQ(SaveCharacter(false), test.saved);
    EXPECT_EQ(answerer.questions, test.asked ? question : std::vector<std::string>{});
    // The value is read only when the save was refused, and the one such case has it set.
    EXPECT_EQ(ReadFile("Robin.SAV"), test.saved ? CharacterSaveText() : *test.meanwhile);
    // What this program saved is the file it knows from then on; a file it kept still asks.
    answerer.questions.clear();
    EXPECT_EQ(SaveCharacter(false), test.saved);
    EXPECT_EQ(answerer.questions.size(), test.saved ? 0u : 1u);
    // The answerer ends with this pass of the loop, so the program must not keep a pointer to it.
    SetRulesDialogue(nullptr);
    ResetWio();
  }
}

TEST_F(WriterTest, AReadOnlySaveFileIsNotReplaced) {
  SetFieldText(c().name, "Bob");
  WriteFile("Bob.SAV", "kept");
  // Renaming a new file over this one would need write permission on the directory only, so the
  // mode of the file does not stop every way of replacing it. The program has to refuse by itself.
  std::filesystem::permissions("Bob.SAV", std::filesystem::perms(0444));
  bool alertShown = false;
  SetKeyWaitHook([&] { alertShown = alertShown || ScreenShows("Could not write Bob.SAV: read-only"); });
  PushKeys(" ");
  EXPECT_FALSE(SaveCharacter(false));
  SetKeyWaitHook({});
  EXPECT_TRUE(alertShown);
  EXPECT_EQ(ReadFile("Bob.SAV"), "kept");
  EXPECT_FALSE(std::filesystem::exists("Bob.SVX")) << "the export is not written alone";
}

TEST_F(WriterTest, RecoveryFileHoldsTheSaveFileAndGoesWithTheNextSave) {
  BuildRobin();
  ASSERT_TRUE(WriteRecoveryFile());
  EXPECT_EQ(ReadFile("Robin_th.RCV"), Fixture("robin.SAV"));
  EXPECT_FALSE(std::filesystem::exists("Robin_th.SAV"));
  std::optional<RecoveredCopy> copy = FindRecoveredCopy("Robin the Brave");
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(copy->path, "Robin_th.RCV");
  EXPECT_EQ(copy->name, "Robin the Brave");
  // Only the length of the date and time is compared, 14 characters as in the sample.
  EXPECT_EQ(copy->date.size(), std::string("12/31/99 23:59").size());
  // Another character of the same 8 letters does not see it, nor remove it by saving.
  SetFieldText(c().name, "Robin thy Bold");
  EXPECT_FALSE(FindRecoveredCopy("Robin thy Bold").has_value());
  RemoveRecoveryFile("Robin thy Bold");
  EXPECT_TRUE(std::filesystem::exists("Robin_th.RCV"));
  // The recovery file goes only with a save of its own character, so the name is set back first.
  SetFieldText(c().name, "Robin the Brave");
  ASSERT_TRUE(Save(false));
  EXPECT_FALSE(std::filesystem::exists("Robin_th.RCV"));
}

TEST_F(WriterTest, ReplacesACaseVariantOfTheFileName) {
  WriteFile("bob.sav", "old");
  SetFieldText(c().name, "Bob");
  ASSERT_TRUE(Save(false));
  // The existing file keeps its spelling and receives the new contents, instead of a second file
  // appearing beside it. The check relies on a file system that tells upper from lower case.
  EXPECT_FALSE(std::filesystem::exists("Bob.SAV"));
  EXPECT_EQ(ReadFile("bob.sav").substr(0, 11), "QUORVINE 11");
}

// A file that cannot be written leaves the old one, reports why and keeps the note back.
TEST_F(WriterTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
  SetFieldText(c().name, "Bob");
  // Written before the limit is lowered, since these 17 bytes would not fit under the 16 allowed
  // later.
  WriteFile("Bob.SAV", "previous contents");
  // By default this signal ends the process when a file grows past the limit. Once it is ignored,
  // the write fails with the error "File too large" instead.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // The first two lines of a save file already take 13 and 9 bytes with their line ends, so no
  // save fits. Only the soft limit is lowered, because a process may raise that again up to the
  // hard one.
  small.rlim_cur = 16;
  setrlimit(RLIMIT_FSIZE, &small);
  bool alertShown = false;
  SetKeyWaitHook([&] { alertShown = alertShown || ScreenShows("Could not write Bob.SAV: File too large"); });
  PushKeys(" ");
  bool result = SaveCharacter(false);
  SetKeyWaitHook({});
  // Put back before the checks, so the limit does not affect files written by the test program
  // itself.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(result);
  EXPECT_TRUE(alertShown);
  EXPECT_EQ(ReadFile("Bob.SAV"), "previous contents");
  EXPECT_FALSE(std::filesystem::exists("Bob.SVX"));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) files += entry.exists();
  // The one entry is Bob.SAV; an unfinished copy under another name would raise the count.
  EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

TEST_F(WriterTest, FailedExportKeepsTheSaveAndSaysSo) {
  SetFieldText(c().name, "Bob");
  // A directory under the name of the export makes that step fail while the save file can still be
  // written.
  std::filesystem::create_directory("Bob.SVX");
  bool alertShown = false;
  SetKeyWaitHook([&] {
    alertShown = alertShown ||
                 ScreenShows("Bob.SAV was saved, but Bob.SVX could not be written: not a regular file");
  });
  PushKeys(" ");
  // The result is true because the save file itself was written; the missing export is only
  // reported.
  EXPECT_TRUE(SaveCharacter(false));
  SetKeyWaitHook({});
  EXPECT_TRUE(alertShown);
  EXPECT_TRUE(std::filesystem::is_regular_file("Bob.SAV"));
  EXPECT_TRUE(std::filesystem::is_directory("Bob.SVX"));
}

}  // namespace
