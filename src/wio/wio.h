#pragma once

// The console: overlapping framed windows over a cell buffer, keys as `Key` values made from the
// PC's character/scan-code pairs (wio/key.h). Texts are code page 437 bytes; the terminal back
// end shows them as Unicode.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"
#include "wio/key.h"

// Border sets: top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
inline constexpr char singleBorder[9] = "\xDA\xC4\xBF\xB3\xB3\xC0\xC4\xD9";
inline constexpr char doubleBorder[9] = "\xC9\xCD\xBB\xBA\xBA\xC8\xCD\xBC";
inline constexpr char noBorder[9] = "        ";

// A window's definition: rectangle in screen cells (0-based, inclusive), colours and flags.
struct ConsoleWindow {
  int16_t left = 0, top = 0, right = 79, bottom = 24;
  uint8_t foreground = 7, background = 0;
  bool cursorVisible = false;
  bool wrap = true;
  bool hidden = false;
  bool framed = false;
  char border[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  uint8_t borderForeground = 7, borderBackground = 0;
  std::string title;
};

struct WindowRecord;
using Window = WindowRecord*;

// Back ends. The memory console is for tests: a screen of the given height (at least 25) and
// scripted keys; when they run out, GetKey stops with "Out of scripted keys".
void UseMemoryConsole(int rows = 25);
// Starts the terminal back end (screenRows = terminal height); false, with a message on stderr,
// when there is no terminal or it is smaller than 80 x 25. Every window made before is forgotten.
// Without colours (`monochrome`, or NO_COLOR set) highlights and marks show in reverse and bold.
// While it runs, Ctrl-C and Ctrl-\ are keys (see GetCommandKey), Ctrl-S and Ctrl-Q do nothing,
// the suspend key (Ctrl-Z) stops the program until the shell continues it, and every signal
// that ends the program puts the terminal back first.
bool UseTerminalConsole(bool monochrome = false);
// The stream back end, for runs without a screen: the windows work as usual, and every text
// written to any of them also goes to `sink`, one line at a time (CP437 bytes without the line
// end; a wrap ends no line). A key request hands on the unfinished line and is answered at once
// with Enter; after 1000 of them the program stops, as nobody is there to answer. PressAnyKey
// neither writes nor waits, alerts leave out ", press any key", and a fatal stop hands on only
// its own message.
using LineSink = std::function<void(std::string_view line)>;
void UseStreamConsole(LineSink sink);
// A sink writing each line (Cp437AsUtf8 with caret controls) and "\n" to the stream.
LineSink LinesTo(std::FILE* stream);
// Installs the function that runs when a signal from outside ends the program (any but KILL
// and the faults) or the terminal is lost: at the next key read, in the program's normal flow,
// before the terminal is restored.
void SetTerminationHook(void (*hook)());
// Leaves full-screen mode and restores the terminal; safe to call more than once.
void EndConsole();
// Queues keys for the memory console; "\0" followed by a scan code is an extended key.
void PushKeys(std::string_view keys);
void PushExtendedKey(char scanCode);
void PushKey(Key key);
// Memory console: called whenever a scripted key is about to be read, so a test can look at the
// screen while the program waits; an empty function removes it.
void SetKeyWaitHook(std::function<void()> hook);
// Text of one screen row (80 characters, CP437 bytes) and its colours at a column.
std::string ScreenLine(int row);
uint8_t ScreenForeground(int column, int row);
uint8_t ScreenBackground(int column, int row);
// Total of the pauses the memory console was asked for, in milliseconds.
uint32_t PausedMilliseconds();
// Brings the physical screen up to date (only changed cells are sent). GetKey does it too.
void RefreshScreen();
// Texts the fatal stop prints to the shell: every row of the output window's interior in screen
// order, right-trimmed, blank rows kept except leading and trailing ones, as CP437 bytes
// (printed converted to UTF-8).
std::vector<std::string> OutputWindowLines();

// Stops the program: leaves full-screen mode, prints OutputWindowLines() to stdout, exit 1.
[[noreturn]] void FatalStop();
// Normal end: restores the terminal and exits 0.
[[noreturn]] void NormalStop();

// Screen height, measured at start-up (at least 25) and changed by AdoptTerminalSize.
int16_t screenRows();
// Lays the screen out for the terminal's height when it changed since: every window that
// reached the last row reaches the new last row. True when the height changed; called where a
// screen is drawn from scratch.
bool AdoptTerminalSize();
// Memory console: the terminal now has `rows` rows (at least 25), as after a resize.
void ResizeMemoryConsole(int rows);

// Console platform operations. Output, cursor and colour operations act on the output window.
// Creates a window (shown on top unless `hidden`), its rectangle clamped and grown to fit.
Window CreateWindow(const ConsoleWindow& definition);
// Sets the title shown in the top border, cut to the width inside the corners.
void SetWindowTitle(Window window, std::string_view title);
// Changes the border characters and colours; a first character other than a space frames it.
void SetWindowFrame(Window window, const char border[8], uint8_t borderForeground,
                    uint8_t borderBackground);
// Makes the window the output window, shown or hidden.
void SelectOutput(Window window);
// The output window (the main screen until another is selected).
Window OutputWindow();
// The window on top of all shown ones; null when none is shown.
Window TopmostWindow();
// The shown window directly above this one; null when it is on top or hidden.
Window WindowAbove(Window window);
// Shows the window on top of all others and makes it the output window.
void RaiseWindow(Window window);
// Shows the window directly beneath `other` (beneath all when `other` is hidden).
void LowerWindowBeneath(Window window, Window other);
// Takes the window off the screen; its contents and output position are kept.
void HideWindow(Window window);
// Gives the window a new rectangle; interior cells stay where they fit.
void MoveWindow(Window window, int16_t left, int16_t top, int16_t right, int16_t bottom);
// The window's rectangle, current colours and flags.
ConsoleWindow QueryWindow(Window window);
// Output position, 1-based in the interior.
void MoveCursor(int16_t column, int16_t row);
int16_t CursorColumn();
int16_t CursorRow();
// Blanks the interior in the current colours; position 1,1.
void ClearWindow();
// Blanks from the position to the end of its row in the current colours.
void ClearLineEnd();
// Moves the rows from the position's row down one (the last is lost) and blanks that row.
void InsertRow();
// Removes the position's row, moving the rows below it up and blanking the last.
void DeleteRow();
// The output window's text cursor on or off.
void ShowCursor();
void HideCursor();
// Colours of further output: text 0..15, background 0..7.
void SetTextColour(uint8_t colour);
void SetBackColour(uint8_t colour);
// Writes at the position; "\n" is a line end, "\r" returns to column 1. With wrap on, a
// character past the right edge goes to the next line; with wrap off it is dropped.
void PutChar(char c);
void PutText(std::string_view text);
// As PutText, but in a wrapping window a word that would cross the right edge starts on the
// next row (one longer than a row is still broken); for our own messages and descriptions.
void PutWrappedText(std::string_view text);
// Column 1 of the next row; on the bottom row the interior scrolls up one row.
void PutLineEnd();
// The row of the output window that PutText of the text from the output position ends on,
// with wrap on and no scrolling (it may lie below the window's last row).
int16_t RowAfterText(std::string_view text);
// Decimal, right-aligned in at least `width` columns (any integer type converts).
void PutNumber(int64_t n, int16_t width);
// Text right-aligned in at least `width` columns.
void PutRightAligned(std::string_view text, int16_t width);
// Waits for a key. Ctrl-C and Ctrl-\ give Esc.
Key ReadKey();
// As ReadKey, for the loops where the program's commands work: Ctrl-C and Ctrl-\ give Alt-X.
Key ReadCommandKey();
// ReadKey in the PC's two reads: a character, or 0 and then (next call) the scan code of an
// extended key.
char GetKey();
// As GetKey, with Ctrl-C and Ctrl-\ as Alt-X.
char GetCommandKey();
// Waits for one key press (an extended key's scan code is read too); returns GetKey's first value.
char WaitForKey();
// The next typed word (echoed); leading blanks and empty lines are skipped, extended keys ignored.
std::string GetWord();
// One typed line with echo, at most capacity - 1 characters.
std::string GetLine(uint16_t capacity);
// Waits the given time (the memory console only adds it up).
void Pause(uint32_t milliseconds);

// The window covering the whole screen: unframed at first, screenFore on screenBack, wrap on.
Window MainScreen();

// Service windows and prompts.
// A hidden window with border colours frameFore on frameBack and the cursor off; the screen
// and the output window stay as they were.
Window OpenWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, std::string_view title,
                  const char border[8], bool wrap, uint8_t background, uint8_t foreground);
