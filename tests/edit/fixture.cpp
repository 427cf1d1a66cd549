/*
 * Prepares the state the edit tests share and gives them symbol lookups, key text and a scratch
 * directory. Setup clears the program, loads the data file, then initialises display, lists and
 * editor. Last it installs a hook that appends every screen row at each key wait; Showed searches
 * that record, which grows until a test clears it.
 */
#include "fixture.h"

#include <unistd.h>

#include "character/character.h"
#include "display/display.h"
#include "edit/edit.h"
#include "genre/genre.h"
#include "gurpsdat/gurpsdat.h"
#include "qstorage/qstorage.h"
#include "quorvine/state.h"
#include "symlist/symlist.h"
#include "wio/wio.h"

void EditTest::SetUp() {
  UseMemoryConsole();
  ResetProgramState();
  NewCharacter(false);
  ASSERT_TRUE(ReadDataFile(QUORVINE_FIXTURES "/edit/edit.dta"));
  NewCharacter(false);
  InitDisplay();
  InitSymlist();
  InitEdit();
  SetKeyWaitHook([this] {
    for (int row = 0; row < screenRows(); ++row) seenRows.push_back(ScreenLine(row));
  });
}

// The hook holds a pointer to this fixture, so it must be removed before the object is destroyed.
void EditTest::TearDown() { SetKeyWaitHook({}); }

Symbol* EditTest::Find(std::string_view name, SymbolKind kind) {
  Symbol* symbol = Lookup(name, kind);
  EXPECT_NE(symbol, nullptr) << name;
  return symbol;
}

TakenItem* EditTest::Taken(std::string_view name, SymbolKind kind) {
  return FindTaken(Find(name, kind), kind);
}

bool EditTest::Showed(std::string_view text) const {
  for (const std::string& row : seenRows)
    if (row.find(text) != std::string::npos) return true;
  return false;
}

// Built from a count because a plain "\0" literal would convert to an empty string and lose the
// leading zero byte.
std::string Extended(char scanCode) { return std::string(1, '\0') + scanCode; }

InTemporaryDirectory::InTemporaryDirectory()
    : previous_(std::filesystem::current_path()),
      directory_(std::filesystem::temp_directory_path() /
                 ("edit_tests_" + std::to_string(getpid()))) {
  // The process id in the name keeps test processes running side by side apart.
  std::filesystem::create_directories(directory_);
  std::filesystem::current_path(directory_);
}

InTemporaryDirectory::~InTemporaryDirectory() {
  // Moves out first, so the process is not left in a directory that no longer exists.
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(directory_);
}
