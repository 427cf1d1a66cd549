#pragma once

// A scratch directory tree for file tests: <root>/up/here is the current directory and
// <root>/program the program directory; everything is put back and removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "file/file.h"
#include "diagnostics/diagnostics_screen.h"
#include "file/file_screen.h"
#include "wio/wio.h"

class TempTree {
 public:
  TempTree() {
    char pattern[] = "/tmp/quorvine-file-XXXXXX";
    root_ = mkdtemp(pattern);
    std::filesystem::create_directories(root_ / "up" / "here");
    std::filesystem::create_directories(root_ / "program");
    previous_ = std::filesystem::current_path();
    if (const char* dir = std::getenv("QUORVINE_DIR")) previousDir_ = dir;
    std::filesystem::current_path(root_ / "up" / "here");
    setenv("QUORVINE_DIR", (root_ / "program").c_str(), 1);
  }
  ~TempTree() {
    std::filesystem::current_path(previous_);
    if (previousDir_) setenv("QUORVINE_DIR", previousDir_->c_str(), 1);
    else unsetenv("QUORVINE_DIR");
    std::filesystem::remove_all(root_);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  std::filesystem::path Current() const { return root_ / "up" / "here"; }
  std::filesystem::path Parent() const { return root_ / "up"; }
  std::filesystem::path Program() const { return root_ / "program"; }

  static void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path root_, previous_;
  std::optional<std::string> previousDir_;
};

// A screen row without its trailing blanks.
inline std::string Row(int row) {
  std::string line = ScreenLine(row);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// A temporary file holding `bytes`, rewound; closed by the caller.
inline std::FILE* FileWith(const std::string& bytes) {
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return file;
}

// The console prints its last lines on stdout when it stops; death tests read stderr.
inline void ScreenToStderr() { dup2(2, 1); }

// Starts a test on a fresh 25-row memory console writing into the main screen.
inline void StartScreen(int rows = 25) {
  UseMemoryConsole(rows);
  ResetFile();
  SetDiagnosticSink(&ScreenDiagnostics());
  RaiseWindow(MainScreen());
}
