// The terminal back end: ncursesw, CP437 shown as Unicode, keys as PC pairs.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <termios.h>
#include <time.h>

#include "wio/internal.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

using namespace wio;

namespace {

constexpr int minimumColumns = 80, minimumRows = 25;
// Short enough that Esc answers at once, long enough for Alt+letter's Esc prefix.
constexpr int escapeDelayMilliseconds = 25;
// The terminal is taken as lost after this many failed reads in a row.
constexpr int failedReadLimit = 16;

// PC colour numbers 0..7 (black, blue, green, cyan, red, magenta, brown, grey) in curses terms.
constexpr short cursesColourOfPc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                       COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

enum class ColourMode { none, eight, sixteen };

// What a signal handler needs to put the terminal back; written before handlers are installed.
struct SignalRestore {
  char sequence[256] = {};
  size_t length = 0;
  termios savedModes{};
  bool haveModes = false;
  volatile sig_atomic_t active = 0;
};
SignalRestore signalRestore;

// With a termination hook, SIGHUP and SIGTERM only note themselves here; the key reader, the
// place the program waits in, then runs the hook in the normal flow of the program (where it
// may allocate and write files) and ends. A second signal ends at once.
void (*volatile terminationHook)() = nullptr;
volatile sig_atomic_t terminationPending = 0;

void AppendCapability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
  size_t length = std::strlen(value);
  if (signalRestore.length + length >= sizeof signalRestore.sequence) return;
  std::memcpy(signalRestore.sequence + signalRestore.length, value, length);
  signalRestore.length += length;
}

extern "C" void RestoreAndExit(int signal) {
  // Only async-signal-safe calls here.
  if ((signal == SIGHUP || signal == SIGTERM) && terminationHook != nullptr &&
      terminationPending == 0) {
    terminationPending = 1;
    return;
  }
  if (signalRestore.active) {
    ssize_t ignored = write(STDOUT_FILENO, signalRestore.sequence, signalRestore.length);
    (void)ignored;
    if (signalRestore.haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &signalRestore.savedModes);
  }
  _exit(1);
}

void InstallSignalHandlers(bool install) {
  struct sigaction action{};
  action.sa_handler = install ? RestoreAndExit : SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

void EndAtExit() { EndConsole(); }

void RunTerminationHook() {
  static bool ran = false;
  if (ran || terminationHook == nullptr) return;
  ran = true;
  terminationHook();
}

// Ends the program when SIGHUP or SIGTERM came while a termination hook is installed.
void EndIfTerminated() {
  if (terminationPending == 0) return;
  RunTerminationHook();
  EndConsole();
  std::exit(1);
}

bool UsingUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

class TerminalBackEnd : public BackEnd {
 public:
  TerminalBackEnd(SCREEN* screen, ColourMode mode) : screen_(screen), mode_(mode) {
    if (mode_ == ColourMode::sixteen) {
      for (int fore = 0; fore < 16; ++fore)
        for (int back = 0; back < 8; ++back)
          init_pair(static_cast<short>(1 + fore * 8 + back),
                    static_cast<short>(cursesColourOfPc[fore % 8] + (fore >= 8 ? 8 : 0)),
                    cursesColourOfPc[back]);
    } else if (mode_ == ColourMode::eight) {
      for (int fore = 0; fore < 8; ++fore)
        for (int back = 0; back < 8; ++back)
          init_pair(static_cast<short>(1 + fore * 8 + back), cursesColourOfPc[fore],
                    cursesColourOfPc[back]);
    }
  }

  void Present(const std::vector<Cell>& screen, int column, int row, bool cursorVisible) override {
    if (ended_) return;
    last_ = screen;
    lastColumn_ = column;
    lastRow_ = row;
    lastCursorVisible_ = cursorVisible;
    int height = getmaxy(stdscr), width = getmaxx(stdscr);
    int rows = static_cast<int>(screen.size()) / screenColumns;
    if (shown_.size() != screen.size()) {
      shown_.assign(screen.size(), Cell{});
      shownValid_ = false;
    }
    for (int r = 0; r < rows && r < height; ++r)
      for (int c = 0; c < screenColumns && c < width; ++c) {
        size_t index = static_cast<size_t>(r * screenColumns + c);
        if (shownValid_ && shown_[index] == screen[index]) continue;
        DrawCell(r, c, screen[index]);
        shown_[index] = screen[index];
      }
    shownValid_ = true;
    bool showCursor = cursorVisible && row < height && column < width && column < screenColumns;
    if (showCursor) wmove(stdscr, row, column);
    if (showCursor != cursorShown_) {
      curs_set(showCursor ? 1 : 0);
      cursorShown_ = showCursor;
    }
    wrefresh(stdscr);
  }

  PcKey ReadKey() override {
    int failedReads = 0;
    for (;;) {
      EndIfTerminated();
      wint_t typed = 0;
      int result = wget_wch(stdscr, &typed);
      if (result == ERR) {
        if (errno != EINTR && ++failedReads >= failedReadLimit) {
          RunTerminationHook();
          FatalStopWithMessage("The terminal cannot be read any more");
        }
        continue;
      }
      failedReads = 0;
      if (result == KEY_CODE_YES) {
        if (typed == KEY_RESIZE) {
          Redraw();
          continue;
        }
        if (std::optional<PcKey> key = DecodeFunctionKey(static_cast<int>(typed))) return *key;
        continue;
      }
      if (typed == 27) return AfterEscape();
      if (std::optional<PcKey> key = DecodeCharacter(static_cast<char32_t>(typed))) return *key;
    }
  }

  void Pause(uint32_t milliseconds) override {
    timespec wait{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) == -1 && errno == EINTR) {
    }
  }

  void End() override {
    if (ended_) return;
    ended_ = true;
    signalRestore.active = 0;
    curs_set(1);
    endwin();
    delscreen(screen_);
    InstallSignalHandlers(false);
  }

 private:
  // Esc alone, or the Esc prefix of an Alt+letter.
  PcKey AfterEscape() {
    wtimeout(stdscr, escapeDelayMilliseconds);
    wint_t next = 0;
    int result = wget_wch(stdscr, &next);
    wtimeout(stdscr, -1);
    if (result == OK) {
      if (std::optional<PcKey> key = DecodeAltKey(static_cast<char32_t>(next))) return *key;
      unget_wch(static_cast<wchar_t>(next));
    } else if (result == KEY_CODE_YES) {
      ungetch(static_cast<int>(next));
    }
    return PcKey{27, 0};
  }

  void Redraw() {
    werase(stdscr);
    clearok(curscr, TRUE);
    shownValid_ = false;
    cursorShown_ = !lastCursorVisible_;
    if (!last_.empty()) Present(last_, lastColumn_, lastRow_, lastCursorVisible_);
  }

  void DrawCell(int row, int column, Cell cell) {
    wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(static_cast<unsigned char>(cell.character))),
                       0};
    attr_t attributes = A_NORMAL;
    short pair = 0;
    uint8_t fore = cell.foreground & 15, back = cell.background & 7;
    switch (mode_) {
      case ColourMode::sixteen: pair = static_cast<short>(1 + fore * 8 + back); break;
      case ColourMode::eight:
        pair = static_cast<short>(1 + (fore % 8) * 8 + back);
        if (fore >= 8) attributes |= A_BOLD;
        break;
      case ColourMode::none:
        if (back != 0) attributes |= A_REVERSE;
        if (fore >= 8) attributes |= A_BOLD;
        break;
    }
    cchar_t shown;
    setcchar(&shown, text, attributes, pair, nullptr);
    mvwadd_wch(stdscr, row, column, &shown);
  }

  SCREEN* screen_;
  ColourMode mode_;
  std::vector<Cell> shown_, last_;
  bool shownValid_ = false, cursorShown_ = true, lastCursorVisible_ = false, ended_ = false;
  int lastColumn_ = 0, lastRow_ = 0;
};

}  // namespace

