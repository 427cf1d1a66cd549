/*
 * Turns the command line into a ToolRequest and runs the tools that need no terminal screen. main
 * parses first, then calls StartTool, which answers help, version and usage errors itself and has
 * console lines collected for the other tools; after the program state is reset, RunTool installs
 * the tools' dialogue and diagnostic sink and runs the matching row of Commands(). That one table
 * also drives parsing and usage messages. Tools read a genre before characters, and the messages
 * met on the way gather in one shared ToolMessages until the Take functions empty it.
 */
#include "quorvine/tools.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "character/character.h"
#include "diagnostics/diagnostics_screen.h"
#include "display/display.h"
#include "file/file.h"
#include "genre/genre.h"
#include "gurpsdat/gurpsdat.h"
#include "quorvine/internal.h"
#include "quorvine/shell.h"
#include "savefile/savefile.h"
#include "version/version.h"
#include "wio/wio.h"

namespace tools {
namespace {

constexpr std::string_view usageText =
    "Usage: quorvine [--mono] [GENRE [CHARACTER]]\n"
    "       quorvine --sheet GENRE NAME... [--web | --text] [-o FILE | -o -]\n"
    "       quorvine --diff GENRE A B\n"
    "       quorvine --check GENRE [NAME...] [--budget POINTS] [--disadvantage-limit POINTS]\n"
    "                                        [--quirk-limit N]\n"
    "       quorvine --explain GENRE NAME\n"
    "       quorvine --json GENRE NAME [-o FILE | -o -]\n"
    "       quorvine --roster GENRE NAME... [--text] [-o FILE | -o -]\n"
    "       quorvine --help | --version\n"
    "\n"
    "Without options Quorvine runs full-screen in the terminal. GENRE (e.g. FANTASY for\n"
    "FANTASY.GEN) skips the choice of genre; CHARACTER loads NAME.SAV from the current\n"
    "directory without asking. A NAME is a character's save file (NAME.SAV) or template\n"
    "(NAME.TPL) in the current directory, named as the character dialogue names them.\n"
    "With --mono (or NO_COLOR set) the screens use no colours: highlighted rows and\n"
    "marks show in reverse video and bold.\n"
    "\n"
    "  --sheet    write each character's sheet: NAME.htm for printing, with --web for the\n"
    "             web, with --text the plain-text NAME.txt of at most 80 columns; -o FILE\n"
    "             writes the one sheet asked for to FILE, -o - to standard output\n"
    "  --diff     show what differs between two characters; exit status 1 when they differ\n"
    "  --check    with names: check the characters against the genre (unknown items,\n"
    "             modifiers that do not apply, unmet prerequisites, and the limits given,\n"
    "             the budget being the genre's starting points unless --budget is given);\n"
    "             without: check the genre's data files (errors, warnings, undefined names)\n"
    "             exit status 1 when anything was found\n"
    "  --explain  where a name of the data files is defined, overridden and used\n"
    "  --json     write the character as JSON (doc/character.schema.json) to\n"
    "             NAME.json, with -o FILE to FILE, with -o - to standard output\n"
    "  --roster   write the party roster, a row per character on one page:\n"
    "             roster.htm, with --text roster.txt of at most 100 columns;\n"
    "             -o FILE or -o - as for --json\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "The tools are quiet on success and write their messages to standard error; exit status\n"
    "2 means a usage or file error. Genre, data and support files are looked for in the\n"
    "current directory, its parent and the program directory ($QUORVINE_DIR).\n";

constexpr std::string_view helpHint = "Try \"quorvine --help\" for more.";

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

// An option of a tool and the value it takes.
enum class OptionValue { none, text, points, count };

struct OptionSpec {
  std::string_view name;
  OptionValue value;
};

// ParseCommand looks only at whether the value is none. TakeOptionValue then goes by the name, and
// reads a name it does not test for as the disadvantage limit, so a new option with a value needs
// its own branch there.
constexpr OptionSpec optionSpecs[] = {
    {"--web", OptionValue::none},      {"--text", OptionValue::none},
    {"-o", OptionValue::text},         {"--budget", OptionValue::points},
    {"--disadvantage-limit", OptionValue::points}, {"--quirk-limit", OptionValue::count},
};

// One row per tool: its option, what it needs, the options it takes, and what runs it.
struct CommandEntry {
  std::string_view option;
  ToolCommand command;
  std::string_view arguments;  // what follows the option, for the usage messages
  // Both bounds are inclusive and count the names after GENRE, not GENRE itself.
  std::size_t minimumNames;
  std::size_t maximumNames;
  // Each name here needs a row in optionSpecs too; without one ParseCommand rejects it as unknown.
  std::vector<std::string_view> options;
  int (*run)(const ToolRequest& request);
};

const std::vector<CommandEntry>& Commands() {
  constexpr std::size_t many = static_cast<std::size_t>(-1);
  static const std::vector<CommandEntry> commands = {
      {"--sheet", ToolCommand::sheet, "GENRE NAME... [--web | --text] [-o FILE | -o -]", 1,
       many, {"--web", "--text", "-o"}, RunSheet},
      {"--diff", ToolCommand::diff, "GENRE A B", 2, 2, {}, RunDiff},
      {"--check", ToolCommand::check,
       "GENRE [NAME...] [--budget POINTS] [--disadvantage-limit POINTS] [--quirk-limit N]", 0, many,
       {"--budget", "--disadvantage-limit", "--quirk-limit"}, RunCheck},
      {"--explain", ToolCommand::explain, "GENRE NAME", 1, 1, {}, RunExplain},
      {"--json", ToolCommand::json, "GENRE NAME [-o FILE | -o -]", 1, 1, {"-o"}, RunJson},
      {"--roster", ToolCommand::roster, "GENRE NAME... [--text] [-o FILE | -o -]", 1, many,
       {"--text", "-o"}, RunRoster},
  };
  return commands;
}

ToolRequest BadUsage(std::string problem) {
  ToolRequest request;
  request.command = ToolCommand::badUsage;
  request.problem = std::move(problem);
  return request;
}

// The form of a tool that works, as the usage messages show it.
std::string Usage(const CommandEntry& entry) {
  return "quorvine " + std::string(entry.option) + " " + std::string(entry.arguments);
}

// "goes with" and the form of every tool that takes the option, or empty.
std::string WhereOptionGoes(std::string_view option) {
  // For -o this gives "goes with" and the forms of --sheet, --json and --roster joined by "or". An
  // option that no tool takes gives an empty string.
  std::string where;
  for (const CommandEntry& entry : Commands())
    for (std::string_view name : entry.options)
      if (name == option) where += (where.empty() ? "goes with " : " or ") + Usage(entry);
  return where;
}

// The message for a tool's option that is not the first argument.
std::string NotFirst(std::string_view option) {
  std::string usage = "quorvine " + std::string(option);
  for (const CommandEntry& entry : Commands())
    if (entry.option == option) usage = Usage(entry);
  return std::string(option) + " must come first: " + usage;
}

// A lone "-" is no option, so it can stand as a name. "--" does pass, and ParseCommand deals with
// it before it looks options up.
bool IsOption(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& spec : optionSpecs)
    if (spec.name == name) return &spec;
  return nullptr;
}

bool IsCommandOption(std::string_view name) {
  if (name == "--help" || name == "--version") return true;
  for (const CommandEntry& entry : Commands())
    if (entry.option == name) return true;
  return false;
}

// Stores an option's value in the request; the problem, or empty.
std::string TakeOptionValue(ToolRequest& request, std::string_view name, const std::string& value) {
  if (name == "-o") {
    request.output = value;
    return {};
  }
  if (name == "--quirk-limit") {
    const std::optional<int64_t> count = ParseWholeNumber(value, 0, 10000);
    if (!count)
      return std::string(name) + " needs a whole number of quirks, not \"" + value + "\"";
    request.quirkLimit = static_cast<int>(*count);
    return {};
  }
  const std::optional<float> points = ParseDecimalNumber(value, true);
  if (!points)
    return std::string(name) + " needs a number of points, not \"" + value + "\"";
  (name == "--budget" ? request.budget : request.disadvantageLimit) = *points;
  return {};
}

// Goes over the arguments once, collecting what is no option in positional and storing options in
// the request as they come, so options may stand before, between or after the names. The checks
// that need the whole line, on the number of names and the options' fit with them, follow the
// loop. The first problem found ends the parse.
ToolRequest ParseCommand(const CommandEntry& entry, const std::vector<std::string>& arguments) {
  ToolRequest request;
  request.command = entry.command;
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || !IsOption(argument)) {
      positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      // From here on everything is a genre or a name: after --, an argument such as -x reaches
      // positional.
      optionsEnded = true;
      continue;
    }
    // An option is taken only if it is in optionSpecs and in the entry's own list. Otherwise the
    // message depends on what it is: unknown altogether, a tool's option out of place (--diff
    // after --json), or an option of another tool (--web after --json).
    const OptionSpec* spec = FindOption(argument);
    bool allowed = false;
    for (std::string_view name : entry.options) allowed |= name == argument;
    if (spec == nullptr || !allowed) {
      if (spec == nullptr && !IsCommandOption(argument))
        return BadUsage("unknown option " + argument);
      if (spec == nullptr) return BadUsage(NotFirst(argument));
      return BadUsage(argument + " does not go with " + std::string(entry.option) + "; it " +
                      WhereOptionGoes(argument));
    }
    if (spec->value == OptionValue::none) {
      // --web and --text are the only options without a value, so what is not --web is --text.
      // print stands for no format chosen yet: repeating --web passes, while --web followed by
      // --text is refused.
      const SheetFormat format = argument == "--web" ? SheetFormat::web : SheetFormat::text;
      if (request.format != SheetFormat::print && request.format != format)
        return BadUsage("--web and --text do not go together: " + Usage(entry));
      request.format = format;
      continue;
    }
    if (i + 1 == arguments.size())
      return BadUsage(argument + " needs a value: " + Usage(entry));
    // ++i takes the next argument whatever it looks like, so "-" or even "--web" after -o is its
    // value and not an option.
    if (std::string problem = TakeOptionValue(request, argument, arguments[++i]); !problem.empty())
      return BadUsage(problem);
  }
  // The genre is the first positional argument and no name, hence the one taken off; an empty list
  // is tested first, as the subtraction would wrap. For --diff FANTASY A there are two positionals
  // and one name, fewer than the two required, and the usage is shown.
  const std::size_t names = positional.empty() ? 0 : positional.size() - 1;
  if (positional.empty() || names < entry.minimumNames || names > entry.maximumNames)
    return BadUsage("usage: " + Usage(entry));
  request.genre = positional[0];
  request.names.assign(positional.begin() + 1, positional.end());
  if (request.command == ToolCommand::check && request.names.empty() &&
      (request.budget || request.disadvantageLimit || request.quirkLimit))
    return BadUsage("the limits apply to characters: give the NAMEs to check");
  // The roster is exempt because it puts its characters into one file; several sheets would each
  // be written to the same FILE.
  if (request.output && request.names.size() != 1 && request.command != ToolCommand::roster)
    return BadUsage("-o writes one sheet: give one NAME with it");
  return request;
}

}  // namespace

