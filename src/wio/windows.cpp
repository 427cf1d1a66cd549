// Window records, stacking order and the composed screen.

#include <algorithm>

#include "wio/internal.h"
#include "profile/profile.h"

namespace wio {
namespace {

// Records are never freed: other modules keep their window handles for the whole run, and a
// handle from before a reset must still point at valid memory.
std::vector<std::unique_ptr<WindowRecord>>& AllRecords() {
  // The vector holds pointers, so when it grows the records themselves stay at the address that
  // Window handles carry.
  static std::vector<std::unique_ptr<WindowRecord>> records;
  return records;
}

// Null until StartConsole fills it. StartConsole must use this rather than State(), which would
// start a console itself while the pointer is still null.
std::unique_ptr<ConsoleState>& StatePointer() {
  static std::unique_ptr<ConsoleState> state;
  return state;
}

// The low bound wins when high is below low.
int16_t Clamp(int value, int low, int high) {
  return static_cast<int16_t>(std::max(low, std::min(value, high)));
}

// Clamps the rectangle to the screen and grows a framed window to at least 3 x 3 cells.
void FitRectangle(ConsoleWindow& definition, int16_t rows) {
  // The frame flag follows from the first border character, so whatever the caller put in `framed`
  // is overwritten.
  definition.framed = definition.border[0] != ' ';
  auto clampToScreen = [&] {
    definition.left = Clamp(definition.left, 0, screenColumns - 1);
    definition.top = Clamp(definition.top, 0, rows - 1);
    definition.right = Clamp(definition.right, definition.left, screenColumns - 1);
    definition.bottom = Clamp(definition.bottom, definition.top, rows - 1);
  };
  // Left and top are clamped first, because they are the lower bounds for right and bottom; a
  // reversed rectangle therefore collapses to one column or row.
  clampToScreen();
  if (definition.framed) {
    definition.right = std::max<int16_t>(definition.right, definition.left + 2);
    definition.bottom = std::max<int16_t>(definition.bottom, definition.top + 2);
    // Growing can pass the screen edge, and the edge takes precedence: left 78 asks for right 80
    // and ends at 79.
    clampToScreen();
  }
}

// Recomputes the interior after a change of rectangle or frame, keeping the cells that fit.
void ResizeInterior(WindowRecord& record) {
  const ConsoleWindow& d = record.definition;
  int frame = d.framed ? 1 : 0;
  // A framed window over columns 0 to 79 has 80 - 2 = 78 interior columns. The lower limit of 0
  // keeps a frame without room inside from giving a negative size.
  int16_t width = static_cast<int16_t>(std::max(0, d.right - d.left + 1 - 2 * frame));
  int16_t height = static_cast<int16_t>(std::max(0, d.bottom - d.top + 1 - 2 * frame));
  if (width == record.interiorWidth && height == record.interiorHeight &&
      record.cells.size() == static_cast<size_t>(width * height))
    return;
  std::vector<Cell> cells(static_cast<size_t>(width * height),
                          Cell{' ', d.foreground, d.background});
  // Cells are kept from the top-left corner. Source and target rows have different strides, so the
  // record's old width must stay in place until the copy is done. Cells cut off here are gone; a
  // later enlargement brings blanks in the window's colours.
  int keepWidth = std::min(width, record.interiorWidth);
  int keepHeight = std::min(height, record.interiorHeight);
  for (int row = 0; row < keepHeight; ++row)
    for (int column = 0; column < keepWidth; ++column)
      cells[row * width + column] = record.cells[row * record.interiorWidth + column];
  record.cells = std::move(cells);
  record.interiorWidth = width;
  record.interiorHeight = height;
}

void RemoveFromStack(Window window) {
  auto& stack = State().stack;
  stack.erase(std::remove(stack.begin(), stack.end(), window), stack.end());
}

void PaintWindow(std::vector<Cell>& screen, int16_t rows, const WindowRecord& record) {
  const ConsoleWindow& d = record.definition;
  // Drops cells outside the screen, so the loops below need no bounds checks of their own.
  auto put = [&](int column, int row, Cell cell) {
    if (column >= 0 && column < screenColumns && row >= 0 && row < rows)
      screen[row * screenColumns + column] = cell;
  };
  int frame = d.framed ? 1 : 0;
  if (d.framed) {
    auto borderCell = [&](int index) {
      return Cell{d.border[index], d.borderForeground, d.borderBackground};
    };
    for (int column = d.left + 1; column < d.right; ++column) {
      put(column, d.top, borderCell(1));
      put(column, d.bottom, borderCell(6));
    }
    for (int row = d.top + 1; row < d.bottom; ++row) {
      put(d.left, row, borderCell(3));
      put(d.right, row, borderCell(4));
    }
    put(d.left, d.top, borderCell(0));
    put(d.right, d.top, borderCell(2));
    put(d.left, d.bottom, borderCell(5));
    put(d.right, d.bottom, borderCell(7));
    // The title is drawn after the border and replaces part of the top edge, leaving both corners.
    // With left 10 and right 20 it has 9 columns.
    int titleWidth = std::max(0, d.right - d.left - 1);
    int shown = std::min<int>(titleWidth, static_cast<int>(d.title.size()));
    for (int i = 0; i < shown; ++i)
      put(d.left + 1 + i, d.top, Cell{d.title[i], d.borderForeground, d.borderBackground});
  }
  for (int row = 0; row < record.interiorHeight; ++row)
    for (int column = 0; column < record.interiorWidth; ++column)
      put(d.left + frame + column, d.top + frame + row,
          record.cells[row * record.interiorWidth + column]);
}

}  // namespace

ConsoleState& State() {
  // First use without a chosen back end starts the memory console, so callers can rely on a state
  // being there.
  if (!StatePointer()) StartConsole(25, MakeMemoryBackEnd());
  return *StatePointer();
}

void StartConsole(int16_t rows, std::unique_ptr<BackEnd> backEnd) {
  auto state = std::make_unique<ConsoleState>();
  state->rows = std::max<int16_t>(rows, 25);
  state->backEnd = std::move(backEnd);
  // The new state must be in place before CreateWindow runs, since that calls State(), which would
  // otherwise start a console again without end. Replacing the state also drops the old window
  // lists and back end, while the old records live on in AllRecords.
  StatePointer() = std::move(state);
  ConsoleWindow definition;
  definition.left = 0;
  definition.top = 0;
  definition.right = screenColumns - 1;
  definition.bottom = static_cast<int16_t>(StatePointer()->rows - 1);
  definition.foreground = Profile::screenFore;
  definition.background = Profile::screenBack;
  definition.cursorVisible = true;
  definition.wrap = true;
  // As the first window created, the main screen lies at the bottom of the stack.
  StatePointer()->mainScreen = CreateWindow(definition);
  StatePointer()->output = StatePointer()->mainScreen;
}

// Only sets a flag; the painting waits for the next ComposedScreen call, so a run of changes costs
// one repaint. Code that alters cells or definitions directly has to call this, or the old picture
// stays.
void ScreenChanged() { State().composeNeeded = true; }

const std::vector<Cell>& ComposedScreen() {
  ConsoleState& state = State();
  if (state.composeNeeded) {
    state.composite.assign(static_cast<size_t>(screenColumns * state.rows), Cell{});
    // The stack runs from bottom to top, so later windows paint over earlier ones. The returned
    // reference points into the state and is overwritten by the next composition.
    for (Window window : state.stack) PaintWindow(state.composite, state.rows, *window);
    state.composeNeeded = false;
  }
  return state.composite;
}

}  // namespace wio

