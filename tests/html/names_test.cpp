// The name block and the portrait.

#include "sheet_fixture.h"

using namespace sheet;
using sheettest::Expected;

namespace {

// Gives the tests a character whose texts hold an ampersand, quotes and an apostrophe, so the
// comparisons with the expected files cover the escaping of such characters as well as the layout.
class NameBlockTest : public SheetTest {
 protected:
  // The base set-up must come first: it makes the new character these fields are written to, and
  // text set before it would be lost.
  void SetUp() override {
    SheetTest::SetUp();
    SetFieldText(c().name, "Sir Robin the Brave");
    SetFieldText(c().playerName, "Eric & Co");
    SetFieldText(c().appearance[appearanceHeight], "6'");
    SetFieldText(c().appearance[appearanceHairColor], "brown");
    SetFieldText(c().background, "Ran \"away\".");
  }
  // The space in "<a " keeps longer tag names such as <abbr> out of the count, and each search
  // starts one past the last hit so that the loop moves on.
  int Links() const {
    int count = 0;
    for (std::size_t at = Output().find("<a "); at != std::string::npos;
         at = Output().find("<a ", at + 1))
      ++count;
    return count;
  }
};

TEST_F(NameBlockTest, PrintingVariantHasNoLinks) {
  NameBlock(false);
  EXPECT_EQ(Output(), Expected("name-print.htm"));
  // Counted apart from the file comparison, so an expected file that itself held links would still
  // fail here.
  EXPECT_EQ(Links(), 0);
}

TEST_F(NameBlockTest, WebVariantLinksLogoAuthorAndValidators) {
  NameBlock(true);
  EXPECT_EQ(Output(), Expected("name-web.htm"));
  EXPECT_EQ(Links(), 4);
}

TEST_F(NameBlockTest, CharacterAndDescriptionLines) {
  struct Case {
    const char* name;
    const char* prefix;
    const char* suffix;
    std::vector<std::pair<AppearanceField, const char*>> appearance;
    const char* characterLine;
    const char* descriptionLine;
  };
  const Case cases[] = {
      {"no prefix or suffix", "", "", {},
       "<p>Character: Robin </p>", "<p><b>Description:</b>  </p>"},
      {"prefix and suffix", "Sir", "the <Brave>", {{appearanceMiscellaneous, "scarred"}},
       "<p>Character: Sir Robin the &lt;Brave&gt;</p>", "<p><b>Description:</b>  scarred</p>"},
      {"first and third entries", "", "", {{appearanceHeight, "6'"}, {appearanceHairColor, "red"}},
       "<p>Character: Robin </p>", "<p><b>Description:</b>  6', red</p>"},
  };
  for (const Case& test : cases) {
    // Drops the texts from SetUp and from the case before; without it "scarred" would still be in
    // the description of the third case.
    NewCharacter(false);
    // Empties the output, so a line written for an earlier case cannot satisfy the searches below.
    ResetWriter();
    SetFieldText(c().name, "Robin");
    SetFieldText(c().namePrefix, test.prefix);
    SetFieldText(c().nameSuffix, test.suffix);
    for (const auto& [field, text] : test.appearance) SetFieldText(c().appearance[field], text);
    NameBlock(false);
    // An empty prefix adds no space before the name, but an empty suffix still leaves one after
    // it, hence "Robin </p>".
    EXPECT_NE(Output().find(std::string("    ") + test.characterLine + "\r\n"), std::string::npos)
        << test.name << "\n" << Output();
    // Empty appearance entries add no separator: height "6'" and hair "red" give "6', red"
    // although the entry between them is unset.
    EXPECT_NE(Output().find(std::string("   ") + test.descriptionLine + "\r\n"), std::string::npos)
        << test.name;
  }
}

class PortraitTest : public SheetTest {};

TEST_F(PortraitTest, TakesTheFirstImageFileInExtensionOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    const char* source;
  };
  // The file name comes from the first eight characters of the name with the space made an
  // underscore, so "Sir Robin the Brave" gives "Sir_Robi". The extensions rank png, jpg, gif,
  // whatever order the files were made in.
  const Case cases[] = {
      {"jpg before gif", {"Sir_Robi.JPG", "Sir_Robi.GIF"}, "Sir_Robi.JPG"},
      {"png first", {"Sir_Robi.GIF", "Sir_Robi.JPG", "Sir_Robi.PNG"}, "Sir_Robi.PNG"},
      {"gif alone", {"Sir_Robi.GIF"}, "Sir_Robi.GIF"},
  };
  SetFieldText(c().name, "Sir Robin the Brave");
  for (const Case& test : cases) {
    // Removes the files of the case before; a leftover Sir_Robi.PNG would win over the lone GIF of
    // the last case.
    for (const auto& entry : std::filesystem::directory_iterator(scratch / "work"))
      std::filesystem::remove(entry.path());
    for (const std::string& file : test.files) Touch(file);
    ResetWriter();
    screens.clear();
    WritePortrait();
    EXPECT_EQ(Output(), std::string("<img src=\"") + test.source +
                            "\" alt=\"portrait of Sir Robin the Brave\" "
                            "title=\"portrait of Sir Robin the Brave\"/>\r\n")
        << test.name;
    // A portrait that is found must cause no wait for a key; the note belongs to the default
    // portrait.
    EXPECT_TRUE(screens.empty()) << test.name;
  }
}

