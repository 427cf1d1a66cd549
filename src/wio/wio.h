#pragma once

// The console: overlapping framed windows over a cell buffer, keys as PC character/scan-code
// pairs. Texts are code page 437 bytes; the terminal back end shows them as Unicode.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Scan codes of the extended keys (GetKey returns 0, then one of these).
namespace ScanCode {
inline constexpr char F1 = 59, Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                      Down = 80, PgDn = 81, ShiftTab = 15;
inline constexpr char AltX = 45, AltS = 31, AltP = 25, AltM = 50, AltE = 18, AltD = 32,
                      AltC = 46, AltH = 35, AltA = 30;
}  // namespace ScanCode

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

// Back ends. The memory console is for tests: a screen of the given height and scripted keys.
void UseMemoryConsole(int rows = 25);
// Starts the terminal back end; false (with a message on stderr) when the terminal is too small.
bool UseTerminalConsole();
// Leaves full-screen mode and restores the terminal; safe to call more than once.
void EndConsole();
// Queues keys for the memory console; "\0" followed by a scan code is an extended key.
void PushKeys(std::string_view keys);
void PushExtendedKey(char scanCode);
// Text of one screen row (80 characters, CP437 bytes) and its colours at a column.
std::string ScreenLine(int row);
uint8_t ScreenForeground(int column, int row);
uint8_t ScreenBackground(int column, int row);
// Brings the physical screen up to date (only changed cells are sent). GetKey does it too.
void RefreshScreen();
// Texts the fatal stop prints to the shell: the last non-blank rows of the screen.
std::vector<std::string> LastScreenLines(int count);

// Stops the program: leaves full-screen mode, prints the last screen lines to the shell, exit 1.
[[noreturn]] void FatalStop();
// Normal end: restores the terminal and exits 0.
[[noreturn]] void NormalStop();

// Screen height, measured at start-up (at least 25).
int16_t screenRows();

// Console platform operations.
Window CreateWindow(const ConsoleWindow& definition);
void SetWindowTitle(Window window, std::string_view title);
void SetWindowFrame(Window window, const char border[8], uint8_t borderForeground,
                    uint8_t borderBackground);
void SelectOutput(Window window);
Window OutputWindow();
Window TopmostWindow();
void RaiseWindow(Window window);
void LowerWindowBeneath(Window window, Window other);
void HideWindow(Window window);
void MoveWindow(Window window, int16_t left, int16_t top, int16_t right, int16_t bottom);
ConsoleWindow QueryWindow(Window window);
void MoveCursor(int16_t column, int16_t row);
int16_t CursorColumn();
int16_t CursorRow();
void ClearWindow();
void ClearLineEnd();
void InsertRow();
void DeleteRow();
void ShowCursor();
void HideCursor();
void SetTextColour(uint8_t colour);
void SetBackColour(uint8_t colour);
void PutChar(char c);
void PutText(std::string_view text);
void PutLineEnd();
void PutNumber(int64_t n, int16_t width);
void PutRightAligned(std::string_view text, int16_t width);
char GetKey();
std::string GetWord();
std::string GetLine(uint16_t capacity);
void Pause(uint32_t milliseconds);

// The window covering the whole screen.
Window MainScreen();

// Service windows and prompts.
Window OpenWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, std::string_view title,
                  const char border[8], bool wrap, uint8_t background, uint8_t foreground);
void SelectWindow(Window window, bool clear);
// Interior row count of the window last given to SelectWindow.
extern uint16_t UsableHeight;
void ShowAlert(std::string_view text);
void ShowNote(std::string_view text);
void ShowAlertArgs(std::string_view text, std::string_view first, std::string_view second);
void ShowNoteArgs(std::string_view text, std::string_view first, std::string_view second);
void BeginPrompt(std::string_view text);
void EndPrompt();
char AskKey(std::string_view text);
int16_t AskInteger(std::string_view text);
int32_t AskLongInteger(std::string_view text);
float AskReal(std::string_view text);
// The answer is typed into a buffer of `capacity` characters (the caller's text size).
void AskString(std::string_view text, std::string& answer, uint16_t capacity);
void EditString(std::string_view title, std::string_view question, std::string& value,
                uint16_t capacity);
void ReadLineEdited(std::string& text, uint16_t capacity);
void PressAnyKey();
void WriteField(std::string_view text, int16_t width);
void WriteReal(float value, int16_t width, int16_t decimals);
void WriteSignedReal(float value, int16_t width, int16_t decimals);

// Resets every window and the screen (tests call it through UseMemoryConsole).
void ResetWio();
