// Whether the quit and switch questions ask: exactly when the character differs from what its
// save file holds, whatever screen the change or the save was made in.

#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "character/character.h"
#include "edit/edit.h"
#include "edit/names.h"
#include "fixture.h"
#include "savefile/savefile.h"
#include "wio/wio.h"

namespace {

using namespace std::string_literals;

constexpr char saveFile[] = "Model.SAV";
constexpr char quitQuestionEnd[] = "ally want to quit? (y/n)";

std::string FileText(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ScreenShows(std::string_view text) {
  for (int row = 0; row < screenRows(); ++row)
    if (ScreenLine(row).find(text) != std::string::npos) return true;
  return false;
}

// Whether the program waits in a command loop, where Alt-X and Ctrl-C quit: not in a note, an
// alert or a prompt, which take the key as their answer.
bool InPrompt() {
  const Window top = TopmostWindow();
  return top != nullptr && QueryWindow(top).left == 3 && QueryWindow(top).top == 15;
}
bool AtCommandKey() {
  const Window top = TopmostWindow();
  if (top == nullptr) return true;
  const ConsoleWindow window = QueryWindow(top);
  return !(window.left == 1 && window.top == 13) && !InPrompt();
}

// A character loaded from Model.SAV, which holds ST 11, Acute Hearing and Knife.
class UnsavedTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    SetKeyWaitHook({});
    SetFieldText(c().name, "Model");
    c().attributes[0] = 11;
    ItemKeyHandler(Key::Character('+'), Find("Acute Hearing", SymbolKind::advantage));
    ItemKeyHandler(Key::Character('+'), Find("Knife", SymbolKind::skill));
    PushKeys(" ");
    ASSERT_TRUE(SaveCharacter(false));
    PushKeys("Model\r");
    ChooseCharacter(false);
    ASSERT_EQ(c().attributes[0], 11);
  }
  // What the questions must go by: the character's save text against the file.
  static bool DiffersFromFile() { return CharacterSaveText() != FileText(saveFile); }

  InTemporaryDirectory directory_;
};

// Keys of every kind the edit screens take: takes and sells, attribute changes, saves, undo
// and redo, moves, menu choices and leaving. Space and the letters of prompts are left out,
// so that no typed answer is needed.
const std::string keyChoices[] = {
    "+", "-", "\r", "\x1b", "\t", "A", "V", "D", "S", "O", "E", "M", "Q", "K", "H",
    "\0"s + ScanCode::Up, "\0"s + ScanCode::Down, "\0"s + ScanCode::PgDn,
    "\0"s + ScanCode::Home, "\0"s + ScanCode::End, "\0"s + ScanCode::AltS,
    "\0"s + ScanCode::AltU, "\0"s + ScanCode::AltR,
};

// Random sequences of a few hundred keys from the edit menu on. At every key the program waits
// for, the quit question would be asked (CharacterChanged) exactly when the save text differs
// from the file; while it differs, Alt-X or Ctrl-C now and then shows that it does ask.
TEST_F(UnsavedTest, TheQuestionsAskExactlyWhenTheCharacterDiffersFromItsFile) {
  constexpr int sequences = 12, keysPerSequence = 300;
  int quitsAsked = 0;
  for (unsigned seed = 1; seed <= sequences; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int keysLeft = keysPerSequence, checked = 0;
    bool quitPressed = false;
    std::string history;
    SetKeyWaitHook([&] {
      if (quitPressed) {
        // The question stands on the screen: "n" keeps the character.
        quitPressed = false;
        EXPECT_TRUE(ScreenShows(quitQuestionEnd)) << history;
        ++quitsAsked;
        PushKeys("n");
        return;
      }
      // The save's own note comes before the save returns; no command can run there.
      if (!ScreenShows("Character saved to disk")) {
        ++checked;
        ASSERT_EQ(CharacterChanged(), DiffersFromFile()) << history;
      }
      if (keysLeft-- <= 0) {
        // Esc leaves every screen; the line editor takes Enter.
        PushKeys(InPrompt() ? "\r" : "\x1b");
        return;
      }
      std::string key = keyChoices[random() % std::size(keyChoices)];
      if (DiffersFromFile() && AtCommandKey() && random() % 20 == 0) {
        key = random() % 2 == 0 ? "\0"s + ScanCode::AltX : "\x03";
        quitPressed = true;
      }
      history += key[0] == '\0' ? "<" + std::to_string(key[1]) + ">" : key;
      PushKeys(key);
    });
    while (keysLeft > 0) EditMenu();
    SetKeyWaitHook({});
    EXPECT_GT(checked, keysPerSequence / 2);
    EXPECT_EQ(CharacterChanged(), DiffersFromFile());
    if (HasFailure()) return;
    // The next sequence starts from the file again.
    PushKeys("Model\r");
    ChooseCharacter(false);
  }
  EXPECT_GT(quitsAsked, sequences);
}

}  // namespace
