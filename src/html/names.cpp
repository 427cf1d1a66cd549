// The name block and the portrait.

#include <unistd.h>

#include <optional>
#include <string>

#include "version/version.h"
#include "diagnostics/diagnostics.h"
#include "file/file.h"
#include "text/text.h"
#include "html/writer.h"

namespace sheet {
namespace {

// Writes the table at the head of the sheet (logo and credit, character, dates) and, as a separate
// step, the portrait image. NameBlock opens the table and its single row, then lets one helper
// fill each cell; WritePortrait turns the character's name into a file name, looks for that file
// and falls back to a default picture. Both read TheCharacter() and write through the shared
// writer, so the order of the calls is the order of the markup and every Open call needs its
// Close.
constexpr std::string_view author = QUORVINE_SHEET_AUTHOR;
constexpr std::string_view homeAddress = QUORVINE_SHEET_HOME_URL;
constexpr std::string_view publisherAddress = QUORVINE_SHEET_PUBLISHER_URL;
constexpr std::string_view markupCheckAddress = QUORVINE_SHEET_XHTML_CHECK_URL;
constexpr std::string_view markupBadgeAddress = QUORVINE_SHEET_XHTML_BADGE_URL;
constexpr std::string_view styleCheckAddress = QUORVINE_SHEET_CSS_CHECK_URL;
constexpr std::string_view styleBadgeAddress = QUORVINE_SHEET_CSS_BADGE_URL;

// The src must stay spelled as in the table of images.cpp: CopySheetImages searches the finished
// sheet for exactly that attribute to decide which files to copy.
constexpr std::string_view logoImage = "<img src=\"gurps.png\" alt=\"GURPS\"/>";
constexpr std::size_t portraitBaseLength = 8;

// Joins both parts as they stand, so the caller passes content that is already markup, such as an
// img tag.
std::string Link(std::string_view address, std::string_view content) {
  return "<a href=\"" + std::string(address) + "\">" + std::string(content) + "</a>";
}

void LogoAndCreditCell(bool forWeb) {
  OpenCell("align=\"center\"");
  NewLine();
  OpenDiv("");
  OpenDiv("class=\"bigbold\"");
  Indent();
  WriteLine(forWeb ? Link(publisherAddress, logoImage) : std::string(logoImage));
  CloseDiv();
  OpenDiv("");
  Indent();
  WriteMarkup("Quorvine v");
  WriteMarkup(versionNumber);
  WriteMarkup(" (");
  WriteMarkup(versionDate);
  WriteMarkup(")<br/>by ");
  WriteMarkup(author);
  WriteMarkup("<br/>");
  WriteMarkup(forWeb ? Link(homeAddress, homeAddress) : std::string(homeAddress));
  // Ends the credit block; the next call ends the outer div that holds logo and credit together.
  CloseDiv();
  CloseDiv();
  Indent();
  CloseCell();
}

void CharacterCell(const Character& character) {
  OpenCell("align=\"left\"");
  NewLine();
  OpenDiv("class=\"important\"");
  Indent();
  WriteMarkup("<p>");
  WriteText("Character: ");
  WriteFullName(character);
  WriteLine("</p>");
  CloseDiv();

  Indent();
  WriteMarkup("<p><b>Player:</b> ");
  WriteText(FieldText(character.playerName));
  WriteLine("</p>");

  Indent();
  WriteMarkup("<p><b>Description:</b>  ");
  // Stays true until an entry has been written, so empty entries leave no stray separator: "",
  // "tall", "", "thin" gives "tall, thin".
  bool first = true;
  for (const auto& entry : character.appearance) {
    std::string_view text = FieldText(entry);
    if (text.empty()) continue;
    if (!first) WriteText(", ");
    WriteText(text);
    first = false;
  }
  WriteLine("</p>");

  Indent();
  WriteMarkup("<p><b>Background:</b>  ");
  WriteText(FieldText(character.background));
  WriteLine("</p>");

  NewLine();
  Indent();
  CloseCell();
}

void DatesCell(const Character& character, bool forWeb) {
  OpenCell("align=\"center\"");
  NewLine();
  Indent();
  WriteMarkup("<p>");
  WriteText("Created: ");
  WriteText(FieldText(character.dateCreated));
  WriteLine("</p>");
  Indent();
  WriteMarkup("<p>");
  WriteText("Printed: ");
  WriteToday();
  WriteLine("</p>");
  Indent();
  // The web sheet links each badge to its checker and takes the picture from an address; the
  // printed one names local files, which CopySheetImages recognises by these exact names.
  if (forWeb) {
    WriteLine(Link(markupCheckAddress, "<img src=\"" + std::string(markupBadgeAddress) +
                                           "\" alt=\"Valid XHTML 1.0!\" height=\"31\" "
                                           "width=\"88\" />"));
    Indent();
    WriteLine(Link(styleCheckAddress, "<img src=\"" + std::string(styleBadgeAddress) +
                                          "\" alt=\"Valid CSS!\" height=\"31\" width=\"88\" />"));
  } else {
    WriteLine("<img src=\"valid-xhtml10.png\" height=\"31\" width=\"88\" alt=\"\"/>");
    Indent();
    WriteLine("<img src=\"vcss.png\" height=\"31\" width=\"88\" alt=\"\"/>");
  }
  Indent();
  CloseCell();
}

// The first 8 characters of the name, blanks made "_" (and "/" and control characters too, as
// in every file name made from a name).
std::string PortraitBase(std::string_view name) {
  // Clips before replacing: "Sir John Smith" becomes "Sir John", then "Sir_John". A shorter name
  // is kept whole.
  std::string base(name.substr(0, portraitBaseLength));
  for (char& c : base)
    if (c == ' ' || UnfitForFileName(c)) c = '_';
  return base;
}

bool FileExists(const std::string& name) { return access(name.c_str(), F_OK) == 0; }

// The file name as a relative address the browser resolves to that very file: bytes outside
// printable ASCII, and those that would end or escape the path, percent-encoded.
std::string FileAddress(std::string_view fileName) {
  constexpr char hexDigits[] = "0123456789ABCDEF";
  std::string address;
  for (char c : fileName) {
    // Where char is signed, a byte from 0x80 up would be negative and spoil both the range test
    // and the digit index below.
    const auto byte = static_cast<unsigned char>(c);
    // A literal % must be encoded too, or the browser would decode it; # and ? would start a
    // fragment or a query.
    if (byte > 0x20 && byte < 0x7F && c != '%' && c != '#' && c != '?' && c != '\\') {
      address += c;
      continue;
    }
    address += '%';
    // High half first: byte 0xE9 gives "%E9".
    address += hexDigits[byte >> 4];
    address += hexDigits[byte & 0x0F];
  }
  return address;
}

// The portrait file of the base with the extension: the name as held, else as the screen
// spells it in UTF-8, the name a user of this system gives the file.
std::optional<std::string> PortraitFile(const std::string& base, std::string_view extension) {
  const std::string held = base + std::string(extension);
  if (FileExists(held)) return held;
  const std::string spelled = Cp437ToUtf8(held);
  // A name the conversion leaves unchanged is not looked up twice.
  if (spelled != held && FileExists(spelled)) return spelled;
  return std::nullopt;
}

// Is the first defined one of the female names taken by the character.
bool IsFemale() {
  for (std::string_view name : {"Female", "female", "FEMALE"}) {
    Symbol* symbol = Lookup(name, SymbolKind::unknown);
    if (symbol == nullptr || symbol->kind == SymbolKind::unknown) continue;
    // The lookup fixed no kind, so the symbol's own kind selects the list to search.
    return FindTaken(symbol, symbol->kind) != nullptr;
  }
  return false;
}

void WriteImage(std::string_view source, std::string_view alt, std::string_view title) {
  Indent();
  WriteMarkup("<img src=\"");
  WriteText(source);
  WriteMarkup("\" alt=\"");
  WriteText(alt);
  WriteMarkup("\" title=\"");
  WriteText(title);
  WriteLine("\"/>");
}

}  // namespace

void NameBlock(bool forWeb) {
  const Character& character = TheCharacter();
  Comment("Name block");
  OpenTable("class=\"nameblock\" width=\"100%\"");
  OpenColumnGroup();
  // One column for each cell below, in the same order; the middle one has no width and takes what
  // the others leave.
  Column("width=\"1%\"");
  Column("");
  Column("width=\"20%\"");
  CloseColumnGroup();
  OpenTableBody();
  OpenRow();
  LogoAndCreditCell(forWeb);
  CharacterCell(character);
  DatesCell(character, forWeb);
  CloseRow();
  CloseTableBody();
  CloseTable();
}

void WritePortrait() {
  std::string name(FieldText(TheCharacter().name));
  std::string base = PortraitBase(name);
  // Both spellings of a name are tried before the next extension, so a PNG wins over a JPG however
  // it is spelled.
  for (const char* extension : {".PNG", ".JPG", ".GIF"}) {
    if (std::optional<std::string> file = PortraitFile(base, extension)) {
      WriteImage(FileAddress(*file), "portrait of " + name, "portrait of " + name);
      return;
    }
  }
  // These paths go out without FileAddress and must match the sources listed in images.cpp, "./"
  // included, for the picture to be copied.
  std::string fallback =
      IsFemale() ? "./images/defaultFemale.gif" : "./images/defaultMale.gif";
  ReportNote(WithArguments("\"%1.png\" not found (nor .jpg nor .gif), using \"%2\"", base, fallback));
  WriteImage(fallback, "default portrait of " + name, "default protrait of " + name);
}

}  // namespace sheet
