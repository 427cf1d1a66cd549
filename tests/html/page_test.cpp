// The whole sheet: file name, head with the style sheet, body, completion and failure reports.

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include "sheet_fixture.h"

using namespace sheet;
using sheettest::FileText;

namespace {

// Generates whole sheets through GenerateSheet, or StoreSheet directly, and checks the files left
// on disk together with the messages shown. SetUp points QUORVINE_DIR at an empty directory under
// scratch, so the style sheet and images found are only those a test puts there or in the work
// directory. Sheets are read back by relative names such as "Bob Smith.htm", the name being built
// from the character's. A test that generates several sheets clears the screens between them when
// it counts messages, since Shown would count the old ones too.
class PageTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    // An empty program directory: the style sheet is only what a test puts beside the sheet.
    std::filesystem::create_directories(scratch / "program");
    const char* old = std::getenv("QUORVINE_DIR");
    // Copied before setenv, which may invalidate the pointer from getenv.
    savedProgramDirectory = old != nullptr ? old : "";
    setenv("QUORVINE_DIR", (scratch / "program").c_str(), 1);
    SetFieldText(c().name, "Bob Smith");
  }
  void TearDown() override {
    setenv("QUORVINE_DIR", savedProgramDirectory.c_str(), 1);
    SheetTest::TearDown();
  }
  // Binary mode keeps the line ends a test chose. The unnamed stream closes at the end of the
  // statement, so the file is complete before the sheet is generated.
  void StyleSheet(const std::string& text) {
    std::ofstream(scratch / "work" / "QUORVINE.CSS", std::ios::binary) << text;
  }
  // Returns all that comes before the body. Without a body tag it is the whole sheet, which then
  // shows up in the failed comparison.
  std::string Head(const std::string& sheet) { return sheet.substr(0, sheet.find("<body>")); }

  std::string savedProgramDirectory;
};

// xmllint finds no error in the sheet. Without a local copy of the XHTML DTD (whose entity
// &nbsp; the sheet uses) the check runs on a copy with that entity written as a number.
bool WellFormed(const std::string& file) {
  // A zero status means that the catalog knows the DTD. If xmlcatalog itself is not installed the
  // status is not zero either, and the check goes on with the copy.
  if (std::system("xmlcatalog /etc/xml/catalog '-//W3C//DTD XHTML 1.0 Strict//EN' "
                  ">/dev/null 2>&1") == 0)
    return std::system(("xmllint --noout --nonet --loaddtd '" + file + "'").c_str()) == 0;
  std::string text = FileText(file);
  // The search may resume at the same position, because the text put in does not contain the
  // entity again.
  for (std::size_t at = text.find("&nbsp;"); at != std::string::npos; at = text.find("&nbsp;", at))
    text.replace(at, 6, "&#160;");
  // The stream must be closed before xmllint reads the file, which the end of this statement sees
  // to.
  std::ofstream("checked.xml", std::ios::binary) << text;
  return std::system("xmllint --noout checked.xml") == 0;
}

// The part of the head that comes before the title and does not depend on the character or the
// style sheet; the tests add the rest and compare the head in full.
constexpr const char* documentStart =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
    "<html lang=\"en-us\">\r\n"
    "<head>\r\n"
    "  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>\r\n";

TEST_F(PageTest, HeadCopiesTheStyleSheetLineByLine) {
  SetFieldText(c().namePrefix, "Sir");
  SetFieldText(c().nameSuffix, "& Sons");
  // LF, CR LF and a last line without a break all come out as CR LF. The 650 characters are cut at
  // 300 and give lines of 300, 300 and 50. The blank before td stays.
  StyleSheet("<style type=\"text/css\">\n td { color: red; }\r\n" + std::string(650, 'x') +
             "\n</style>");
  GenerateSheet(false);
  EXPECT_EQ(Head(FileText("Bob Smith.htm")),
            std::string(documentStart) +
                "  <title>GURPS Character Sheet for Sir Bob Smith &amp; Sons</title>\r\n"
                "\r\n"
                "<style type=\"text/css\">\r\n"
                " td { color: red; }\r\n" +
                std::string(300, 'x') + "\r\n" + std::string(300, 'x') + "\r\n" +
                std::string(50, 'x') +
                "\r\n"
                "</style>\r\n"
                "\r\n"
                "</head>\r\n"
                "\r\n");
  EXPECT_EQ(Shown("HTML file \"Bob Smith.htm\" generated."), 1);
}

