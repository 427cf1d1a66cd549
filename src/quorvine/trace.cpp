// Where the data files define and use their names, for --check and --explain.

#include "quorvine/internal.h"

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

std::optional<SourcePlace> DataTrace::DefinedAt(const Symbol* symbol) const {
  if (auto found = places_.find(symbol); found != places_.end() && found->second.isDefined)
    return found->second.defined;
  return std::nullopt;
}

std::optional<SourcePlace> DataTrace::FirstUsedAt(const Symbol* symbol) const {
  if (auto found = places_.find(symbol); found != places_.end()) return found->second.firstUsed;
  return std::nullopt;
}

void DataTrace::Defined(const Symbol* symbol) {
  const SourcePlace here = SourcePlace::Here();
  auto [entry, added] = places_.try_emplace(symbol, Places{here, here, true});
  if (!added) {
    entry->second.defined = here;
    entry->second.isDefined = true;
  }
  if (defined) defined(symbol, overridden_);
  overridden_.reset();
}

void DataTrace::Overridden(const Symbol* earlier) { overridden_ = DefinedAt(earlier); }

void DataTrace::FirstUsed(const Symbol* symbol) {
  const SourcePlace here = SourcePlace::Here();
  places_.try_emplace(symbol, Places{here, here, false});
}

}  // namespace tools
