// The character-name dialogue and rename on the memory console.

#include <filesystem>

#include "file/file.h"
#include "edit/edit.h"
#include "edit/names.h"
#include "savefile/savefile.h"
#include "../savefile/support.h"
#include "wio/wio.h"

namespace {

// Each test starts with Ann.SAV, whose stored character is called Robin, and the template
// Knight.TPL. The two different names show whether a character was loaded from Ann.SAV or merely
// named Ann.
class NamesTest : public SaveFileTest {
 protected:
  void SetUp() override {
    SaveFileTest::SetUp();
    WriteFile("Ann.SAV", Head() + "a     1      0 Luck\r\n");
    // The target is a relative path, so the base set-up must already have made the test directory
    // the current one.
    std::filesystem::copy_file(std::filesystem::path(QUORVINE_FIXTURES) / "savefile/knight.TPL",
                               "Knight.TPL");
  }
  void TearDown() override {
    // The hook set by Watch() captures this object, so it is removed before anything else is taken
    // down.
    SetKeyWaitHook({});
    ResetFile();
    SaveFileTest::TearDown();
  }
  // Records whether the texts were on the screen together while any key was awaited (a long
  // question wraps in the prompt window).
  void Watch(std::string_view text, std::string_view more = {}) {
    // The texts are copied because the hook reads them later, when the caller's strings may be
    // gone.
    watched_[0] = std::string(text);
    watched_[1] = std::string(more);
    seen_ = false;
    SetKeyWaitHook([this] {
      // Once seen stays seen, even if later screens no longer show the texts.
      seen_ = seen_ || (ScreenShows(watched_[0]) && ScreenShows(watched_[1]));
    });
  }
  std::string watched_[2];
  bool seen_ = false;
};

TEST_F(NamesTest, DirectoryChangeThenName) {
  std::filesystem::create_directory("sub");
  std::filesystem::create_directory("other");
  std::filesystem::current_path("sub");
  Watch("  Ann     ");
  // Starting in "sub", the command moves up to the test directory, and the name prompt comes again
  // with the listing of that directory.
  PushKeys("cd ..\rAnn\r");
  ChooseCharacter(false);
  EXPECT_EQ(std::filesystem::current_path(), directory_);
  EXPECT_TRUE(seen_) << "the parent's saved characters are listed";
  EXPECT_TRUE(ScreenShows("  ..       other    sub"));
  EXPECT_EQ(FieldText(c().name), "Robin");  // the name stored in the file
  EXPECT_NE(FindTaken(Lookup("Luck", SymbolKind::advantage), SymbolKind::advantage), nullptr);
}

TEST_F(NamesTest, UpperCaseDirectoryCommandIsAName) {
  // Only lower-case "cd" is a command. As a name with no save file, "CD .." starts a new
  // character, and the prompts for prefix, suffix and player follow in that order.
  PushKeys("CD ..\rSir\rthe Bold\rBob Jones\r");
  ChooseCharacter(false);
  EXPECT_EQ(std::filesystem::current_path(), directory_);
  EXPECT_EQ(FieldText(c().name), "CD ..");
  EXPECT_EQ(FieldText(c().namePrefix), "Sir");
  EXPECT_EQ(FieldText(c().nameSuffix), "the Bold");
  EXPECT_EQ(FieldText(c().playerName), "Bob Jones");
}

TEST_F(NamesTest, TrailingBlanksFindTheSameSaveFile) {
  // The blanks are dropped before the file is looked up; otherwise this would start a new
  // character instead of loading Robin.
  PushKeys("Ann   \r");
  ChooseCharacter(false);
  EXPECT_EQ(FieldText(c().name), "Robin");
}

TEST_F(NamesTest, TemplateGoesToRenameWithItsNote) {
  Watch("Note: This character was loaded from a template.");
  // "Knight" loads the template, and the rename dialogue then takes the name, the prefix, an empty
  // suffix and an empty player name.
  PushKeys("Knight\rLancelot\rSir\r\r\r");
  ChooseCharacter(false);
  EXPECT_TRUE(seen_);
  EXPECT_FALSE(c().isTemplate);
  EXPECT_EQ(FieldText(c().name), "Lancelot");
  EXPECT_EQ(FieldText(c().namePrefix), "Sir");
  EXPECT_EQ(FieldText(c().playerName), "");
  // Renaming keeps what the template brought along.
  EXPECT_NE(FindTaken(Lookup("Broadsword", SymbolKind::skill), SymbolKind::skill), nullptr);
  EXPECT_TRUE(CharacterChanged());  // Lancelot is in no save file yet
}

TEST_F(NamesTest, RenamingToAnExistingSaveFileAsks) {
  struct Case {
    const char* keys;
    // In the first case "n" brings the name prompt back and Bob is taken without a question. In
    // the second, "x" is no answer to this question and is passed over, and the upper-case "Y"
    // accepts Ann. The three empty lines at the end answer prefix, suffix and player.
    const char* expectedName;
  } cases[] = {{"Ann\rnBob\r\r\r\r", "Bob"}, {"Ann\rxY\r\r\r", "Ann"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.keys);
    // Name and changed flag are put back for each case, so the checks below cannot pass on the
    // result of the case before.
    SetFieldText(c().name, "Old");
    SetChanged(false);
    Watch("Are you sure you want to use this name (y/n) ?");
    PushKeys(test.keys);
    RenameCharacter();
    EXPECT_TRUE(seen_);
    EXPECT_EQ(FieldText(c().name), test.expectedName);
    EXPECT_TRUE(CharacterChanged());  // so that quitting asks before the new name is lost
  }
}

TEST_F(NamesTest, UnreadableSaveFileIsReportedAndAskedAgain) {
  // The first line has X where a readable file has its number, so loading fails.
  WriteFile("Bad.SAV", "QUORVINE X\r\n");
  Watch("Error in reading the save file.");
  PushKeys("Bad\r New\r\r\r\r");
  ChooseCharacter(false);
  EXPECT_TRUE(seen_);
  EXPECT_EQ(FieldText(c().name), "New");
  EXPECT_FALSE(c().isTemplate);
}

TEST_F(NamesTest, CommandLineNameLoadsWithoutAsking) {
  // The third argument is the character's name, after the program and the genre.
  char program[] = "quorvine", genre[] = "Fantasy", name[] = "Ann";
  char* argv[] = {program, genre, name};
  SetProgramArguments(3, argv);
  ChooseCharacter(true);  // no keys queued: any question would stop the test
  EXPECT_EQ(FieldText(c().name), "Robin");
}

// The shell hands the name over as the terminal typed it, in UTF-8.
TEST_F(NamesTest, CommandLineNameInUtf8FindsItsSaveFile) {
  // The file name and the name stored inside both hold é as the single byte 0x82, while the
  // argument has it as two UTF-8 bytes. It must be converted before the lookup, or the file is not
  // found.
  WriteFile("Jos\x82.SAV", Lines({"QUORVINE 11", "Fantasy", "", "Jos\x82", "", "", "01/01/01",
                                   "13", "10", "10", "10"}));
  char program[] = "quorvine", genre[] = "Fantasy", name[] = "Jos\u00e9";
  char* argv[] = {program, genre, name};
  SetProgramArguments(3, argv);
  ChooseCharacter(true);
  EXPECT_EQ(FieldText(c().name), "Jos\x82");
  EXPECT_EQ(c().attributes[0], 13);
}

// Brom_Iro.SAV is the file of both Brom Ironfist and Brom Ironwood.
TEST_F(NamesTest, ANameWhoseFileHoldsAnotherCharacterAsksWhichOneToTake) {
  // "Brom_Iro.SAV holds the character Brom Ironfist. Load Brom Ironfist (y), or start Brom
  // Ironwood as a new character (n)?", wrapped after "(y), ".
  constexpr char question[] = "Brom_Iro.SAV holds the character Brom Ironfist. Load Brom Ironfist (y),";
  constexpr char questionEnd[] = "or start Brom Ironwood as a new character (n)?";
  struct Case {
    const char* keys;
    bool asked;
    const char* name;  // of the character afterwards
    // In the second case "x" counts as no, unlike in the rename question, and the rest of the keys
    // answer prefix, suffix and player. The last two cases ask nothing: the stored name matches
    // regardless of case, and so does the file's own name.
    bool loaded;
  } cases[] = {{"Brom Ironwood\ry", true, "Brom Ironfist", true},
               {"Brom Ironwood\rxSir\r\rMe\r", true, "Brom Ironwood", false},
               {"BROM IRONFIST\r", false, "Brom Ironfist", true},
               {"brom_iro\r", false, "Brom Ironfist", true}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.keys);
    // Both names shorten to the same file name: the first eight characters are "Brom Iro", with
    // the blank written as an underscore.
    WriteFile("Brom_Iro.SAV", Lines({"QUORVINE 11", "Fantasy", "", "Brom Ironfist", "", "",
                                     "01/01/01", "10", "10", "10", "10", "a     1      0 Luck"}));
    // Clears the screen, so that a question left there by one case is not taken for one asked in
    // the next.
    ResetWio();
    Watch(question, questionEnd);
    PushKeys(test.keys);
    ChooseCharacter(false);
    EXPECT_EQ(seen_, test.asked);
    EXPECT_EQ(FieldText(c().name), test.name);
    // Luck is only in the file, so having it tells a loaded character from a new one of the same
    // name.
    EXPECT_EQ(FindTaken(Lookup("Luck", SymbolKind::advantage), SymbolKind::advantage) != nullptr,
              test.loaded);
  }
  char program[] = "quorvine", genre[] = "Fantasy", name[] = "Brom Ironwood";
  char* argv[] = {program, genre, name};
  SetProgramArguments(3, argv);
  Watch(question, questionEnd);
  PushKeys("y");
  ChooseCharacter(true);
  EXPECT_TRUE(seen_) << "a name from the command line is asked about too";
  EXPECT_EQ(FieldText(c().name), "Brom Ironfist");
}

