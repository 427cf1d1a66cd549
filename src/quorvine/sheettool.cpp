// --sheet, --json and --roster: sheets of several characters, one character as JSON, or the
// roster of a party, to their files or standard output.

#include <cstdio>

#include "character/character.h"
#include "file/file.h"
#include "html/html.h"
#include "file/file.h"
#include "genre/genre.h"
#include "json/json.h"
#include "roster/roster.h"
#include "quorvine/internal.h"
#include "textsheet/textsheet.h"
#include "wio/wio.h"

namespace tools {
namespace {

// The sheet's text as a file holds it: the text sheet as UTF-8 with its control characters
// made visible as standard output shows them, the XHTML sheet as written.
std::string SheetText(SheetFormat format) {
  if (format == SheetFormat::text) return WithCaretControls(Cp437AsUtf8(TextSheet(), false));
  return SheetDocument(format == SheetFormat::web);
}

bool WriteOneSheet(const std::string& name, const ToolRequest& request) {
  LoadedCharacter loaded;
  if (!LoadNamedCharacter(name, loaded)) return false;
  ShowProblems(loaded.problems);
  const std::string text = SheetText(request.format);
  ShowProblems(TakeProblems());
  return WriteToolOutput(text, request.output,
                         CharacterFileName(request.format == SheetFormat::text ? ".txt" : ".htm"),
                         "sheet", ToolOutput::sheet);
}

}  // namespace

bool WriteToolOutput(const std::string& text, const std::optional<std::string>& output,
                     const std::string& defaultName, std::string_view what, ToolOutput kind) {
  if (output == "-") {
    const std::string visible = WithCaretControls(text);
    return std::fwrite(visible.data(), 1, visible.size(), stdout) == visible.size();
  }
  const std::string fileName = output ? *output : defaultName;
  std::string reason;
  const bool stored = kind == ToolOutput::sheet ? (reason = StoreSheet(fileName, text)).empty()
                                                : ReplaceFile(fileName, text, reason);
  if (!stored) {
    Complain("the " + std::string(what) + " \"" + ShownFileName(fileName) +
             "\" could not be written: " + reason);
    return false;
  }
  return true;
}

std::string CharacterFileName(std::string_view extension) {
  const std::string fileName = SheetFileName(FieldText(TheCharacter().name));
  return fileName.substr(0, fileName.size() - 4) + std::string(extension);
}

int RunJson(const ToolRequest& request) {
  if (!ReadGenre(request.genre)) return exitTrouble;
  LoadedCharacter loaded;
  if (!LoadNamedCharacter(request.names.front(), loaded)) return exitTrouble;
  ShowProblems(loaded.problems);
  const std::string text = CharacterJson();
  ShowProblems(TakeProblems());
  return WriteToolOutput(text, request.output, CharacterFileName(".json"), "JSON file")
             ? exitSuccess
             : exitTrouble;
}

int RunSheet(const ToolRequest& request) {
  if (!ReadGenre(request.genre)) return exitTrouble;
  bool allWritten = true;
  for (const std::string& name : request.names)
    if (!WriteOneSheet(name, request)) allWritten = false;
  return allWritten ? exitSuccess : exitTrouble;
}

int RunRoster(const ToolRequest& request) {
  if (!ReadGenre(request.genre)) return exitTrouble;
  // A character that cannot be read is reported; the roster lists the others.
  bool allRead = true;
  std::vector<RosterEntry> entries;
  for (const std::string& name : request.names) {
    LoadedCharacter loaded;
    if (!LoadNamedCharacter(name, loaded)) {
      allRead = false;
      continue;
    }
    ShowProblems(loaded.problems);
    entries.push_back(RosterEntryOf());
    ShowProblems(TakeProblems());
  }
  if (entries.empty()) return exitTrouble;
  const bool text = request.format == SheetFormat::text;
  const std::string genreName = Genre().genreName;
  // The text roster on disk shows control characters as standard output does, as the text
  // sheet does.
  const std::string roster =
      text ? WithCaretControls(Cp437AsUtf8(RosterText(genreName, entries), false))
           : RosterPage(genreName, entries);
  ShowProblems(TakeProblems());
  const bool written =
      WriteToolOutput(roster, request.output, text ? "roster.txt" : "roster.htm", "roster");
  return written && allRead ? exitSuccess : exitTrouble;
}

}  // namespace tools
