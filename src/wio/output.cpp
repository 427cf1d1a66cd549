// Output into the selected window: position, colours, text, rows.

#include <algorithm>
#include <string>

#include "wio/internal.h"

using namespace wio;

namespace {

// Positions far past any edge are kept but saturated, so arithmetic on them cannot overflow.
constexpr int16_t farthestPosition = 30000;

WindowRecord& Out() { return *OutputWindow(); }

Cell Blank(const WindowRecord& w) {
  return Cell{' ', w.definition.foreground, w.definition.background};
}

// Columns and rows count from 1 and the cells lie row by row: in an interior 10 wide, column 3 of
// row 2 is cell 12. Null outside the interior, where the cursor may stand.
Cell* CellAt(WindowRecord& w, int column, int row) {
  if (column < 1 || column > w.interiorWidth || row < 1 || row > w.interiorHeight) return nullptr;
  return &w.cells[(row - 1) * w.interiorWidth + (column - 1)];
}

void BlankRow(WindowRecord& w, int row) {
  for (int column = 1; column <= w.interiorWidth; ++column) *CellAt(w, column, row) = Blank(w);
}

void CopyRow(WindowRecord& w, int from, int to) {
  std::copy_n(&w.cells[(from - 1) * w.interiorWidth], w.interiorWidth,
              &w.cells[(to - 1) * w.interiorWidth]);
}

// Removes row `row`, moving the rows below it up and blanking the bottom row.
void RemoveRow(WindowRecord& w, int row) {
  if (row < 1 || row > w.interiorHeight) return;
  // Goes downwards so that each row is copied before it is overwritten; InsertRow goes upwards for
  // the same reason.
  for (int r = row; r < w.interiorHeight; ++r) CopyRow(w, r + 1, r);
  BlankRow(w, w.interiorHeight);
  ScreenChanged();
}

// Column 1 of the next row; on the bottom row the interior scrolls up one row.
void NextRow(WindowRecord& w) {
  w.column = 1;
  if (w.row < w.interiorHeight) {
    ++w.row;
  } else {
    RemoveRow(w, 1);
    // A cursor below the interior comes back to the bottom row; an interior without rows still
    // keeps row 1.
    w.row = std::max<int16_t>(w.interiorHeight, 1);
  }
  ScreenChanged();
}

void WriteCell(WindowRecord& w, char c) {
  State().backEnd->Text(&w, c);
  // The wrap waits for the next character: after the last column the cursor rests at width + 1, so
  // a text that just fills the bottom row does not scroll it.
  if (w.column > w.interiorWidth) {
    if (!w.definition.wrap) {
      w.column = std::min<int16_t>(w.column + 1, farthestPosition);
      return;
    }
    NextRow(w);
  }
  if (Cell* cell = CellAt(w, w.column, w.row)) {
    *cell = Cell{c, w.definition.foreground, w.definition.background};
    ScreenChanged();
  }
  w.column = std::min<int16_t>(w.column + 1, farthestPosition);
}

}  // namespace

void MoveCursor(int16_t column, int16_t row) {
  WindowRecord& w = Out();
  w.column = std::clamp<int16_t>(column, 1, farthestPosition);
  w.row = std::clamp<int16_t>(row, 1, farthestPosition);
  ScreenChanged();
}

int16_t CursorColumn() { return Out().column; }
int16_t CursorRow() { return Out().row; }

void ClearWindow() {
  WindowRecord& w = Out();
  std::fill(w.cells.begin(), w.cells.end(), Blank(w));
  w.column = 1;
  w.row = 1;
  ScreenChanged();
}

void ClearLineEnd() {
  WindowRecord& w = Out();
  for (int column = w.column; column <= w.interiorWidth; ++column)
    if (Cell* cell = CellAt(w, column, w.row)) *cell = Blank(w);
  ScreenChanged();
}

void InsertRow() {
  WindowRecord& w = Out();
  if (w.row < 1 || w.row > w.interiorHeight) return;
  for (int r = w.interiorHeight; r > w.row; --r) CopyRow(w, r - 1, r);
  BlankRow(w, w.row);
  ScreenChanged();
}

void DeleteRow() {
  WindowRecord& w = Out();
  RemoveRow(w, w.row);
}

void ShowCursor() {
  Out().definition.cursorVisible = true;
  ScreenChanged();
}

void HideCursor() {
  Out().definition.cursorVisible = false;
  ScreenChanged();
}

// Only the low bits count: 16 foreground colours but 8 background ones, so background 9 becomes 1.
void SetTextColour(uint8_t colour) { Out().definition.foreground = colour & 15; }
void SetBackColour(uint8_t colour) { Out().definition.background = colour & 7; }

void PutChar(char c) {
  WindowRecord& w = Out();
  switch (c) {
    case '\n': PutLineEnd(); return;
    case '\r': w.column = 1; ScreenChanged(); return;
    default: WriteCell(w, c);
  }
}

void PutText(std::string_view text) {
  for (char c : text) PutChar(c);
}

// Moves a word that would cross the edge to the next row as a whole.
void PutWrappedText(std::string_view text) {
  WindowRecord& w = Out();
  // A stream has no edge, and a window without wrap cuts its rows anyway.
  if (!w.definition.wrap || State().backEnd->Streaming()) {
    PutText(text);
    return;
  }
  size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == ' ' && w.column > w.interiorWidth) {
      // The blank that would start the next row ends this one instead.
      PutLineEnd();
      ++at;
      continue;
    }
    if (c == ' ' || c == '\n' || c == '\r') {
      PutChar(c);
      ++at;
      continue;
    }
    size_t end = std::min(text.find_first_of(" \n\r", at), text.size());
    const int length = static_cast<int>(end - at);
    // With 20 columns and the cursor at 16, a word of 5 fits (15 + 5 = 20) and one of 6 starts a
    // new row. A word longer than a whole row stays here and is broken by WriteCell.
    if (w.column > 1 && w.column - 1 + length > w.interiorWidth && length <= w.interiorWidth)
      PutLineEnd();
    PutText(text.substr(at, end - at));
    at = end;
  }
}

// Follows the cursor as PutText would move it in a wrapping window, without writing or scrolling.
// Rows count on past the bottom, which is how RaiseWindowForText learns how many are missing. The
// delayed wrap must match WriteCell's: in 10 columns, 10 characters from column 1 stay on the row
// and an 11th adds one.
int16_t RowAfterText(std::string_view text) {
  const WindowRecord& w = Out();
  int column = w.column, row = w.row;
  for (char c : text) {
    if (c == '\n') {
      column = 1;
      ++row;
    } else if (c == '\r') {
      column = 1;
    } else {
      if (column > w.interiorWidth) {
        column = 1;
        ++row;
      }
      ++column;
    }
  }
  return static_cast<int16_t>(std::min(row, static_cast<int>(farthestPosition)));
}

// The back end hears of a line end only here; WriteCell wraps through NextRow alone, so a stream's
// line is not cut at the window's edge.
void PutLineEnd() {
  State().backEnd->LineEnd();
  NextRow(Out());
}

// A text longer than the width is written whole, not cut.
void PutRightAligned(std::string_view text, int16_t width) {
  for (int i = static_cast<int>(text.size()); i < width; ++i) PutChar(' ');
  PutText(text);
}

void PutNumber(int64_t n, int16_t width) { PutRightAligned(std::to_string(n), width); }
