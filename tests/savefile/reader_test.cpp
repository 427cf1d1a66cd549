// Reading save and template files: the formats, the line letters and what goes wrong.

#include <sys/stat.h>

#include <filesystem>

#include "equip/equip.h"
#include "diagnostics/diagnostics.h"
#include "savefile/savefile.h"
#include "savefile/savefile_screen.h"
#include "support.h"
#include "wio/wio.h"

namespace {

using ReaderTest = SaveFileTest;

// The text ends just before the number, so a test can append the flag it expects, "7" for
// old7.SAV, or use the constant alone to ask whether any old format notice was shown.
constexpr char oldFormatLine[] = "Reading an old format save file.  Current flag is 11, file's flag is ";
constexpr char unknownWarning[] = "Warning - Error in reading character (shown above)";

// Resolves the name to its symbol first, then searches what the loaded character has taken of that
// kind. A null result is how the tests below recognise an item that the reader did not give to the
// character, so check it before using the item.
TakenItem* Taken(std::string_view name, SymbolKind kind) {
  return FindTaken(Lookup(name, kind), kind);
}

// The same character stored in formats 7 to 10 must load alike. The one expected difference is the
// sort key: the format 7 case expects noSortChar, the later ones 'a'.
TEST_F(ReaderTest, OldFormatsReadTheirEquipmentColumns) {
  struct Case {
    const char* file;
    uint8_t expectedSortKey;
  } cases[] = {{"old7.SAV", noSortChar}, {"old8.SAV", 'a'}, {"old9.SAV", 'a'}, {"old10.SAV", 'a'}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.file);
    // Clears the screen between cases. Without it the notice printed for the previous file could
    // satisfy or spoil the ScreenShows checks of this one.
    ResetWio();
    // Load takes a name without its extension and finds the file in the working directory, so the
    // fixture is copied there under its own name.
    std::filesystem::copy_file(std::filesystem::path(QUORVINE_FIXTURES) / "savefile" / test.file,
                               test.file, std::filesystem::copy_options::overwrite_existing);
    // Cuts the name at the dot: "old10.SAV" becomes "old10", which is what gets loaded, and
    // substr(3) of that leaves "10", the flag expected at the end of the notice.
    const std::string typed = std::string(test.file).substr(0, std::string(test.file).find('.'));
    ASSERT_TRUE(Load(typed));
    EXPECT_TRUE(ScreenShows(oldFormatLine + typed.substr(3)));
    EXPECT_TRUE(ScreenShows("Please save this character even if you don't change it."));
    EXPECT_EQ(FieldText(c().name), "Robin");
    EXPECT_EQ(FieldText(c().dateCreated), "12/25/99");
    EXPECT_EQ(c().attributes[0], 12);
    EXPECT_EQ(c().attributes[3], 9);
    ASSERT_NE(Taken("Toughness", SymbolKind::advantage), nullptr);
    EXPECT_EQ(Taken("Toughness", SymbolKind::advantage)->level, 2);
    ASSERT_NE(Taken("Knife", SymbolKind::skill), nullptr);
    EXPECT_FLOAT_EQ(Taken("Knife", SymbolKind::skill)->points, 2.0f);
    TakenItem* rope = Taken("Rope", SymbolKind::equipment);
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->quantity, 3);
    EXPECT_EQ(rope->inUse, carriedInPack);
    EXPECT_EQ(rope->sortChar, test.expectedSortKey);
    EXPECT_FLOAT_EQ(rope->symbol->weight, 1.5f);  // a known item keeps its own weight
    TakenItem* lantern = Taken("Lantern", SymbolKind::equipment);
    ASSERT_NE(lantern, nullptr);
    EXPECT_FLOAT_EQ(lantern->symbol->weight, 2.5f);
    EXPECT_EQ(lantern->symbol->cost, 40);
    EXPECT_NE(Taken("Soldier", SymbolKind::package), nullptr);
    // Three ropes at 5 each and one lantern at 40 make 55. The total thus covers both an item the
    // genre knows and one whose cost came from the file.
    EXPECT_EQ(c().moneySpent, 3 * 5 + 40);  // recomputed at the end
  }
}

