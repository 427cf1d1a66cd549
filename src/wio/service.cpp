// The service windows and prompts built on the console operations.

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "wio/internal.h"
#include "profile/profile.h"

using namespace wio;

namespace {

constexpr uint16_t editStringCapacity = 500;

// Opens the window on first use and keeps it in the caller's slot of the console state; later
// calls return that window and ignore the place and colours.
Window ServiceWindow(Window& window, int16_t left, int16_t top, int16_t right, int16_t bottom,
                     uint8_t background, uint8_t foreground) {
  if (!window)
    window = OpenWindow(left, top, right, bottom, "", singleBorder, true, background, foreground);
  return window;
}

constexpr WindowPlace alertPlace{1, 13, 79, 16};
// The note is requested one row high; the frame grows it to (1,13)-(79,15).
constexpr WindowPlace notePlace{1, 13, 79, 15};
constexpr WindowPlace promptPlace{3, 15, 76, 20};

Window AlertWindow() {
  return ServiceWindow(State().alert, alertPlace.left, alertPlace.top, alertPlace.right,
                       alertPlace.bottom, Profile::alertBack, Profile::alertFore);
}
Window NoteWindow() {
  return ServiceWindow(State().note, notePlace.left, notePlace.top, notePlace.right, 14,
                       Profile::noteBack, Profile::noteFore);
}
Window PromptWindow() {
  return ServiceWindow(State().prompt, promptPlace.left, promptPlace.top, promptPlace.right,
                       promptPlace.bottom, Profile::helpBack, Profile::helpFore);
}

constexpr WindowPlace editStringPlace{3, 9, 76, 14};
Window EditStringWindow() {
  return ServiceWindow(State().editString, editStringPlace.left, editStringPlace.top,
                       editStringPlace.right, editStringPlace.bottom, Profile::noteBack,
                       Profile::noteFore);
}

// A frame takes one column on each side: 3 to 76 framed leaves 74 - 2 = 72.
int16_t InteriorWidth(Window window) {
  ConsoleWindow d = QueryWindow(window);
  return static_cast<int16_t>(d.right - d.left + 1 - (d.framed ? 2 : 0));
}

// One column back, onto the end of the row above when the text has wrapped.
void StepBack() {
  // At the first column of the first row the cursor stays where it is.
  int16_t column = CursorColumn(), row = CursorRow();
  if (column > 1) {
    MoveCursor(static_cast<int16_t>(column - 1), row);
  } else if (row > 1) {
    MoveCursor(InteriorWidth(OutputWindow()), static_cast<int16_t>(row - 1));
  }
}

// Pops a window up with a text and waits for a key, which it returns; the output window is
// given back after.
Key PopUp(Window window, const WindowPlace& usual, std::string_view text, std::string_view suffix) {
  // Remembers the output window before the popup is raised, since the raise makes the popup the
  // one that is cleared and written to.
  OutputScope scope;
  // A stream has no key to press.
  const std::string shown =
      std::string(text) + std::string(State().backEnd->Streaming() ? "" : suffix);
  RaiseWindowForText(window, usual, shown);
  HideCursor();
  PutText(shown);
  const Key key = ReadKey();
  HideWindow(window);
  ShowCursor();
  return key;
}

// The line editor; with escapeCancels, Esc ends it at once with false and the text empty.
bool EditLine(std::string& text, uint16_t capacity, bool escapeCancels) {
  int16_t startColumn = CursorColumn(), startRow = CursorRow();
  text.clear();
  for (;;) {
    const Key pressed = ReadKey();
    if (pressed.IsExtended()) continue;  // extended keys have no meaning here
    const char key = pressed.character();
    if (key == KeyCode::enter) {
      PutLineEnd();
      return true;
    }
    if (key == KeyCode::backspace) {
      if (!text.empty()) {
        // Text and screen shrink together: step back, blank the cell, and step back again because
        // writing the blank moved the cursor on.
        text.pop_back();
        StepBack();
        PutChar(' ');
        StepBack();
      }
      continue;
    }
    if (key == KeyCode::escape) {
      text.clear();
      MoveCursor(startColumn, startRow);
      ClearLineEnd();
      if (escapeCancels) return false;
      continue;
    }
    // With capacity 5, four keys are echoed, a fifth becomes the last character, and each later
    // one replaces it, so the text never grows beyond 5. Capacity 0 takes no characters at all.
    if (text.size() + 1 < capacity) {
      text += key;
      PutChar(key);
    } else if (capacity > 0) {
      // The last place of the text takes each further key, unechoed.
      text.resize(capacity - 1);
      text += key;
    }
  }
}


std::string AskWord(std::string_view text) {
  BeginPrompt(text);
  std::string word = GetWord();
  EndPrompt();
  return word;
}

}  // namespace