// Raises the window and clears it when asked.
void SelectWindow(Window window, bool clear);
// A framed window's usual rectangle, in screen cells.
struct WindowPlace {
  int16_t left, top, right, bottom;
};
// Puts the framed window at its usual place, raised and cleared. When the text, written there
// with PutText, would not fit, it grows by the rows the text needs: downwards to the screen's
// last row and then upwards, or with `upwards` the other way round.
void RaiseWindowForText(Window window, const WindowPlace& usual, std::string_view text,
                        bool upwards = false);
// The window's interior row count.
uint16_t UsableHeight(Window window);
// Remembers the output window and gives it back when the scope ends; given a window, output
// goes there meanwhile (a pop-up's drawing target).
class OutputScope {
 public:
  OutputScope();
  explicit OutputScope(Window drawIn);
  ~OutputScope();
  OutputScope(const OutputScope&) = delete;
  OutputScope& operator=(const OutputScope&) = delete;

 private:
  Window previous_;
};
// The text and ", press any key" in the alert window; waits for a key. Output is given back.
void ShowAlert(std::string_view text);
// The text in the note window; waits for a key. Output is given back.
void ShowNote(std::string_view text);
// As ShowNote, and returns the key that closed the note.
Key ShowNoteForKey(std::string_view text);
// The text (cut to 200 characters) with the first "%1" and then the first "%2" replaced.
void ShowAlertArgs(std::string_view text, std::string_view first, std::string_view second);
void ShowNoteArgs(std::string_view text, std::string_view first, std::string_view second);
// Remembers the top and output windows, raises and clears the prompt window, writes the text.
void BeginPrompt(std::string_view text);
// Hides the prompt window and restores the windows BeginPrompt remembered.
void EndPrompt();
// Asks for one key; 0 for an extended key (its scan code is consumed).
char AskKey(std::string_view text);
// Ask for a number typed as one word; a word that is not a number, or is out of range, gives 0.
int16_t AskInteger(std::string_view text);
int32_t AskLongInteger(std::string_view text);
float AskReal(std::string_view text);
// The answer is typed into a buffer of `capacity` characters (the caller's text size).
void AskString(std::string_view text, std::string& answer, uint16_t capacity);
// As AskString, but Esc gives up at once: false, with the answer empty.
bool AskStringUnlessEscaped(std::string_view text, std::string& answer, uint16_t capacity);
// Shows `value` in the edit-string window titled `title` and asks for a new one; an empty
// answer keeps it, another replaces it (cut to `capacity`). Output is given back.
void EditString(std::string_view title, std::string_view question, std::string& value,
                uint16_t capacity);
// Line editor at the output position for a text of `capacity` characters.
void ReadLineEdited(std::string& text, uint16_t capacity);
// Line end, "... Press any key to continue ...", a key, line end, in the output window.
void PressAnyKey();
// PickOne's menu window: opened at (22,8) on first use, hidden.
Window MenuWindow();
// Text left-aligned in exactly `width` columns, cut or padded; nothing for width <= 0.
void WriteField(std::string_view text, int16_t width);
// The value with `decimals` digits after the point, right-aligned in `width` columns.
void WriteReal(float value, int16_t width, int16_t decimals);
// As WriteReal with a sign; whole values show as sign and digits only.
void WriteSignedReal(float value, int16_t width, int16_t decimals);

// Forgets every window and clears the screen, keeping the back end (UseMemoryConsole does it too).
void ResetWio();
