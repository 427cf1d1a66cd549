// The program entry: module set-up in dependency order, then the program body or a tool.

#include "file/file.h"
#include "quorvine/shell.h"
#include "quorvine/state.h"
#include "quorvine/tools.h"
#include "wio/wio.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv) {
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