TEST_F(ReaderTest, OldPersonalLinesFillAppearanceAndBackground) {
  // With no copy option, copy_file throws if the target exists. The test therefore depends on
  // starting without the old7.SAV that the test above also creates.
  std::filesystem::copy_file(std::filesystem::path(QUORVINE_FIXTURES) / "savefile/old7.SAV",
                             "old7.SAV");
  ASSERT_TRUE(Load("old7"));
  // The order of these strings is the order of the appearance slots, starting with height and
  // weight, so a reordered enumeration would fail here.
  const char* expected[appearanceCount] = {"5'9\"", "150 lbs", "Brown", "Short",
                                           "Blue", "Fair",    "A scar"};
  for (int i = 0; i < appearanceCount; ++i) EXPECT_EQ(FieldText(c().appearance[i]), expected[i]);
  EXPECT_EQ(FieldText(c().background), "Born in a barn.");
}

// A template is a starting point for a new character: the attributes and skills come from the
// file, but the creation date is the current day and isTemplate is set.
TEST_F(ReaderTest, TemplateKeepsTodaysDateAndIsMarked) {
  std::filesystem::copy_file(std::filesystem::path(QUORVINE_FIXTURES) / "savefile/knight.TPL",
                             "Knight.TPL");
  EXPECT_FALSE(SaveFileExists("Knight"));
  EXPECT_TRUE(TemplateFileExists("Knight"));
  ASSERT_TRUE(Load("Knight"));
  EXPECT_TRUE(c().isTemplate);
  // The expected date is a constant, so the test clock has to stay fixed at that day.
  EXPECT_EQ(FieldText(c().dateCreated), "03/21/06");  // today, the day the test loads it
  EXPECT_EQ(c().attributes[0], 13);
  EXPECT_NE(Taken("Broadsword", SymbolKind::skill), nullptr);
  EXPECT_FALSE(ScreenShows(oldFormatLine));
}

// Both files answer to the name "Bob", and each holds an item the other lacks. Greed present and
// Luck absent proves that the .SAV file was read and that nothing of the .TPL file was mixed in.
TEST_F(ReaderTest, SaveFileComesBeforeTemplate) {
  WriteFile("Bob.TPL", Head() + "a     1      0 Luck\r\n");
  WriteFile("Bob.SAV", Head() + "d     1      0 Greed\r\n");
  ASSERT_TRUE(Load("Bob"));
  EXPECT_FALSE(c().isTemplate);
  EXPECT_NE(Taken("Greed", SymbolKind::disadvantage), nullptr);
  EXPECT_EQ(Taken("Luck", SymbolKind::advantage), nullptr);
}

// The format number starts at the tenth character. "QUORVINE " and "SOMETHING" are both nine
// characters long, so "SOMETHING11" reads as format 11, while "QUORVINE" alone leaves nothing to
// read and is refused. Formats 7 to 10 load with a notice, 6 is too old, and the higher number 12
// loads without the notice.
TEST_F(ReaderTest, FlagLineDecidesTheFormat) {
  struct Case {
    const char* flag;
    bool loads;
    // Null where no particular message is expected. The old format notice is checked for every
    // case regardless.
    const char* message;
  } cases[] = {
      {"QUORVINE 11", true, nullptr},
      {"QUORVINE 12", true, nullptr},
      {"QUORVINE 10", true, "file's flag is 10"},
      {"SOMETHING11", true, nullptr},  // only what follows the first nine characters counts
      {"QUORVINE 6", false, "This save file is too old to be read by the current quorvine.  Sorry!"},
      {"QUORVINE X", false, "Bad save file flag, aborting."},
      {"QUORVINE", false, "Bad save file flag, aborting."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.flag);
    ResetWio();
    WriteFile("Bob.SAV", Head(test.flag) + "a     1      0 Luck\r\n");
    EXPECT_EQ(Load("Bob"), test.loads);
    // The string_view makes this a comparison of the characters; comparing the two const char
    // pointers would compare addresses.
    EXPECT_EQ(ScreenShows(oldFormatLine), std::string_view(test.flag) == "QUORVINE 10");
    if (test.message != nullptr) {
      EXPECT_TRUE(ScreenShows(test.message));
    }
    // Checked after refused files as well: a load that stops early must still leave automatic
    // recalculation switched on.
    EXPECT_TRUE(c().autoRecalc);
  }
}

