/*
 * Prints the undefined symbols, pausing for a key after every 18 placeholder lines (the count runs
 * from 3 to 21) and once at the end.
 */
#include "symtable/report.h"

#include "symtable/symtable.h"
#include "wio/wio.h"

namespace {

constexpr int firstLineCount = 3;
constexpr int pauseLineCount = 21;

}  // namespace

void ReportUndefinedSymbols() {
  PutLineEnd();
  int lineCount = firstLineCount;
  UndefinedSymbolLines([&](std::string_view line, bool placeholder) {
    PutText(line);
    PutLineEnd();
    if (placeholder && ++lineCount == pauseLineCount) {
      PressAnyKey();
      lineCount = firstLineCount;
    }
  });
  PressAnyKey();
}