// ---- Messages and console lines ----

namespace {

struct ToolMessages {
  std::vector<std::string> lines;       // every console line, for a character that failed
  std::vector<Diagnostic> problems;     // the problems reported since they were last taken
  std::function<void(const Diagnostic&)> receiver;
};

ToolMessages& Messages() {
  static ToolMessages messages;
  return messages;
}

void Problem(const Diagnostic& diagnostic) {
  // With a receiver set, a problem is passed on at once and not kept, so TakeProblems does not
  // return it.
  if (Messages().receiver)
    Messages().receiver(diagnostic);
  else
    Messages().problems.push_back(diagnostic);
}

void ConsoleLine(std::string_view line) { Messages().lines.emplace_back(line); }

// The tools' sink: problems are kept (or handed to the receiver) as data; every diagnostic is
// also written on the stream console, so that the lines of a character that failed can be shown
// as the screen would have shown them.
class ToolDiagnostics : public DiagnosticSink {
 public:
  void Report(const Diagnostic& diagnostic) override {
    // Under the stream console set by StartTool the shown text comes back through ConsoleLine into
    // lines, so a problem is held as text and as data. Diagnostics that are no problems stay as
    // text only.
    ShowDiagnostic(diagnostic);
    if (diagnostic.IsProblem()) Problem(diagnostic);
  }
};

}  // namespace

