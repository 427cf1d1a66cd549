/*
 * Passes diagnostics to whichever sink is installed and splits their text into lines. The
 * installed sink is a single pointer shared by the whole program, which `SetDiagnosticSink` and
 * `ScopedDiagnosticSink` change. The shortcuts each fill a local `Diagnostic` and hand it to
 * `Report`, which drops it when the pointer is null.
 */
#include "diagnostics/diagnostics.h"

#include <utility>

namespace {

DiagnosticSink*& Installed() {
  static DiagnosticSink* sink = nullptr;
  return sink;
}

}  // namespace

std::vector<std::string> Diagnostic::Lines() const {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    // "a\nb\n" gives "a", "b" and "": a final "\n" adds an empty line, and an empty text still
    // gives one line.
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

std::vector<std::string> Diagnostic::LocatedLines() const {
  std::vector<std::string> lines = Lines();
  // `front()` needs no check, as `Lines` returns at least one line.
  if (!file.empty()) lines.front().insert(0, file + ":" + std::to_string(line) + ": ");
  return lines;
}

std::vector<std::string> RecordingSink::Texts() const {
  std::vector<std::string> texts;
  for (const Diagnostic& diagnostic : reported) texts.push_back(diagnostic.text);
  return texts;
}

void SetDiagnosticSink(DiagnosticSink* sink) { Installed() = sink; }

DiagnosticSink* InstalledDiagnosticSink() { return Installed(); }

void Report(const Diagnostic& diagnostic) {
  if (Installed() != nullptr) Installed()->Report(diagnostic);
}

void ReportLines(Severity severity, std::string text, bool breakBefore) {
  Diagnostic diagnostic;
  diagnostic.severity = severity;
  diagnostic.text = std::move(text);
  diagnostic.breakBefore = breakBefore;
  Report(diagnostic);
}

void ReportAlert(Severity severity, std::string text) {
  Diagnostic diagnostic;
  diagnostic.severity = severity;
  diagnostic.text = std::move(text);
  diagnostic.shown = Presentation::alert;
  Report(diagnostic);
}

void ReportNote(std::string text) {
  Diagnostic diagnostic;
  diagnostic.severity = Severity::note;
  diagnostic.text = std::move(text);
  diagnostic.shown = Presentation::note;
  Report(diagnostic);
}

ScopedDiagnosticSink::ScopedDiagnosticSink(DiagnosticSink* sink) : previous_(Installed()) {
  Installed() = sink;
}

// Nested scopes must end in reverse order, or an outer sink's pointer is put back too early.
ScopedDiagnosticSink::~ScopedDiagnosticSink() { Installed() = previous_; }
