// The program entry: module set-up in dependency order, then the program body or a tool.

#include "character/character.h"
#include "display/display.h"
#include "edit/edit.h"
#include "file/file.h"
#include "help/help.h"
#include "html/html.h"
#include "qstorage/qstorage.h"
#include "quorvine/shell.h"
#include "symlist/symlist.h"
#include "symtable/symtable.h"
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
