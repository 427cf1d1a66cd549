// The images the sheet names beside itself: the program directory ships them, and a sheet
// written into a directory that lacks them gets a copy, so it shows no broken image.

#include <sys/stat.h>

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
    CopyToNewFile(*shipped, target);
  }
}

}  // namespace sheet