// The question is answered by one key. Either case of y accepts the file, and a key that is
// neither y nor n counts as a refusal.
TEST_F(ReaderTest, AnotherGenreIsReadOnlyWhenTheUserAgrees) {
  struct Case {
    const char* keys;
    bool loads;
  } cases[] = {{"y", true}, {"Y", true}, {"n", false}, {"x", false}};
  WriteFile("Bob.SAV", Head("QUORVINE 11", "Space") + "a     1      0 Luck\r\n");
  for (const Case& test : cases) {
    SCOPED_TRACE(test.keys);
    bool asked = false;
    // The hook looks at the screen while the program waits for a key, when the question is certain
    // to be visible. The result is latched with || so that a later wait, with other text on the
    // screen, cannot reset it.
    SetKeyWaitHook([&] {
      asked = asked ||
              ScreenShows("This character was not created with the current genre");
    });
    EXPECT_EQ(Load("Bob", test.keys), test.loads);
    // The hook holds a reference to asked, which ends with this pass of the loop, so it must be
    // removed before then.
    SetKeyWaitHook({});
    EXPECT_TRUE(asked);
  }
}

// The three numbers on a skill line are the bought points, the free points and the mark for a
// skill improved from a default. Negative bought points become free points, so -2 and 0 give 0 and
// 2. Negative free points are added to the bought ones, so 3 and -1 give 4 and 0. A mark without
// free points is cleared.
TEST_F(ReaderTest, SkillPointsAreNormalised) {
  struct Case {
    const char* line;
    const char* skill;
    float points, freePoints;
    bool fromDefault;
  } cases[] = {
      {"s -2.00   0.00 0 Knife", "Knife", 0.0f, 2.0f, false},
      {"s  3.00  -1.00 0 Knife", "Knife", 4.0f, 0.0f, false},
      {"s  4.00   0.00 1 Knife", "Knife", 4.0f, 0.0f, false},
      // improved from a default: the recalculation at the end sets the free points the
      // default gives, none at DX 11, which leaves bought points only
      {"s  1.00   2.00 1 Broadsword", "Broadsword", 1.0f, 0.0f, false},
      // a skill without defaults keeps its free points and its mark
      {"s  1.00   2.00 1 Knife", "Knife", 1.0f, 2.0f, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.line);
    WriteFile("Bob.SAV", Head() + test.line + "\r\n");
    ASSERT_TRUE(Load("Bob"));
    TakenItem* item = Taken(test.skill, SymbolKind::skill);
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->points, test.points);
    EXPECT_FLOAT_EQ(item->freePoints, test.freePoints);
    EXPECT_EQ(item->fromDefault, test.fromDefault);
  }
}

