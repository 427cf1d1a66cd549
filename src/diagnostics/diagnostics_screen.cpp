/*
 * Shows a diagnostic on the console in the form its `shown` field asks for. The sink adds nothing
 * of its own and passes each diagnostic to `ShowDiagnostic`.
 */
#include "diagnostics/diagnostics_screen.h"

#include "wio/wio.h"

namespace {

class Screen : public DiagnosticSink {
 public:
  void Report(const Diagnostic& diagnostic) override { ShowDiagnostic(diagnostic); }
};

}  // namespace

void ShowDiagnostic(const Diagnostic& diagnostic) {
  switch (diagnostic.shown) {
    case Presentation::alert: ShowAlert(diagnostic.text); return;
    case Presentation::note: ShowNote(diagnostic.text); return;
    case Presentation::lines:
    case Presentation::pause:
      if (diagnostic.breakBefore) PutLineEnd();
      PutText(diagnostic.text);
      if (diagnostic.breakAfter) PutLineEnd();
      if (diagnostic.shown == Presentation::pause) WaitForKey();
      return;
  }
}

DiagnosticSink& ScreenDiagnostics() {
  // Lives until the program ends, so it can stay installed.
  static Screen screen;
  return screen;
}
