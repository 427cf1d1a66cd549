// The program entry: module set-up in dependency order, then the program body or a tool.

#include "character.h"
#include "display.h"
#include "edit.h"
#include "file.h"
#include "help.h"
#include "html.h"
#include "qstorage.h"
#include "shell.h"
#include "symlist.h"
#include "symtable.h"
#include "tools.h"
#include "wio.h"

int main(int argc, char** argv) {
  SetProgramArguments(argc, argv);
  const ToolRequest tool = ParseToolRequest(ProgramArguments());
  if (tool.command == ToolCommand::none) {
    if (!UseTerminalConsole()) return 1;
  } else if (std::optional<int> status = StartTool(tool)) {
    return *status;
  }
  InitQStorage();
  InitSymbolTable();
  InitCharacterModule();
  InitHelp();
  InitEdit();
  InitSymlist();
  InitDisplay();
  ResetHtml();
  if (tool.command != ToolCommand::none) return RunTool(tool);
  RunProgram();
}
