#pragma once

// Shared by the console layer's own files: window records, the module state and the back ends.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wio/terminal.h"
#include "wio/wio.h"

namespace wio {

inline constexpr int screenColumns = 80;

struct Cell {
  char character = ' ';
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool operator==(const Cell&) const = default;
};

}  // namespace wio

// A window: its definition, its interior cells (kept while hidden) and its output position.
struct WindowRecord {
  ConsoleWindow definition;
  int16_t interiorWidth = 0, interiorHeight = 0;
  std::vector<wio::Cell> cells;  // interiorWidth x interiorHeight, row by row
  int16_t column = 1, row = 1;   // output position, 1-based in the interior
};

namespace wio {

// What a back end provides: showing the composed screen and reading keys.
class BackEnd {
 public:
  virtual ~BackEnd() = default;
  // Shows the composed screen; the cursor at (column, row) when visible.
  virtual void Present(const std::vector<Cell>& screen, int column, int row, bool cursorVisible) = 0;
  // Waits for the next key.
  virtual PcKey ReadKey() = 0;
  // The terminal's height now (at least 25); 0 when it cannot change.
  virtual int16_t TerminalRows() const { return 0; }
  virtual void Pause(uint32_t milliseconds) = 0;
  // Leaves full-screen mode; called once.
  virtual void End() = 0;
  // Text written to a window, and a line end asked for (a wrap is none): the stream back end
  // passes them on, the others show the screen instead.
  virtual void Text(Window, char) {}
  virtual void LineEnd() {}
  // True for the stream back end: nobody watches pop-ups or presses keys.
  virtual bool Streaming() const { return false; }
  // A fatal stop's own output; false when the caller is to print the screen lines itself.
  virtual bool ReportStop(std::string_view) { return false; }
};

// The console's module state: screen, windows in stacking order and the back end.
struct ConsoleState {
  int16_t rows = 25;
  std::vector<Window> windows;  // every window of this run
  std::vector<Window> stack;    // visible windows, bottom first
  Window output = nullptr;
  Window mainScreen = nullptr;
  std::vector<Cell> composite;  // 80 x rows, valid unless composeNeeded
  bool composeNeeded = true;
  std::optional<char> pendingScanCode;
  std::unique_ptr<BackEnd> backEnd;
  bool ended = false;
  // Service windows, opened on first use.
  Window alert = nullptr, note = nullptr, prompt = nullptr, editString = nullptr, menu = nullptr;
  // The pair BeginPrompt remembers for EndPrompt.
  Window promptTop = nullptr, promptOutput = nullptr;
  // Memory console only.
  std::deque<char> scriptedKeys;
  std::function<void()> keyWaitHook;
  uint32_t pausedMilliseconds = 0;
  int16_t memoryTerminalRows = 0;
};

ConsoleState& State();
// Replaces the state by a fresh one of `rows` rows driven by `backEnd`.
void StartConsole(int16_t rows, std::unique_ptr<BackEnd> backEnd);
// The back end reading the scripted keys.
std::unique_ptr<BackEnd> MakeMemoryBackEnd();
// Composes the screen from the visible windows when something changed since the last time.
const std::vector<Cell>& ComposedScreen();
// Marks the composed screen out of date.
void ScreenChanged();
// Stops with a message of the console layer itself, printed after the screen lines.
[[noreturn]] void FatalStopWithMessage(std::string_view message);


}  // namespace wio
