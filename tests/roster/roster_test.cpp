// The roster's layouts with texts and figures at their largest.

#include "roster/roster.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "quorvine/state.h"
#include "wio/wio.h"

namespace {

// Fills the fields with their widest values: -32768 is the longest 16-bit figure at six
// characters, and the names are far longer than a column can show. The player's name has markup
// characters for the page test.
RosterEntry LargestEntry() {
  RosterEntry entry;
  entry.name = std::string(80, 'N');
  entry.fullName = std::string(200, 'F');
  entry.player = "<Sam & Robin>";
  entry.points = "-32767.5";
  for (int16_t& attribute : entry.attributes) attribute = -32768;
  entry.hitPoints = entry.fatigue = entry.move = entry.dodge = entry.torsoDR = -32768;
  entry.speed = "32767.125";
  entry.block = "-32768";
  entry.parry = "-32768";
  for (int i = 0; i < 3; ++i) entry.weapons.push_back({std::string(80, 'W'), "65535", "9+9 Cut"});
  for (int i = 0; i < 5; ++i) entry.skills.push_back({std::string(80, 'S'), -32768});
  return entry;
}

TEST(RosterTest, TextLinesNeverPassOneHundredColumns) {
  const std::string text = RosterText(std::string(120, 'G'), {LargestEntry(), LargestEntry()});
  std::istringstream lines(text);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count)
    EXPECT_LE(line.size(), rosterTextWidth) << line;
  // Title, blank, headings, and per character a rule, figures, names, 5 lines and notes.
  EXPECT_EQ(count, 3 + 2 * 9 + 1);
}

TEST(RosterTest, PageEscapesTheTexts) {
  UseMemoryConsole(25);
  ResetProgramState();
  const std::string page = RosterPage("Fantasy & <Magic>", {LargestEntry()});
  // Ampersands must be escaped before the angle brackets. The other way round, "<" would become
  // "&lt;" and then "&amp;lt;".
  EXPECT_NE(page.find("<title>Party roster: Fantasy &amp; &lt;Magic&gt;</title>"),
            std::string::npos);
  EXPECT_NE(page.find("&lt;Sam &amp; Robin&gt;"), std::string::npos);
  // The raw forms must be absent from the whole page, not just from the places checked above.
  EXPECT_EQ(page.find("<Sam"), std::string::npos);
  EXPECT_EQ(page.find("<Magic>"), std::string::npos);
}

}  // namespace
