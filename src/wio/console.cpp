// Keys, the memory back end and how the program stops.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "wio/internal.h"

using namespace wio;

namespace {

// Longest word GetWord keeps; a number or a short answer never comes near it.
constexpr size_t longestWord = 80;

// Runs the console without a terminal: keys come from the scripted queue, and screens are dropped.
// Its data lives in the console state and not in the object, so a fresh state also starts with an
// empty queue.
class MemoryBackEnd : public BackEnd {
 public:
  void Present(const std::vector<Cell>&, int, int, bool) override {}
  PcKey ReadKey() override {
    // The hook runs before the queue is read, so it can still push the key being waited for.
    if (State().keyWaitHook) State().keyWaitHook();
    // A 0 in the queue announces an extended key, and the entry after it is the scan code: 0, 45
    // becomes PcKey{0, 45}.
    char character = NextScripted();
    if (character != 0) return PcKey{character, 0};
    return PcKey{0, NextScripted()};
  }
  int16_t TerminalRows() const override { return State().memoryTerminalRows; }
  // Does not wait; the time is only added up for PausedMilliseconds.
  void Pause(uint32_t milliseconds) override { State().pausedMilliseconds += milliseconds; }
  void End() override {}

 private:
  static char NextScripted() {
    auto& keys = State().scriptedKeys;
    // No more keys can arrive during the read, so an empty queue ends the program. The call does
    // not return, which keeps front() off an empty queue.
    if (keys.empty()) FatalStopWithMessage("Out of scripted keys");
    char key = keys.front();
    keys.pop_front();
    return key;
  }
};

// Takes back the last echoed character on the screen.
void EraseEcho() {
  int16_t column = CursorColumn();
  // In the first column there is nothing to the left to take back, so an echo on the row above
  // stays.
  if (column <= 1) return;
  MoveCursor(static_cast<int16_t>(column - 1), CursorRow());
  PutChar(' ');
  // Writing the blank moved the cursor on, so it has to go back a second time: from column 5 to 4,
  // blank, to 4 again.
  MoveCursor(static_cast<int16_t>(column - 1), CursorRow());
}

[[noreturn]] void StopAfterScreen(std::string_view message) {
  // The back end may report the stop itself; then neither the screen lines nor the message are
  // printed here.
  if (State().backEnd->ReportStop(message)) {
    EndConsole();
    std::exit(1);
  }
  // The lines are collected while the console still runs and printed once full-screen mode is
  // left, so that they stay on the ordinary terminal.
  std::vector<std::string> lines = OutputWindowLines();
  EndConsole();
  for (const std::string& line : lines) std::printf("%s\n", Cp437ToUtf8(line).c_str());
  // A string_view need not end in a zero byte, so the length is passed along.
  if (!message.empty())
    std::printf("%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stdout);
  std::exit(1);
}

}  // namespace

namespace wio {

std::unique_ptr<BackEnd> MakeMemoryBackEnd() { return std::make_unique<MemoryBackEnd>(); }

void FatalStopWithMessage(std::string_view message) { StopAfterScreen(message); }

}  // namespace wio

// Ends the running back end before it is replaced. The rows are held within 25 to 1000: 10 becomes
// 25.
void UseMemoryConsole(int rows) {
  EndConsole();
  StartConsole(static_cast<int16_t>(std::clamp(rows, 25, 1000)), MakeMemoryBackEnd());
}

void ResizeMemoryConsole(int rows) {
  // Changes only the height that the back end reports; the console's own rows stay as they are
  // here.
  State().memoryTerminalRows = static_cast<int16_t>(std::clamp(rows, 25, 1000));
}

void ResetWio() {
  ConsoleState& state = State();
  // The back end is taken out first, because the state that owns it is about to be replaced.
  std::unique_ptr<BackEnd> backEnd = std::move(state.backEnd);
  bool ended = state.ended;
  StartConsole(state.rows, std::move(backEnd));
  // Keeps a console that has ended marked as ended, so that End is not called a second time.
  State().ended = ended;
}

void EndConsole() {
  ConsoleState& state = State();
  if (state.ended) return;
  // Set before the call, so that End runs once however many ways of stopping come through here.
  state.ended = true;
  state.backEnd->End();
}

void PushKeys(std::string_view keys) {
  auto& queue = State().scriptedKeys;
  queue.insert(queue.end(), keys.begin(), keys.end());
}

// The two entries belong together; ReadKey takes the second as the scan code without looking at
// it.
void PushExtendedKey(char scanCode) {
  auto& queue = State().scriptedKeys;
  queue.push_back(0);
  queue.push_back(scanCode);
}

void PushKey(Key key) {
  if (key.IsExtended())
    PushExtendedKey(key.scanCode());
  else
    PushKeys(std::string(1, key.character()));
}

void SetKeyWaitHook(std::function<void()> hook) { State().keyWaitHook = std::move(hook); }

uint32_t PausedMilliseconds() { return State().pausedMilliseconds; }

void RefreshScreen() {
  ConsoleState& state = State();
  if (state.ended) return;
  Window out = OutputWindow();
  const ConsoleWindow& d = out->definition;
  // The output position is 1-based inside the frame, so a frame shifts it by one: left 10, framed,
  // column 1 gives 10 + 1 + 1 - 1 = 11. A position beyond the interior hides the cursor.
  int frame = d.framed ? 1 : 0;
  bool inside = out->column <= out->interiorWidth && out->row <= out->interiorHeight;
  bool visible = !d.hidden && d.cursorVisible && inside;
  state.backEnd->Present(ComposedScreen(), d.left + frame + out->column - 1,
                         d.top + frame + out->row - 1, visible);
}

void FatalStop() { StopAfterScreen(""); }

void NormalStop() {
  EndConsole();
  std::fflush(stdout);
  std::exit(0);
}

namespace {

constexpr char ctrlC = 3, ctrlBackslash = 28;

// Ctrl-C and Ctrl-\ reach the program as keys, not as signals: they quit (Alt-X, which asks
// first when there are unsaved changes) where commands work, and cancel (Esc) elsewhere.
Key NextKey(bool commandsWork) {
  ConsoleState& state = State();
  // The second half of a key that GetKey handed out as two reads.
  if (state.pendingScanCode) {
    const char scanCode = *state.pendingScanCode;
    // Cleared at once, so the scan code is handed out a single time, and without waiting for
    // another key.
    state.pendingScanCode.reset();
    return Key::Extended(scanCode);
  }
  // Shows what was written since the last refresh before the program waits.
  RefreshScreen();
  PcKey key = state.backEnd->ReadKey();
  if (key.character == ctrlC || key.character == ctrlBackslash)
    key = commandsWork ? PcKey{0, ScanCode::AltX} : PcKey{KeyCode::escape, 0};
  return Key::FromReads(key.character, key.scanCode);
}

// The key in two reads: the character, or 0 with the scan code kept for the next read.
char FirstRead(bool commandsWork) {
  ConsoleState& state = State();
  // The second read of an extended key: the first returned 0 and left the scan code behind, which
  // NextKey now gives back.
  if (state.pendingScanCode) return NextKey(commandsWork).scanCode();
  const Key key = NextKey(commandsWork);
  if (key.IsExtended()) state.pendingScanCode = key.scanCode();
  return key.character();
}

}  // namespace

Key ReadKey() { return NextKey(false); }

Key ReadCommandKey() { return NextKey(true); }

char GetKey() { return FirstRead(false); }

char GetCommandKey() { return FirstRead(true); }

// Drops the scan code of an extended key, so unlike GetKey it leaves nothing for the next read.
char WaitForKey() { return ReadKey().character(); }

std::string GetWord() {
  std::string word;
  for (;;) {
    const Key pressed = ReadKey();
    if (pressed.IsExtended()) continue;
    const char key = pressed.character();
    if (key == KeyCode::enter || key == ' ' || key == '\t') {
      if (key == KeyCode::enter) PutLineEnd(); else PutChar(' ');
      // Blanks and Enter before the first character are echoed and passed over, so the word
      // returned is never empty.
      if (!word.empty()) return word;
      continue;
    }
    if (key == KeyCode::backspace) {
      if (!word.empty()) {
        word.pop_back();
        EraseEcho();
      }
      continue;
    }
    // Ignored keys are not echoed either, so the screen and the word stay in step for EraseEcho.
    if (key == KeyCode::escape || word.size() >= longestWord) continue;
    word += key;
    PutChar(key);
  }
}

std::string GetLine(uint16_t capacity) {
  std::string line;
  for (;;) {
    const Key pressed = ReadKey();
    if (pressed.IsExtended()) continue;
    const char key = pressed.character();
    if (key == KeyCode::enter) {
      PutLineEnd();
      return line;
    }
    if (key == KeyCode::backspace) {
      if (!line.empty()) {
        line.pop_back();
        EraseEcho();
      }
      continue;
    }
    // The capacity counts one more than the characters kept: 10 allows nine, and 0 or 1 allows
    // none. Enter still works then and returns an empty line.
    if (key == KeyCode::escape || line.size() + 1 >= capacity) continue;
    line += key;
    PutChar(key);
  }
}

void Pause(uint32_t milliseconds) {
  // Puts the latest output on the screen before the wait, not after it.
  RefreshScreen();
  State().backEnd->Pause(milliseconds);
}
