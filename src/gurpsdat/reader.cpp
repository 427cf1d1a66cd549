// ReadDataFile: physical and logical lines, the header, sections and category lines.

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>

#include <signal.h>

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

// A logical line ready for the parse: the joined line, its normalised form, the file line it
// started on and the names its parse may look up.
struct ReadyLine {
  std::string_view raw;
  std::string_view normalised;
  uint32_t startLine = 0;
  const LineName* names = nullptr;
  std::size_t nameCount = 0;
};

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsNumberByte(char c) { return (c >= '0' && c <= '9') || c == '.'; }
bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

constexpr std::size_t lineNamesCapacity = 32;

// Calls piece(begin, end) for each piece of the line between ";" and "," separators.
template <class Piece>
void ForEachPiece(std::string_view line, Piece piece) {
  const char* text = line.data();
  std::size_t start = 0;
  std::size_t at = 0;
#if defined(__SSE2__)
  const __m128i semicolon = _mm_set1_epi8(';');
  const __m128i comma = _mm_set1_epi8(',');
  for (; at + 16 <= line.size(); at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    auto separators = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, semicolon), _mm_cmpeq_epi8(bytes, comma))));
    for (; separators != 0; separators &= separators - 1) {
      const std::size_t separator = at + static_cast<std::size_t>(std::countr_zero(separators));
      piece(start, separator);
      start = separator + 1;
    }
  }
#endif
  for (; at < line.size(); ++at) {
    if (text[at] == ';' || text[at] == ',') {
      piece(start, at);
      start = at + 1;
    }
  }
  piece(start, line.size());
}

// The names the parse of a normalised line may look up, each with its tag, into `names`
// (lineNamesCapacity of them); how many. The fields are found as the item parsers find them:
// each piece between ";" and "," loses a leading "|", a leading operator with a bonus's number,
// an "@" level, and (after the first field) a default's operator and number. A piece that is
// no name only costs a needless prefetch: a lookup takes a tag only for exactly its view.
std::size_t FindLineNames(std::string_view line, LineName* names) {
  std::size_t count = 0;
  const auto add = [&](std::size_t begin, std::size_t end) {
    if (begin >= end || count == lineNamesCapacity || IsNumberByte(line[begin])) return;
    names[count++] = {NameTag(line.substr(begin, end - begin)), static_cast<uint16_t>(begin),
                      static_cast<uint16_t>(end - begin)};
  };
  if (StartsWith(line, typePrefix) || StartsWith(line, titlePrefix)) return 0;
  if (StartsWith(line, categoryPrefix)) {
    add(categoryPrefix.size(), line.size());
    return count;
  }
  bool first = true;
  ForEachPiece(line, [&](std::size_t begin, std::size_t end) {
    if (begin < end && line[begin] == '|') ++begin;
    if (begin < end && IsOperator(line[begin])) {
      std::size_t digits = ++begin;
      while (digits < end && IsNumberByte(line[digits])) ++digits;
      if (digits > begin && digits < end && line[digits] == ' ') begin = digits + 1;
    }
    for (std::size_t level = begin; level < end; ++level) {
      if (line[level] == '@') {
        end = level;
        break;
      }
    }
    if (!first) {
      std::size_t number = end;
      while (number > begin && IsNumberByte(line[number - 1])) --number;
      if (number < end && number > begin + 1 && IsOperator(line[number - 1])) end = number - 1;
    }
    first = false;
    add(begin, end);
  });
  return count;
}

// Lines read, joined and normalised ahead of the parse on a thread of its own and handed over
// in a ring of batches, so the memory held stays bounded however large the file. The thread
// touches only the line source and the batches; whichever side fills a batch holds the source.
class LineReader {
 public:
  LineReader(LineSource& source, LineNamesAhead findNames)
      : source_(source), batches_(TakeBatches()), findNames_(findNames) {}
  ~LineReader() {
    Stop();
    GiveBackBatches(std::move(batches_));
  }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Starts the thread; false when it cannot be started (the source is then untouched).
  bool Start() {
    // The thread inherits a mask blocking every signal, so that the program's signals are
    // always taken by the main thread.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!thread_.joinable()) return false;
    Running().Push(this);
    return true;
  }