Window OpenWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, std::string_view title,
                  const char border[8], bool wrap, uint8_t background, uint8_t foreground) {
  ConsoleWindow definition;
  definition.left = left;
  definition.top = top;
  definition.right = right;
  definition.bottom = bottom;
  definition.foreground = foreground;
  definition.background = background;
  definition.cursorVisible = false;
  definition.wrap = wrap;
  definition.hidden = true;
  // The border must have eight characters; they are copied by count, with no terminator looked
  // for.
  std::copy(border, border + 8, definition.border);
  definition.borderForeground = Profile::frameFore;
  definition.borderBackground = Profile::frameBack;
  definition.title = std::string(title);
  // Created hidden, it changes neither the screen nor the output window.
  return CreateWindow(definition);
}

// Works in two passes. The window first takes its usual place and is cleared, so that RowAfterText
// measures from column 1, row 1 at the real width; only if rows are missing is it moved again,
// larger. Growth goes one way until it meets the screen's edge, and the rest is taken from the
// other side.
void RaiseWindowForText(Window window, const WindowPlace& usual, std::string_view text,
                        bool upwards) {
  MoveWindow(window, usual.left, usual.top, usual.right, usual.bottom);
  RaiseWindow(window);
  ClearWindow();
  const int missing = RowAfterText(text) - UsableHeight(window);
  if (missing <= 0) return;
  const int last = screenRows() - 1;
  int top = usual.top, bottom = usual.bottom;
  if (upwards) {
    // For the place 9 to 14 with 11 rows missing, top becomes -2; the two rows beyond the screen
    // go to the bottom, giving 0 to 16.
    top -= missing;
    bottom = std::min(last, bottom + std::max(0, -top));
    top = std::max(0, top);
  } else {
    // For the place 15 to 20 with 6 rows missing on a 25-row screen, bottom becomes 26, two past
    // the last row 24; top moves up by two, giving 13 to 24.
    bottom += missing;
    top = std::max(0, top - std::max(0, bottom - last));
    bottom = std::min(last, bottom);
  }
  MoveWindow(window, usual.left, static_cast<int16_t>(top), usual.right,
             static_cast<int16_t>(bottom));
  ClearWindow();
}

void SelectWindow(Window window, bool clear) {
  if (!window) return;
  RaiseWindow(window);
  if (clear) ClearWindow();
}

// Rows that text can use: top 15 and bottom 20 give 4 with a frame and 6 without.
uint16_t UsableHeight(Window window) {
  const ConsoleWindow d = QueryWindow(window);
  return static_cast<uint16_t>(d.framed ? d.bottom - d.top - 1 : d.bottom - d.top + 1);
}

OutputScope::OutputScope() : previous_(OutputWindow()) {}

// The previous window is taken in the initialiser, before the body selects the new one; the other
// order would restore drawIn itself.
OutputScope::OutputScope(Window drawIn) : previous_(OutputWindow()) { SelectOutput(drawIn); }

// Runs on an early return too, so the previous window must outlive the scope.
OutputScope::~OutputScope() { SelectOutput(previous_); }

Window MenuWindow() {
  Window& menu = State().menu;
  if (!menu) menu = OpenWindow(22, 8, 24, 10, "Select one", doubleBorder, false, Profile::noteBack,
                               Profile::noteFore);
  return menu;
}

void ShowAlert(std::string_view text) {
  PopUp(AlertWindow(), alertPlace, text, ", press any key");
}

// Waits for a key as the alert does, though the text does not say so; ShowNoteForKey also hands
// that key back.
void ShowNote(std::string_view text) { PopUp(NoteWindow(), notePlace, text, ""); }

Key ShowNoteForKey(std::string_view text) { return PopUp(NoteWindow(), notePlace, text, ""); }

void ShowAlertArgs(std::string_view text, std::string_view first, std::string_view second) {
  ShowAlert(WithArguments(text, first, second));
}

void ShowNoteArgs(std::string_view text, std::string_view first, std::string_view second) {
  ShowNote(WithArguments(text, first, second));
}

// Saves the topmost and the output window for EndPrompt, so the two calls must come in pairs.
// There is one place for each: a second prompt begun before the first has ended would overwrite
// them.
void BeginPrompt(std::string_view text) {
  ConsoleState& state = State();
  state.promptTop = TopmostWindow();
  state.promptOutput = OutputWindow();
  // The answer starts right after the question: the cursor needs its place too.
  RaiseWindowForText(PromptWindow(), promptPlace, std::string(text) + ' ');
  // The service windows are opened with the cursor hidden, and EndPrompt hides it again, so each
  // prompt has to show it.
  ShowCursor();
  PutText(text);
}

