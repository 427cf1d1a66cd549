// ReadDataFile: physical and logical lines, the header, sections and category lines.

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "diagnostics/diagnostics.h"
#include "file/file.h"
#include "gurpsdat/gurpsdat.h"
#include "gurpsdat/internal.h"

using namespace gurpsdat_internal;

namespace {

constexpr std::string_view headerText = "GURPS data file (this MUST be the first line!)";
constexpr std::size_t headerCapacity = 80;
constexpr std::string_view typePrefix = "type ";
constexpr std::string_view titlePrefix = "title ";
constexpr std::string_view categoryPrefix = "category ";

// The first line end (CR or LF) in [at, end), or end.
const char* FindLineEnd(const char* at, const char* end) {
#if defined(__SSE2__)
  const __m128i carriage = _mm_set1_epi8('\r');
  const __m128i feed = _mm_set1_epi8('\n');
  for (; end - at >= 16; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const int ends = _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, carriage), _mm_cmpeq_epi8(bytes, feed)));
    if (ends != 0) return at + std::countr_zero(static_cast<unsigned>(ends));
  }
#endif
  while (at < end && *at != '\r' && *at != '\n') ++at;
  return at;
}

// Buffered reading of the file's lines. A line ends at a line feed, a carriage return and
// line feed, or a carriage return alone; it holds at most lineCapacity characters (a longer
// one goes on as the next line). Lines are handed out as views into the buffer.
class LineSource {
 public:
  explicit LineSource(std::FILE* file) : file_(file) {}

  // The next line, valid until the next call; false at the end of the file.
  bool ReadPhysical(std::string_view& line) {
    // The window holds a whole line and the line end after it, unless the file ends first.
    if (size_ - position_ < lineCapacity + 2 && !atEnd_) Refill();
    if (position_ == size_) return false;
    const char* start = buffer_.get() + position_;
    const std::size_t available = size_ - position_;
    const std::size_t limit = std::min(available, lineCapacity);
    const char* end = FindLineEnd(start, start + limit);
    const auto length = static_cast<std::size_t>(end - start);
    line = std::string_view(start, length);
    position_ += length;
    // A line of exactly the capacity is not followed by an empty piece: the line end right
    // after it is its own.
    SkipLineEnd();
    return true;
  }

  // The next non-comment line with one continuation joined; false at the end of the file.
  bool ReadLogical(std::string_view& line) {
    do {
      startLine_ = lineEnds_ + 1;
      if (!ReadPhysical(line)) return false;
    } while (!line.empty() && line[0] == '*');
    if (line.empty() || line.back() != '\\') return true;
    // The continuation may refill the buffer: the first part is kept apart.
    std::size_t length = line.size() - 1;
    std::memcpy(joined_, line.data(), length);
    std::string_view piece;
    while (ReadPhysical(piece)) {
      if (!piece.empty() && piece[0] == '*') continue;
      const std::size_t taken = std::min(piece.size(), lineCapacity - length);
      std::memcpy(joined_ + length, piece.data(), taken);
      length += taken;
      break;
    }
    line = std::string_view(joined_, length);
    return true;
  }

  // The file line on which the last logical line started.
  uint32_t StartLine() const { return startLine_; }

 private:
  static constexpr std::size_t bufferSize = std::size_t{1} << 18;

  void SkipLineEnd() {
    if (position_ < size_ && buffer_[position_] == '\r') {
      ++position_;
      if (position_ < size_ && buffer_[position_] == '\n') ++position_;
      ++lineEnds_;
    } else if (position_ < size_ && buffer_[position_] == '\n') {
      ++position_;
      ++lineEnds_;
    }
  }
  // Moves the unread rest to the front and reads up to a full buffer.
  void Refill() {
    const std::size_t rest = size_ - position_;
    std::memmove(buffer_.get(), buffer_.get() + position_, rest);
    size_ = rest;
    position_ = 0;
    while (size_ < bufferSize && !atEnd_) {
      const std::size_t read = std::fread(buffer_.get() + size_, 1, bufferSize - size_, file_);
      size_ += read;
      if (read == 0) atEnd_ = true;
    }
  }

  std::FILE* file_;
  std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(bufferSize);
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  bool atEnd_ = false;
  char joined_[lineCapacity];
  uint32_t lineEnds_ = 0;
  uint32_t startLine_ = 1;
};

// The file ReadDataFile is reading and the line it is at, for messages that name them.
struct ReadingPosition {
  std::string fileName;
  uint32_t lineNumber = 0;
};

ReadingPosition& Position() {
  static ReadingPosition position;
  return position;
}

// Sets the position for one ReadDataFile call and clears it on every way out.
class PositionScope {
 public:
  explicit PositionScope(std::string_view name) { Position() = {std::string(name), 1}; }
  ~PositionScope() { Position() = {}; }
  PositionScope(const PositionScope&) = delete;
  PositionScope& operator=(const PositionScope&) = delete;
};

// One file being read: its lines and the current logical line in both forms.
class DataFile {
 public:
  explicit DataFile(std::FILE* file) : source_(file) {}