// Lines with M and c belong to the item before them. When that item is unknown they have to be
// dropped, not passed to the last item that was accepted: "MFine" after the unknown package must
// not end up on Luck, nor "MCheap" and the comment after Flying.
TEST_F(ReaderTest, UnknownItemsAreReportedAndTheirFollowUpsDropped) {
  WriteFile("Bob.SAV", Head() + Lines({"a     1      0 Flying", "MCheap", "cIgnored comment",
                                       "a     1      0 Luck", "kPirate", "MFine"}));
  bool warned = false;
  // The general warning stops for a key, which is why Load is given a space here. The hook records
  // that the prompt was really shown during such a wait.
  SetKeyWaitHook([&] { warned = warned || ScreenShows("- Press any key to continue -"); });
  ASSERT_TRUE(Load("Bob", " "));
  SetKeyWaitHook({});
  EXPECT_TRUE(warned);
  EXPECT_TRUE(ScreenShows("\"Flying\" is unknown.  It will be ignored."));
  EXPECT_TRUE(ScreenShows("\"Pirate\" is unknown.  It will be ignored."));
  EXPECT_TRUE(ScreenShows(unknownWarning));
  TakenItem* luck = Taken("Luck", SymbolKind::advantage);
  ASSERT_NE(luck, nullptr);
  EXPECT_EQ(luck->comment, nullptr);
  EXPECT_EQ(luck->modifiers, nullptr);  // "MFine" followed the unknown package
}

// The tools act on what a message is about, not on its words.
TEST_F(ReaderTest, UnknownItemsAndModifiersAreProblemsNamingThem) {
  // Luck is known and must produce no problem of its own. Its unknown modifier is reported by the
  // modifier's name, "Shiny", not by the name of the item it follows.
  WriteFile("Bob.SAV", Head() + Lines({"a     1      0 Flying", "a     1      0 Luck", "MShiny"}));
  RecordingSink recorded;
  {
    // The sink is installed for the inner block alone, so it collects what this load reports and
    // nothing from the checks that follow.
    ScopedDiagnosticSink sink(&recorded);
    ASSERT_TRUE(LoadCharacter("Bob"));
  }
  std::vector<std::pair<Subject, std::string>> problems;
  // Reports that are not problems are left out, so the comparison below can demand the exact
  // problems in the order of the file's lines.
  for (const Diagnostic& diagnostic : recorded.reported)
    if (diagnostic.IsProblem()) problems.emplace_back(diagnostic.subject, diagnostic.name);
  EXPECT_EQ(problems, (std::vector<std::pair<Subject, std::string>>{
                          {Subject::unknownItem, "Flying"}, {Subject::unknownModifier, "Shiny"}}));
}

TEST_F(ReaderTest, UnknownModifierIsReportedWithoutTheWarning) {
  // Unlike an unknown item, an unknown modifier does not stop the lines after it: "MCheap" and the
  // comment must still reach Luck.
  WriteFile("Bob.SAV", Head() + Lines({"a     1      0 Luck", "MShiny", "MCheap", "cGood one"}));
  ASSERT_TRUE(Load("Bob"));  // no key queued: the warning would wait for one
  EXPECT_TRUE(ScreenShows("The modifier \"Shiny\" is not found and will be ignored."));
  EXPECT_FALSE(ScreenShows(unknownWarning));
  TakenItem* luck = Taken("Luck", SymbolKind::advantage);
  ASSERT_NE(luck, nullptr);
  ASSERT_NE(luck->modifiers, nullptr);
  EXPECT_STREQ(luck->modifiers->symbol->name, "Cheap");
  // Compares the first eight characters, the length of "Good one".
  EXPECT_EQ(std::string(luck->comment, 8), "Good one");
}

