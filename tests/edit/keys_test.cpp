// The README's key tables are the program's: one README row per run of table rows with the
// same gist, the keys joined by ", ". F1 gives each screen its own help topic.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "character/character.h"
#include "edit/edit.h"
#include "fixture.h"
#include "menu/menu.h"
#include "symlist/symlist.h"

namespace {

// Compares the key tables compiled into the program with the README, and checks the help topic F1
// reports on each listed screen. Both sides of the README comparison are reduced to this type:
// Rows builds it from a program table, ReadmeRows from the Markdown text. The help test instead
// runs whole EditMenu sessions from queued keys and records the topics passed to a handler it
// installs.
struct Row {
  std::string keys;
  std::string gist;
  bool operator==(const Row&) const = default;
};

// Lets GoogleTest print a mismatched row as it would stand in the README.
std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << "| " << row.keys << " | " << row.gist << " |";
}

// Merges neighbours only: gists a, a, b, a give three rows, the first with two key names.
// Reordering a program table can therefore change the rows expected in the README.
std::vector<Row> Rows(const std::vector<KeyGist>& table) {
  std::vector<Row> rows;
  for (const KeyGist& entry : table) {
    if (!rows.empty() && rows.back().gist == entry.gist)
      rows.back().keys += ", " + entry.key.Name();
    else
      rows.push_back({entry.key.Name(), std::string(entry.gist)});
  }
  return rows;
}

// For two spaces, "F1" and one space, first is 2 and the last non-blank is 3, so the length is 3 -
// 2 + 1 = 2. Text of blanks alone gives an empty string.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The rows of the table under "### heading" in the README's "## Keys" section.
std::vector<Row> ReadmeRows(const std::string& heading) {
  // If the file cannot be opened, the loop never runs and the result is empty, which fails the
  // comparison with a non-empty table.
  std::ifstream in(QUORVINE_SOURCE_DIR "/README.md");
  std::string line;
  bool inKeys = false, inTable = false;
  std::vector<Row> rows;
  while (std::getline(in, line)) {
    // A "###" line does not match here, because its third character is not a space. Any other
    // second-level heading ends the section.
    if (line.starts_with("## ")) inKeys = line == "## Keys";
    if (!inKeys) continue;
    if (line.starts_with("### ")) {
      if (inTable) break;
      inTable = line == "### " + heading;
      continue;
    }
    if (!inTable || !line.starts_with("| ") || line == "| Key | Does |") continue;
    // In "| F1 | Help |", 13 characters long, the search from 2 finds the divider at 4. The keys
    // are the 2 characters from 2, and the gist the 13 - 4 - 5 = 4 characters from 7.
    const size_t middle = line.find(" | ", 2);
    if (middle == std::string::npos || !line.ends_with(" |")) continue;
    rows.push_back({Trimmed(line.substr(2, middle - 2)),
                    Trimmed(line.substr(middle + 3, line.size() - middle - 5))});
  }
  return rows;
}

TEST(KeysReadme, EveryScreenTableIsTheProgramsTable) {
  struct Case {
    const char* heading;
    std::vector<KeyGist> table;
  } const cases[] = {
      {"Everywhere", GlobalKeys()},
      {"Menus", MenuKeys()},
      {"Lists", ListKeys()},
      {"Categories in a list", CategoryKeys()},
      {"Items in a list", ItemKeys()},
      {"Attribute editor", AttributeKeys()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    const std::vector<Row> expected = Rows(c.table);
    // Without this, an empty program table would match a heading absent from the README.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ReadmeRows(c.heading), expected);
  }
}

// At namespace scope so that the help handler, a lambda without captures, can append to it.
std::vector<int16_t> helpTopics;

using HelpTopicTest = EditTest;

// The Esc keys must match the depth reached. For "V\r", V opens the categories and Enter the
// advantages, so after F1 three Esc leave the list, the categories and the edit menu.
TEST_F(HelpTopicTest, F1GivesEveryScreenItsTopic) {
  const std::string f1 = Extended(ScanCode::F1), esc = "\x1b";
  struct Case {
    const char* screen;
    std::string keys;  // from the edit menu, and back out of it
    int16_t topic;
  } const cases[] = {
      {"edit menu", f1 + esc, 1},
      {"attribute editor", "A" + f1 + esc + esc, 3},
      {"attribute menu", "A " + f1 + esc + esc + esc, 3},
      {"magic menu", "M" + f1 + esc + esc, 9},
      {"other edits menu", "O" + f1 + esc + esc, 8},
      {"advantage categories", "V" + f1 + esc + esc, 2},
      {"advantages", "V\r" + f1 + esc + esc + esc, 5},
      {"disadvantages", "D\r" + f1 + esc + esc + esc, 5},
      {"quirks", "OQ\r" + f1 + esc + esc + esc + esc, 6},
      {"skills", "S\r" + f1 + esc + esc + esc, 4},
      {"spells", "MS\r" + f1 + esc + esc + esc + esc, 4},
      {"equipment", "OE\r" + f1 + esc + esc + esc + esc, 7},
      {"item menu", "S\r " + f1 + esc + esc + esc + esc, 12},
      {"category menu", "S " + f1 + esc + esc + esc, 12},
      // Magery taken ("+", the reminder closed with a space), its menu, M-Choose modifiers.
      {"modifier groups", "V\rM+  M" + f1 + esc + esc + esc + esc, 2},
      {"modifiers", "V\rM+  M\r" + f1 + esc + esc + esc + esc + esc, 12},
  };
  SetHelpHandler([](int16_t topic) { helpTopics.push_back(topic); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    helpTopics.clear();
    NewCharacter(false);
    PushKeys(c.keys);
    EditMenu();
    // Expects exactly one topic, so a second help call in the session also fails.
    EXPECT_EQ(helpTopics, std::vector<int16_t>{c.topic});
  }
  // The handler outlives the loop, so it is removed before other tests run.
  SetHelpHandler(nullptr);
}

}  // namespace
