#include <string>

#include "symtable/symtable.h"

void UndefinedSymbolLines(const UndefinedSymbolLineVisit& visit) {
  bool anyFound = false;
  ForEachSymbolInBuckets([&](const Symbol* symbol) {
    if (symbol->kind != SymbolKind::unknown) return;
    if (!anyFound)
      visit("Unknown symbols are usually caused by mismatched spelling, capitalization,"
            " or something appearing in the wrong field.  Check the .dta files for"
            " these errors.  The following symbols are unknown:",
            false);
    anyFound = true;
    std::string line = kindNames[static_cast<int>(SymbolKind::unknown)];
    if (symbol->category != nullptr) {
      line += ", category=";
      line += symbol->category->name;
    }
    line += ": ";
    line += symbol->name;
    visit(line, true);
  });
  if (!anyFound) visit("There were no undefined symbols", false);
}
