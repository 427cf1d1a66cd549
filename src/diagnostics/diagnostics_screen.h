#pragma once

// The full screen's diagnostics sink: every diagnostic shown as the program always showed it.

#include "diagnostics/diagnostics.h"

// Shows the diagnostic on the console: lines in the output window, alerts and notes in their
// windows, pauses waiting for a key.
void ShowDiagnostic(const Diagnostic& diagnostic);
// The sink that shows each diagnostic on the console.
DiagnosticSink& ScreenDiagnostics();