void Complain(std::string_view text) {
  const std::string visible = Cp437AsUtf8(text, true);
  std::fprintf(stderr, "quorvine: %s\n", visible.c_str());
}

void PrintOut(std::string_view line) {
  const std::string visible = Cp437AsUtf8(line, true);
  std::fwrite(visible.data(), 1, visible.size(), stdout);
  std::fputc('\n', stdout);
}

void ShowLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) LinesTo(stderr)(line);
}

void ShowProblems(const std::vector<Diagnostic>& problems) {
  for (const Diagnostic& problem : problems) ShowLines(problem.LocatedLines());
}

void ReceiveProblems(std::function<void(const Diagnostic& problem)> receiver) {
  // An empty function switches back to keeping problems for TakeProblems.
  Messages().receiver = std::move(receiver);
}

std::vector<Diagnostic> TakeProblems() { return std::exchange(Messages().problems, {}); }

std::vector<std::string> TakeConsoleLines() { return std::exchange(Messages().lines, {}); }

// ---- Genre and characters ----

bool ReadGenre(const std::string& genre) {
  // A failure here or in a data file ends the read at once. The problems kept so far are shown
  // before the complaint, so the cause comes ahead of the summary.
  if (!LoadGenre(genre)) {
    ShowProblems(TakeProblems());
    Complain("the genre \"" + genre + "\" could not be loaded");
    return false;
  }
  SortedListBatch lists;
  for (const std::string& name : DataFileNames(GenreDataFiles())) {
    if (!ReadDataFile(name)) {
      ShowProblems(TakeProblems());
      Complain("the data file \"" + name + "\" of the genre \"" + genre + "\" could not be read");
      return false;
    }
  }
  // What a successful read left in the lists is dropped, so that it is not taken for messages
  // about the first character.
  TakeProblems();
  TakeConsoleLines();
  return true;
}

