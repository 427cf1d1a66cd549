/*
 * Checks how a diagnostic becomes text and where that text goes: the split into lines with a file
 * and line prefix, the sink that receives reports, and the sink that draws them in the output
 * window. The installed sink is shared state that outlives a test, so each test that sets one puts
 * it back to null.
 */
#include "diagnostics/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/diagnostics_screen.h"
#include "wio/wio.h"

namespace {

Diagnostic Made(std::string text, std::string file, uint32_t line) {
  Diagnostic diagnostic;
  diagnostic.severity = Severity::error;
  diagnostic.text = std::move(text);
  diagnostic.file = std::move(file);
  diagnostic.line = line;
  return diagnostic;
}

// The tools print FILE:LINE: before the first line of a diagnostic about a file's line only.
TEST(Diagnostic, LocatedLinesNameTheFileBeforeTheFirstLine) {
  struct Case {
    const char* name;
    Diagnostic diagnostic;
    std::vector<std::string> lines;
  };
  // The text is split at each line end, so an empty text still gives one empty line and "a\n"
  // gives two, the second empty.
  const Case cases[] = {
      {"about nothing", Made("The file \"X.GEN\" is out of date.", "", 0),
       {"The file \"X.GEN\" is out of date."}},
      {"two lines", Made("ERROR--bad\n in line, \"A;1\"", "BASIC.DAT", 12),
       {"BASIC.DAT:12: ERROR--bad", " in line, \"A;1\""}},
      {"empty", Made("", "", 0), {""}},
      {"ending in a line end", Made("a\n", "F", 1), {"F:1: a", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.diagnostic.LocatedLines(), c.lines) << c.name;
}

TEST(DiagnosticSink, ScopedSinkPutsTheOneBeforeBack) {
  RecordingSink outer, inner;
  SetDiagnosticSink(&outer);
  {
    ScopedDiagnosticSink sink(&inner);
    ReportNote("inside");
  }
  // The guard's scope has ended, so this report reaches outer again; after the null sink below, a
  // report reaches neither recorder.
  ReportNote("outside");
  SetDiagnosticSink(nullptr);
  ReportNote("discarded");
  EXPECT_EQ(inner.Texts(), std::vector<std::string>{"inside"});
  EXPECT_EQ(outer.Texts(), std::vector<std::string>{"outside"});
}

// The screen shows lines as the output window writes them, line ends where they are asked
// for, and a pause waits for a key after its text.
TEST(ScreenDiagnostics, LinesAndPausesInTheOutputWindow) {
  UseMemoryConsole(25);
  RaiseWindow(MainScreen());
  SetDiagnosticSink(&ScreenDiagnostics());
  ReportLines(Severity::progress, "Reading");
  ReportLines(Severity::error, "ERROR--bad\n in line, \"A\"", true);
  Diagnostic pause;
  pause.text = "- Press any key to continue -";
  pause.shown = Presentation::pause;
  pause.breakAfter = false;
  bool waited = false;
  // The hook runs while the key is awaited, so waited becomes true only if the text is already on
  // row 4 by then.
  SetKeyWaitHook([&] { waited = ScreenLine(4).starts_with("- Press any key to continue -"); });
  PushKeys(" ");
  Report(pause);
  SetKeyWaitHook({});
  SetDiagnosticSink(nullptr);
  EXPECT_TRUE(waited);
  const std::vector<std::string> expected = {"Reading", "", "ERROR--bad", " in line, \"A\"",
                                             "- Press any key to continue -"};
  for (std::size_t row = 0; row < expected.size(); ++row) {
    std::string line = ScreenLine(static_cast<int>(row));
    // For an all-blank row the search gives npos; adding 1 wraps to 0, and the whole line is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    EXPECT_EQ(line, expected[row]) << row;
  }
  EXPECT_EQ(CursorRow(), 5);
}

}  // namespace