  bool NextLine() {
    std::string_view raw;
    if (!source_.ReadLogical(raw)) return false;
    const std::size_t normalised = NormaliseLine(raw, line_);
    Reader().rawLine = raw;
    Reader().reportedOnLine.clear();
    Reader().line = std::string_view(line_, normalised);
    Position().lineNumber = source_.StartLine();
    current_ = Reader().line;
    return true;
  }
  std::string_view Current() const { return current_; }
  LineSource& Source() { return source_; }

 private:
  LineSource source_;
  char line_[lineCapacity];
  std::string_view current_;
};

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The section started by a "type " line; false (with the ERROR) for an unknown kind name.
bool StartSection(std::string_view typeLine) {
  ReaderState& reader = Reader();
  if (!reader.titleShown) {
    ReportLines(Severity::progress, "Untitled data file");
    reader.titleShown = true;
  }
  const std::string_view kindName = typeLine.substr(typePrefix.size());
  for (int kind = 0; kind < symbolKindCount; ++kind) {
    if (kindName == kindNames[kind]) {
      reader.currentKind = static_cast<SymbolKind>(kind);
      return true;
    }
  }
  ReportError("Couldn't determine next type");
  return false;
}

// From the current line on: shows "title " lines up to the first "type " line.
bool NextSection(DataFile& file) {
  for (;;) {
    const std::string_view line = file.Current();
    if (StartsWith(line, typePrefix)) return StartSection(line);
    if (StartsWith(line, titlePrefix)) {
      ReportLines(Severity::progress, std::string(line.substr(titlePrefix.size())));
      Reader().titleShown = true;
    }
    if (!file.NextLine()) return false;
  }
}

void ParseItemLine() {
  switch (Reader().currentKind) {
    case SymbolKind::advantage:
    case SymbolKind::disadvantage: ParseAdvantageLine(); break;
    case SymbolKind::quirk: ParseQuirkLine(); break;
    case SymbolKind::skill:
    case SymbolKind::spell: ParseSkillLine(); break;
    case SymbolKind::equipment: ParseEquipmentLine(); break;
    case SymbolKind::bonus:
    case SymbolKind::counter: ParseNameOnlyLine(); break;
    case SymbolKind::modifier: ParseModifierLine(); break;
    case SymbolKind::list: ParseListLine(); break;
    case SymbolKind::package: ParsePackageLine(); break;
    case SymbolKind::attribute:
    case SymbolKind::category:
    case SymbolKind::unknown: break;
  }
}

bool ReadSections(DataFile& file) {
  if (!file.NextLine() || !NextSection(file)) return false;
  while (file.NextLine()) {
    const std::string_view line = file.Current();
    if (StartsWith(line, typePrefix)) {
      if (!NextSection(file)) break;
      Reader().currentCategory = nullptr;
    } else if (StartsWith(line, categoryPrefix)) {
      HandleCategoryLine(line.substr(categoryPrefix.size()));
    } else {
      ParseItemLine();
    }
  }
  return !Reader().errorSeen;
}

bool HeaderIsValid(LineSource& source) {
  std::string_view first;
  if (!source.ReadPhysical(first)) first = {};
  return first.substr(0, headerCapacity) == headerText;
}

}  // namespace

namespace gurpsdat_internal {

void HandleCategoryLine(std::string_view name) {
  ReaderState& reader = Reader();
  Symbol* category = Lookup(name, SymbolKind::category, nullptr);
  // A placeholder of that name becomes the category in place, so it is never left a
  // placeholder that a later definition of another kind would take over.
  if (category == nullptr || category->kind != SymbolKind::category) {
    category = Define(name, SymbolKind::category, nullptr);
    if (category != nullptr) {
      category->itemKind = reader.currentKind;
      AddToLists(category, SymbolKind::category);
      if (Trace() != nullptr) Trace()->Defined(category);
    }
  }
  reader.currentCategory = category;
  if (reader.currentKind == SymbolKind::spell && category != nullptr) SetUpSpellCounters(category);
}

}  // namespace gurpsdat_internal

namespace {
ReaderTrace* installedTrace = nullptr;
}  // namespace

ReaderTrace* gurpsdat_internal::Trace() { return installedTrace; }

void SetReaderTrace(ReaderTrace* trace) { installedTrace = trace; }

std::string_view CurrentDataFile() { return Position().fileName; }

uint32_t CurrentLineNumber() { return Position().lineNumber; }

bool ReadDataFile(std::string_view name) {
  PositionScope position(name);
  std::FILE* handle = OpenSupportFile(name);
  if (handle == nullptr) return false;
  // The buffers are large; the file object lives on the heap, not the stack.
  auto file = std::make_unique<DataFile>(handle);
  if (!HeaderIsValid(file->Source())) {
    std::fclose(handle);
    Diagnostic diagnostic;
    diagnostic.severity = Severity::error;
    diagnostic.text = "ERROR: File \"" + std::string(name) + "\" is not a GURPS data file.\n" +
                      "Its first line was not \"" + std::string(headerText) + "\"";
    diagnostic.file = std::string(name);
    diagnostic.line = CurrentLineNumber();
    Report(diagnostic);
    return false;
  }
  SortedListBatch lists;
  // Package costs are measured on an empty character of the file's own.
  ResetReader();
  ScratchCharacter scratch;
  Reader().scratch = &scratch;
  const bool result = ReadSections(*file);
  std::fclose(handle);
  ResetReader();
  return result;
}