// The style sheet is the user's: its UTF-8 stays, other bytes become their screen characters.
TEST_F(PageTest, StyleSheetLinesEndAtALoneReturnAndAreWrittenAsUtf8) {
  // The bytes C3 A9 and E2 86 92 are valid UTF-8 and stay. ED A0 80 would encode a surrogate,
  // which UTF-8 does not allow, so its bytes are turned one by one into φ, á and Ç. Byte 01
  // becomes a smiling face, but the tab remains a tab.
  StyleSheet("<style>\r/* caf\xC3\xA9 \xE2\x86\x92 */\r/* Jos\x82 \x01\ttab \xED\xA0\x80 */\r</style>\r");
  GenerateSheet(false);
  EXPECT_NE(Head(FileText("Bob Smith.htm"))
                .find("\r\n<style>\r\n/* caf\u00e9 \u2192 */\r\n"
                      "/* Jos\u00e9 \u263a\ttab \u03c6\u00e1\u00c7 */\r\n</style>\r\n"),
            std::string::npos);
}

// The blank lines around the style sheet are still written when there is none, and the sheet is
// completed all the same.
TEST_F(PageTest, MissingStyleSheetIsReportedOnce) {
  GenerateSheet(true);
  EXPECT_EQ(Head(FileText("Bob Smith.htm")),
            std::string(documentStart) +
                "  <title>GURPS Character Sheet for Bob Smith </title>\r\n"
                "\r\n"
                "\r\n"
                "</head>\r\n"
                "\r\n");
  EXPECT_EQ(Shown("The styles file \"QUORVINE.CSS\" was not found, press any key"), 1);
  EXPECT_EQ(Shown("count should"), 0);
}

TEST_F(PageTest, WholeSheetIsWellFormed) {
  // Style text that is no character data ("&", "<") does not break the page either.
  StyleSheet("<style type=\"text/css\">\ntd { color: red; }\n/* a & b < c */\n</style>\n");
  SetFieldText(c().nameSuffix, "<the Bold>");
  Arm();
  Take(Find("Brawler", SymbolKind::advantage), 1);
  Take(Find("Swimming", SymbolKind::skill), 0, 0, 0, 0.0f, 2.0f);
  for (bool forWeb : {false, true}) {
    screens.clear();
    PushKeys(std::string(10, ' '));
    GenerateSheet(forWeb);
    std::string sheet = FileText("Bob Smith.htm");
    EXPECT_NE(sheet.find("<td align=\"center\" class=\"important markedStart\">"),
              std::string::npos);
    EXPECT_EQ(sheet.substr(sheet.size() - 18), "</body>\r\n</html>\r\n");
    EXPECT_TRUE(WellFormed("Bob Smith.htm")) << forWeb;
    EXPECT_EQ(Shown("count should"), 0) << forWeb;
    EXPECT_EQ(Shown("HTML file \"Bob Smith.htm\" generated."), 1) << forWeb;
  }
}

TEST_F(PageTest, FileNameStaysInTheCurrentDirectoryAndIsUtf8) {
  struct Case {
    std::string_view name;
    const char* file;
  };
  const Case cases[] = {
      {"Bob Smith", "Bob Smith.htm"},
      {"../up", ".._up.htm"},
      {"/etc/x", "_etc_x.htm"},
      {std::string_view("a\0b", 3), "a_b.htm"},
      {"\x1b[2JB\ax\t\x7f", "_[2JB_x__.htm"},
      {"Jos\x82 Fa\xa4" "ez", "Jos\xc3\xa9 Fa\xc3\xb1" "ez.htm"},
  };
  for (const Case& test : cases) EXPECT_EQ(SheetFileName(test.name), test.file) << test.file;

  SetFieldText(c().name, "../up");
  GenerateSheet(false);
  EXPECT_TRUE(std::filesystem::exists(scratch / "work" / ".._up.htm"));
  EXPECT_FALSE(std::filesystem::exists(scratch / "up.htm"));
}