bool IsRegularFile(const std::string& path) {
  struct stat status{};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

namespace {

// The genre line of a save file, or none when the file does not reach it. Only a regular
// file is opened (the reader refuses anything else with its own message).
std::optional<std::string> StoredGenre(const std::string& fileName) {
  std::string reason;
  std::FILE* file = OpenRegularFile(fileName, reason);
  if (file == nullptr) return std::nullopt;
  std::optional<std::string> genre;
  // The genre stands on the second line: the first is read only to get past it, and if it is
  // missing the result stays empty. ReadCharacter skips its genre check on an empty result.
  if (ReadTextLine(file, std::string::npos)) genre = ReadTextLine(file, std::string::npos);
  std::fclose(file);
  return genre;
}

}  // namespace

namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  // Only text is changed to capitals, so end must be given in capitals: "kael.sav" ends with
  // ".SAV", but nothing would match ".sav".
  for (std::size_t i = 0; i < end.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i])
      return false;
  return true;
}

// A NAME holding "/" or ending in .SAV or .TPL names a file anywhere (git hands textconv and
// diff drivers temporary files).
bool IsFilePath(std::string_view name) {
  return name.find('/') != std::string_view::npos || EndsWithIgnoringCase(name, ".SAV") ||
         EndsWithIgnoringCase(name, ".TPL");
}

// The save file reader finds NAME.SAV in the current directory only, so a file given by its
// path is read from a copy in a directory of its own; nothing else is looked up meanwhile.
class LoadFromPath {
 public:
  static constexpr std::string_view copyName = "QVLOAD";