  // The next line, valid until the next call; false at the end of the file.
  bool Next(ReadyLine& line) {
    while (current_ == nullptr || index_ == current_->count) {
      if (!NextBatch()) return false;
    }
    const Entry& entry = current_->entries[index_++];
    const char* text = current_->text.get() + entry.offset;
    line.normalised = std::string_view(text, entry.normalisedLength);
    line.raw = std::string_view(entry.rawApart ? text + entry.normalisedLength : text, entry.rawLength);
    line.startLine = entry.startLine;
    line.names = current_->names.get() + entry.firstName;
    line.nameCount = entry.nameCount;
    return true;
  }

  // The normalised text of the line `distance` lines after the last one Next gave, when its
  // batch holds it (else empty); it stays valid until Next has passed it.
  std::string_view Peek(std::size_t distance) const {
    if (current_ == nullptr || index_ + distance > current_->count) return {};
    const Entry& entry = current_->entries[index_ + distance - 1];
    return {current_->text.get() + entry.offset, entry.normalisedLength};
  }
  // The names found in that line (none when its batch does not hold it).
  std::span<const LineName> PeekNames(std::size_t distance) const {
    if (current_ == nullptr || index_ + distance > current_->count) return {};
    const Entry& entry = current_->entries[index_ + distance - 1];
    return {current_->names.get() + entry.firstName, entry.nameCount};
  }

