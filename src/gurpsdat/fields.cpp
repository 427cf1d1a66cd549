// Reader state, line normalisation, field primitives, messages and item publication.

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "gurpsdat/gurpsdat.h"
#include "gurpsdat/internal.h"
#include "text/text.h"

namespace gurpsdat_internal {

ReaderState& Reader() {
  static ReaderState state;
  return state;
}

void ResetReader() { Reader() = ReaderState{}; }

namespace {

// 0x80 in every byte of `word` that is a space, zero elsewhere.
uint64_t SpaceBytes(uint64_t word) {
  constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Fu;
  const uint64_t v = word ^ 0x2020202020202020u;
  return ~(((v & low7) + low7) | v | low7);  // exact: no carry between bytes
}

void Format(std::string& out, std::string_view message, std::string_view argument) {
  const std::size_t mark = argument.empty() ? std::string_view::npos : message.find("%1");
  if (mark == std::string_view::npos) {
    out.assign(message);
  } else {
    out.assign(message.substr(0, mark));
    out.append(argument);
    out.append(message.substr(mark + 2));
  }
  if (out.size() > messageCapacity) out.resize(messageCapacity);
}

}  // namespace

}  // namespace gurpsdat_internal

namespace gurpsdat {

std::size_t NormaliseLine(std::string_view input, char* out) {
  // Characters that need attention: the separators and the tab.
  static constexpr auto special = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {' ', ',', ';', '|', '\t'}) table[c] = true;
    return table;
  }();
  const char* in = input.data();
  const char* const end = in + input.size();
  std::size_t length = 0;
  if (input.find('\t') == std::string_view::npos) {
    // Without tabs the rule comes down to this: a space is dropped at the start, next to a
    // separator or before another space, and every other character is kept.
    const auto keepSpace = [&] {
      return length > 0 && !special[static_cast<unsigned char>(out[length - 1])] &&
             !(in + 1 < end && special[static_cast<unsigned char>(in[1])]);
    };
    if constexpr (std::endian::native == std::endian::little) {
      // Eight characters at a time up to the next space. The output never runs ahead of the
      // input, so the eight bytes stored stay within input.size().
      while (end - in >= 8) {
        uint64_t word;
        std::memcpy(&word, in, sizeof word);
        std::memcpy(out + length, in, sizeof word);
        const uint64_t spaces = gurpsdat_internal::SpaceBytes(word);
        if (spaces == 0) {
          length += 8;
          in += 8;
          continue;
        }
        const int before = std::countr_zero(spaces) / 8;
        length += before;
        in += before;
        if (keepSpace()) out[length++] = ' ';
        ++in;
      }
    }
    for (; in < end; ++in) {
      if (*in != ' ')
        out[length++] = *in;
      else if (keepSpace())
        out[length++] = ' ';
    }
    return length;
  }
  while (in < end && *in == ' ') ++in;
  while (in < end) {
    char c = *in++;
    if (!special[static_cast<unsigned char>(c)]) {
      out[length++] = c;
      continue;
    }
    if (c == '\t') c = ' ';
    while (length > 0 && out[length - 1] == ' ') --length;
    out[length++] = c;
    while (in < end && (*in == ' ' || *in == '\t')) ++in;
  }
  return length;
}

}  // namespace gurpsdat

namespace gurpsdat_internal {

// A diagnostic about the line being read.
Diagnostic AtCurrentLine(Severity severity, std::string text) {
  Diagnostic diagnostic;
  diagnostic.severity = severity;
  diagnostic.text = std::move(text);
  diagnostic.file = std::string(CurrentDataFile());
  diagnostic.line = CurrentLineNumber();
  return diagnostic;
}

namespace {

// Quoted lines are cut to this many characters, "..." marking the cut.
constexpr std::size_t quotedLineLength = 200;

// False when the message was already reported for the current line: a line of a thousand
// commas gets one comma error, not a thousand.
bool FirstOnLine(const std::string& text) {
  std::vector<std::string>& reported = Reader().reportedOnLine;
  if (std::find(reported.begin(), reported.end(), text) != reported.end()) return false;
  reported.push_back(text);
  return true;
}

}  // namespace

void ReportError(std::string_view message, std::string_view argument) {
  std::string formatted;
  Format(formatted, message, argument);
  Reader().errorSeen = true;
  std::string text = "ERROR--" + formatted;
  if (!FirstOnLine(text)) return;
  const std::string_view raw = Reader().rawLine;
  text += "\n in line, \"";
  text += raw.substr(0, quotedLineLength);
  if (raw.size() > quotedLineLength) text += "...";
  text += '"';
  Diagnostic diagnostic = AtCurrentLine(Severity::error, std::move(text));
  diagnostic.breakBefore = true;
  Report(diagnostic);
}

void ReportWarning(std::string_view message, std::string_view argument) {
  std::string formatted;
  Format(formatted, message, argument);
  std::string text = "WARNING--" + formatted;
  if (FirstOnLine(text)) Report(AtCurrentLine(Severity::warning, std::move(text)));
}

// A symbol made for a reference to a name not seen before.
Symbol* DefineForReference(std::string_view name, SymbolKind kind) {
  Symbol* symbol = Define(name, kind, nullptr);
  if (ReaderTrace* trace = Trace(); trace != nullptr && symbol != nullptr) trace->FirstUsed(symbol);
  return symbol;
}

Symbol* LookupOrDefine(std::string_view name, SymbolKind kind) {
  Symbol* symbol = Lookup(name, kind, nullptr);
  return symbol != nullptr ? symbol : DefineForReference(name, kind);
}

Symbol* LookupReference(std::string_view name, SymbolKind first, SymbolKind partner) {
  // The first kind answers whenever the newest symbol of the name is of that kind or a
  // placeholder, which the name index tells without reading the symbol.
  if (Symbol* found = LookupEither(name, first, partner)) return found;
  return DefineForReference(name, SymbolKind::unknown);
}

Symbol* DefineItem() {
  ReaderState& reader = Reader();
  const std::string_view name = NextField(reader.line, ';');
  if (name.empty()) return nullptr;
  if (gurpsdat::FindSeparator(name, ',') != std::string_view::npos) ReportError("Names should not contain a comma");

  Symbol* symbol = Define(name, reader.currentKind, reader.currentCategory);
  if (symbol == nullptr) {
    Symbol* old = Lookup(name, reader.currentKind, nullptr);
    ReportWarning("\"%1\" is being overridden", name);
    if (old != nullptr) {
      if (old->category != reader.currentCategory)
        ReportWarning("\"%1\" was previously defined in a different category", name);
      SetSymbolKind(old, SymbolKind::unknown);
    }
    // When another definition is still in the way the line is ignored and the earlier one
    // stays a placeholder, so the undefined-symbol report shows the conflict.
    symbol = Define(name, reader.currentKind, reader.currentCategory);
    if (symbol == nullptr) return nullptr;
    if (Trace() != nullptr && old != nullptr) Trace()->Overridden(old);
  }
  symbol->category = reader.currentCategory;
  if (Trace() != nullptr) Trace()->Defined(symbol);
  return symbol;
}

void AddToLists(Symbol* symbol, SymbolKind kind) {
  InsertInKindList(kind, symbol);
  if (kind == SymbolKind::category)
    InsertInCategoryList(symbol->itemKind, symbol);
  else if (symbol->category != nullptr && symbol->category->part == SymbolPart::list)
    InsertSorted(symbol->category->members, symbol);
}

}  // namespace gurpsdat_internal