namespace {

// Home and End sequences that many terminals send whatever their terminfo entry says (tmux,
// PuTTY, VT220 keypads); without them a lone Esc would leave the current list.
void DefineCommonKeySequences() {
  const struct {
    const char* sequence;
    int key;
  } sequences[] = {
      {"\033[1~", KEY_HOME}, {"\033[7~", KEY_HOME}, {"\033[H", KEY_HOME}, {"\033OH", KEY_HOME},
      {"\033[4~", KEY_END},  {"\033[8~", KEY_END},  {"\033[F", KEY_END},  {"\033OF", KEY_END},
  };
  for (const auto& entry : sequences)
    if (key_defined(entry.sequence) == 0) define_key(entry.sequence, entry.key);
}

}  // namespace

void SetTerminationHook(void (*hook)()) { terminationHook = hook; }

bool UseTerminalConsole() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "Quorvine must be run in a terminal.\n");
    return false;
  }
  // Only the character type: numbers keep their "." in every file the program writes.
  std::setlocale(LC_CTYPE, "");
  if (!UsingUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
  signalRestore.haveModes = tcgetattr(STDIN_FILENO, &signalRestore.savedModes) == 0;
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    std::fprintf(stderr, "Quorvine cannot use this terminal (TERM=%s).\n",
                 std::getenv("TERM") ? std::getenv("TERM") : "");
    return false;
  }
  set_term(screen);
  int height = getmaxy(stdscr), width = getmaxx(stdscr);
  if (width < minimumColumns || height < minimumRows) {
    endwin();
    delscreen(screen);
    std::fprintf(stderr,
                 "Quorvine needs a terminal of at least %d columns and %d rows; this one has %d "
                 "columns and %d rows.\n",
                 minimumColumns, minimumRows, width, height);
    return false;
  }
  EndConsole();
  set_escdelay(escapeDelayMilliseconds);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  DefineCommonKeySequences();
  scrollok(stdscr, FALSE);
  ColourMode mode = ColourMode::none;
  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 129) mode = ColourMode::sixteen;
    else if (COLORS >= 8 && COLOR_PAIRS >= 65) mode = ColourMode::eight;
  }
  signalRestore.length = 0;
  for (const char* capability : {"sgr0", "cnorm", "rmkx", "rmcup"}) AppendCapability(capability);
  signalRestore.active = 1;
  InstallSignalHandlers(true);
  static bool atExitInstalled = false;
  if (!atExitInstalled) {
    std::atexit(EndAtExit);
    atExitInstalled = true;
  }
  StartConsole(static_cast<int16_t>(std::min(height, 1000)),
               std::make_unique<TerminalBackEnd>(screen, mode));
  RefreshScreen();
  return true;
}