TEST_F(NamesTest, ARecoveredCopyIsOfferedAndGoesWhenDeclined) {
  // The first attribute tells the two files apart: 15 in the copy, 12 in Ann.SAV.
  WriteFile("Ann.RCV", Lines({"QUORVINE 11", "Fantasy", "", "Ann", "", "", "01/01/01", "15", "10",
                              "10", "10"}));
  Watch("A recovered copy of Ann from ", " exists. Load it (y/n)?");
  PushKeys("Ann\ry");
  ChooseCharacter(false);
  EXPECT_TRUE(seen_);
  EXPECT_EQ(c().attributes[0], 15);
  EXPECT_TRUE(CharacterChanged()) << "the recovered work is not saved yet";
  // Accepting the copy does not delete it, because the recovered work exists nowhere else until it
  // is saved.
  EXPECT_TRUE(std::filesystem::exists("Ann.RCV"));

  // Declining loads Ann.SAV instead and deletes the copy.
  PushKeys("Ann\rn");
  ChooseCharacter(false);
  EXPECT_FALSE(CharacterChanged());
  EXPECT_EQ(FieldText(c().name), "Robin");  // Ann.SAV
  EXPECT_EQ(c().attributes[0], 12);
  EXPECT_FALSE(std::filesystem::exists("Ann.RCV"));
}

