#pragma once

// The text sheet's layout: word wrapping and tables of columns that fit the width.

#include <string>
#include <string_view>
#include <vector>

namespace textsheet {

// The text in lines of at most `width` columns, broken at blanks where it can be (a word
// longer than the room is cut); `indent` blanks start the first line, `laterIndent` the others.
std::vector<std::string> Wrapped(std::string_view text, std::size_t width, std::size_t indent = 0,
                                 std::size_t laterIndent = 0);

// A table: the first column left-aligned, the others right-aligned, one blank between them.
// When the rows do not fit the width, the first column is narrowed and its texts wrapped.
class TextTable {
 public:
  explicit TextTable(std::vector<std::string> headings);
  void AddRow(std::vector<std::string> cells);
  // A line of its own across the table (a category or group title).
  void AddTitle(std::string text);
  // A text wrapped under the row before it, indented (a description or notes).
  void AddNote(std::string text);
  std::vector<std::string> Lines(std::size_t width) const;

 private:
  struct Row {
    enum class Shape { cells, title, note } shape;
    std::vector<std::string> cells;
  };
  std::vector<std::string> headings_;
  std::vector<Row> rows_;
};

// Blocks of lines side by side, each in a column of the given width.
std::vector<std::string> SideBySide(const std::vector<std::vector<std::string>>& blocks,
                                    std::size_t columnWidth);

}  // namespace textsheet