// An unknown advantage or disadvantage followed by a u line is created as a user entered item with
// that cost, and no warning appears. The verdict on an unknown name therefore depends on the next
// line: "Flying" in the test above is followed by "MCheap" and is rejected, while "Home Brew" is
// followed by "u-7" and is kept.
TEST_F(ReaderTest, CostLineMakesUserEnteredAdvantages) {
  WriteFile("Bob.SAV", Head() + Lines({"a     1      0 Home Brew", "u-7", "MCheap", "cOwn",
                                       "d     1      0 Sweet Tooth", "u-3",
                                       "a     1      0 Bad Knee", "useven",
                                       "q     1      0 Hums", "u5"}));
  ASSERT_TRUE(Load("Bob"));
  EXPECT_FALSE(ScreenShows(unknownWarning));
  struct Case { const char* name; SymbolKind kind; const char* category; int16_t cost; };
  // The kind chosen by the line's letter decides the category, not the sign of the cost: Home Brew
  // costs -7 and is still an advantage.
  const Case cases[] = {
      {"Home Brew", SymbolKind::advantage, "User Entered Advantages", -7},
      {"Sweet Tooth", SymbolKind::disadvantage, "User Entered Disadvantages", -3},
      {"Bad Knee", SymbolKind::advantage, "User Entered Advantages", 0},  // not a number
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TakenItem* item = Taken(test.name, test.kind);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->symbol->category->name, test.category);
    EXPECT_EQ(item->symbol->initialCost, test.cost);
  }
  // The item's follow-up lines still reach it after its cost.
  TakenItem* brew = Taken("Home Brew", SymbolKind::advantage);
  ASSERT_NE(brew->modifiers, nullptr);
  EXPECT_STREQ(brew->modifiers->symbol->name, "Cheap");
  EXPECT_STREQ(brew->comment, "Own");
  // A quirk's cost is fixed: the line is skipped.
  EXPECT_EQ(Taken("Hums", SymbolKind::quirk)->symbol->initialCost, -1);
}

// Quirks and equipment need no u line to be created when unknown. An equipment line already
// carries quantity, carried place, weight, cost and sort key before the name, and the t and S
// lines add the weapon text and the weapon's skill.
TEST_F(ReaderTest, UnknownQuirkAndEquipmentBecomeUserItems) {
  WriteFile("Bob.SAV", Head() + Lines({"q     1      0 Whistles", "e     2  1  12.50     99 255 Spear",
                                       "tImp/thr+1", "SKnife",
                                       "e     1  0   9.99      1 255 Broadsword", "tCr/sw"}));
  ASSERT_TRUE(Load("Bob"));
  TakenItem* quirk = Taken("Whistles", SymbolKind::quirk);
  ASSERT_NE(quirk, nullptr);
  EXPECT_STREQ(quirk->symbol->category->name, "User Entered Quirks");
  TakenItem* spear = Taken("Spear", SymbolKind::equipment);
  ASSERT_NE(spear, nullptr);
  EXPECT_STREQ(spear->symbol->category->name, "User Entered Equipment");
  EXPECT_FLOAT_EQ(spear->symbol->weight, 12.5f);
  EXPECT_EQ(spear->symbol->cost, 99);
  EXPECT_STREQ(spear->symbol->weaponText, "Imp/thr+1");
  // A weapon record must exist before its skill can be compared. It comes from the t line, and the
  // S line then links it to the same Knife symbol that Lookup returns.
  ASSERT_NE(WeaponOf(spear->symbol), nullptr);
  EXPECT_EQ(WeaponOf(spear->symbol)->skill, Lookup("Knife", SymbolKind::skill));
  // A known item keeps its weight, cost and description.
  TakenItem* sword = Taken("Broadsword", SymbolKind::equipment);
  ASSERT_NE(sword, nullptr);
  EXPECT_FLOAT_EQ(sword->symbol->weight, 3.0f);
  EXPECT_EQ(sword->symbol->cost, 500);
  EXPECT_STREQ(sword->symbol->weaponText, "Cut/sw+1,Cr/thr+1 Acc+2 Malf 17");
  EXPECT_FALSE(ScreenShows(unknownWarning));
}

