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
  PutText(PlaceholderText(symbol));
  PutLineEnd();
}

}  // namespace

std::string PlaceholderText(const Symbol& symbol) {
  std::string text = kindNames[static_cast<int>(SymbolKind::unknown)];
  if (symbol.category != nullptr) text.append(", category=").append(symbol.category->name);
  return text.append(": ").append(symbol.name);
}

void ReportUndefinedSymbols() {
  PutLineEnd();
  int lineCount = firstLineCount;
  bool anyFound = false;
  ForEachSymbolInBuckets([&](const Symbol* symbol) {
    if (symbol->kind != SymbolKind::unknown) return;
    if (!anyFound) WriteExplanation();
    anyFound = true;
    WritePlaceholder(*symbol);
    if (++lineCount == pauseLineCount) {
      PressAnyKey();
      lineCount = firstLineCount;
    }
  });
  if (!anyFound) {
    PutText("There were no undefined symbols");
    PutLineEnd();
  }
  PressAnyKey();
}