TEST_F(PortraitTest, NamesStayInTheCurrentDirectory) {
  // The slash becomes an underscore in the file name, so it cannot lead into a directory, while
  // the alt and title texts keep it.
  SetFieldText(c().name, "a/b <c>");
  Touch("a_b_<c>.GIF");
  WritePortrait();
  EXPECT_EQ(Output(), "<img src=\"a_b_&lt;c&gt;.GIF\" alt=\"portrait of a/b &lt;c&gt;\" "
                      "title=\"portrait of a/b &lt;c&gt;\"/>\r\n");
}

// The image's address reaches the file found: a name of code-page bytes finds its file as held
// or as the screen spells it in UTF-8, and the address percent-encodes what is not plain ASCII.
TEST_F(PortraitTest, TheAddressReachesTheFileWhateverItsName) {
  struct Case {
    const char* name;
    const char* character;
    const char* file;
    const char* source;
    const char* alt;
  };
  // The byte 82 is sent as %82 when the file bears that byte, but as %C3%A9 when the file name is
  // in UTF-8. In an address "#", "?" and "%" have meanings of their own, so they become %23, %3F
  // and %25. Control characters are underscores in the file name but screen symbols in the alt
  // text.
  const Case cases[] = {
      {"code-page byte", "Jos\x82", "Jos\x82.GIF", "Jos%82.GIF", "Jos\u00e9"},
      {"spelled in UTF-8", "Jos\x82", "Jos\u00e9.PNG", "Jos%C3%A9.PNG", "Jos\u00e9"},
      {"address marks", "A#1?%", "A#1?%.JPG", "A%231%3F%25.JPG", "A#1?%"},
      {"control characters as _", "B\ax\x1b", "B_x_.PNG", "B_x_.PNG", "B\u2022x\u2190"},
  };
  for (const Case& test : cases) {
    // The first two cases share one character name, so a file left from the first could be found
    // in the second.
    for (const auto& entry : std::filesystem::directory_iterator(scratch / "work"))
      std::filesystem::remove(entry.path());
    Touch(test.file);
    SetFieldText(c().name, test.character);
    ResetWriter();
    screens.clear();
    WritePortrait();
    EXPECT_EQ(Output(), std::string("<img src=\"") + test.source + "\" alt=\"portrait of " +
                            test.alt + "\" title=\"portrait of " + test.alt + "\"/>\r\n")
        << test.name;
    EXPECT_TRUE(screens.empty()) << test.name;
  }
}

TEST_F(PortraitTest, DefaultPortraitFollowsTheFirstDefinedFemaleName) {
  SetFieldText(c().name, "Al");
  WritePortrait();
  EXPECT_EQ(Output(), "<img src=\"./images/defaultMale.gif\" "
                      "alt=\"default portrait of Al\" title=\"default protrait of Al\"/>\r\n");
  // The note names the file looked for and the default used.
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(Shown("\"Al.png\" not found (nor .jpg nor .gif), using \"./images/defaultMale.gif\""), 1);

  ResetWriter();
  Take(Find("Female", SymbolKind::advantage), 1);
  WritePortrait();
  EXPECT_NE(Output().find("src=\"./images/defaultFemale.gif\""), std::string::npos);

  // Only the first of the names that is defined counts.
  Symbol* lower = Find("female", SymbolKind::advantage);
  ResetWriter();
  // The -1 offsets the 1 taken above, leaving only the lower-case advantage on the character.
  Take(Find("Female", SymbolKind::advantage), -1);
  Take(lower, 1);
  // Makes sure the lower-case advantage is really held, so that the male default below comes from
  // the choice of name and not from a failed take.
  ASSERT_NE(FindTaken(lower, SymbolKind::advantage), nullptr);
  WritePortrait();
  EXPECT_NE(Output().find("src=\"./images/defaultMale.gif\""), std::string::npos);
}

}  // namespace