  // Makes a directory, copies the file into it and changes to it. ready_ turns true only when all
  // of this worked; after a failure the destructor clears up what had been made. While a ready
  // object lives, relative paths of the whole process resolve in the new directory.
  explicit LoadFromPath(const std::string& path, bool asTemplate) {
    const char* base = std::getenv("TMPDIR");
    directory_ = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/quorvine-XXXXXX";
    if (mkdtemp(directory_.data()) == nullptr) {
      directory_.clear();
      return;
    }
    copy_ = directory_ + "/" + std::string(copyName) + (asTemplate ? ".TPL" : ".SAV");
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::FILE* out = in != nullptr ? std::fopen(copy_.c_str(), "wb") : nullptr;
    bool copied = in != nullptr && out != nullptr;
    char buffer[1 << 14];
    // Copies in pieces of up to 16384 bytes; a short write clears copied and so ends the loop.
    for (std::size_t n; copied && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
      copied = std::fwrite(buffer, 1, n, out) == n;
    if (in != nullptr) std::fclose(in);
    // Closing flushes the last buffered bytes, so an error here also means an incomplete copy.
    if (out != nullptr && std::fclose(out) != 0) copied = false;
    char here[4096];
    copied = copied && getcwd(here, sizeof here) != nullptr && chdir(directory_.c_str()) == 0;
    // Set only after the change of directory, so the destructor goes back only if the old one was
    // left.
    if (copied) returnTo_ = here;
    ready_ = copied;
  }
  // The order matters: first back to the old directory, then the copy is deleted, then its
  // directory, which rmdir removes only when empty.
  ~LoadFromPath() {
    if (!returnTo_.empty() && chdir(returnTo_.c_str()) != 0) std::perror("quorvine");
    if (!copy_.empty()) unlink(copy_.c_str());
    if (!directory_.empty()) rmdir(directory_.c_str());
  }
  LoadFromPath(const LoadFromPath&) = delete;
  LoadFromPath& operator=(const LoadFromPath&) = delete;
  bool Ready() const { return ready_; }

 private:
  std::string directory_, copy_, returnTo_;
  bool ready_ = false;
};

// Checks the genre line, then reads the character named `loadName` from the current directory.
bool ReadCharacter(const std::string& loadName, LoadedCharacter& loaded, std::string* genreProblem) {
  // Nobody can answer the question about another genre, so it is not asked.
  const std::optional<std::string> stored = StoredGenre(loaded.fileName);
  if (stored && *stored != Genre().genreName) {
    const std::string problem = ShownFileName(loaded.fileName) + ":2: the character was made with the genre \"" +
                                *stored + "\", not \"" + Genre().genreName + "\"";
    // A caller that passes genreProblem gets the text and decides what to do with it; nothing is
    // printed then.
    if (genreProblem != nullptr)
      *genreProblem = problem;
    else
      Complain(problem);
    return false;
  }
  // Lives until the function returns, so LoadCharacter runs in the copy's directory, and leaving
  // the function by either return goes back to the old one.
  std::optional<LoadFromPath> copy;
  if (loadName == LoadFromPath::copyName) {
    copy.emplace(loaded.fileName, EndsWithIgnoringCase(loaded.fileName, ".TPL"));
    if (!copy->Ready()) {
      Complain(ShownFileName(loaded.fileName) + " could not be read: " + std::strerror(errno));
      return false;
    }
  }
  // Emptied first, so what is taken after LoadCharacter belongs to this character alone.
  TakeConsoleLines();
  TakeProblems();
  const bool read = LoadCharacter(loadName);
  loaded.messages = TakeConsoleLines();
  loaded.problems = TakeProblems();
  // On failure the kept lines are shown here; after a success, showing loaded.problems is left to
  // the caller.
  if (!read) {
    ShowLines(loaded.messages);
    Complain(ShownFileName(loaded.fileName) + " could not be read");
  }
  return read;
}

}  // namespace

