#pragma once

// Every save-file test runs in a fresh temporary directory, with a memory console, the small
// data file of tests/fixtures/savefile read, the genre "Fantasy" and fixed dates.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "character/character.h"
#include "symtable/symtable.h"

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The state of a program that has just read the data file, as a new run starts.
  static void StartProgram();
  static Character& c() { return TheCharacter(); }
  // A defined item of the data file.
  static Symbol* Find(std::string_view name, SymbolKind kind);
  // Bytes of a file of the temporary directory, of a fixture file; writing one.
  static std::string ReadFile(const std::string& name);
  static std::string Fixture(const std::string& name);
  static void WriteFile(const std::string& name, std::string_view bytes);
  // Lines joined with CR LF, each ended by one.
  static std::string Lines(std::initializer_list<std::string_view> lines);
  // Some row of the screen holds the text.
  static bool ScreenShows(std::string_view text);
  // Names the character and loads it, with keys queued for the questions.
  static bool Load(std::string_view name, std::string_view keys = "");
  // The head of a save file up to and including the attribute lines.
  static std::string Head(std::string_view flag = "QUORVINE 11", std::string_view genre = "Fantasy");

  std::filesystem::path directory_;
  std::filesystem::path previous_;
};
