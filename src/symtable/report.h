#pragma once

// The undefined-symbol report on the console (library symtable_report, which uses the
// console; the symbol table itself does not).

// Writes the report into the current output window after a line end, pausing after every
// 18 placeholders and at the end.
void ReportUndefinedSymbols();
