// Where the data files define and use their names, for --check and --explain.

#include "quorvine/internal.h"

namespace tools {

SourcePlace SourcePlace::Here() { return {std::string(CurrentDataFile()), CurrentLineNumber()}; }

std::string SourcePlace::Text() const { return file + ":" + std::to_string(line); }

DataTrace::DataTrace() { SetReaderTrace(this); }

DataTrace::~DataTrace() { SetReaderTrace(nullptr); }

std::optional<SourcePlace> DataTrace::DefinedAt(const Symbol* symbol) const {
  if (auto found = definitions_.find(symbol); found != definitions_.end()) return found->second;
  return std::nullopt;
}

std::optional<SourcePlace> DataTrace::FirstUsedAt(const Symbol* symbol) const {
  if (auto found = firstUses_.find(symbol); found != firstUses_.end()) return found->second;
  return std::nullopt;
}

void DataTrace::Defined(const Symbol* symbol) {
  const SourcePlace here = SourcePlace::Here();
  definitions_[symbol] = here;
  firstUses_.try_emplace(symbol, here);
  if (defined) defined(symbol, overridden_);
  overridden_.reset();
}

void DataTrace::Overridden(const Symbol* earlier) { overridden_ = DefinedAt(earlier); }

void DataTrace::FirstUsed(const Symbol* symbol) { firstUses_.try_emplace(symbol, SourcePlace::Here()); }

}  // namespace tools
