#pragma once

// The state of every module, set up anew in the order the modules build on each other:
// ResetGameState (pool, symbol table, genre record, character rules), then the genre files,
// help, edit commands, list browser, display and the sheet writer. The pool's fatal stop and
// the rules' dialogue go to the console (the screen dialogue). The console back end and the
// program arguments are left as they are. Used by main, the tests, benchmarks and fuzz targets.
void ResetProgramState();
