// ReadDataFile: physical and logical lines, the header, sections and category lines.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "file/file.h"
#include "gurpsdat/gurpsdat.h"
#include "gurpsdat/internal.h"
#include "wio/wio.h"

using namespace gurpsdat_internal;

namespace {

constexpr std::string_view headerText = "GURPS data file (this MUST be the first line!)";
constexpr std::size_t headerCapacity = 80;
constexpr std::string_view typePrefix = "type ";
constexpr std::string_view titlePrefix = "title ";
constexpr std::string_view categoryPrefix = "category ";

// Buffered reading of the file's lines: a line ends at LF, CR LF or a lone CR, and holds at
// most lineCapacity characters (a longer one goes on as the next line).
class LineSource {
 public:
  explicit LineSource(std::FILE* file) : file_(file) {}

  // False at the end of the file when nothing was left to read.
  bool ReadPhysical(char* out, std::size_t& length) {
    length = 0;
    bool readAny = false;
    for (;;) {
      if (position_ == size_ && !Fill()) return readAny;
      readAny = true;
      // Copy up to the line end, the capacity or the end of the buffer.
      const char* start = buffer_ + position_;
      const std::size_t span = size_ - position_;
      const std::size_t lineEnd = LineEndIn(start, span);
      const std::size_t taken = std::min(lineEnd, lineCapacity - length);
      std::memcpy(out + length, start, taken);
      length += taken;
      position_ += taken;
      if (taken == lineEnd && lineEnd < span) {
        SkipLineEnd();
        return true;
      }
      if (length == lineCapacity) {
        // A line of exactly the capacity is not followed by an empty piece.
        if (Peek() == '\r' || Peek() == '\n') SkipLineEnd();
        return true;
      }
    }
  }

  // The next non-comment line with one continuation joined; false at the end of the file.
  bool ReadLogical(char* out, std::size_t& length) {
    do {
      startLine_ = feedsRead_ + 1;
      if (!ReadPhysical(out, length)) return false;
    } while (length > 0 && out[0] == '*');
    if (length == 0 || out[length - 1] != '\\') return true;
    --length;
    std::size_t pieceLength = 0;
    while (ReadPhysical(piece_, pieceLength)) {
      if (pieceLength > 0 && piece_[0] == '*') continue;
      const std::size_t room = lineCapacity - length;
      const std::size_t taken = pieceLength < room ? pieceLength : room;
      std::memcpy(out + length, piece_, taken);
      length += taken;
      break;
    }
    return true;
  }

  // The file line on which the last logical line started.
  uint32_t StartLine() const { return startLine_; }

 private:
  // The offset of the first CR or LF in the span, or the span's length.
  static std::size_t LineEndIn(const char* start, std::size_t span) {
    const auto* feed = static_cast<const char*>(std::memchr(start, '\n', span));
    const std::size_t searched = feed != nullptr ? static_cast<std::size_t>(feed - start) : span;
    const auto* carriage = static_cast<const char*>(std::memchr(start, '\r', searched));
    return carriage != nullptr ? static_cast<std::size_t>(carriage - start) : searched;
  }
  // Consumes the line end at the position: LF, CR LF or a lone CR.
  void SkipLineEnd() {
    if (Get() == '\r' && Peek() == '\n') Get();
    ++feedsRead_;
  }
  int Get() {
    if (position_ == size_ && !Fill()) return EOF;
    return static_cast<unsigned char>(buffer_[position_++]);
  }
  int Peek() {
    if (position_ == size_ && !Fill()) return EOF;
    return static_cast<unsigned char>(buffer_[position_]);
  }
  bool Fill() {
    size_ = std::fread(buffer_, 1, sizeof buffer_, file_);
    position_ = 0;
    return size_ > 0;
  }

  std::FILE* file_;
  char buffer_[1 << 16];
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  char piece_[lineCapacity];
  uint32_t feedsRead_ = 0;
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
    std::size_t length = 0;
    if (!source_.ReadLogical(raw_, length)) return false;
    const std::size_t normalised = NormaliseLine(std::string_view(raw_, length), line_);
    Reader().rawLine = std::string_view(raw_, length);
    Reader().line = std::string_view(line_, normalised);
    Position().lineNumber = source_.StartLine();
    current_ = Reader().line;
    return true;
  }
  std::string_view Current() const { return current_; }
  LineSource& Source() { return source_; }

 private:
  LineSource source_;
  char raw_[lineCapacity];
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
    PutText("Untitled data file");
    PutLineEnd();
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
      PutText(line.substr(titlePrefix.size()));
      PutLineEnd();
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
  char first[lineCapacity];
  std::size_t length = 0;
  if (!source.ReadPhysical(first, length)) length = 0;
  if (length > headerCapacity) length = headerCapacity;
  return std::string_view(first, length) == headerText;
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
  std::FILE* handle = OpenSupportFile(name, false);
  if (handle == nullptr) return false;
  // The buffers are large; the file object lives on the heap, not the stack.
  auto file = std::make_unique<DataFile>(handle);
  if (!HeaderIsValid(file->Source())) {
    std::fclose(handle);
    PutText("ERROR: File \"");
    PutText(name);
    PutText("\" is not a GURPS data file.");
    PutLineEnd();
    PutText("Its first line was not \"");
    PutText(headerText);
    PutText("\"");
    PutLineEnd();
    return false;
  }
  // Package costs are measured on an empty character of the file's own.
  ResetReader();
  ScratchCharacter scratch;
  Reader().scratch = &scratch;
  const bool result = ReadSections(*file);
  std::fclose(handle);
  ResetReader();
  return result;
}