// An empty name is the exception to the rule that unknown quirks and equipment become user items:
// such a line is reported like an unknown advantage, and reading goes on with the next line.
TEST_F(ReaderTest, ANameThatStartsWithANulIsUnknownAndCreatesNothing) {
  // The length is given explicitly because a string_view made from a plain literal would stop at
  // the NUL. In the equipment line, 29 characters of columns, the NUL and the 7 of "Lantern" make
  // 37.
  WriteFile("Bob.SAV", Head() + Lines({std::string_view("e     1  0   2.50     40 255 \0Lantern", 37),
                                       std::string_view("q     1      0 \0Hums", 19),
                                       "a     1      0 Luck"}));
  // Remembers the start of the equipment symbols before loading, for the comparison below.
  const SymbolListNode* before = KindList(SymbolKind::equipment);
  ASSERT_TRUE(Load("Bob", " "));
  EXPECT_TRUE(ScreenShows("\"\" is unknown.  It will be ignored."));
  EXPECT_TRUE(ScreenShows(unknownWarning));
  EXPECT_EQ(KindList(SymbolKind::equipment), before) << "no user item was entered";
  EXPECT_EQ(c().taken[static_cast<int>(SymbolKind::equipment)], nullptr);
  EXPECT_EQ(c().taken[static_cast<int>(SymbolKind::quirk)], nullptr);
  EXPECT_NE(Taken("Luck", SymbolKind::advantage), nullptr);
}

// CR LF has to count as one line end. Counted as two, it would put an empty line after each real
// one, which would shift the header fields and, further down, end the character early.
TEST_F(ReaderTest, EveryLineEndIsALineEnd) {
  struct Case {
    const char* what;
    const char* lineEnd;
  } cases[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"lone CR", "\r"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    std::string file;
    // The header is spelled out here so that its line ends can vary too. The name is its fourth
    // line, and the four attributes follow the date, so attributes[3] is the 9.
    for (std::string_view line : {"QUORVINE 11", "Fantasy", "Sir", "Robin", "the Brave", "Eric",
                                  "12/25/99", "12", "11", "10", "9", "a     1      0 Luck",
                                  "BA life"}) {
      file += line;
      file += test.lineEnd;
    }
    WriteFile("Bob.SAV", file);
    ASSERT_TRUE(Load("Bob"));
    EXPECT_EQ(FieldText(c().name), "Robin");
    EXPECT_EQ(c().attributes[3], 9);
    EXPECT_NE(Taken("Luck", SymbolKind::advantage), nullptr);
    EXPECT_EQ(FieldText(c().background), "A life");
  }
}

// Opening a FIFO for reading normally blocks until something opens it for writing. Nothing does so
// here, so the file type must be tested before any such open, or this test would hang.
TEST_F(ReaderTest, ASaveFileThatIsAFifoIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo("Bob.SAV", 0644), 0);
  EXPECT_TRUE(SaveFileExists("Bob"));
  EXPECT_FALSE(LoadCharacter("Bob"));
  // The message is a line of its own: what follows starts the next line.
  PutText("Next");
  // The two trailing spaces require the rest of the row to be blank after the message; the same
  // check is made for "Next".
  EXPECT_TRUE(ScreenShows("Could not read Bob.SAV: not a regular file  "));
  EXPECT_TRUE(ScreenShows("Next  "));
  EXPECT_FALSE(ScreenShows("fileNext"));
  // Reading just the stored name goes through its own call, which must refuse the FIFO without
  // waiting as well.
  EXPECT_EQ(StoredCharacterName("Bob.SAV"), std::nullopt);
}

// The name is returned for formats that can be loaded, old ones included. A format that is too
// old, or a file that ends before its name line, gives no name.
TEST_F(ReaderTest, StoredNameIsTheNameLineOfASaveFile) {
  WriteFile("Bob.SAV", Head());
  WriteFile("Old.SAV", Head("QUORVINE 7"));
  WriteFile("Bad.SAV", Head("QUORVINE 6"));
  WriteFile("Cut.SAV", "QUORVINE 11\r\nFantasy\r\n");
  EXPECT_EQ(StoredCharacterName("Bob.SAV"), "Robin");
  EXPECT_EQ(StoredCharacterName("Old.SAV"), "Robin");
  EXPECT_EQ(StoredCharacterName("Bad.SAV"), std::nullopt);
  EXPECT_EQ(StoredCharacterName("Cut.SAV"), std::nullopt);
  // The comparison is with the name inside the file, Robin, not with the file name, so "Bob"
  // counts as another character. Case is ignored, but the whole name must match: "Robin Hood" is
  // someone else.
  struct Case {
    const char* name;
    bool other;
  } cases[] = {{"Robin", false}, {"rOBIN", false}, {"Bob", true}, {"Robin Hood", true},
               {"Bob Smith", true}};
  for (const Case& test : cases)
    EXPECT_EQ(OtherCharacterIn("Bob.SAV", test.name).has_value(), test.other) << test.name;
}