// The file's own name, as the listing shows it, chooses the character the copy holds.
TEST_F(NamesTest, ARecoveredCopyIsOfferedForTheFilesOwnName) {
  const std::string copy = Lines({"QUORVINE 11", "Fantasy", "", "Brom Ironfist", "", "",
                                  "01/01/01", "15", "10", "10", "10"});
  WriteFile("Brom_Iro.RCV", copy);
  Watch("A recovered copy of Brom Ironfist from ");
  PushKeys("brom_iro\ry");
  ChooseCharacter(false);
  EXPECT_TRUE(seen_);
  EXPECT_EQ(FieldText(c().name), "Brom Ironfist");
  EXPECT_EQ(c().attributes[0], 15);

  // There is no Brom_Iro.SAV to fall back on, so after "N" a new character is started and the
  // three empty lines answer its prompts.
  PushKeys("Brom_Iro\rN\r\r\r");
  ChooseCharacter(false);
  EXPECT_FALSE(std::filesystem::exists("Brom_Iro.RCV")) << "declined";
  // Another character's copy is not offered under a name of its own.
  WriteFile("Brom_Iro.RCV", copy);
  Watch("A recovered copy of");
  // Brom Ironwood shares the file name with the copy, but the copy holds Brom Ironfist. It is
  // neither offered nor deleted.
  PushKeys("Brom Ironwood\r\r\r\r");
  ChooseCharacter(false);
  EXPECT_FALSE(seen_);
  EXPECT_EQ(FieldText(c().name), "Brom Ironwood");
  EXPECT_TRUE(std::filesystem::exists("Brom_Iro.RCV"));
}

TEST_F(NamesTest, EmptyNameEndsTheProgram) {
  // A name of blanks counts as empty. The exit happens in a child process, so the test program
  // itself goes on.
  PushKeys("   \r");
  EXPECT_EXIT(ChooseCharacter(false), ::testing::ExitedWithCode(0), "");
}

}  // namespace
