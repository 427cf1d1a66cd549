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

constexpr int minimumColumns = 80, minimumRows = 25, maximumRows = 1000;
constexpr std::string_view enlargeRequest = "Please enlarge the terminal to at least 80x25";
// Short enough that Esc answers at once, long enough for Alt+letter's Esc prefix.
constexpr int escapeDelayMilliseconds = 25;
// The terminal is taken as lost after this many failed reads in a row.
constexpr int failedReadLimit = 16;

// PC colour numbers 0..7 (black, blue, green, cyan, red, magenta, brown, grey) in curses terms.
constexpr short cursesColourOfPc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                       COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

enum class ColourMode { none, eight, sixteen };

// Signals that end the program: the terminal is put back first, then it exits with status 1.
constexpr int endingSignals[] = {
    SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM,
    SIGVTALRM, SIGPROF, SIGIO,   SIGXCPU, SIGXFSZ,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Faults: the terminal is put back, then the signal goes on to whoever handled it before (the
// default core dump, or a sanitizer's report).
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// What a signal handler needs to put the terminal back; written before handlers are installed.
struct SignalRestore {
  char sequence[256] = {};
  size_t length = 0;
  termios savedModes{};
  bool haveModes = false;
  volatile sig_atomic_t active = 0;
};
SignalRestore signalRestore;
// Set by SIGTSTP from outside; the key loop suspends where curses may be called.
volatile sig_atomic_t suspendRequested = 0;
// The dispositions in place before the full screen came up, given back when it ends.
struct sigaction previousActions[NSIG];
bool handlersInstalled = false;

// With a termination hook, an ending signal only notes itself here; the key reader, the place
// the program waits in, then runs the hook in the normal flow of the program (where it may
// allocate and write files) and ends, and a save under way finishes first instead of leaving
// its temporaries. A lost terminal often brings a second SIGHUP (the shell passes its own on)
// or a SIGTERM after it, so further signals wait for the hook too.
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

// Only async-signal-safe calls here.
void RestoreTerminalFromSignal() {
  if (!signalRestore.active) return;
  signalRestore.active = 0;
  ssize_t ignored = write(STDOUT_FILENO, signalRestore.sequence, signalRestore.length);
  (void)ignored;
  if (signalRestore.haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &signalRestore.savedModes);
}

extern "C" void RestoreAndExit(int) {
  if (terminationHook != nullptr) {
    terminationPending = 1;
    return;
  }
  RestoreTerminalFromSignal();
  _exit(1);
}

extern "C" void RestoreAndPassOn(int signal, siginfo_t* info, void*) {
  RestoreTerminalFromSignal();
  sigaction(signal, &previousActions[signal], nullptr);
  // A fault comes back when the instruction runs again; a sent signal is sent once more. Both
  // arrive once this handler returns and the signal is unblocked.
  if (info == nullptr || info->si_code <= 0) raise(signal);
}

extern "C" void RequestSuspend(int) { suspendRequested = 1; }

void Install(int signal, const struct sigaction& action, bool keepIgnored) {
  if (sigaction(signal, nullptr, &previousActions[signal]) != 0) return;
  // A signal the caller chose to ignore (nohup, a launcher) stays ignored.
  if (keepIgnored && previousActions[signal].sa_handler == SIG_IGN) return;
  sigaction(signal, &action, nullptr);
}

void InstallSignalHandlers() {
  if (handlersInstalled) return;
  handlersInstalled = true;
  struct sigaction ending{};
  ending.sa_handler = RestoreAndExit;
  sigemptyset(&ending.sa_mask);
  for (int signal : endingSignals) Install(signal, ending, true);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Install(signal, ending, true);
  struct sigaction crash{};
  crash.sa_sigaction = RestoreAndPassOn;
  crash.sa_flags = SA_SIGINFO;
  sigemptyset(&crash.sa_mask);
  for (int signal : crashSignals) Install(signal, crash, false);
  // No SA_RESTART: a read waiting for a key returns, and the key loop suspends.
  struct sigaction suspend{};
  suspend.sa_handler = RequestSuspend;
  sigemptyset(&suspend.sa_mask);
  Install(SIGTSTP, suspend, true);
}

void RemoveSignalHandlers() {
  if (!handlersInstalled) return;
  handlersInstalled = false;
  auto giveBack = [](int signal) { sigaction(signal, &previousActions[signal], nullptr); };
  for (int signal : endingSignals) giveBack(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) giveBack(signal);
  for (int signal : crashSignals) giveBack(signal);
  giveBack(SIGTSTP);
}

void EndAtExit() { EndConsole(); }

void RunTerminationHook() {
  static bool ran = false;
  if (ran || terminationHook == nullptr) return;
  ran = true;
  terminationHook();
}

// Ends the program when an ending signal came while a termination hook is installed.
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

// Stops the whole job as the terminal's suspend key would, outside full-screen mode; returns
// when the shell continues it.
void SuspendToShell() {
  suspendRequested = 0;
  signalRestore.active = 0;
  endwin();
  std::fflush(stdout);
  struct sigaction standard{}, ours{};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  kill(0, SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  signalRestore.active = 1;
}

class TerminalBackEnd : public BackEnd {
 public:
  TerminalBackEnd(SCREEN* screen, ColourMode mode, int rows, int suspendKey)
      : screen_(screen), mode_(mode), rows_(rows), suspendKey_(suspendKey) {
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
    // The request to enlarge the terminal stays until it is large enough.
    if (tooSmall_) return;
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
    ShowCursor(showCursor);
    wrefresh(stdscr);
  }

  PcKey ReadKey() override {
    int failedReads = 0;
    for (;;) {
      EndIfTerminated();
      if (suspendRequested) Suspend();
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
      if (result == KEY_CODE_YES && typed == KEY_RESIZE) {
        FollowSize();
        continue;
      }
      if (result != KEY_CODE_YES && suspendKey_ != 0 && typed == static_cast<wint_t>(suspendKey_)) {
        Suspend();
        continue;
      }
      std::optional<PcKey> key;
      if (result == KEY_CODE_YES) key = DecodeFunctionKey(static_cast<int>(typed));
      else if (typed == KeyCode::escape) key = AfterEscape();
      else key = DecodeCharacter(static_cast<char32_t>(typed));
      if (!key && result != KEY_CODE_YES && HasNoCodePageForm(static_cast<char32_t>(typed)))
        beep();
      // Keys typed while the terminal is too small would act on a screen nobody sees.
      if (key && !tooSmall_) return *key;
    }
  }

  int16_t TerminalRows() const override { return static_cast<int16_t>(rows_); }

  void Pause(uint32_t milliseconds) override {
    timespec wait{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) == -1 && errno == EINTR) {
      if (suspendRequested) Suspend();
    }
  }

  void End() override {
    if (ended_) return;
    ended_ = true;
    signalRestore.active = 0;
    curs_set(1);
    endwin();
    delscreen(screen_);
    RemoveSignalHandlers();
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

  void Suspend() {
    SuspendToShell();
    // Curses comes back into full-screen mode with the next refresh, drawing everything anew.
    Redraw();
  }

  // The new size is taken up by the console when it next lays out a screen from scratch.
  void FollowSize() {
    int height = getmaxy(stdscr), width = getmaxx(stdscr);
    tooSmall_ = width < minimumColumns || height < minimumRows;
    if (!tooSmall_) rows_ = std::min(height, maximumRows);
    Redraw();
  }

  void Redraw() {
    werase(stdscr);
    clearok(curscr, TRUE);
    shownValid_ = false;
    cursorShown_ = !lastCursorVisible_;
    if (tooSmall_) {
      DrawEnlargeRequest();
    } else if (!last_.empty()) {
      Present(last_, lastColumn_, lastRow_, lastCursorVisible_);
    } else {
      wrefresh(stdscr);
    }
  }

  void DrawEnlargeRequest() {
    const std::string_view text = enlargeRequest;
    int height = getmaxy(stdscr), width = getmaxx(stdscr);
    int shown = std::min<int>(width, static_cast<int>(text.size()));
    int column = std::max(0, (width - shown) / 2);
    wattrset(stdscr, A_NORMAL);
    mvwaddnstr(stdscr, std::max(0, height / 2), column, text.data(), shown);
    ShowCursor(false);
    wrefresh(stdscr);
  }

  void ShowCursor(bool show) {
    if (show == cursorShown_) return;
    curs_set(show ? 1 : 0);
    cursorShown_ = show;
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
        if (MarkedInMonochrome(fore, back)) attributes |= A_REVERSE | A_BOLD;
        break;
    }
    cchar_t shown;
    setcchar(&shown, text, attributes, pair, nullptr);
    mvwadd_wch(stdscr, row, column, &shown);
  }

  SCREEN* screen_;
  ColourMode mode_;
  int rows_;
  int suspendKey_;
  std::vector<Cell> shown_, last_;
  bool shownValid_ = false, cursorShown_ = true, lastCursorVisible_ = false, ended_ = false;
  bool tooSmall_ = false;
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

namespace wio {

bool MarkedInMonochrome(uint8_t foreground, uint8_t background) {
  // A highlight swaps the window's colours, putting a light background under the text; a mark
  // is dark coloured text (the combat encumbrance row in red).
  const bool lightBackground = background >= 2 && background != 4;
  const bool darkText = foreground < 7 && foreground != background;
  return lightBackground || darkText;
}

}  // namespace wio

namespace {

bool NoColourRequested() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && value[0] != '\0';
}

// The key the terminal used for suspending (Ctrl-Z unless the user chose another).
int SuspendKey() {
  if (!signalRestore.haveModes) return 26;
  cc_t key = signalRestore.savedModes.c_cc[VSUSP];
  return key == _POSIX_VDISABLE ? 0 : key;
}

}  // namespace

void SetTerminationHook(void (*hook)()) { terminationHook = hook; }

bool UseTerminalConsole(bool monochrome) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "Quorvine must be run in a terminal.\n");
    return false;
  }
  // Only the character type: numbers keep their "." in every file the program writes.
  std::setlocale(LC_CTYPE, "");
  if (!UsingUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
  EndConsole();
  signalRestore.haveModes = tcgetattr(STDIN_FILENO, &signalRestore.savedModes) == 0;
  // Ours before curses starts, so that curses installs none of its own for them.
  InstallSignalHandlers();
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    RemoveSignalHandlers();
    std::fprintf(stderr, "Quorvine cannot use this terminal (TERM=%s).\n",
                 std::getenv("TERM") ? std::getenv("TERM") : "");
    return false;
  }
  set_term(screen);
  int height = getmaxy(stdscr), width = getmaxx(stdscr);
  if (width < minimumColumns || height < minimumRows) {
    endwin();
    delscreen(screen);
    RemoveSignalHandlers();
    std::fprintf(stderr,
                 "Quorvine needs a terminal of at least %d columns and %d rows; this one has %d "
                 "columns and %d rows.\n",
                 minimumColumns, minimumRows, width, height);
    return false;
  }
  set_escdelay(escapeDelayMilliseconds);
  // Raw: no flow control (Ctrl-S would freeze the screen) and no signal keys; Ctrl-C and
  // Ctrl-\ arrive as keys, the suspend key is read and acted on by the key loop.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  DefineCommonKeySequences();
  scrollok(stdscr, FALSE);
  ColourMode mode = ColourMode::none;
  if (!monochrome && !NoColourRequested() && has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 129) mode = ColourMode::sixteen;
    else if (COLORS >= 8 && COLOR_PAIRS >= 65) mode = ColourMode::eight;
  }
  signalRestore.length = 0;
  for (const char* capability : {"sgr0", "cnorm", "rmkx", "rmcup"}) AppendCapability(capability);
  signalRestore.active = 1;
  static bool atExitInstalled = false;
  if (!atExitInstalled) {
    std::atexit(EndAtExit);
    atExitInstalled = true;
  }
  const int rows = std::min(height, maximumRows);
  StartConsole(static_cast<int16_t>(rows),
               std::make_unique<TerminalBackEnd>(screen, mode, rows, SuspendKey()));
  RefreshScreen();
  return true;
}
