#include "quorvine/tools.h"

#include <sys/stat.h>

#include <cstdio>
#include <string_view>

#include "character/character.h"
#include "display/display.h"
#include "genre/genre.h"
#include "gurpsdat/gurpsdat.h"
#include "html/html.h"
#include "savefile/savefile.h"
#include "quorvine/shell.h"
#include "symtable/report.h"
#include "symtable/symtable.h"
#include "version/version.h"
#include "wio/wio.h"

namespace {

constexpr std::string_view usageText =
    "Usage: quorvine [--mono] [GENRE [CHARACTER]]\n"
    "       quorvine --check GENRE\n"
    "       quorvine --sheet GENRE NAME [--web]\n"
    "       quorvine --help | --version\n"
    "\n"
    "Without options Quorvine runs full-screen in the terminal. GENRE (e.g. FANTASY for\n"
    "FANTASY.GEN) skips the choice of genre; CHARACTER loads NAME.SAV from the current\n"
    "directory without asking. With --mono (or NO_COLOR set) the screens use no colours:\n"
    "highlighted rows and marks show in reverse video and bold.\n"
    "\n"
    "  --check GENRE        read the genre and every one of its data files, report each\n"
    "                       ERROR and WARNING with its file and line, then the undefined\n"
    "                       symbols; exit status 1 when a file could not be read\n"
    "  --sheet GENRE NAME   load NAME.SAV (or the template NAME.TPL) from the current\n"
    "                       directory and write its character sheet (.htm) for printing;\n"
    "                       with --web, for the web; messages go to standard error\n"
    "  --help               show this text\n"
    "  --version            show the version\n"
    "\n"
    "Genre, data and support files are looked for in the current directory, its parent\n"
    "and the program directory ($QUORVINE_DIR).\n";

constexpr std::string_view webOption = "--web";

void PrintLine(std::string_view text) {
  PutText(text);
  PutLineEnd();
}

ToolRequest RequestFor(ToolCommand command, const std::string& genre = {}) {
  ToolRequest request;
  request.command = command;
  request.genre = genre;
  return request;
}

bool IsOption(const std::string& argument) { return argument.rfind("--", 0) == 0; }

ToolRequest ParseSheetRequest(const std::vector<std::string>& arguments) {
  ToolRequest request = RequestFor(ToolCommand::sheet);
  std::vector<std::string> names;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == webOption) request.forWeb = true;
    else if (IsOption(arguments[i])) return RequestFor(ToolCommand::badUsage);
    else names.push_back(arguments[i]);
  }
  if (names.size() != 2) return RequestFor(ToolCommand::badUsage);
  request.genre = names[0];
  request.characterName = names[1];
  return request;
}

// Data-file messages name the file and line they come from, so an editor can jump to them.
LineSink WithDataFilePosition(LineSink sink) {
  return [sink](std::string_view line) {
    const bool fromReader = line.rfind("ERROR", 0) == 0 || line.rfind("WARNING--", 0) == 0;
    if (!fromReader || CurrentDataFile().empty()) {
      sink(line);
      return;
    }
    std::string located(CurrentDataFile());
    located += ':';
    located += std::to_string(CurrentLineNumber());
    located += ": ";
    located += line;
    sink(located);
  };
}

bool LoadNamedGenre(const std::string& genre) {
  if (LoadGenre(genre)) return true;
  PrintLine("The genre \"" + genre + "\" could not be loaded.");
  return false;
}

// Reads one data file as the program does; false, with the program's message, when it failed.
bool ReadOneDataFile(const std::string& name) {
  PrintLine("Reading data file \"" + name + "\"");
  if (ReadDataFile(name)) return true;
  PutLineEnd();
  PrintLine("Error reading data file");
  return false;
}

void PrintItemCount() {
  PutLineEnd();
  PutNumber(ItemCount(), 0);
  PrintLine(" items read from the data files.");
}

// The rules' dialogue of the tools: nobody is there to answer, so every question is answered
// "a" without being shown; alerts and reminders are written as lines, as the screen would.
class ToolDialogue : public RulesDialogue {
 public:
  char AskKey(std::string_view) override { return 'a'; }
  void Alert(std::string_view text, std::string_view first, std::string_view second) override {
    ScreenDialogue().Alert(text, first, second);
  }
  void Remind(std::string_view text) override { ScreenDialogue().Remind(text); }
};