  // Stops the thread and waits for it; once stopped, the line source is the caller's again.
  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    batchFreed_.notify_one();
    thread_.join();
    Running().Remove(this);
  }

 private:
  static constexpr std::size_t batchCount = 4;
  // A batch is handed over once its text passes this; a line adds at most twice the capacity.
  static constexpr std::size_t batchText = std::size_t{1} << 16;
  static constexpr std::size_t batchLines = 2048;
  static constexpr std::size_t batchNames = 8 * batchLines;

  // The normalised line at offset, then the raw line when it is kept apart; its names from
  // firstName on.
  struct Entry {
    uint32_t offset;
    uint32_t startLine;
    uint16_t normalisedLength;
    uint16_t rawLength;
    uint16_t firstName;
    uint8_t nameCount;
    bool rawApart;
  };
  // A cache line each: the parse reads one batch's while the thread fills another.
  struct alignas(64) Batch {
    std::unique_ptr<char[]> text = std::make_unique<char[]>(batchText + 2 * lineCapacity);
    std::unique_ptr<Entry[]> entries = std::make_unique<Entry[]>(batchLines);
    std::unique_ptr<LineName[]> names =
        std::make_unique_for_overwrite<LineName[]>(batchNames + lineNamesCapacity);
    std::size_t count = 0;
  };

  // The batches of the last file read, taken by the next: fresh ones for every file would be
  // fresh pages for every file. Readers are made and ended on the parse's thread only.
  static std::unique_ptr<Batch[]>& SpareBatches() {
    static std::unique_ptr<Batch[]> spare;
    return spare;
  }
  static std::unique_ptr<Batch[]> TakeBatches() {
    std::unique_ptr<Batch[]> batches = std::move(SpareBatches());
    return batches != nullptr ? std::move(batches) : std::make_unique<Batch[]>(batchCount);
  }
  static void GiveBackBatches(std::unique_ptr<Batch[]> batches) { SpareBatches() = std::move(batches); }

  // The readers whose threads run, stopped at exit: a fatal stop exits from within the parse,
  // and the threads must not read on while the program's files are closed.
  class RunningReaders {
   public:
    ~RunningReaders() {
      while (LineReader* reader = Last()) reader->Stop();
    }
    void Push(LineReader* reader) {
      std::lock_guard lock(mutex_);
      readers_.push_back(reader);
    }
    void Remove(LineReader* reader) {
      std::lock_guard lock(mutex_);
      std::erase(readers_, reader);
    }

   private:
    LineReader* Last() {
      std::lock_guard lock(mutex_);
      return readers_.empty() ? nullptr : readers_.back();
    }
    std::mutex mutex_;
    std::vector<LineReader*> readers_;
  };
  static RunningReaders& Running() {
    static RunningReaders running;
    return running;
  }

  // Sleeps until half the ring is free and then fills it all, so that it is woken once for
  // every few batches rather than for each.
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      batchFreed_.wait(lock, [&] { return stopping_ || finished_ || (!filling_ && HalfFree()); });
      while (!stopping_ && !finished_ && !filling_ && filled_ - released_ < batchCount)
        FillNext(lock, findNames_ != LineNamesAhead::none);
      if (stopping_ || finished_) return;
    }
  }
  bool HalfFree() const { return filled_ - released_ <= batchCount / 2; }

  // Fills the next batch outside the lock; whoever fills owns the line source meanwhile. The
  // parse filling one for itself mostly leaves the names out: it would wait for them.
  void FillNext(std::unique_lock<std::mutex>& lock, bool findNames) {
    filling_ = true;
    Batch& batch = batches_[filled_ % batchCount];
    lock.unlock();
    const bool more = Fill(batch, findNames);
    lock.lock();
    ++filled_;
    finished_ = !more;
    filling_ = false;
    batchReady_.notify_one();
    batchFreed_.notify_one();
  }

  // Fills the batch with the next lines; false when the file has ended. The raw line is kept
  // apart only where normalising changed it. The count is set once, at the end.
  bool Fill(Batch& batch, bool findNames) {
    std::size_t count = 0;
    std::size_t used = 0;
    std::size_t names = 0;
    std::string_view raw;
    while (used < batchText && count < batchLines && names < batchNames) {
      if (!source_.ReadLogical(raw)) {
        batch.count = count;
        return false;
      }
      char* text = batch.text.get() + used;
      const std::size_t normalised = NormaliseLine(raw, text);
      const bool apart = normalised != raw.size() || std::memcmp(text, raw.data(), normalised) != 0;
      if (apart) std::memcpy(text + normalised, raw.data(), raw.size());
      const std::size_t found =
          findNames ? FindLineNames({text, normalised}, batch.names.get() + names) : 0;
      batch.entries[count++] = {static_cast<uint32_t>(used), source_.StartLine(),
                                      static_cast<uint16_t>(normalised),
                                      static_cast<uint16_t>(raw.size()),
                                      static_cast<uint16_t>(names), static_cast<uint8_t>(found),
                                      apart};
      used += normalised + (apart ? raw.size() : 0);
      names += found;
    }
    batch.count = count;
    return true;
  }

  // Gives the current batch back and takes the next; false when there is none. When the
  // thread is not filling one (it has not started yet, or has been kept waiting), the batch
  // is filled here rather than waited for.
  bool NextBatch() {
    std::unique_lock lock(mutex_);
    if (current_ != nullptr) {
      ++released_;
      current_ = nullptr;
      if (HalfFree()) batchFreed_.notify_one();
    }
    while (filled_ == released_ && !finished_) {
      if (filling_)
        batchReady_.wait(lock);
      else
        FillNext(lock, findNames_ == LineNamesAhead::always);
    }
    if (filled_ == released_) return false;
    current_ = &batches_[released_ % batchCount];
    index_ = 0;
    return true;
  }

  LineSource& source_;
  std::unique_ptr<Batch[]> batches_;
  const LineNamesAhead findNames_;
  std::mutex mutex_;
  std::condition_variable batchReady_;
  std::condition_variable batchFreed_;
  // Guarded by mutex_: batches filled and released so far, a batch being filled, the end of
  // the file, the stop.
  std::size_t filled_ = 0;
  std::size_t released_ = 0;
  bool filling_ = false;
  bool finished_ = false;
  bool stopping_ = false;
  // The consumer's own: the batch being read and the next line in it.
  Batch* current_ = nullptr;
  std::size_t index_ = 0;
  std::thread thread_;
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

