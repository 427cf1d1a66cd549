/*
 * Gives each test a fresh program state, character and in-memory console, and runs the browser
 * over a list of keys. SetUp builds the state, Browse queues the keys and records a screen at each
 * wait, and TearDown removes the hook and the dialogue again.
 */
#include "fixture.h"

#include "display/display.h"
#include "genre/genre.h"
#include "gurpsdat/gurpsdat.h"
#include "qstorage/qstorage.h"
#include "quorvine/state.h"

namespace {

// The screen's questions and alerts, without the modifiers reminder the tests do not answer.
class WithoutReminders : public RulesDialogue {
 public:
  char AskKey(std::string_view question) override { return ScreenDialogue().AskKey(question); }
  void Alert(std::string_view text, std::string_view first, std::string_view second) override {
    ScreenDialogue().Alert(text, first, second);
  }
  void Remind(std::string_view) override {}
};

// Of static duration, as the program is given its address.
WithoutReminders withoutReminders;

}  // namespace

void BrowserTest::SetUp() {
  UseMemoryConsole(25);
  ResetProgramState();
  // If the data cannot be read, the assertion ends SetUp and the test body is not run.
  ASSERT_TRUE(ReadDataFile(QUORVINE_SOURCE_DIR "/tests/fixtures/symlist/browse.dta"));
  UseMemoryConsole(25);
  InitSymlist();
  SetRulesDialogue(&withoutReminders);
  NewCharacter(false);
}

void BrowserTest::TearDown() {
  // A hook may refer to a test's locals. This also runs when a failed assertion has left the body
  // early.
  SetKeyWaitHook({});
  SetRulesDialogue(nullptr);
}

Symbol* BrowserTest::Item(const char* name, SymbolKind kind) {
  Symbol* symbol = Lookup(name, kind);
  // This does not stop the test: after a failed lookup the caller gets null.
  EXPECT_NE(symbol, nullptr) << name;
  return symbol;
}

Screen BrowserTest::Capture() {
  Screen screen;
  for (int row = 0; row < screenRows(); ++row) screen.push_back(ScreenLine(row));
  return screen;
}

std::string BrowserTest::Cells(const Screen& screen, int row, int column, int width) {
  return screen.at(static_cast<size_t>(row)).substr(static_cast<size_t>(column),
                                                     static_cast<size_t>(width));
}

std::vector<Screen> BrowserTest::Browse(KindSet kinds, Symbol* item,
                                        const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (!key.empty() && key[0] == '\0')
      PushExtendedKey(key[1]);
    else
      PushKeys(key);
  }
  std::vector<Screen> shots;
  SetKeyWaitHook([&shots] { shots.push_back(Capture()); });
  BrowseList(true, kinds, item, [this](Key key, Symbol* symbol) {
    calls.push_back({key.character(), key.scanCode(), symbol});
    // The handler gets a reference into calls, valid until the vector grows.
    if (onHandler) onHandler(calls.back());
    return handlerAnswer;
  });
  SetKeyWaitHook({});
  return shots;
}

// Built from a list of characters, because converting a literal would stop at the NUL.
std::string Extended(char scanCode) { return std::string{'\0', scanCode}; }
