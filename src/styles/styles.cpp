#include "styles/styles.h"

#include <cstdio>
#include <string>

#include "file/file.h"
#include "wio/wio.h"

namespace {

constexpr std::size_t lineCapacity = 300;

}  // namespace

bool CopyStyleSheet(const std::function<void(std::string_view line)>& writeLine) {
  std::FILE* file = OpenSupportFile("QUORVINE.CSS", false);
  if (file == nullptr) {
    ShowAlert("The styles file \"QUORVINE.CSS\" was not found");
    return false;
  }
  std::string line;
  bool pending = false;  // a line has been started and not yet handed over
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      writeLine(line);
      line.clear();
      pending = false;
      continue;
    }
    // A read takes at most lineCapacity characters; the rest continues as the next line.
    if (c != '\r' && line.size() >= lineCapacity) {
      writeLine(line);
      line.clear();
    }
    line.push_back(static_cast<char>(c));
    pending = true;
  }
  if (pending) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    writeLine(line);
  }
  std::fclose(file);
  return true;
}
