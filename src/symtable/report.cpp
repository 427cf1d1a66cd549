#include "symtable/symtable.h"
#include "wio/wio.h"

namespace {

constexpr int firstLineCount = 3;
constexpr int pauseLineCount = 21;

void WriteExplanation() {
  PutText("Unknown symbols are usually caused by mismatched spelling, capitalization,");
  PutText(" or something appearing in the wrong field.  Check the .dta files for");
  PutText(" these errors.  The following symbols are unknown:");
  PutLineEnd();
}

void WritePlaceholder(const Symbol& symbol) {
  PutText(kindNames[static_cast<int>(SymbolKind::unknown)]);
  if (symbol.category != nullptr) {
    PutText(", category=");
    PutText(symbol.category->name);
  }
  PutText(": ");
  PutText(symbol.name);
  PutLineEnd();
}

}  // namespace

void ReportUndefinedSymbols() {
  PutLineEnd();
  int lineCount = firstLineCount;
  bool anyFound = false;
  for (const Symbol* symbol : UndefinedSymbols()) {
    if (!anyFound) WriteExplanation();
    anyFound = true;
    WritePlaceholder(*symbol);
    if (++lineCount == pauseLineCount) {
      PressAnyKey();
      lineCount = firstLineCount;
    }
  }
  if (!anyFound) {
    PutText("There were no undefined symbols");
    PutLineEnd();
  }
  PressAnyKey();
}
