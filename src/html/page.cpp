// The sheet as a whole: file, document head with the style sheet, and the body's sections.

#include <string>

#include "file/file.h"
#include "html/html.h"
#include "styles/styles.h"
#include "diagnostics/diagnostics.h"
#include "text/text.h"
#include "html/writer.h"

namespace {

using namespace sheet;

constexpr std::string_view documentType =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">";

void WriteHead(const Character& character) {
  WriteLine("<head>");
  WriteLine("  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>");
  // The fixed tags go out unescaped, while the name is escaped, so an & or < in it cannot break
  // the title.
  WriteMarkup("  <title>");
  WriteText("GURPS Character Sheet for ");
  WriteFullName(character);
  WriteLine("</title>");
  NewLine();
  CopyStyleSheet([](std::string_view line) { WriteLine(line); });
  NewLine();
  WriteLine("</head>");
  NewLine();
}

void WriteBody(bool forWeb) {
  WriteLine("<body>");
  NewLine();
  NameBlock(forWeb);
  NewLine();
  AttributeAndCombatBlock();
  NewLine();
  MainBlock();
  NewLine();
  EquipmentSection();
  NewLine();
  GrimoireSection();
  WriteLine("</body>");
}

}  // namespace

// Gives an empty text on success, else the reason from ReplaceFile. Images are copied once the
// sheet itself is stored, and CopySheetImages gives back no result that could be passed on.
std::string StoreSheet(const std::string& fileName, const std::string& text) {
  std::string reason;
  if (!ReplaceFile(fileName, text, reason)) return reason;
  // The images go beside the sheet, where its relative addresses point.
  const std::size_t slash = fileName.rfind('/');
  // The slash stays part of the directory: out/Bob.htm gives out/, and Bob.htm gives an empty text
  // for the current directory.
  CopySheetImages(text, slash == std::string::npos ? "" : fileName.substr(0, slash + 1));
  return "";
}

std::string SheetFileName(std::string_view name) {
  std::string fileName(name);
  // Replacement runs on the code page 437 name, where a character is one byte, so each unfit one
  // becomes exactly one underscore. The change to UTF-8 has to come afterwards.
  for (char& c : fileName)
    if (UnfitForFileName(c)) c = '_';
  return Cp437AsUtf8(fileName, false) + ".htm";
}

std::string SheetDocument(bool forWeb) {
  SortTakenLists();
  const Character& character = TheCharacter();
  // Must come before the first write, as it drops the text and counts of an earlier sheet.
  ResetWriter();
  WriteLine(documentType);
  WriteLine("<html lang=\"en-us\">");
  WriteHead(character);
  WriteBody(forWeb);
  WriteLine("</html>");
  // The text leaves the buffer before EndChecks, which needs just the counts.
  std::string document = TakeOutput();
  EndChecks();
  return document;
}

void GenerateSheet(bool forWeb) {
  std::string fileName = SheetFileName(FieldText(TheCharacter().name));
  // The whole sheet is built in memory before StoreSheet touches the file.
  const std::string reason = StoreSheet(fileName, SheetDocument(forWeb));
  if (reason.empty())
    ReportNote("HTML file \"" + ShownFileName(fileName) + "\" generated.");
  else
    ReportAlert(Severity::error, "The HTML file \"" + ShownFileName(fileName) +
                                     "\" could not be written: " + reason);
}
