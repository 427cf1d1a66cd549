// The style sheet goes into the page as it stands where that keeps the page well-formed, and
// in a CDATA section (inside CSS comments) where its text would break the page.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "styles/styles.h"
#include "wio/wio.h"

namespace {

namespace fs = std::filesystem;

// The tests run inside a temporary directory because CopyStyleSheet is given no path: Copied puts
// QUORVINE.CSS into the current directory for it to find.
class StylesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseMemoryConsole(25);
    previous_ = fs::current_path();
    char pattern[] = "/tmp/quorvine-styles-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    fs::current_path(directory_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(directory_);
  }

  // The lines the sheet gets for a QUORVINE.CSS of these bytes.
  static std::vector<std::string> Copied(const std::string& sheet) {
    // The stream is a temporary and is closed at the end of the statement, so all bytes are in the
    // file before it is read.
    std::ofstream("QUORVINE.CSS", std::ios::binary) << sheet;
    std::vector<std::string> lines;
    // Each line arrives as a view and is copied into a string of its own, so the result does not
    // depend on the reader's buffer.
    EXPECT_TRUE(CopyStyleSheet([&lines](std::string_view line) { lines.emplace_back(line); }));
    return lines;
  }

  // A page around the copied lines, as the sheet's head holds them.
  static std::string Page(const std::vector<std::string>& lines) {
    std::string page =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title>\n";
    for (const std::string& line : lines) page += line + "\r\n";
    return page + "</head><body><p>x</p></body></html>\n";
  }

  fs::path directory_, previous_;
};

TEST_F(StylesTest, StyleTextThatWouldBreakThePageGoesInACommentedCdataSection) {
  // Each style element is judged separately: with two in one sheet, the one containing "<" is
  // wrapped and the plain one is not. A section end in the text is split so that "]]" closes one
  // section and ">" begins the next; a parser joins them to "]]>" again. Where tag and text share
  // a line, the markers stay on it too.
  struct Case {
    const char* name;
    std::string sheet;
    std::vector<std::string> expected;
  } cases[] = {
      {"plain sheet as it stands", "<style type=\"text/css\">\ntd { color: red; }\n</style>\n",
       {"<style type=\"text/css\">", "td { color: red; }", "</style>"}},
      {"ampersand in a comment", "<style type=\"text/css\">\n/* a & b */\ntd {}\n</style>\n",
       {"<style type=\"text/css\">", "/*<![CDATA[*/", "/* a & b */", "td {}", "/*]]>*/",
        "</style>"}},
      {"one line", "<style>p > a {}/* < */</style>",
       {"<style>/*<![CDATA[*/p > a {}/* < *//*]]>*/</style>"}},
      {"its own section stays", "<style>\n/*<![CDATA[*/\na & b\n/*]]>*/\n</style>",
       {"<style>", "/*<![CDATA[*/", "a & b", "/*]]>*/", "</style>"}},
      {"section end in the text is split", "<style>\na ]]> b\n</style>",
       {"<style>", "/*<![CDATA[*/", "a ]]]]><![CDATA[> b", "/*]]>*/", "</style>"}},
      {"other head content untouched",
       "<link rel=\"icon\" href=\"a.png\"/>\n<style media=\"print\">\np:after { content: \"<\" }\n"
       "</style>\n<style>\nb {}\n</style>",
       {"<link rel=\"icon\" href=\"a.png\"/>", "<style media=\"print\">", "/*<![CDATA[*/",
        "p:after { content: \"<\" }", "/*]]>*/", "</style>", "<style>", "b {}", "</style>"}},
      {"quoted > in the start tag", "<style title=\"a>b\">\n<!-- & -->\n</style>",
       {"<style title=\"a>b\">", "/*<![CDATA[*/", "<!-- & -->", "/*]]>*/", "</style>"}},
  };
  for (const Case& test : cases) EXPECT_EQ(Copied(test.sheet), test.expected) << test.name;
}

// Style sheets mutated in their style text, written into pages that xmllint reads in one run:
// not one of them may be ill-formed.
TEST_F(StylesTest, MutatedStyleSheetsGiveOnlyWellFormedPages) {
  std::ifstream sample(QUORVINE_SOURCE_DIR "/data/QUORVINE.CSS", std::ios::binary);
  const std::string base((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
  // The style text lies between the end of the first tag and the last closing tag. The mutations
  // stay inside it, so the tags around it remain whole.
  const std::size_t textStart = base.find('>') + 1, textEnd = base.rfind("</style>");
  ASSERT_LT(textStart, textEnd);
  // Pieces that open, close or nest sections, comments, tags and references, since random bytes
  // alone would seldom form them.
  const std::string pieces[] = {"&",   "<",    ">",    "]]>",   "<![CDATA[", "/*",    "*/",
                                "<!--", "-->", "&amp;", "\"",   "'",         "<b>",   "\n",
                                "\r",  "<style>", "/*]]>*/", "/*<![CDATA[*/", "&#", "<?x?>"};
  // The seed is fixed and the standard defines the generator's output, so each run tests the same
  // sheets and a failing page can be made again.
  std::mt19937 random(24);
  constexpr int sheets = 2000;
  for (int n = 0; n < sheets; ++n) {
    std::string text = base.substr(textStart, textEnd - textStart);
    const int mutations = 1 + static_cast<int>(random() % 8);
    for (int m = 0; m < mutations; ++m) {
      // The added one lets a position fall just past the last character, so text can also be
      // appended. Erasing there removes nothing, and a count reaching past the end is cut short.
      const std::size_t at = random() % (text.size() + 1);
      switch (random() % 3) {
        case 0: text.insert(at, pieces[random() % std::size(pieces)]); break;
        // Any byte value may come up, including NUL, control characters and bytes that are not
        // valid UTF-8, so the copied lines must cope with these as well.
        case 1: text.insert(at, 1, static_cast<char>(random() % 256)); break;
        default: text.erase(at, random() % 20); break;
      }
    }
    // A closing tag made by the mutations would end the style text early.
    if (text.find("</style") != std::string::npos) continue;
    // The loop number names the page, so skipped sheets leave gaps in the numbering, which the
    // file pattern below does not mind.
    std::ofstream("page" + std::to_string(n) + ".xml", std::ios::binary)
        << Page(Copied(base.substr(0, textStart) + text + base.substr(textEnd)));
  }
  const int status = std::system("xmllint --noout --nonet page*.xml 2> errors.txt");
  std::ifstream errors("errors.txt");
  const std::string reported((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
  // One ill-formed page is enough for a status other than zero. The report is cut to its first
  // 2000 characters, as many failing pages could make it very long.
  EXPECT_EQ(status, 0) << reported.substr(0, 2000);
}

}  // namespace