using namespace wio;

int16_t screenRows() { return State().rows; }

Window MainScreen() { return State().mainScreen; }

Window CreateWindow(const ConsoleWindow& definition) {
  ConsoleState& state = State();
  auto record = std::make_unique<WindowRecord>();
  record->definition = definition;
  // Masks the colours to their ranges: background 9 becomes 1.
  record->definition.foreground &= 15;
  record->definition.background &= 7;
  // The rectangle has to be fitted first, as the interior size is computed from it.
  FitRectangle(record->definition, state.rows);
  ResizeInterior(*record);
  Window window = record.get();
  AllRecords().push_back(std::move(record));
  // `windows` lists hidden windows too, whereas `stack` holds the shown ones. AdoptTerminalSize
  // depends on the full list.
  state.windows.push_back(window);
  if (!window->definition.hidden) {
    state.stack.push_back(window);
    ScreenChanged();
  }
  return window;
}

void SetWindowTitle(Window window, std::string_view title) {
  if (!window) return;
  window->definition.title = std::string(title);
  ScreenChanged();
}

void SetWindowFrame(Window window, const char border[8], uint8_t borderForeground,
                    uint8_t borderBackground) {
  if (!window) return;
  std::copy(border, border + 8, window->definition.border);
  window->definition.borderForeground = borderForeground & 15;
  window->definition.borderBackground = borderBackground & 7;
  // Adding or removing the frame changes the interior: a full 80 x 25 window goes to 78 x 23 when
  // framed, and the cells of its last two columns and rows are lost.
  FitRectangle(window->definition, State().rows);
  ResizeInterior(*window);
  ScreenChanged();
}

void SelectOutput(Window window) {
  if (window) State().output = window;
}

Window OutputWindow() {
  ConsoleState& state = State();
  return state.output ? state.output : state.mainScreen;
}