bool LoadNamedCharacter(const std::string& typedName, LoadedCharacter& loaded,
                        std::string* genreProblem) {
  // A file path names a file as it is; a character's name is typed in UTF-8.
  const std::string name = IsFilePath(typedName) ? typedName : Utf8ToCp437(typedName);
  // The current character is started anew before the name is even checked, so a caller must take
  // what it needs from one character before it loads the next, and cannot count on the old one
  // after a failure.
  NewCharacter(false);
  Character& character = TheCharacter();
  std::string templateName = name;
  std::string loadName = name;
  if (IsFilePath(name)) {
    if (!IsRegularFile(name)) {
      struct stat status{};
      const std::string shown = ShownFileName(name);
      Complain(stat(name.c_str(), &status) == 0 ? shown + " could not be read: not a regular file"
                                                : "there is no save file " + shown);
      return false;
    }
    loaded.fileName = name;
    loadName = std::string(LoadFromPath::copyName);
    // For party/Kael.TPL the part after the slash is Kael.TPL, cut at its last dot to Kael. With
    // no slash the whole name is used; with no dot rfind gives npos, which min lowers to the
    // length, and nothing is cut.
    const std::size_t slash = name.rfind('/');
    templateName = ShownFileName(name.substr(slash == std::string::npos ? 0 : slash + 1));
    templateName.erase(std::min(templateName.size(), templateName.rfind('.')));
  } else {
    // A save file wins over a template of the same name; the template is used only where there is
    // no save.
    const bool fromTemplate = !SaveFileExists(name);
    if (fromTemplate && !TemplateFileExists(name)) {
      Complain("there is no " + ShownFileName(SaveFileName(name, "SAV")) + " nor " +
               ShownFileName(SaveFileName(name, "TPL")) +
               " in the current directory");
      return false;
    }
    const std::string_view extension = fromTemplate ? "TPL" : "SAV";
    loaded.fileName = FindSaveFile(name, extension).value_or(SaveFileName(name, extension));
  }
  if (!ReadCharacter(loadName, loaded, genreProblem)) return false;
  // A template names no character; its sheet takes the name it was asked for.
  if (character.isTemplate) SetFieldText(character.name, templateName);
  return true;
}

}  // namespace tools

using namespace tools;

std::vector<std::string_view> AcceptedOptions() {
  std::vector<std::string_view> options = {"--help", "--version", monoOption};
  for (const CommandEntry& entry : Commands()) options.push_back(entry.option);
  for (const OptionSpec& spec : optionSpecs) options.push_back(spec.name);
  return options;
}

ToolRequest ParseToolRequest(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {};
  const std::string& first = arguments[0];
  for (const CommandEntry& entry : Commands())
    if (first == entry.option) return ParseCommand(entry, arguments);
  if (first == "--help" || first == "--version") {
    if (arguments.size() != 1) return BadUsage(first + " takes no arguments");
    ToolRequest request;
    request.command = first == "--help" ? ToolCommand::help : ToolCommand::version;
    return request;
  }
  // No tool was chosen, so an option among the arguments is a mistake, and the first one found
  // picks the message: FANTASY --sheet is told that --sheet must come first, FANTASY --web which
  // tool it goes with. Without options the empty request lets main open the full-screen program.
  for (const std::string& argument : arguments) {
    if (!IsOption(argument)) continue;
    if (FindOption(argument) != nullptr)
      return BadUsage(argument + " " + WhereOptionGoes(argument));
    if (IsCommandOption(argument)) return BadUsage(NotFirst(argument));
    return BadUsage("unknown option " + argument);
  }
  return {};
}

// A returned status ends the program at once; nullopt lets main go on, to the screens for none and
// to RunTool for the other commands.
std::optional<int> StartTool(const ToolRequest& request) {
  switch (request.command) {
    case ToolCommand::help:
      std::fwrite(usageText.data(), 1, usageText.size(), stdout);
      return exitSuccess;
    case ToolCommand::version:
      std::printf("Quorvine %s (%s)\n", versionNumber, versionDate);
      return exitSuccess;
    case ToolCommand::badUsage:
      Complain(request.problem);
      std::fprintf(stderr, "%s\n", std::string(helpHint).c_str());
      return exitTrouble;
    case ToolCommand::none: return std::nullopt;
    default:
      // Set before main resets the program state, so console lines written during the reset are
      // collected as well.
      UseStreamConsole(ConsoleLine);
      return std::nullopt;
  }
}

int RunTool(const ToolRequest& request) {
  ToolDialogue dialogue;
  SetRulesDialogue(&dialogue);
  ToolDiagnostics diagnostics;
  // Installed here and not in StartTool, because ResetProgramState, called between the two, puts
  // the screen's sink in place. sink is declared after diagnostics and so is destroyed first,
  // before the object it points to.
  ScopedDiagnosticSink sink(&diagnostics);
  int status = exitTrouble;
  for (const CommandEntry& entry : Commands())
    if (entry.command == request.command) status = entry.run(request);
  // dialogue is a local object, so the pointer to it must not outlive this call.
  SetRulesDialogue(nullptr);
  EndConsole();
  std::fflush(stdout);
  return status;
}
