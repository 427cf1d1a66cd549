#include "styles/styles.h"

#include <cstdio>
#include <optional>
#include <string>

#include "file/file.h"
#include "diagnostics/diagnostics.h"
#include "text/text.h"

namespace {

constexpr std::size_t lineCapacity = 300;

// The length of the well-formed UTF-8 sequence of a character XML allows at the start of the
// text; none for anything else (a code page byte, a control character, a broken sequence).
std::optional<std::size_t> XmlCharacterLength(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    if (lead < 0x20 && lead != '\t') return std::nullopt;
    return 1;
  }
  std::size_t length = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
  const bool excluded = (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE ||
                        value == 0xFFFF || value > 0x10FFFF;
  if (overlong || excluded) return std::nullopt;
  return length;
}

// The style sheet is the user's own head content, so it is copied as it stands wherever it is
// well-formed UTF-8; any other byte becomes the character the screen shows for it.
std::string AsXmlContent(std::string_view line) {
  std::string content;
  content.reserve(line.size());
  while (!line.empty()) {
    const std::size_t length = XmlCharacterLength(line).value_or(0);
    content += length > 0 ? std::string(line.substr(0, length)) : Cp437ToUtf8(line.substr(0, 1));
    line.remove_prefix(length > 0 ? length : 1);
  }
  return content;
}

constexpr std::string_view styleStart = "<style", styleEnd = "</style";
constexpr std::string_view cdataStart = "<![CDATA[", cdataEnd = "]]>";
// CSS comments around the CDATA markers, so that a browser reading the page as HTML, where
// they are style text, skips them too.
constexpr std::string_view commentedCdataStart = "/*<![CDATA[*/", commentedCdataEnd = "/*]]>*/";

// Whether style text is character data as it stands: no "&" or "<" and no "]]>" outside
// CDATA sections that are closed. A sheet that has its own section is left as it is.
bool WellFormedAsCharacterData(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with(cdataStart)) {
      const std::size_t end = text.find(cdataEnd, i + cdataStart.size());
      if (end == std::string_view::npos) return false;
      i = end + cdataEnd.size() - 1;
    } else if (text[i] == '&' || text[i] == '<' || rest.starts_with(cdataEnd)) {
      return false;
    }
  }
  return true;
}

// The end of a start tag: the position after its ">", a ">" in a quoted attribute value not
// counting; none when the tag is not closed.
std::optional<std::size_t> StartTagEnd(std::string_view text, std::size_t from) {
  char quote = '\0';
  for (std::size_t i = from; i < text.size(); ++i) {
    if (quote != '\0') {
      if (text[i] == quote) quote = '\0';
    } else if (text[i] == '"' || text[i] == '\'') {
      quote = text[i];
    } else if (text[i] == '>') {
      return i + 1;
    }
  }
  return std::nullopt;
}

// The style text in one CDATA section; a "]]>" in it is split across two sections.
std::string InCdataSection(std::string_view text) {
  std::string section;
  for (std::size_t at; (at = text.find(cdataEnd)) != std::string_view::npos;) {
    section.append(text.substr(0, at)).append("]]]]><![CDATA[>");
    text.remove_prefix(at + cdataEnd.size());
  }
  section.append(text);
  return section;
}

// The head content with the text of every style element that is not character data as it
// stands ("a & b", "<" in a selector or comment) put in a CDATA section inside CSS comments, so
// the page is well-formed whatever the style sheet holds. Lines are joined by "\n".
std::string WithStyleTextAsCharacterData(std::string_view content) {
  std::string result;
  std::size_t copied = 0;
  for (std::size_t at = content.find(styleStart); at != std::string_view::npos;
       at = content.find(styleStart, at)) {
    const std::size_t nameEnd = at + styleStart.size();
    const char next = nameEnd < content.size() ? content[nameEnd] : '\0';
    const std::optional<std::size_t> tagEnd = StartTagEnd(content, nameEnd);
    if ((next != '>' && next != ' ' && next != '\t' && next != '\n') || !tagEnd ||
        content[*tagEnd - 2] == '/') {
      at = nameEnd;
      continue;
    }
    const std::size_t textEnd = content.find(styleEnd, *tagEnd);
    if (textEnd == std::string_view::npos) break;
    at = textEnd + styleEnd.size();
    const std::string_view text = content.substr(*tagEnd, textEnd - *tagEnd);
    if (WellFormedAsCharacterData(text)) continue;
    // The markers go on lines of their own where the tags end and begin lines.
    result.append(content.substr(copied, *tagEnd - copied));
    if (text.starts_with('\n')) result += '\n';
    result.append(commentedCdataStart);
    result.append(InCdataSection(text.ends_with('\n') ? text.substr(0, text.size() - 1) : text));
    if (text.ends_with('\n')) result += '\n';
    result.append(commentedCdataEnd);
    if (text.ends_with('\n')) result += '\n';
    copied = textEnd;
  }
  result.append(content.substr(copied));
  return result;
}

}  // namespace

bool CopyStyleSheet(const std::function<void(std::string_view line)>& writeLine) {
  std::FILE* file = OpenSupportFile("QUORVINE.CSS");
  if (file == nullptr) {
    ReportAlert(Severity::warning, "The styles file \"QUORVINE.CSS\" was not found");
    return false;
  }
  std::string content;
  bool first = true;
  while (std::optional<std::string> line = ReadTextLine(file, lineCapacity)) {
    if (!first) content += '\n';
    content += AsXmlContent(*line);
    first = false;
  }
  std::fclose(file);
  if (first) return true;
  const std::string written = WithStyleTextAsCharacterData(content);
  for (std::size_t start = 0;;) {
    const std::size_t end = written.find('\n', start);
    writeLine(std::string_view(written).substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}