Window TopmostWindow() {
  const auto& stack = State().stack;
  return stack.empty() ? nullptr : stack.back();
}

Window WindowAbove(Window window) {
  const auto& stack = State().stack;
  auto place = std::find(stack.begin(), stack.end(), window);
  // The end test comes first because `place + 1` is not valid for a window that was not found.
  if (place == stack.end() || place + 1 == stack.end()) return nullptr;
  return *(place + 1);
}

void RaiseWindow(Window window) {
  if (!window) return;
  // Taking the window out first keeps it from standing in the stack twice when it was already
  // shown.
  RemoveFromStack(window);
  State().stack.push_back(window);
  window->definition.hidden = false;
  State().output = window;
  ScreenChanged();
}

void LowerWindowBeneath(Window window, Window other) {
  // A window lowered beneath itself is left alone; once removed it would not be found and would
  // land at the very bottom.
  if (!window || window == other) return;
  RemoveFromStack(window);
  auto& stack = State().stack;
  // The search follows the removal because erasing invalidates positions. With main, A, B in the
  // stack, lowering B beneath A gives main, B, A. Unlike RaiseWindow, this leaves the output
  // window as it is.
  auto place = std::find(stack.begin(), stack.end(), other);
  // Beneath a hidden window means beneath everything shown.
  stack.insert(place == stack.end() ? stack.begin() : place, window);
  window->definition.hidden = false;
  ScreenChanged();
}

// The output window is not changed, so text may go on being written to a window that is hidden.
void HideWindow(Window window) {
  if (!window) return;
  RemoveFromStack(window);
  window->definition.hidden = true;
  ScreenChanged();
}

void MoveWindow(Window window, int16_t left, int16_t top, int16_t right, int16_t bottom) {
  if (!window) return;
  ConsoleWindow& d = window->definition;
  d.left = left;
  d.top = top;
  d.right = right;
  d.bottom = bottom;
  // The raw coordinates may lie off the screen or be reversed until this call corrects them.
  FitRectangle(d, State().rows);
  ResizeInterior(*window);
  ScreenChanged();
}

bool AdoptTerminalSize() {
  ConsoleState& state = State();
  const int16_t rows = state.backEnd->TerminalRows();
  // A terminal under 25 rows is ignored and the present layout stays.
  if (rows < 25 || rows == state.rows) return false;
  const int16_t oldLast = static_cast<int16_t>(state.rows - 1);
  state.rows = rows;
  for (Window window : state.windows) {
    ConsoleWindow& d = window->definition;
    // Must compare with the last row of the old height. Going from 25 to 50 rows, a bottom of 24
    // becomes 49 while a bottom of 20 stays; going back, a bottom of 40 is clamped to 24.
    if (d.bottom == oldLast) d.bottom = static_cast<int16_t>(rows - 1);
    FitRectangle(d, rows);
    ResizeInterior(*window);
  }
  ScreenChanged();
  return true;
}

// Returns a copy, so changing it does not affect the window; a null handle gives the default
// definition.
ConsoleWindow QueryWindow(Window window) { return window ? window->definition : ConsoleWindow{}; }

std::string ScreenLine(int row) {
  const auto& screen = ComposedScreen();
  // A row off the screen gives an empty string, not 80 blanks.
  if (row < 0 || row >= State().rows) return std::string();
  std::string line(screenColumns, ' ');
  for (int column = 0; column < screenColumns; ++column)
    line[column] = screen[row * screenColumns + column].character;
  return line;
}

uint8_t ScreenForeground(int column, int row) {
  const auto& screen = ComposedScreen();
  if (column < 0 || column >= screenColumns || row < 0 || row >= State().rows) return 0;
  return screen[row * screenColumns + column].foreground;
}

uint8_t ScreenBackground(int column, int row) {
  const auto& screen = ComposedScreen();
  if (column < 0 || column >= screenColumns || row < 0 || row >= State().rows) return 0;
  return screen[row * screenColumns + column].background;
}

std::vector<std::string> OutputWindowLines() {
  std::vector<std::string> lines;
  Window window = OutputWindow();
  if (!window) return lines;
  for (int row = 0; row < window->interiorHeight; ++row) {
    std::string line;
    for (int column = 0; column < window->interiorWidth; ++column)
      line += window->cells[row * window->interiorWidth + column].character;
    // The explicit length 2 makes the zero byte part of the set; without it the view would end at
    // the space, and trailing zero cells would count as text.
    size_t end = line.find_last_not_of(std::string_view(" \0", 2));
    line.resize(end == std::string::npos ? 0 : end + 1);
    // Skips blank rows until the first text, and the loop at the end removes trailing ones. Rows
    // blank, "A", blank, "B", blank give "A", "", "B".
    if (line.empty() && lines.empty()) continue;
    lines.push_back(std::move(line));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}
