// --sheet: the sheets of several characters in one run, to their files or standard output.

#include <cstdio>

#include "character/character.h"
#include "file/file.h"
#include "html/html.h"
#include "quorvine/internal.h"
#include "textsheet/textsheet.h"
#include "wio/wio.h"

namespace tools {
namespace {

// The sheet's text as a file holds it: the text sheet as UTF-8, the XHTML sheet as written.
std::string SheetText(SheetFormat format) {
  if (format == SheetFormat::text) return Cp437AsUtf8(TextSheet(), false);
  return SheetDocument(format == SheetFormat::web);
}

std::string DefaultFileName(SheetFormat format) {
  const std::string name(FieldText(TheCharacter().name));
  if (format != SheetFormat::text) return SheetFileName(name);
  std::string fileName = SheetFileName(name);
  return fileName.substr(0, fileName.size() - 4) + ".txt";
}

bool WriteOneSheet(const std::string& name, const ToolRequest& request) {
  LoadedCharacter loaded;
  if (!LoadNamedCharacter(name, loaded)) return false;
  ShowProblems(loaded.problems);
  const std::string text = SheetText(request.format);
  ShowProblems(TakeProblems());
  if (request.output == "-") {
    const std::string visible = WithCaretControls(text);
    return std::fwrite(visible.data(), 1, visible.size(), stdout) == visible.size();
  }
  const std::string fileName = request.output ? *request.output : DefaultFileName(request.format);
  if (const std::string reason = StoreSheet(fileName, text); !reason.empty()) {
    Complain("the sheet \"" + ShownFileName(fileName) + "\" could not be written: " + reason);
    return false;
  }
  return true;
}

}  // namespace

int RunSheet(const ToolRequest& request) {
  if (!ReadGenre(request.genre)) return exitTrouble;
  bool allWritten = true;
  for (const std::string& name : request.names)
    if (!WriteOneSheet(name, request)) allWritten = false;
  return allWritten ? exitSuccess : exitTrouble;
}

}  // namespace tools
