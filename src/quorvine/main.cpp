// The program entry: module set-up in dependency order, then the program body or a tool.

#include "file/file.h"
#include "quorvine/shell.h"
#include "quorvine/state.h"
#include "quorvine/tools.h"
#include "wio/wio.h"

int main(int argc, char** argv) {
  SetProgramArguments(argc, argv);
  const ToolRequest tool = ParseToolRequest(ProgramArguments());
  if (tool.command == ToolCommand::none) {
    if (!UseTerminalConsole()) return 1;
  } else if (std::optional<int> status = StartTool(tool)) {
    return *status;
  }
  ResetProgramState();
  if (tool.command != ToolCommand::none) return RunTool(tool);
  RunProgram();
}
