// The program entry: module set-up in dependency order, then the program body.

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
#include "wio.h"

int main(int argc, char** argv) {
  SetProgramArguments(argc, argv);
  if (!UseTerminalConsole()) return 1;
  InitQStorage();
  InitSymbolTable();
  InitCharacterModule();
  InitHelp();
  InitEdit();
  InitSymlist();
  InitDisplay();
  ResetHtml();
  RunProgram();
}
