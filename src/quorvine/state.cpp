#include "quorvine/state.h"

#include <string_view>

#include "character/character.h"
#include "diagnostics/diagnostics_screen.h"
#include "display/display.h"
#include "edit/edit.h"
#include "genre/genre.h"
#include "help/help.h"
#include "html/html.h"
#include "qstorage/qstorage.h"
#include "savefile/savefile.h"
#include "symlist/symlist.h"
#include "wio/wio.h"

namespace {

// The pool's stop on the console: its message after a line end, then the fatal stop.
[[noreturn]] void StopOnConsole(std::string_view message) {
  PutLineEnd();
  PutText(message);
  PutLineEnd();
  FatalStop();
}

}  // namespace

void ResetProgramState() {
  ResetGameState();
  SetPoolStopHandler(StopOnConsole);
  SetDiagnosticSink(&ScreenDiagnostics());
  ResetGenre();
  InitHelp();
  InitEdit();
  InitSymlist();
  InitDisplay();
  ResetHtml();
  ForgetKnownSaveFiles();
}
