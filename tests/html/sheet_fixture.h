#pragma once

// Starts every sheet test with a memory console, the sheet fixture's data file, a new
// character made on a fixed date, a fixed "today", an empty writer and a scratch directory.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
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

inline CalendarDate CreationDate() { return CalendarDate{2005, 1, 3}; }
inline CalendarDate PrintingDate() { return CalendarDate{2006, 3, 21}; }

// The whole content of a file.
inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The expected fragment tests/fixtures/html/<name>.
inline std::string Expected(std::string_view name) {
  return FileText(std::filesystem::path(QUORVINE_FIXTURES "/html") / std::string(name));
}

// The part of text from the first `start` up to and including the matching end of the
// element named `element` (nested elements of that name are skipped).
inline std::string Element(const std::string& text, std::string_view start,
                           std::string_view element) {
  std::size_t from = text.find(start);
  if (from == std::string::npos) return {};
  std::string open = "<" + std::string(element);
  std::string close = "</" + std::string(element) + ">";
  int depth = 0;
  std::size_t at = from;
  while (at < text.size()) {
    std::size_t nextOpen = text.find(open, at + 1);
    std::size_t nextClose = text.find(close, at + 1);
    if (nextClose == std::string::npos) return {};
    if (nextOpen != std::string::npos && nextOpen < nextClose) {
      ++depth;
      at = nextOpen;
    } else if (depth == 0) {
      std::size_t end = text.find('\n', nextClose);
      return text.substr(from, (end == std::string::npos ? text.size() : end + 1) - from);
    } else {
      --depth;
      at = nextClose;
    }
  }
  return {};
}

}  // namespace sheettest

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseMemoryConsole();
    ResetProgramState();
    SetDateSource(sheettest::CreationDate);
    NewCharacter(false);
    ASSERT_TRUE(ReadDataFile(QUORVINE_FIXTURES "/html/sheet.dta"));
    NewCharacter(false);
    ResetHtml();
    // The character was made on the creation date; its sheet is printed on another day.
    SetDateSource(sheettest::PrintingDate);
    SetKeyWaitHook([this] {
      std::string screen;
      for (int row = 0; row < screenRows(); ++row) screen += ScreenLine(row) + "\n";
      screens.push_back(screen);
    });
    PushKeys(std::string(40, ' '));
    previous = std::filesystem::current_path();
    scratch = std::filesystem::temp_directory_path() /
              ("quorvine-html-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(scratch);
    // The sheet's directory is one level down, so that its parent holds no support files.
    std::filesystem::create_directories(scratch / "work");
    std::filesystem::current_path(scratch / "work");
  }

  void TearDown() override {
    SetKeyWaitHook({});
    SetDateSource(nullptr);
    ResetHtml();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(scratch);
  }

  Character& c() { return TheCharacter(); }

  Symbol* Find(std::string_view name, SymbolKind kind) {
    Symbol* symbol = Lookup(name, kind);
    EXPECT_NE(symbol, nullptr) << name;
    return symbol;
  }
  // The armoured character: helm, mail, a shield, Shield skill and seven weapons.
  void Arm() {
    for (const char* name : {"Mail shirt", "Leather helm", "Medium shield", "Axe", "Broadsword",
                             "Club", "Crossbow", "Knife", "Sling", "Spear"})
      TakeItem(name);
    Take(Find("Shield", SymbolKind::skill), 0, 0, 0, 0.0f, 2.0f);
    SortTaken(SymbolKind::equipment);
  }
  // Takes an equipment item once (at the front of the list).
  TakenItem* TakeItem(std::string_view name) {
    Take(Find(name, SymbolKind::equipment), 1);
    return FindTaken(Find(name, SymbolKind::equipment), SymbolKind::equipment);
  }
  void Touch(const std::string& file) { std::ofstream(scratch / "work" / file) << "x"; }

  // How many waits for a key showed the text.
  int Shown(std::string_view text) const {
    int count = 0;
    for (const std::string& screen : screens)
      if (screen.find(text) != std::string::npos) ++count;
    return count;
  }

  std::vector<std::string> screens;
  std::filesystem::path previous;
  std::filesystem::path scratch;
};
