#pragma once

// A clean pool, symbol table, character and sheet writer for the section tests, with the
// small data file of tests/fixtures/html/b read, and helpers to look at what was written.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "quorvine/state.h"
#include "character/character.h"
#include "character/equipment.h"
#include "genre/genre.h"
#include "gurpsdat/gurpsdat.h"
#include "html/html.h"
#include "qstorage/qstorage.h"
#include "symtable/symtable.h"
#include "wio/wio.h"
#include "html/writer.h"

namespace sheettest {

inline std::string FixturePath(std::string_view name) {
  return std::string(QUORVINE_FIXTURES "/html/b/") + std::string(name);
}

// The text with every CR LF made a LF, so expected fragments read as plain lines.
inline std::string WithLineFeeds(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    result.push_back(text[i]);
  }
  return result;
}

// The whole screen as text, one line per row, right-trimmed.
inline std::string ScreenText() {
  std::string text;
  for (int row = 0; row < screenRows(); ++row) {
    std::string line = ScreenLine(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace sheettest

class SheetSectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseMemoryConsole();
    ResetProgramState();
    NewCharacter(false);
    SetKeyWaitHook([this] { screens.push_back(sheettest::ScreenText()); });
    ASSERT_TRUE(ReadDataFile(sheettest::FixturePath("sheet.dta")));
    NewCharacter(false);  // reading the packages took items on the empty character
    sheet::ResetWriter();
  }
  void TearDown() override {
    SetKeyWaitHook({});
    sheet::ResetGrimoire();
  }

  static Symbol* Find(std::string_view name, SymbolKind kind) {
    Symbol* symbol = Lookup(name, kind);
    EXPECT_NE(symbol, nullptr) << name;
    return symbol;
  }
  static Character& c() { return TheCharacter(); }
  void SetAttribute(int index, int16_t value) {
    Take(Lookup(attributeNames[index], SymbolKind::attribute), 0, value);
  }
  // A skill or spell bought with points; its level comes from the rules.
  TakenItem* Buy(std::string_view name, SymbolKind kind, float points) {
    Symbol* symbol = Find(name, kind);
    Take(symbol, 0, 0, 0, points);
    return FindTaken(symbol, kind);
  }
  TakenItem* Carry(std::string_view name, int16_t quantity, char location) {
    Symbol* symbol = Find(name, SymbolKind::equipment);
    Take(symbol, quantity);
    SetCarried(symbol, location, 0);
    return FindTaken(symbol, SymbolKind::equipment);
  }
  // What the section wrote, with LF line ends; the writer's checks must stay quiet.
  std::string Written() {
    sheet::EndChecks();
    return sheettest::WithLineFeeds(sheet::TakeOutput());
  }
  // Screens seen at every key wait (alerts and notes).
  std::vector<std::string> screens;
};