// Each P line fills the next appearance slot, and an empty one still uses up its slot. Once the
// seven slots are full, a further line replaces the last, so "Eighth" overwrites "First". The B
// line's text goes to the background.
TEST_F(ReaderTest, PersonalLinesAndTheEndOfTheCharacter) {
  WriteFile("Bob.SAV", Head() + Lines({"PTall", "PHeavy", "P", "P", "P", "P", "PFirst", "PEighth",
                                       "BA life", "", "a     1      0 Luck"}));
  ASSERT_TRUE(Load("Bob"));
  EXPECT_EQ(FieldText(c().appearance[appearanceHeight]), "Tall");
  EXPECT_EQ(FieldText(c().appearance[appearanceWeight]), "Heavy");
  EXPECT_EQ(FieldText(c().appearance[appearanceMiscellaneous]), "Eighth");
  EXPECT_EQ(FieldText(c().background), "A life");
  EXPECT_EQ(Taken("Luck", SymbolKind::advantage), nullptr);  // after the empty line
}

// The bare "s" has no columns and no name, yet it still brings up the skills heading. It and the
// line with the unused letter x are then passed over without a message, and the spell after them
// is read normally.
TEST_F(ReaderTest, HeadingsComeBeforeTheLineIsExamined) {
  WriteFile("Bob.SAV", Head() + Lines({"s", "x anything", "m  1.00   0.00 0 Ignite"}));
  ASSERT_TRUE(Load("Bob"));
  EXPECT_TRUE(ScreenShows("Reading skills"));
  EXPECT_TRUE(ScreenShows("Reading spells"));
  EXPECT_FALSE(ScreenShows("is unknown"));
  EXPECT_NE(Taken("Ignite", SymbolKind::spell), nullptr);
}

// Values wider than their columns are read by words; lines within the columns by position.
TEST_F(ReaderTest, OverflowingColumnsAreReadByWords) {
  // A skill line gives six characters to the bought points, and "1234.50" needs seven, which
  // pushes everything after it one place to the right. The crate's weight has the same effect in
  // its own seven-character column. Cutting such lines by position would split the numbers and the
  // names.
  WriteFile("Bob.SAV",
            Head() + Lines({"s1234.50   0.00 0 Knife", "e  1000  1 1234.50 1234567 255 Big Crate",
                            "e     1  0   2.00 4294967286 255 Debt Note",
                            "a     1      0 Luck"}));
  ASSERT_TRUE(Load("Bob"));
  TakenItem* knife = Taken("Knife", SymbolKind::skill);
  ASSERT_NE(knife, nullptr);
  EXPECT_FLOAT_EQ(knife->points, 1234.5f);
  TakenItem* crate = Taken("Big Crate", SymbolKind::equipment);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->quantity, 1000);
  EXPECT_EQ(crate->inUse, carriedConcealed);
  EXPECT_FLOAT_EQ(crate->symbol->weight, 1234.5f);
  EXPECT_EQ(crate->symbol->cost, 1234567);
  TakenItem* note = Taken("Debt Note", SymbolKind::equipment);
  ASSERT_NE(note, nullptr);
  // 4294967286 is 4294967296 - 10, the 32-bit pattern of -10 read as unsigned.
  EXPECT_EQ(note->symbol->cost, -10);  // the writer's unsigned form of a negative cost
  EXPECT_NE(Taken("Luck", SymbolKind::advantage), nullptr);
}

