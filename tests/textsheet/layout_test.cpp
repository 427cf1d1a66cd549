/*
 * Checks the text layout by comparing whole lines, blanks included. Wrapped breaks a single text,
 * and TextTable places rows, titles and notes in columns, wrapping a cell when the table is too
 * wide.
 */
#include <gtest/gtest.h>

#include "textsheet/layout.h"

namespace {

using Lines = std::vector<std::string>;
using textsheet::TextTable;
using textsheet::Wrapped;

TEST(Wrapped, BreaksAtBlanksAndCutsWordsLongerThanTheLine) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t width, indent, laterIndent;
    Lines lines;
  };
  // The width includes the indent. At width 9, "three four" needs 10 characters and is split.
  const Case cases[] = {
      {"fits", "a short text", 20, 0, 0, {"a short text"}},
      {"breaks at blanks", "one two three four", 9, 0, 0, {"one two", "three", "four"}},
      {"later lines indented", "one two three four", 10, 0, 2, {"one two", "  three", "  four"}},
      {"first line indented", "notes here", 20, 4, 4, {"    notes here"}},
      {"runs of blanks", "a    b", 20, 0, 0, {"a b"}},
      {"long word cut", "abcdefghij", 4, 0, 0, {"abcd", "efgh", "ij"}},
      {"empty text", "", 10, 0, 0, {""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Wrapped(c.text, c.width, c.indent, c.laterIndent), c.lines) << c.name;
}

TEST(TextTable, AlignsTextsLeftAndFiguresRight) {
  TextTable table({"Skill", "Level", "Base"});
  table.AddTitle("-- Melee --");
  table.AddRow({"Broadsword", "14", "DX+2"});
  table.AddRow({"Climbing", "10 *", "DX+0"});
  table.AddNote("a note under the row");
  // "10 *" still counts as a figure and is set to the right. The title and the note do not widen
  // the columns.
  EXPECT_EQ(table.Lines(80), (Lines{"Skill      Level Base",
                                    "-- Melee --",
                                    "Broadsword    14 DX+2",
                                    "Climbing    10 * DX+0",
                                    "    a note under the row"}));
}

TEST(TextTable, NarrowsTheWidestColumnToFitTheWidth) {
  TextTable table({"Spell", "Cost"});
  table.AddRow({"Fireball", "1 to 3, one die of damage each"});
  const Lines lines = table.Lines(30);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 30u) << line;
  // Fireball and a blank take 9 of the 30 characters, which leaves 21 for the cost. The continued
  // line is indented by one more.
  EXPECT_EQ(lines, (Lines{"Spell    Cost",
                          "Fireball 1 to 3, one die of",
                          "          damage each"}));
}

}  // namespace
