// The sheet as a whole: file, document head with the style sheet, and the body's sections.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "html/html.h"
#include "styles/styles.h"
#include "wio/wio.h"
#include "html/writer.h"

namespace {

using namespace sheet;

constexpr std::string_view documentType =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">";

void WriteHead(const Character& character) {
  WriteLine("<head>");
  WriteLine("  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>");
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

std::string StoreSheet(const std::string& fileName, const std::string& text) {
  std::string temporary = fileName + ".XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return std::strerror(errno);
  struct stat old{};
  mode_t mode = 0;
  if (stat(fileName.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    mode = umask(0);
    umask(mode);
    mode = 0666 & ~mode;
  }
  int error = fchmod(descriptor, mode) != 0 ? errno : 0;
  for (std::size_t done = 0; error == 0 && done < text.size();) {
    const ssize_t written = write(descriptor, text.data() + done, text.size() - done);
    if (written >= 0) done += static_cast<std::size_t>(written);
    else if (errno != EINTR) error = errno;
  }
  if (error == 0 && fsync(descriptor) != 0) error = errno;
  if (close(descriptor) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), fileName.c_str()) != 0) error = errno;
  if (error == 0) return "";
  unlink(temporary.c_str());
  return std::strerror(error);
}

std::string SheetFileName(std::string_view name) {
  std::string fileName(name);
  for (char& c : fileName)
    if (c == '/' || c == '\0') c = '_';
  return fileName + ".htm";
}

std::string SheetDocument(bool forWeb) {
  SortTakenLists();
  const Character& character = TheCharacter();
  ResetWriter();
  WriteLine(documentType);
  WriteLine("<html lang=\"en-us\">");
  WriteHead(character);
  WriteBody(forWeb);
  WriteLine("</html>");
  std::string document = TakeOutput();
  EndChecks();
  return document;
}

void GenerateSheet(bool forWeb) {
  std::string fileName = SheetFileName(FieldText(TheCharacter().name));
  const std::string reason = StoreSheet(fileName, SheetDocument(forWeb));
  if (reason.empty())
    ShowNote("HTML file \"" + fileName + "\" generated.");
  else
    ShowAlert("The HTML file \"" + fileName + "\" could not be written: " + reason);
}
