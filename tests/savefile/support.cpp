/*
 * Gives save-file tests a newly reset program state and a working directory of their own. SetUp
 * builds the state through StartProgram, which a test may call again to imitate a new run while
 * its files stay in place. The file helpers take bare names that resolve in that directory, while
 * fixtures are read by a full path. Load and ScreenShows drive the program as a user would,
 * through queued keys and the rows of the screen.
 */
#include "support.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "display/display.h"
#include "genre/genre.h"
#include "gurpsdat/gurpsdat.h"
#include "qstorage/qstorage.h"
#include "quorvine/state.h"
#include "savefile/savefile.h"
#include "wio/wio.h"

namespace {

// The console and the search in ScreenShows share this height, so every row is looked at.
constexpr int screenHeight = 120;

// The two dates differ so that a file shows which one was used: 01/03/05 for the creation,
// 03/21/06 for the saving.
CalendarDate CreationDate() { return CalendarDate{2005, 1, 3}; }
CalendarDate SavingDate() { return CalendarDate{2006, 3, 21}; }

// Reads in binary mode to keep CR LF as it is. A file that cannot be opened gives an empty string,
// so whether it exists must be asked separately.
std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

void SaveFileTest::SetUp() {
  StartProgram();
  previous_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "savefile-XXXXXX").string();
  // mkdtemp replaces the X characters in the buffer itself, so the pattern must be a writable
  // string and holds the real path afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  directory_ = pattern;
  std::filesystem::current_path(directory_);
}

void SaveFileTest::StartProgram() {
  UseMemoryConsole(screenHeight);
  ResetProgramState();
  GenreRecord genre;
  genre.genreName = "Fantasy";
  SetGenre(genre);
  InitCharacterModule();
  // The reader's and the writer's questions are asked on the screen.
  SetRulesDialogue(&ScreenDialogue());
  SetDateSource(CreationDate);
  NewCharacter(false);
  ASSERT_TRUE(ReadDataFile(QUORVINE_FIXTURES "/savefile/rules.dta"));
  NewCharacter(false);
  // The character was made on the creation date; it is saved on another day.
  SetDateSource(SavingDate);
  ResetWio();
}

void SaveFileTest::TearDown() {
  // The directory is left before it is deleted, so the process is not standing in a removed
  // directory.
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(directory_);
  SetDateSource(nullptr);
}

Symbol* SaveFileTest::Find(std::string_view name, SymbolKind kind) {
  Symbol* symbol = Lookup(name, kind);
  // An EXPECT is used because an ASSERT returns without a value and works only in void functions.
  // After a failure the null pointer is still returned.
  EXPECT_NE(symbol, nullptr) << name;
  return symbol;
}

std::string SaveFileTest::ReadFile(const std::string& name) { return Slurp(name); }

std::string SaveFileTest::Fixture(const std::string& name) {
  return Slurp(std::filesystem::path(QUORVINE_FIXTURES) / "savefile" / name);
}

void SaveFileTest::WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

std::string SaveFileTest::Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

bool SaveFileTest::ScreenShows(std::string_view text) {
  for (int row = 0; row < screenHeight; ++row)
    if (ScreenLine(row).find(text) != std::string::npos) return true;
  return false;
}

bool SaveFileTest::Load(std::string_view name, std::string_view keys) {
  SetFieldText(c().name, name);
  // The keys are queued before the call, because the questions are asked and answered inside it.
  PushKeys(keys);
  return LoadCharacter(name);
}

std::string SaveFileTest::Head(std::string_view flag, std::string_view genre) {
  // The name is Robin, matching Robin.SAV, and the attributes are 12, 11, 10 and 9. Callers append
  // the item and personal lines.
  return Lines({flag, genre, "Sir", "Robin", "the Brave", "Eric", "12/25/99", "12", "11", "10",
                "9"});
}
