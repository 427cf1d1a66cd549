/*
 * Turns the list from UndefinedSymbols into report text, handed line by line to a callback;
 * nothing is printed here.
 */
#include <string>

#include "symtable/symtable.h"

std::string PlaceholderText(const Symbol& symbol) {
  std::string text = kindNames[static_cast<int>(SymbolKind::unknown)];
  if (symbol.category != nullptr) text.append(", category=").append(symbol.category->name);
  return text.append(": ").append(symbol.name);
}

void UndefinedSymbolLines(const UndefinedSymbolLineVisit& visit) {
  bool anyFound = false;
  for (const Symbol* symbol : UndefinedSymbols()) {
    if (!anyFound)
      visit("Unknown symbols are usually caused by mismatched spelling, capitalization,"
            " or something appearing in the wrong field.  Check the .dta files for"
            " these errors.  The following symbols are unknown:",
            false);
    anyFound = true;
    // The view points into a temporary string that dies when the call returns, so a visitor that
    // keeps the line must copy it.
    visit(PlaceholderText(*symbol), true);
  }
  if (!anyFound) visit("There were no undefined symbols", false);
}
