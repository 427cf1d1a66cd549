#pragma once

// A clean console, symbol table (read from a small data file), character, browser, display
// and edit state for every test, and a record of what the screen showed while keys were read.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "character/character.h"
#include "symtable/symtable.h"

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  Character& c() { return TheCharacter(); }
  // A symbol of the fixture's data file.
  static Symbol* Find(std::string_view name, SymbolKind kind);
  // The taken record of a fixture symbol, or null.
  static TakenItem* Taken(std::string_view name, SymbolKind kind);
  // True when some screen row, while a key was awaited, contained the text.
  bool Showed(std::string_view text) const;
  // Each screen row seen at each key wait.
  std::vector<std::string> seenRows;
};

// Extended-key text for PushKeys.
std::string Extended(char scanCode);

// Runs a test body in a fresh temporary directory.
class InTemporaryDirectory {
 public:
  InTemporaryDirectory();
  ~InTemporaryDirectory();
  InTemporaryDirectory(const InTemporaryDirectory&) = delete;
  InTemporaryDirectory& operator=(const InTemporaryDirectory&) = delete;
  const std::filesystem::path& path() const { return directory_; }

 private:
  std::filesystem::path previous_, directory_;
};