// The order matters. HideCursor acts on the output window, so the prompt is selected first; the
// old top window is then raised, and the output is given back last because raising changes it. The
// output window need not have been the topmost one.
void EndPrompt() {
  ConsoleState& state = State();
  Window prompt = PromptWindow();
  HideWindow(prompt);
  SelectOutput(prompt);
  HideCursor();
  if (state.promptTop) RaiseWindow(state.promptTop);
  SelectOutput(state.promptOutput);
}

char AskKey(std::string_view text) {
  BeginPrompt(text);
  char key = WaitForKey();
  EndPrompt();
  return key;
}

// A word that is not a number, or is out of the type's range, gives 0.
int16_t AskInteger(std::string_view text) {
  return static_cast<int16_t>(ParseWholeNumber(AskWord(text), INT16_MIN, INT16_MAX).value_or(0));
}

int32_t AskLongInteger(std::string_view text) {
  return static_cast<int32_t>(ParseWholeNumber(AskWord(text), INT32_MIN, INT32_MAX).value_or(0));
}

// A word that does not parse gives 0, which the caller cannot tell from a typed 0.
float AskReal(std::string_view text) { return ParseDecimalNumber(AskWord(text), false).value_or(0.0f); }

void AskString(std::string_view text, std::string& answer, uint16_t capacity) {
  BeginPrompt(text);
  ReadLineEdited(answer, capacity);
  EndPrompt();
}

// False means Esc, with the answer left empty; Enter on an empty line gives true. The prompt is
// closed in both cases.
bool AskStringUnlessEscaped(std::string_view text, std::string& answer, uint16_t capacity) {
  BeginPrompt(text);
  const bool answered = EditLine(answer, capacity, true);
  EndPrompt();
  return answered;
}

// Shows the old value in one window while the new one is typed in the prompt below it. An empty
// answer keeps the old value, so this cannot be used to clear it.
void EditString(std::string_view title, std::string_view question, std::string& value,
                uint16_t capacity) {
  // EndPrompt gives the output back to the edit window; this scope then gives it back to the
  // caller's window.
  OutputScope scope;
  Window window = EditStringWindow();
  SetWindowTitle(window, title);
  // The question comes in the prompt window below: a long value grows the window upwards.
  RaiseWindowForText(window, editStringPlace, value, true);
  PutText(value);
  std::string answer;
  AskString(question, answer, editStringCapacity);
  HideWindow(window);
  // The answer is typed against editStringCapacity, not the caller's limit, so it is cut to that
  // limit here.
  if (!answer.empty()) value = answer.substr(0, capacity);
}

void ReadLineEdited(std::string& text, uint16_t capacity) { EditLine(text, capacity, false); }

void PressAnyKey() {
  if (State().backEnd->Streaming()) return;
  PutLineEnd();
  PutText("... Press any key to continue ...");
  WaitForKey();
  PutLineEnd();
}

// Writes exactly width characters, left aligned: "abc" gives "ab" in width 2 and two blanks after
// it in width 5. PutRightAligned, by contrast, does not cut.
void WriteField(std::string_view text, int16_t width) {
  // Must come before the casts: a negative width would turn into a huge size.
  if (width <= 0) return;
  std::string field(text.substr(0, static_cast<size_t>(width)));
  field.resize(static_cast<size_t>(width), ' ');
  PutText(field);
}

void WriteReal(float value, int16_t width, int16_t decimals) {
  PutRightAligned(FixedDecimalText(value, decimals), width);
}

void WriteSignedReal(float value, int16_t width, int16_t decimals) {
  // Taken as whole when within 0.001 above a whole number, so that 0.0005 shows as "+0".
  constexpr float wholeTolerance = 0.001f;
  float magnitude = std::fabs(value);
  float whole = std::trunc(magnitude);
  std::string text;
  if (magnitude - whole < wholeTolerance) {
    // The sign is chosen from the value itself, as whole has lost it. A value just below zero
    // still counts as zero: -0.0005 gives "+0", while -2.0 gives "-2".
    text = value > -0.001f ? '+' : '-';
    text += FixedDecimalText(whole, 0);
  } else {
    // Only the plus is added here; the minus of a negative value comes with the converted number.
    if (value > 0.001f) text = "+";
    text += FixedDecimalText(value, decimals);
  }
  PutRightAligned(text, width);
}
