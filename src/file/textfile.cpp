// Reading text files: regular files only, and every line end (LF, CR LF, a lone CR).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file/file.h"
#include "text/text.h"

namespace {

// After a CR: consumes the LF of a CR LF.
void SkipLineFeedAfterReturn(std::FILE* file) {
  const int next = std::getc(file);
  if (next != '\n' && next != EOF) std::ungetc(next, file);
}

}  // namespace

std::FILE* OpenRegularFile(const std::string& path, std::string& reason) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  struct stat info {};
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    reason = "not a regular file";
    close(descriptor);
    return nullptr;
  }
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags >= 0) fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = fdopen(descriptor, "rb");
  if (file == nullptr) {
    reason = std::strerror(errno);
    close(descriptor);
  }
  return file;
}

std::optional<std::string> ReadTextLine(std::FILE* file, std::size_t capacity) {
  int c = std::getc(file);
  if (c == EOF) return std::nullopt;
  std::string line;
  for (; c != EOF; c = std::getc(file)) {
    if (c == '\n') break;
    if (c == '\r') {
      SkipLineFeedAfterReturn(file);
      break;
    }
    // A line that exactly fills the capacity still owns its line end.
    if (line.size() == capacity) {
      std::ungetc(c, file);
      break;
    }
    line += static_cast<char>(c);
  }
  return line;
}

std::string ReadLinePrefix(std::FILE* file, std::size_t length) {
  std::string line;
  for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
    if (c == '\n') break;
    if (c == '\r') {
      SkipLineFeedAfterReturn(file);
      break;
    }
    if (line.size() < length) line += static_cast<char>(c);
  }
  return line;
}

void SkipLine(std::FILE* file) { ReadLinePrefix(file, 0); }

std::string XmlText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  std::size_t plain = 0;  // start of the run not yet copied
  const auto flush = [&](std::size_t end) {
    escaped += Cp437ToUtf8(text.substr(plain, end - plain));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* entity = nullptr;
    switch (text[i]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = "&quot;"; break;
      default: continue;
    }
    flush(i);
    escaped += entity;
    plain = i + 1;
  }
  flush(text.size());
  return escaped;
}