// A place that is not a number and a number beyond the known places both become carriedAlways, and
// the item itself is kept.
TEST_F(ReaderTest, BadCarriedPlaceStaysInBounds) {
  WriteFile("Bob.SAV", Head() + Lines({"e     1  x   1.00      1 255 Pebble",
                                       "e     1  9   1.00      1 255 Stone"}));
  ASSERT_TRUE(Load("Bob"));
  EXPECT_EQ(Taken("Pebble", SymbolKind::equipment)->inUse, carriedAlways);
  EXPECT_EQ(Taken("Stone", SymbolKind::equipment)->inUse, carriedAlways);
}

// The background is exactly as long as its capacity and has no line end after it. The reader must
// stop there and treat the remaining characters as a new line, which is how the Luck entry is
// still found.
TEST_F(ReaderTest, LongLinesAreCutAndGoOnAsTheNextLine) {
  const std::string background(backgroundCapacity, 'x');
  WriteFile("Bob.SAV", Head() + "B" + background + "a     1      0 Luck\r\n");
  ASSERT_TRUE(Load("Bob"));
  EXPECT_EQ(FieldText(c().background), background);
  EXPECT_NE(Taken("Luck", SymbolKind::advantage), nullptr);
}

// Files are named in UTF-8; earlier versions wrote the code page byte (0x82 for the e acute).
TEST_F(ReaderTest, AFileNamedInTheCodePageIsStillFound) {
  // \x82 is the single byte that a name typed at the keyboard holds for the accented letter;
  // \xc3\xa9 further down is the same letter as two bytes of UTF-8.
  WriteFile("Jos\x82.SAV", Head() + "d     1      0 Greed\r\n");
  ASSERT_TRUE(Load("Jos\x82"));
  EXPECT_NE(Taken("Greed", SymbolKind::disadvantage), nullptr);
  EXPECT_EQ(FindSaveFile("Jos\x82", "SAV"), "Jos\x82.SAV");
  // Once the character is saved under the UTF-8 name, that file is the one read.
  WriteFile("Jos\xc3\xa9.SAV", Head() + "a     1      0 Luck\r\n");
  // Both files now exist and the typed name is unchanged, so Luck without Greed shows that the
  // UTF-8 name is tried first and that nothing from the previous load remains.
  ASSERT_TRUE(Load("Jos\x82"));
  EXPECT_NE(Taken("Luck", SymbolKind::advantage), nullptr);
  EXPECT_EQ(Taken("Greed", SymbolKind::disadvantage), nullptr);
}

TEST_F(ReaderTest, MissingFileLoadsNothing) {
  EXPECT_FALSE(SaveFileExists("Nobody"));
  EXPECT_FALSE(TemplateFileExists("Nobody"));
  EXPECT_FALSE(LoadCharacter("Nobody"));
}

// The argument decides whether the absence of save files is mentioned: false prints the message,
// true leaves it out.
TEST_F(ReaderTest, ListingNamesSavesAndTemplates) {
  ListSavedCharacters(false);
  EXPECT_TRUE(ScreenShows("No characters (*.SAV) are currently saved in "));
  EXPECT_TRUE(ScreenShows("No character templates (*.TPL) are currently in "));
  ResetWio();
  ListSavedCharacters(true);
  EXPECT_FALSE(ScreenShows("No characters"));
  // Empty files are enough, since the listing goes by file names and does not need a valid
  // character inside.
  WriteFile("Bob.SAV", "");
  WriteFile("Ann.TPL", "");
  WriteFile("Jos\xc3\xa9.SAV", "");
  ResetWio();
  ListSavedCharacters(false);
  EXPECT_TRUE(ScreenShows("Character save files in "));
  // Each name starts nine columns after the one before. The UTF-8 file name is shown with the
  // one-byte \x82, so the accented letter takes a single column and the padding stays aligned.
  EXPECT_TRUE(ScreenShows("  Bob      Jos\x82    "));
  EXPECT_TRUE(ScreenShows("Character template files in "));
  EXPECT_TRUE(ScreenShows("  Ann     "));
}

}  // namespace
