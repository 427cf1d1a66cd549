#pragma once

// The GURPS data-file reader: checks the header, reads the sections and item lines into the
// symbol table, and reports every bad line on the current output window.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Symbol;

// Reads one data file; true when it was found, valid and read without any ERROR.
bool ReadDataFile(std::string_view name);
// While ReadDataFile runs: the file's name as given, and the number of the file line on which
// the current logical line starts (1 while the header is checked). Empty and 0 otherwise.
std::string_view CurrentDataFile();
uint32_t CurrentLineNumber();

// A logical line as the item parsers get it: comments skipped, a continuation joined.
struct DataLine {
  std::string raw;
  std::string normalised;
  // The file line on which it starts.
  uint32_t lineNumber = 0;
  bool operator==(const DataLine&) const = default;
};
// The lines of the data file after its header, as ReadDataFile hands them on: read ahead on a
// thread of their own, or on the calling thread as when no thread can be started. Empty when
// the file cannot be opened or has no valid header.
std::vector<DataLine> ReadDataLines(std::string_view name, bool readAhead);
// Who finds the names each line looks up and hashes them for the parse: nobody, the thread
// reading ahead only (the default; lines the parse reads for itself go without), or whoever
// reads the line. The symbol table comes out the same in every case.
enum class LineNamesAhead : uint8_t { none, readingThread, always };
void SetLineNamesAhead(LineNamesAhead who);

// What a tool that explains the data files learns while they are read; each call comes at
// CurrentDataFile():CurrentLineNumber(). None is installed unless a tool asks for it.
class ReaderTrace {
 public:
  virtual ~ReaderTrace() = default;
  // An item or category line defined the symbol (an override included).
  virtual void Defined(const Symbol* symbol) = 0;
  // The line overrides `earlier`'s definition; called after the warnings that say so.
  virtual void Overridden(const Symbol* earlier) = 0;
  // A name was referred to before anything of that name existed: a placeholder, or a bonus,
  // counter or category made for the reference.
  virtual void FirstUsed(const Symbol* symbol) = 0;
};
// Installs the trace (null removes it).
void SetReaderTrace(ReaderTrace* trace);