// Every data file is read, also after a failing one, so one run shows all the errors.
int CheckGenre(const ToolRequest& request) {
  if (!LoadNamedGenre(request.genre)) return 1;
  bool allRead = true;
  for (const std::string& name : DataFileNames(GenreDataFiles()))
    if (!ReadOneDataFile(name)) allRead = false;
  PrintItemCount();
  ReportUndefinedSymbols();
  return allRead ? 0 : 1;
}

// When the sheet's file was last changed; none when there is no such file.
std::optional<timespec> ModificationTime(const std::string& fileName) {
  struct stat status{};
  if (stat(fileName.c_str(), &status) != 0) return std::nullopt;
  return status.st_mtim;
}

bool SameTime(const std::optional<timespec>& a, const std::optional<timespec>& b) {
  if (!a || !b) return !a && !b;
  return a->tv_sec == b->tv_sec && a->tv_nsec == b->tv_nsec;
}

bool LoadNamedCharacter(const std::string& name) {
  Character& character = TheCharacter();
  SetFieldText(character.name, name);
  const bool fromTemplate = !SaveFileExists();
  if (fromTemplate && !TemplateFileExists()) {
    PrintLine("There is no " + SaveFileName(name, "SAV") + " nor " + SaveFileName(name, "TPL") +
              " in the current directory.");
    return false;
  }
  if (!LoadCharacter()) {
    PrintLine(fromTemplate ? "Error in reading the template file."
                           : "Error in reading the save file.");
    return false;
  }
  // A template names no character; the sheet takes the name it was asked for.
  if (fromTemplate) SetFieldText(character.name, name);
  return true;
}

// GenerateSheet reports a failed write with an alert only, so the file itself is checked.
bool GenerateCheckedSheet(bool forWeb) {
  const std::string fileName = SheetFileName(FieldText(TheCharacter().name));
  const std::optional<timespec> before = ModificationTime(fileName);
  GenerateSheet(forWeb);
  const std::optional<timespec> after = ModificationTime(fileName);
  if (after && !SameTime(before, after)) return true;
  PrintLine("The sheet \"" + fileName + "\" was not written.");
  return false;
}

int WriteSheet(const ToolRequest& request) {
  if (!LoadNamedGenre(request.genre)) return 1;
  for (const std::string& name : DataFileNames(GenreDataFiles()))
    if (!ReadOneDataFile(name)) return 1;
  PrintItemCount();
  NewCharacter(false);
  if (!LoadNamedCharacter(request.characterName)) return 1;
  return GenerateCheckedSheet(request.forWeb) ? 0 : 1;
}

}  // namespace

ToolRequest ParseToolRequest(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {};
  const std::string& first = arguments[0];
  if (first == "--check") {
    if (arguments.size() != 2 || IsOption(arguments[1])) return RequestFor(ToolCommand::badUsage);
    return RequestFor(ToolCommand::check, arguments[1]);
  }
  if (first == "--sheet") return ParseSheetRequest(arguments);
  if (arguments.size() == 1 && first == "--help") return RequestFor(ToolCommand::help);
  if (arguments.size() == 1 && first == "--version") return RequestFor(ToolCommand::version);
  for (const std::string& argument : arguments)
    if (IsOption(argument)) return RequestFor(ToolCommand::badUsage);
  return {};
}

std::optional<int> StartTool(const ToolRequest& request) {
  switch (request.command) {
    case ToolCommand::help:
      std::fwrite(usageText.data(), 1, usageText.size(), stdout);
      return 0;
    case ToolCommand::version:
      std::printf("Quorvine %s (%s)\n", versionNumber, versionDate);
      return 0;
    case ToolCommand::badUsage:
      std::fwrite(usageText.data(), 1, usageText.size(), stderr);
      return 1;
    case ToolCommand::check:
      UseStreamConsole(WithDataFilePosition(LinesTo(stdout)));
      return std::nullopt;
    case ToolCommand::sheet:
      UseStreamConsole(WithDataFilePosition(LinesTo(stderr)));
      return std::nullopt;
    case ToolCommand::none: break;
  }
  return std::nullopt;
}

int RunTool(const ToolRequest& request) {
  ToolDialogue dialogue;
  SetRulesDialogue(&dialogue);
  const int status = request.command == ToolCommand::check ? CheckGenre(request)
                                                           : WriteSheet(request);
  SetRulesDialogue(nullptr);
  EndConsole();
  std::fflush(stdout);
  return status;
}
