/*
 * Checks the report of symbols whose kind is still unknown: its wording, its order by hash bucket
 * and its pauses for a key. Each test fills the symbol table, queues keys, runs the report and
 * compares the console's non-empty rows with the expected lines. Two tests queue one key more than
 * the report should use and read it afterwards, which shows that it took exactly the right number.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qstorage/qstorage.h"
#include "symtable/report.h"
#include "symtable/symtable.h"
#include "wio/wio.h"

namespace {

const std::string pressLine = "... Press any key to continue ...";
const std::string explanation =
    "Unknown symbols are usually caused by mismatched spelling, capitalization,"
    " or something appearing in the wrong field.  Check the .dta files for"
    " these errors.  The following symbols are unknown:";

std::string Trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

class UndefinedReportTest : public ::testing::Test {
 protected:
  // Tall enough for the longest case, 36 symbols with three pauses and the explanation, so no
  // expected line scrolls away.
  static constexpr int rows = 60;
  void SetUp() override {
    UseMemoryConsole(rows);
    InitQStorage();
    InitSymbolTable();
    SelectWindow(MainScreen(), true);
  }
  // The non-empty screen rows, with the wrapped explanation joined back into one line.
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (int row = 0; row < rows; ++row) {
      std::string line = Trimmed(ScreenLine(row));
      if (!line.empty()) lines.push_back(line);
    }
    std::vector<std::string> wrapped;
    // Cuts the explanation every 80 characters, as the console does, even inside a word, and trims
    // the pieces like the screen rows they are compared with.
    for (size_t at = 0; at < explanation.size(); at += 80)
      wrapped.push_back(Trimmed(explanation.substr(at, 80)));
    auto found = std::search(lines.begin(), lines.end(), wrapped.begin(), wrapped.end());
    if (found != lines.end()) {
      // The erase returns the place where the rows were, so the joined sentence goes back to the
      // same position. Without a match the rows stay as printed, as in a report with no
      // placeholders.
      found = lines.erase(found, found + wrapped.size());
      lines.insert(found, explanation);
    }
    return lines;
  }
  // Placeholder names in `count` distinct buckets, listed by ascending bucket.
  static std::vector<std::string> NamesInBucketOrder(int count) {
    std::vector<std::string> byBucket(bucketCount);
    int found = 0;
    // Tries "Missing 0", "Missing 1" and so on, keeping the first name that lands in each bucket,
    // so order within a bucket plays no part. The count must not exceed bucketCount, or the loop
    // would never end.
    for (int i = 0; found < count; ++i) {
      const std::string name = "Missing " + std::to_string(i);
      std::string& slot = byBucket[HashName(name)];
      if (slot.empty()) {
        slot = name;
        ++found;
      }
    }
    std::vector<std::string> names;
    for (const std::string& name : byBucket)
      if (!name.empty()) names.push_back(name);
    return names;
  }
};

TEST_F(UndefinedReportTest, NoPlaceholdersSaysSoAndWaits) {
  PushKeys("xy");
  ReportUndefinedSymbols();
  EXPECT_THAT(Lines(), ::testing::ElementsAre("There were no undefined symbols", pressLine));
  // The report took the x and left the y.
  EXPECT_EQ(GetKey(), 'y');
}

TEST_F(UndefinedReportTest, ListsPlaceholdersInBucketOrderWithCategories) {
  Symbol* category = Define("Combat", SymbolKind::category, nullptr);
  Define("Combat Reflex", SymbolKind::unknown, nullptr);
  // Has a known kind, so it must be absent from the report, like the category above.
  Define("Defined", SymbolKind::advantage, nullptr);
  Symbol* guns = Define("Guns", SymbolKind::skill, category);
  SetSymbolKind(guns, SymbolKind::unknown);  // left behind by a definition in several categories
  std::vector<std::string> expected = {explanation};
  std::vector<std::pair<uint16_t, std::string>> entries = {
      {HashName("Combat Reflex"), "unknown: Combat Reflex"},
      {HashName("Guns"), "unknown, category=Combat: Guns"}};
  // The order depends on the hash values, so it is worked out here: pairs sort by bucket first.
  std::sort(entries.begin(), entries.end());
  for (const auto& entry : entries) expected.push_back(entry.second);
  expected.push_back(pressLine);

  PushKeys("x");
  ReportUndefinedSymbols();
  EXPECT_EQ(Lines(), expected);
}

TEST_F(UndefinedReportTest, PausesAfterEveryEighteenSymbols) {
  struct Case {
    int placeholders;
    std::vector<int> pausesAfter;  // symbol counts followed by a pause
  };
  // There is a pause after every 18th symbol and one at the end. With 18 placeholders both fall
  // after the last symbol, and 36 pause at 18, 36 and 36.
  const Case cases[] = {{17, {17}}, {18, {18, 18}}, {19, {18, 19}}, {36, {18, 36, 36}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placeholders);
    // Each case needs an empty table and a blank screen.
    SetUp();
    // Defined in descending bucket order: the report must still go by bucket.
    const std::vector<std::string> names = NamesInBucketOrder(c.placeholders);
    for (auto name = names.rbegin(); name != names.rend(); ++name)
      Define(*name, SymbolKind::unknown, nullptr);
    std::vector<std::string> expected = {explanation};
    size_t pause = 0;
    for (int i = 1; i <= c.placeholders; ++i) {
      expected.push_back("unknown: " + names[i - 1]);
      // A loop because two pauses can follow the same symbol.
      while (pause < c.pausesAfter.size() && c.pausesAfter[pause] == i) {
        expected.push_back(pressLine);
        ++pause;
      }
    }
    // One k for each expected pause. An extra pause would swallow the z, and a missing one would
    // leave a k in front of it.
    PushKeys(std::string(c.pausesAfter.size(), 'k') + "z");
    ReportUndefinedSymbols();
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(GetKey(), 'z');
  }
}

}  // namespace