TEST_F(PageTest, UnwritableSheetIsReportedWithTheReason) {
  // A directory of the sheet's name stands in the way, so the write fails whatever rights the user
  // running the test has.
  std::filesystem::create_directory(scratch / "work" / "Bob Smith.htm");
  GenerateSheet(false);
  EXPECT_EQ(Shown("The HTML file \"Bob Smith.htm\" could not be written: not a regular file"), 1);
  EXPECT_EQ(Shown("generated."), 0);
  // The writer is clean for the next sheet.
  std::filesystem::remove(scratch / "work" / "Bob Smith.htm");
  screens.clear();
  GenerateSheet(false);
  EXPECT_EQ(Shown("generated."), 1);
  EXPECT_EQ(Shown("count should"), 0);
}

// A write that fails part-way (here the file-size limit, as a full disk would) must leave the
// old sheet whole and no temporary file beside it.
TEST_F(PageTest, FailedWriteKeepsTheOldSheet) {
  const std::filesystem::path sheetFile = scratch / "work" / "Bob Smith.htm";
  const std::string old = "the sheet written last time\r\n";
  std::ofstream(sheetFile, std::ios::binary) << old;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process. When it is ignored, the write fails with the error "File
  // too large" and the program can report it.
  void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
  // without privileges.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  GenerateSheet(false);
  // Restored before the checks, because the limit holds for the whole process and would also hit
  // files written by the test program itself.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);
  EXPECT_EQ(Shown("The HTML file \"Bob Smith.htm\" could not be written: File too large"), 1);
  EXPECT_EQ(FileText(sheetFile.string()), old);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(scratch / "work"))
    files.push_back(entry.path().filename().string());
  // A list of exactly one name also shows that no temporary file was left behind.
  EXPECT_EQ(files, std::vector<std::string>{"Bob Smith.htm"});
}

// The shipped images that a sheet names are copied beside it when missing; a file the user put
// there stays, and an image the sheet does not name is not copied.
TEST_F(PageTest, NamedImagesAreCopiedBesideTheSheetWithoutReplacingAny) {
  const std::filesystem::path program = scratch / "program";
  const std::filesystem::path work = scratch / "work";
  std::filesystem::create_directories(program / "images");
  // Each file holds its own name, so a copy shows where it came from. The sheet asks for gurps.png
  // while the program directory has GURPS.PNG: the file is found regardless of case and copied
  // under the name the sheet uses.
  for (const char* name : {"GURPS.PNG", "valid-xhtml10.png", "vcss.png",
                           "images/defaultMale.gif", "images/defaultFemale.gif"})
    std::ofstream(program / name, std::ios::binary) << "shipped " << name;
  std::ofstream(work / "vcss.png", std::ios::binary) << "mine";

  struct Case {
    bool forWeb;
    std::vector<std::pair<const char*, const char*>> expected;  // file, content or none
  };
  // The order matters, as both cases use the same directory: the web sheet does not name a local
  // valid-xhtml10.png, and that can be seen only before the printing variant has had it copied. A
  // null content means that the file must not exist.
  const Case cases[] = {
      {true,
       {{"gurps.png", "shipped GURPS.PNG"},
        {"valid-xhtml10.png", nullptr},
        {"vcss.png", "mine"},
        {"images/defaultMale.gif", "shipped images/defaultMale.gif"},
        {"images/defaultFemale.gif", nullptr}}},
      {false,
       {{"gurps.png", "shipped GURPS.PNG"},
        {"valid-xhtml10.png", "shipped valid-xhtml10.png"},
        {"vcss.png", "mine"},
        {"images/defaultMale.gif", "shipped images/defaultMale.gif"},
        {"images/defaultFemale.gif", nullptr}}},
  };
  for (const Case& test : cases) {
    PushKeys(std::string(10, ' '));
    GenerateSheet(test.forWeb);
    for (const auto& [file, content] : test.expected) {
      if (content == nullptr)
        EXPECT_FALSE(std::filesystem::exists(work / file)) << file << " " << test.forWeb;
      else
        EXPECT_EQ(FileText((work / file).string()), content) << file << " " << test.forWeb;
    }
  }
  // A sheet written elsewhere gets them beside it, where its addresses point.
  std::filesystem::create_directory(work / "out");
  // An empty result means success. The text passed names only gurps.png, so vcss.png is not copied
  // to this directory although the program directory has it.
  EXPECT_EQ(StoreSheet("out/Bob.htm", "<img src=\"gurps.png\" alt=\"GURPS\"/>"), "");
  EXPECT_EQ(FileText((work / "out" / "gurps.png").string()), "shipped GURPS.PNG");
  EXPECT_FALSE(std::filesystem::exists(work / "out" / "vcss.png"));
}

}  // namespace
