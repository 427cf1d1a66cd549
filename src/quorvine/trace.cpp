// Where the data files define and use their names, for --check and --explain.

#include "quorvine/internal.h"
#include "symtable/symtable.h"

namespace tools {

namespace {

// The names of the data files the places refer to, in the order they were first met.
std::vector<std::string>& FileNames() {
  static std::vector<std::string> names;
  return names;
}

uint16_t FileIndex(std::string_view name) {
  std::vector<std::string>& names = FileNames();
  // The reader stays in one file for many lines: the last name is the one asked for.
  for (std::size_t i = names.size(); i-- > 0;)
    if (names[i] == name) return static_cast<uint16_t>(i);
  names.emplace_back(name);
  return static_cast<uint16_t>(names.size() - 1);
}

}  // namespace

SourcePlace SourcePlace::Here() { return {FileIndex(CurrentDataFile()), CurrentLineNumber()}; }

const std::string& SourcePlace::FileName() const { return FileNames().at(file); }

std::string SourcePlace::Text() const { return FileName() + ":" + std::to_string(line); }

DataTrace::DataTrace() { SetReaderTrace(this); }

DataTrace::~DataTrace() { SetReaderTrace(nullptr); }

const DataTrace::Places* DataTrace::Find(const Symbol* symbol) const {
  const uint32_t slot = symbol->traceSlot;
  if (slot == 0 || slot > places_.size() || places_[slot - 1].symbol != symbol) return nullptr;
  return &places_[slot - 1];
}

std::optional<SourcePlace> DataTrace::DefinedAt(const Symbol* symbol) const {
  if (const Places* places = Find(symbol); places != nullptr && places->isDefined)
    return places->defined;
  return std::nullopt;
}

std::optional<SourcePlace> DataTrace::FirstUsedAt(const Symbol* symbol) const {
  if (const Places* places = Find(symbol)) return places->firstUsed;
  return std::nullopt;
}

void DataTrace::Defined(const Symbol* symbol) {
  const SourcePlace here = SourcePlace::Here();
  if (Places* places = const_cast<Places*>(Find(symbol))) {
    places->defined = here;
    places->isDefined = true;
  } else {
    Add(symbol, {symbol, here, here, true});
  }
  if (defined) defined(symbol, overridden_);
  overridden_.reset();
}

void DataTrace::Overridden(const Symbol* earlier) { overridden_ = DefinedAt(earlier); }

void DataTrace::FirstUsed(const Symbol* symbol) {
  if (Find(symbol) != nullptr) return;
  const SourcePlace here = SourcePlace::Here();
  Add(symbol, {symbol, here, here, false});
}

void DataTrace::Add(const Symbol* symbol, const Places& places) {
  places_.push_back(places);
  // The slot is the trace's own bookkeeping, not part of what the symbol means.
  const_cast<Symbol*>(symbol)->traceSlot = static_cast<uint32_t>(places_.size());
}

}  // namespace tools
