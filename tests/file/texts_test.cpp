// The shipped support texts fit the windows that show them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <string>

namespace {

struct Section {
  int lines = 0;
  size_t widest = 0;
};

// Sections by number, with the section-file rules: leading digits, then one blank dropped.
// The numbers must not decrease, since a larger number ends the search for a section.
std::map<int, Section> ReadSections(const std::string& path) {
  std::map<int, Section> sections;
  int previous = 0;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  for (std::string line; std::getline(in, line);) {
    EXPECT_LE(line.size(), 83u) << path << ": " << line;
    size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
    const int number = digits == 0 ? 0 : std::stoi(line.substr(0, digits));
    EXPECT_GE(number, previous) << path << ": " << line;
    previous = number;
    std::string text = line.substr(digits);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    Section& section = sections[number];
    ++section.lines;
    section.widest = std::max(section.widest, text.size());
  }
  return sections;
}

const std::string dataDirectory = std::string(QUORVINE_SOURCE_DIR) + "/data/";

TEST(SupportTexts, OpeningScreensFitTheFramedMainScreen) {
  const std::map<int, Section> sections = ReadSections(dataDirectory + "QUORVINE.SCR");
  ASSERT_EQ(sections.size(), 2u);
  for (const auto& [number, section] : sections) {
    EXPECT_LE(number, 1);
    // 23 interior rows: 22 lines stay in view (the second screen's prompt takes the last row).
    EXPECT_LE(section.lines, 22) << number;
    EXPECT_LE(section.widest, 78u) << number;
  }
}

TEST(SupportTexts, EveryHelpTopicIsThereAndFitsTheHelpWindow) {
  const std::map<int, Section> sections = ReadSections(dataDirectory + "QUORVINE.HLP");
  for (int topic : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12}) {
    SCOPED_TRACE(topic);
    ASSERT_TRUE(sections.count(topic));
    // 22 interior rows on 25 lines: the text and the closing prompt.
    EXPECT_LE(sections.at(topic).lines, 21);
    EXPECT_LE(sections.at(topic).widest, 77u);
  }
}

TEST(SupportTexts, ReadmeFitsOneScreen) {
  std::ifstream in(dataDirectory + "README.1ST", std::ios::binary);
  ASSERT_TRUE(in);
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines) EXPECT_LE(line.size(), 78u) << line;
  EXPECT_LE(lines, 22);
}

}  // namespace
