// The program entry: module set-up in dependency order, then the program body or a tool.

#include "file/file.h"
#include "quorvine/shell.h"
#include "quorvine/state.h"
#include "quorvine/tools.h"
#include "wio/wio.h"

#include <sys/resource.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// Packages that give packages are taken recursively, one level of the stack per package of a
// chain; a chain across data files can be tens of thousands long. The main stack may grow up to
// the soft limit, so raise it towards the hard one (at most 1 GB; untouched pages cost nothing).
void AllowDeepChains() {
  constexpr rlim_t wanted = rlim_t{1} << 30;
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0) return;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    setrlimit(RLIMIT_STACK, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  AllowDeepChains();
  // "--mono" may stand anywhere; it is no genre or character name.
  std::vector<char*> arguments(argv, argv + argc);
  const bool monochrome = std::erase_if(arguments, [](const char* argument) {
                            return std::string_view(argument) == monoOption;
                          }) > 0;
  SetProgramArguments(static_cast<int>(arguments.size()), arguments.data());
  const ToolRequest tool = ParseToolRequest(ProgramArguments());
  if (tool.command == ToolCommand::none) {
    if (!UseTerminalConsole(monochrome)) return 1;
  } else if (std::optional<int> status = StartTool(tool)) {
    return *status;
  }
  ResetProgramState();
  if (tool.command != ToolCommand::none) return RunTool(tool);
  RunProgram();
}
