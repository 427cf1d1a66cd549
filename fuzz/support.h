#pragma once

// Shared by the fuzz targets: the memory console with an endless supply of one key, and a
// scratch directory of the process holding the input files.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "wio/wio.h"

namespace fuzz {

// Made once per process and made the current directory (and the program directory), so the
// support-file search and the save files find the input and nothing left by another run or
// process. Removed when the process ends normally.
inline const std::string& ScratchDirectory() {
  static std::string directory;
  if (directory.empty()) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/quorvine-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
      std::perror("quorvine fuzz scratch directory");
      std::abort();
    }
    setenv("QUORVINE_DIR", (pattern + "/").c_str(), 1);
    directory = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(directory, ignored);
    });
  }
  return directory;
}

// Writes the bytes to the named file of the scratch directory; false when it cannot.
inline bool WriteInput(std::string_view name, const uint8_t* data, std::size_t size) {
  const std::string path = ScratchDirectory() + "/" + std::string(name);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

// The key every question of the run gets; set by UseEndlessKeys.
inline char& EndlessKey() {
  static char key = '\r';
  return key;
}

// Sets up the memory console once per process and from then on answers every key read with
// `key`. The console is not made anew for each input, because window records are never
// freed; instead the main screen is made the output window again and cleared.
inline void UseEndlessKeys(char key) {
  static const bool started = [] {
    UseMemoryConsole(25);
    SetKeyWaitHook([] { PushKeys(std::string_view(&EndlessKey(), 1)); });
    return true;
  }();
  (void)started;
  EndlessKey() = key;
  SelectOutput(MainScreen());
  ClearWindow();
}

}  // namespace fuzz
