#pragma once

// What the program has to say, as data: a diagnostic (its severity, the file and line it is
// about, its exact text and how the full screen shows it) handed to the installed sink. The full
// screen installs a sink that shows windows, the tools one that prints FILE:LINE: text, tests
// one that records. Nothing here touches the console.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class Severity : uint8_t { progress, note, warning, error };

// How the full screen shows a diagnostic.
enum class Presentation : uint8_t {
  lines,  // written in the output window, "\n" between its lines
  alert,  // in the alert window with ", press any key", waiting for a key
  note,   // in the note window, waiting for a key
  pause,  // written in the output window, then waits for a key
};

// What a diagnostic is about, for the tools that act on it; most are about nothing in particular.
enum class Subject : uint8_t { none, unknownItem, unknownModifier };

struct Diagnostic {
  Severity severity = Severity::progress;
  std::string text;     // exact, lines separated by "\n"
  std::string file;     // the data or save file it is about; empty when none
  uint32_t line = 0;    // its line there; 0 when none
  Presentation shown = Presentation::lines;
  bool breakBefore = false;  // lines: a line end first
  bool breakAfter = true;    // lines and pause: a line end after the text (pause: before waiting)
  Subject subject = Subject::none;
  std::string name;  // the item or modifier of unknownItem and unknownModifier

  // A problem rather than progress or a note.
  bool IsProblem() const { return severity == Severity::warning || severity == Severity::error; }
  // The lines of the text.
  std::vector<std::string> Lines() const;
  // The lines with "FILE:LINE: " before the first when the diagnostic names a file.
  std::vector<std::string> LocatedLines() const;
};

class DiagnosticSink {
 public:
  virtual ~DiagnosticSink() = default;
  virtual void Report(const Diagnostic& diagnostic) = 0;
};

// Keeps every diagnostic reported, in order (tests and tools).
class RecordingSink : public DiagnosticSink {
 public:
  void Report(const Diagnostic& diagnostic) override { reported.push_back(diagnostic); }
  // The texts reported, in order.
  std::vector<std::string> Texts() const;
  std::vector<Diagnostic> reported;
};

// Installs the sink diagnostics go to; it must live as long as it is installed. Null discards
// them (also the state at program start).
void SetDiagnosticSink(DiagnosticSink* sink);
DiagnosticSink* InstalledDiagnosticSink();
// Hands the diagnostic to the installed sink.
void Report(const Diagnostic& diagnostic);

// Shortcuts for the common forms.
// Lines in the output window: the text and a line end, after a line end with `breakBefore`.
void ReportLines(Severity severity, std::string text, bool breakBefore = false);
// The alert window, resp. the note window.
void ReportAlert(Severity severity, std::string text);
void ReportNote(std::string text);

// Installs a sink for its lifetime, then puts the one before back.
class ScopedDiagnosticSink {
 public:
  explicit ScopedDiagnosticSink(DiagnosticSink* sink);
  ~ScopedDiagnosticSink();
  ScopedDiagnosticSink(const ScopedDiagnosticSink&) = delete;
  ScopedDiagnosticSink& operator=(const ScopedDiagnosticSink&) = delete;

 private:
  DiagnosticSink* previous_;
};
