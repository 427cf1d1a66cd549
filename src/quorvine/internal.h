#pragma once

// Shared by the command-line tools: exit statuses, messages, the problems and console lines
// the program reports while a tool runs, and reading the genre and the characters.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "gurpsdat/gurpsdat.h"
#include "quorvine/tools.h"

namespace tools {

inline constexpr int exitSuccess = 0;
inline constexpr int exitFound = 1;
inline constexpr int exitTrouble = 2;

// "quorvine: " and the text on standard error, control bytes made visible.
void Complain(std::string_view text);
// A line of the tool's own output on standard output, control bytes made visible.
void PrintOut(std::string_view line);
// Lines the program wrote as they are, on standard error.
void ShowLines(const std::vector<std::string>& lines);

// Problems (warnings and errors) reported are kept until taken, unless `receiver` is set (an
// empty function keeps them again).
void ReceiveProblems(std::function<void(const Diagnostic& problem)> receiver);
std::vector<Diagnostic> TakeProblems();
// The problems' lines on standard error, FILE:LINE: before those about a file's line.
void ShowProblems(const std::vector<Diagnostic>& problems);
// Every line the program wrote on the console since they were last taken.
std::vector<std::string> TakeConsoleLines();

// Whether a regular file (not a FIFO, device or directory) is at the path.
bool IsRegularFile(const std::string& path);
// Reads the genre and every one of its data files, quietly; false after saying why.
bool ReadGenre(const std::string& genre);

// A character loaded by a tool.
struct LoadedCharacter {
  std::string fileName;                // NAME.SAV or NAME.TPL
  std::vector<std::string> messages;   // what the save-file reader wrote
  std::vector<Diagnostic> problems;    // the problems it reported
};
// Loads NAME.SAV, else NAME.TPL, into the character; false after saying why. A character of
// another genre is not loaded: `genreProblem` then holds the message (and nothing is said).
bool LoadNamedCharacter(const std::string& name, LoadedCharacter& loaded,
                        std::string* genreProblem = nullptr);

// A place in a data file; the file is an index into the names of the files read so far, so a
// trace of a large genre holds a few bytes per symbol.
struct SourcePlace {
  uint16_t file = 0;
  uint32_t line = 0;
  // Where the reader is now.
  static SourcePlace Here();
  // The data file's name.
  const std::string& FileName() const;
  // "FILE:LINE".
  std::string Text() const;
};

// Where the data files define and first use each symbol, learnt while they are read; installed
// in the reader for its lifetime.
class DataTrace : public ReaderTrace {
 public:
  DataTrace();
  ~DataTrace() override;
  DataTrace(const DataTrace&) = delete;
  DataTrace& operator=(const DataTrace&) = delete;

  // The line that defined the symbol last, or where it was first used; none when neither.
  std::optional<SourcePlace> DefinedAt(const Symbol* symbol) const;
  std::optional<SourcePlace> FirstUsedAt(const Symbol* symbol) const;

  // Called for each definition, with the place of the definition it overrides (if any).
  std::function<void(const Symbol* symbol, const std::optional<SourcePlace>& overridden)> defined;

  void Defined(const Symbol* symbol) override;
  void Overridden(const Symbol* earlier) override;
  void FirstUsed(const Symbol* symbol) override;

 private:
  struct Places {
    const Symbol* symbol = nullptr;
    SourcePlace defined;
    SourcePlace firstUsed;
    bool isDefined = false;
  };
  // The symbol's entry, at its traceSlot (which another trace may have set: the entry must
  // name the symbol); null when there is none.
  const Places* Find(const Symbol* symbol) const;
  void Add(const Symbol* symbol, const Places& places);
  // The places learnt, one entry per symbol in the order first met.
  std::vector<Places> places_;
  std::optional<SourcePlace> overridden_;
};

// Writes a tool's text to standard output (`output` "-", control bytes made visible), to the
// file `output` names, or else to `defaultName`, with the sheet's images beside a sheet; false
// after saying why it could not.
enum class ToolOutput { sheet, other };
bool WriteToolOutput(const std::string& text, const std::optional<std::string>& output,
                     const std::string& defaultName, std::string_view what,
                     ToolOutput kind = ToolOutput::other);
// A file name made of the character's name and an extension (".txt"), as the sheet's is.
std::string CharacterFileName(std::string_view extension);

int RunSheet(const ToolRequest& request);
int RunJson(const ToolRequest& request);
int RunRoster(const ToolRequest& request);
int RunCheck(const ToolRequest& request);
int RunDiff(const ToolRequest& request);
int RunExplain(const ToolRequest& request);

}  // namespace tools
