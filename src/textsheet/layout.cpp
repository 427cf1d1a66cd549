// Word wrapping and tables for the text sheet.

#include <algorithm>

#include "textsheet/layout.h"

namespace textsheet {
namespace {

constexpr std::size_t noteIndent = 4;
constexpr std::size_t narrowestColumn = 6;

// Text longer than width is cut first, so the fill length below cannot wrap around.
std::string Padded(std::string_view text, std::size_t width, bool right) {
  std::string cell(text.substr(0, width));
  const std::string fill(width - cell.size(), ' ');
  return right ? fill + cell : cell + fill;
}

std::string WithoutTrailingBlanks(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

// Fills each line greedily, word by word. With width 7, "one two three" gives "one two" (3 + 1 + 3
// = 7) and then "three". Runs of blanks collapse, because the empty words between them are
// skipped.
std::vector<std::string> Wrapped(std::string_view text, std::size_t width, std::size_t indent,
                                 std::size_t laterIndent) {
  std::vector<std::string> lines;
  std::string line(indent, ' ');
  // A line longer than start already holds a word. The indent alone does not count, so no joining
  // blank is put before the first word.
  std::size_t start = indent;  // where the words of the current line begin
  const auto flush = [&] {
    lines.push_back(WithoutTrailingBlanks(line));
    line.assign(laterIndent, ' ');
    start = laterIndent;
  };
  std::size_t position = 0;
  while (position < text.size()) {
    std::size_t blank = text.find(' ', position);
    if (blank == std::string_view::npos) blank = text.size();
    std::string_view word = text.substr(position, blank - position);
    // After the last word this is one past the end of the text, which ends the loop.
    position = blank + 1;
    while (!word.empty()) {
      const bool hasWords = line.size() > start;
      if (hasWords && line.size() + 1 + word.size() <= width) {
        line += ' ';
        line += word;
        word = {};
      } else if (hasWords) {
        // The word is kept, and the inner loop tries it again on the fresh line.
        flush();
      } else {
        // A word longer than the room is cut where the line ends.
        const std::size_t room = width > line.size() ? width - line.size() : 1;
        line += word.substr(0, room);
        word.remove_prefix(std::min(room, word.size()));
        if (!word.empty()) flush();
      }
    }
  }
  // A text without words still gives one empty line, which AddTitle("") uses for a blank line in a
  // table.
  if (lines.empty() || line.size() > start) lines.push_back(WithoutTrailingBlanks(line));
  return lines;
}

TextTable::TextTable(std::vector<std::string> headings) : headings_(std::move(headings)) {}

void TextTable::AddRow(std::vector<std::string> cells) {
  // Short rows are filled with empty cells and long ones cut, so Lines can index every cells row
  // by column.
  cells.resize(headings_.size());
  rows_.push_back({Row::Shape::cells, std::move(cells)});
}

void TextTable::AddTitle(std::string text) { rows_.push_back({Row::Shape::title, {std::move(text)}}); }

void TextTable::AddNote(std::string text) {
  if (!text.empty()) rows_.push_back({Row::Shape::note, {std::move(text)}});
}

namespace {

// Figures ("12", "+3", "$40", "2.4", "10 *", "---") stand right-aligned; texts left-aligned.
bool LooksLikeFigure(std::string_view text) {
  // An empty text counts as a figure, so blank cells do not turn a column left-aligned.
  return text.find_first_not_of("0123456789+-.$*/ ") == std::string_view::npos;
}

}  // namespace

// Sizes the columns from headings and cells, narrows them to fit, then writes the rows in the
// order they were added. Titles and notes have no part in the sizing and wrap to the full width.
// At least one heading is required, as right[0] and columns - 1 show.
std::vector<std::string> TextTable::Lines(std::size_t width) const {
  const std::size_t columns = headings_.size();
  std::vector<std::size_t> widths(columns);
  std::vector<bool> right(columns, true);
  right[0] = false;
  for (std::size_t i = 0; i < columns; ++i) widths[i] = headings_[i].size();
  for (const Row& row : rows_) {
    if (row.shape != Row::Shape::cells) continue;
    for (std::size_t i = 0; i < columns; ++i) {
      widths[i] = std::max(widths[i], row.cells[i].size());
      if (!LooksLikeFigure(row.cells[i])) right[i] = false;
    }
  }
  // Too wide: the widest column gives up a column at a time, its texts wrapped.
  const auto total = [&] {
    std::size_t sum = columns - 1;
    for (std::size_t w : widths) sum += w;
    return sum;
  };
  while (total() > width) {
    std::size_t widest = 0;
    for (std::size_t i = 1; i < columns; ++i)
      if (widths[i] > widths[widest]) widest = i;
    // When even the widest column is this narrow, the table is left wider than asked.
    if (widths[widest] <= narrowestColumn) break;
    --widths[widest];
  }

  std::vector<std::string> lines;
  const auto emit = [&](const std::vector<std::string>& cells) {
    std::vector<std::vector<std::string>> parts(columns);
    std::size_t height = 1;
    for (std::size_t i = 0; i < columns; ++i) {
      // Only a narrowed column gets here with a text that is too long; its continuation lines are
      // set in by one blank.
      parts[i] = cells[i].size() <= widths[i] ? std::vector<std::string>{cells[i]}
                                              : Wrapped(cells[i], widths[i], 0, 1);
      height = std::max(height, parts[i].size());
    }
    for (std::size_t part = 0; part < height; ++part) {
      std::string line;
      for (std::size_t i = 0; i < columns; ++i) {
        if (i > 0) line += ' ';
        // Columns that have run out of parts are filled with blanks to keep the others in place. A
        // wrapped cell is left-aligned even in a figure column, so its continuation indent shows.
        line += Padded(part < parts[i].size() ? parts[i][part] : std::string(), widths[i],
                       right[i] && parts[i].size() == 1);
      }
      lines.push_back(WithoutTrailingBlanks(line));
    }
  };
  emit(headings_);
  for (const Row& row : rows_) {
    switch (row.shape) {
      case Row::Shape::cells: emit(row.cells); break;
      case Row::Shape::title:
        for (const std::string& line : Wrapped(row.cells[0], width)) lines.push_back(line);
        break;
      case Row::Shape::note:
        for (const std::string& line : Wrapped(row.cells[0], width, noteIndent, noteIndent))
          lines.push_back(line);
        break;
    }
  }
  return lines;
}

std::vector<std::string> SideBySide(const std::vector<std::vector<std::string>>& blocks,
                                    std::size_t columnWidth) {
  std::size_t height = 0;
  for (const auto& block : blocks) height = std::max(height, block.size());
  std::vector<std::string> lines(height);
  for (std::size_t b = 0; b < blocks.size(); ++b)
    for (std::size_t row = 0; row < height; ++row) {
      std::string_view text = row < blocks[b].size() ? std::string_view(blocks[b][row]) : "";
      // Every block but the last is cut or filled to columnWidth; the last keeps its full length.
      lines[row] += b + 1 < blocks.size() ? Padded(text, columnWidth, false) : std::string(text);
    }
  for (std::string& line : lines) line = WithoutTrailingBlanks(line);
  return lines;
}

}  // namespace textsheet
