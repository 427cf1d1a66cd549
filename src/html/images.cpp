// The images the sheet names beside itself: the program directory ships them, and a sheet
// written into a directory that lacks them gets a copy, so it shows no broken image.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "file/file.h"
#include "html/writer.h"

namespace {

// The file names as the sheet's img tags give them, and where they lie below the sheet.
struct SheetImage {
  std::string_view source;
  std::string_view path;
};

constexpr SheetImage sheetImages[] = {
    {"gurps.png", "gurps.png"},
    {"valid-xhtml10.png", "valid-xhtml10.png"},
    {"vcss.png", "vcss.png"},
    {"./images/defaultMale.gif", "images/defaultMale.gif"},
    {"./images/defaultFemale.gif", "images/defaultFemale.gif"},
};

bool Exists(const std::string& path) {
  struct stat info{};
  return lstat(path.c_str(), &info) == 0;
}

bool WriteAll(int descriptor, const char* data, ssize_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, data, static_cast<std::size_t>(size));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

// Copies from into a new file `to`; a file that is there already, put there by the user or
// by another program meanwhile, is left alone (O_EXCL). A failed copy leaves no partial file.
void CopyNewFile(const std::string& from, const std::string& to) {
  const int input = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (input < 0) return;
  const int output = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (output < 0) {
    close(input);
    return;
  }
  bool copied = true;
  char buffer[8192];
  for (;;) {
    const ssize_t got = read(input, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) copied = false;
    if (got <= 0 || !WriteAll(output, buffer, got)) {
      if (got > 0) copied = false;
      break;
    }
  }
  close(input);
  if (close(output) != 0) copied = false;
  if (!copied) unlink(to.c_str());
}

bool Named(std::string_view sheetText, std::string_view source) {
  std::string attribute = "src=\"";
  attribute += source;
  attribute += '"';
  return sheetText.find(attribute) != std::string_view::npos;
}

}  // namespace

namespace sheet {

void CopySheetImages(std::string_view sheetText, const std::string& directory) {
  const std::string programDirectory = ProgramDirectory();
  for (const SheetImage& image : sheetImages) {
    if (!Named(sheetText, image.source)) continue;
    const std::string target = directory + std::string(image.path);
    if (Exists(target)) continue;
    const std::optional<std::string> shipped = FindInDirectory(programDirectory, image.path);
    if (!shipped) continue;
    const std::size_t slash = target.rfind('/');
    if (slash != std::string::npos) mkdir(target.substr(0, slash).c_str(), 0777);
    CopyNewFile(*shipped, target);
  }
}

}  // namespace sheet
