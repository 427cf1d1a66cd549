/*
 * Builds expected 80-column rows for the tests and collects ranges of actual screen rows through
 * ScreenLine for comparison with them.
 */
#include "screen_support.h"

#include "wio/wio.h"

std::string Row(std::vector<std::pair<int, std::string_view>> texts) {
  std::string line(80, ' ');
  // Later texts overwrite earlier ones. A text running past the right edge lengthens the line,
  // which is why the result is cut to 80 again.
  for (auto [column, text] : texts) line.replace(column, text.size(), text);
  return line.substr(0, 80);
}

std::vector<std::string> Rows(int first, int last) {
  std::vector<std::string> rows;
  for (int row = first; row <= last; ++row) rows.push_back(ScreenLine(row));
  return rows;
}