LineNamesAhead& NamesFoundBy() {
  static LineNamesAhead who = LineNamesAhead::readingThread;
  return who;
}

// One file being read: its lines and the current logical line in both forms.
class DataFile {
 public:
  explicit DataFile(std::FILE* file) : source_(file) {}
  ~DataFile() { SetLineNames({}, nullptr, 0); }

  // Reads the rest of the file ahead on a thread of its own when one can be started; after
  // the header, before the first NextLine.
  void ReadAhead() {
    ahead_ = std::make_unique<LineReader>(source_, NamesFoundBy());
    if (!ahead_->Start()) ahead_.reset();
  }

  bool NextLine() {
    ReadyLine ready;
    if (ahead_ != nullptr) {
      if (!ahead_->Next(ready)) return false;
    } else {
      if (!source_.ReadLogical(ready.raw)) return false;
      ready.normalised = std::string_view(line_, NormaliseLine(ready.raw, line_));
      ready.startLine = source_.StartLine();
    }
    Reader().rawLine = ready.raw;
    Reader().reportedOnLine.clear();
    Reader().line = ready.normalised;
    Position().lineNumber = ready.startLine;
    current_ = ready.normalised;
    SetLineNames(ready.normalised, ready.names, ready.nameCount);
    return true;
  }
  std::string_view Current() const { return current_; }
  // The normalised text of the line `distance` lines after the current one, when it is read
  // already (else empty).
  std::string_view Ahead(std::size_t distance) const {
    return ahead_ != nullptr ? ahead_->Peek(distance) : std::string_view{};
  }
  std::span<const LineName> AheadNames(std::size_t distance) const {
    return ahead_ != nullptr ? ahead_->PeekNames(distance) : std::span<const LineName>{};
  }
  LineSource& Source() { return source_; }

 private:
  LineSource source_;
  char line_[lineCapacity];
  std::string_view current_;
  // Declared last: its thread stops before the source it reads is gone.
  std::unique_ptr<LineReader> ahead_;
};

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

// How many lines ahead of the parse the names a line looks up are asked for from the name
// index: the parse of the lines between gives the memory time to come. Their tags come with
// the line; without them, only the name the line defines is asked for.
constexpr std::size_t prefetchDistance = 3;

void ParseItemLine(const DataFile& file) {
  const std::span<const LineName> names = file.AheadNames(prefetchDistance);
  if (!names.empty()) {
    PrefetchNames(names.data(), names.size());
  } else if (std::string_view ahead = file.Ahead(prefetchDistance); !ahead.empty()) {
    PrefetchName(NextField(ahead, ';'));
  }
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
      ParseItemLine(file);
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

void SetLineNamesAhead(LineNamesAhead who) { NamesFoundBy() = who; }

std::string_view CurrentDataFile() { return Position().fileName; }

uint32_t CurrentLineNumber() { return Position().lineNumber; }

std::vector<DataLine> ReadDataLines(std::string_view name, bool readAhead) {
  PositionScope position(name);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> handle(OpenSupportFile(name), std::fclose);
  if (handle == nullptr) return {};
  auto file = std::make_unique<DataFile>(handle.get());
  if (!HeaderIsValid(file->Source())) return {};
  if (readAhead) file->ReadAhead();
  std::vector<DataLine> lines;
  while (file->NextLine())
    lines.push_back({std::string(Reader().rawLine), std::string(Reader().line), CurrentLineNumber()});
  file.reset();
  ResetReader();
  return lines;
}

bool ReadDataFile(std::string_view name) {
  PositionScope position(name);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> handle(OpenSupportFile(name), std::fclose);
  if (handle == nullptr) return false;
  // The buffers are large; the file object lives on the heap, not the stack. It goes before
  // the handle, so a thread reading ahead has stopped when the handle is closed.
  auto file = std::make_unique<DataFile>(handle.get());
  if (!HeaderIsValid(file->Source())) {
    file.reset();
    handle.reset();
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
  file->ReadAhead();
  const bool result = ReadSections(*file);
  file.reset();
  handle.reset();
  ResetReader();
  return result;
}
