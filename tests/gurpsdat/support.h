#pragma once

// Every test starts on a clean pool, symbol table, character and memory console, in a
// temporary directory where Read() writes the data file it reads.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "character/character.h"
#include "diagnostics/diagnostics.h"
#include "gurpsdat/gurpsdat.h"
#include "qstorage/qstorage.h"
#include "quorvine/state.h"
#include "symtable/symtable.h"
#include "wio/wio.h"

inline constexpr char dataHeader[] = "GURPS data file (this MUST be the first line!)\n";

// Row groups joined in order.
inline std::vector<std::string> Rows(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> rows;
  for (const auto& part : parts) rows.insert(rows.end(), part.begin(), part.end());
  return rows;
}

class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseMemoryConsole(60);
    ResetProgramState();
    previous_ = std::filesystem::current_path();
    directory_ = std::filesystem::path(::testing::TempDir()) /
                 ("gurpsdat_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }

  // Writes the bytes as "test.dat" and reads it.
  static bool ReadBytes(std::string_view bytes, const char* name = "test.dat") {
    std::FILE* file = std::fopen(name, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return ReadDataFile(name);
  }
  // A data file of the header and the body.
  static bool Read(std::string_view body) { return ReadBytes(std::string(dataHeader) + std::string(body)); }
  static bool ReadFixture(const char* name) {
    return ReadDataFile(std::string(QUORVINE_SOURCE_DIR) + "/tests/fixtures/gurpsdat/" + name);
  }

  // Screen rows from the top, trailing blanks removed, up to the last non-blank row.
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (int row = 0; row < 60; ++row) {
      std::string line = ScreenLine(row);
      line.erase(line.find_last_not_of(' ') + 1);
      lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }

  // The rows of an ERROR: a blank, the message and the quoted raw line, wrapped at 80.
  static std::vector<std::string> Error(const std::string& message, const std::string& raw) {
    return Rows({{""}, Wrapped("ERROR--" + message), Wrapped(" in line, \"" + raw + "\"")});
  }
  // A text as the screen shows it: rows of 80 characters, trailing blanks removed.
  static std::vector<std::string> Wrapped(const std::string& text) {
    std::vector<std::string> rows;
    for (std::size_t at = 0; at == 0 || at < text.size(); at += 80) {
      std::string row = text.substr(at, 80);
      row.erase(row.find_last_not_of(' ') + 1);
      rows.push_back(row);
    }
    return rows;
  }

  static Symbol* Find(std::string_view name, SymbolKind kind) { return Lookup(name, kind, nullptr); }

  // Names of a symbol list, in list order.
  static std::vector<std::string> Names(const SymbolListNode* list) {
    std::vector<std::string> names;
    for (; list != nullptr; list = list->next) names.emplace_back(list->symbol->name);
    return names;
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path directory_;
};

