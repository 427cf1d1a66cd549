#include "styles/styles.h"

#include <cstdio>
#include <optional>
#include <string>

#include "file/file.h"
#include "wio/wio.h"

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

}  // namespace

bool CopyStyleSheet(const std::function<void(std::string_view line)>& writeLine) {
  std::FILE* file = OpenSupportFile("QUORVINE.CSS");
  if (file == nullptr) {
    ShowAlert("The styles file \"QUORVINE.CSS\" was not found");
    return false;
  }
  while (std::optional<std::string> line = ReadTextLine(file, lineCapacity))
    writeLine(AsXmlContent(*line));
  std::fclose(file);
  return true;
}
