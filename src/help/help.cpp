// The help viewer.

#include "help/help.h"

#include <cstdio>

#include "file/file.h"
#include "file/file_screen.h"
#include "menu/menu.h"
#include "profile/profile.h"
#include "wio/wio.h"

namespace {

struct HelpState {
  Window window = nullptr;  // created on first use, hidden between uses
};

HelpState& State() {
  static HelpState state;
  return state;
}

Window HelpWindow() {
  if (State().window == nullptr)
    State().window = OpenWindow(1, 1, 79, static_cast<int16_t>(screenRows() - 1),
                                "Help for Quorvine", doubleBorder, false, Profile::helpBack,
                                Profile::helpFore);
  return State().window;
}

}  // namespace

void ShowHelp(int16_t topic) {
  // The caller's output window is given back, so its writes never land in the help window.
  OutputScope scope;
  const Window window = HelpWindow();
  RaiseWindow(window);
  ClearWindow();
  std::FILE* file = OpenSupportFile("QUORVINE.HLP");
  if (file != nullptr) {
    ShowSection(file, topic, true);
    std::fclose(file);
    HideWindow(window);
  }
}

void InitHelp() {
  State() = HelpState{};
  SetHelpHandler(ShowHelp);
}
