/*
 * Drives PickOne on a memory console with keys queued beforehand and checks the item number it
 * returns, the window it draws and the handlers that extended keys reach. The keys must be pushed
 * before the call, because PickOne reads them until one chooses or cancels. What happens while the
 * menu is open is seen through a hook that runs at each key wait; what remains afterwards is read
 * from MenuWindow and the screen lines. The fixture clears the handlers and the recorded calls
 * before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/menu.h"
#include "profile/profile.h"
#include "wio/wio.h"

namespace {

// Overwrites blanks instead of inserting, so the line stays 80 columns as long as the text ends by
// column 80: 15 characters at column 22 leave 22 blanks before and 43 after.
std::string Row(int column, std::string_view text) {
  std::string line(80, ' ');
  line.replace(column, text.size(), text);
  return line;
}

struct Calls {
  std::vector<int> helpTopics;
  std::vector<std::pair<int, int>> globalKeys;
};
// At namespace scope because the two recording handlers are plain functions and cannot reach a
// fixture member.
Calls calls;

void RecordHelp(int16_t topic) { calls.helpTopics.push_back(topic); }
bool RecordGlobalKey(Key key, uint8_t context) {
  calls.globalKeys.emplace_back(key.scanCode(), context);
  return false;
}

class PickOneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseMemoryConsole(25);
    calls = Calls{};
    SetHelpHandler(nullptr);
    SetGlobalKeyHandler(nullptr);
  }
  // A hook may hold references to a test's local variables, so it must not outlive the test that
  // set it.
  void TearDown() override { SetKeyWaitHook({}); }
};

// An extended key arrives as two bytes, zero and then the scan code. The zero is built by count,
// since a literal "\0" would convert to an empty string.
std::string Extended(char scanCode) { return std::string(1, '\0') + scanCode; }

TEST_F(PickOneTest, KeysChooseOrCancel) {
  struct Case {
    const char* name;
    const char* items;
    std::string keys;
    uint16_t result;
  } cases[] = {
      {"letter returns at once", "A-One,B-Two", "b", 2},
      {"Down stops at the last", "A-One,B-Two", Extended(ScanCode::Down) + Extended(ScanCode::Down) + "\r", 2},
      {"Esc cancels", "A-One,B-Two", "\x1b", 0},
      {"Enter at once", "A-One,B-Two", "\r", 1},
      {"same letter gives the first", "A-One,A-Two", Extended(ScanCode::Down) + "a", 1},
      {"upper-case letter", "a-one,b-two", "B", 2},
      {"Space chooses", "A-One,B-Two,C-Three", Extended(ScanCode::Down) + " ", 2},
      {"plus chooses", "A-One,B-Two,C-Three", Extended(ScanCode::End) + "+", 3},
      {"Up stops at the first", "A-One,B-Two", Extended(ScanCode::Up) + "\r", 1},
      {"PgDn then PgUp", "A-One,B-Two,C-Three", Extended(ScanCode::PgDn) + Extended(ScanCode::PgUp) + "\r", 1},
      {"Home", "A-One,B-Two,C-Three", Extended(ScanCode::End) + Extended(ScanCode::Home) + "\r", 1},
      {"unmatched key is ignored", "A-One,B-Two", "z\r", 1},
      {"non-letters match exactly", "1-One,?-Help", "?", 2},
      {"folding touches a-z only", "\x82-e acute,B-Two", "\x90\x1b", 0},
  };
  // In the last case the keys 0x82 and 0x90 are the small and capital e acute of CP437; they do
  // not match, so Esc then gives 0.
  for (const Case& c : cases) {
    UseMemoryConsole(25);
    PushKeys(c.keys);
    EXPECT_EQ(PickOne(c.items, 0), c.result) << c.name;
    EXPECT_TRUE(QueryWindow(MenuWindow()).hidden) << c.name;
  }
}

// The menu rows and the colours of items 1 and 2, as seen at each key the menu waits for.
struct Snapshot {
  std::vector<std::string> rows;
  uint8_t fore1, back1, fore2, back2;
};

TEST_F(PickOneTest, MenuIsSizedToItsItemsWithTheSelectionHighlighted) {
  std::vector<Snapshot> seen;
  // Two keys mean two waits: the first snapshot shows item 1 selected, the second shows the menu
  // after Down.
  SetKeyWaitHook([&] {
    Snapshot s;
    for (int row = 8; row <= 12; ++row) s.rows.push_back(ScreenLine(row));
    s.fore1 = ScreenForeground(30, 9);
    s.back1 = ScreenBackground(30, 9);
    s.fore2 = ScreenForeground(30, 10);
    s.back2 = ScreenBackground(30, 10);
    seen.push_back(s);
  });
  PushKeys(Extended(ScanCode::Down) + "\x1b");
  PickOne("A-One,B-Second item,C-Three", 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].rows, (std::vector<std::string>{
                              Row(22, "\xC9Select one\xCD\xCD\xCD\xBB"),
                              Row(22, "\xBA" "A-One        \xBA"),
                              Row(22, "\xBA" "B-Second item\xBA"),
                              Row(22, "\xBA" "C-Three      \xBA"),
                              Row(22, "\xC8" + std::string(13, '\xCD') + "\xBC"),
                          }));
  // The highlight swaps the two note colours. Backgrounds have only eight values, so a bright
  // foreground such as 14 becomes background 6.
  const uint8_t highFore = Profile::noteBack, highBack = Profile::noteFore % 8;
  EXPECT_EQ(seen[0].fore1, highFore);
  EXPECT_EQ(seen[0].back1, highBack);
  EXPECT_EQ(seen[0].fore2, Profile::noteFore);
  EXPECT_EQ(seen[0].back2, Profile::noteBack);
  EXPECT_EQ(seen[1].fore1, Profile::noteFore);
  EXPECT_EQ(seen[1].back1, Profile::noteBack);
  EXPECT_EQ(seen[1].fore2, highFore);
  EXPECT_EQ(seen[1].back2, highBack);
}

TEST_F(PickOneTest, EachCallResizesFromTheSameCorner) {
  PushKeys("\r\r");
  PickOne("A-Alpha,B-Beta,C-Gamma,D-Delta", 0);
  PickOne("X-x", 0);
  ConsoleWindow place = QueryWindow(MenuWindow());
  EXPECT_EQ(place.left, 22);
  EXPECT_EQ(place.top, 8);
  // The width follows the items, not the longer title: three characters and two borders fill
  // columns 22 to 26.
  EXPECT_EQ(place.right, 22 + 4);
  EXPECT_EQ(place.bottom, 8 + 2);
  EXPECT_EQ(place.title, "Select one");
  EXPECT_FALSE(place.wrap);
}

TEST_F(PickOneTest, MenuLeavesTheScreenAndOutputAsTheyWere) {
  PutText("behind");
  PushKeys("\r");
  PickOne("A-One,B-Two", 0);
  EXPECT_EQ(ScreenLine(9), Row(0, ""));
  EXPECT_EQ(OutputWindow(), MainScreen());
  EXPECT_EQ(TopmostWindow(), MainScreen());
}

TEST_F(PickOneTest, F1CallsHelpAndOtherExtendedKeysTheGlobalKeys) {
  SetHelpHandler(RecordHelp);
  SetGlobalKeyHandler(RecordGlobalKey);
  PushKeys(Extended(ScanCode::F1) + Extended(ScanCode::AltX) + "b");
  EXPECT_EQ(PickOne("A-One,B-Two", 7), 2);
  EXPECT_EQ(calls.helpTopics, (std::vector<int>{7}));
  // F1 is absent here: it went to the help handler alone, with the 7 given to PickOne as its
  // topic.
  EXPECT_EQ(calls.globalKeys, (std::vector<std::pair<int, int>>{{ScanCode::AltX, 13}}));
}

TEST_F(PickOneTest, WithoutHandlersTheHooksDoNothing) {
  PushKeys(Extended(ScanCode::F1) + Extended(ScanCode::AltA) + "\r");
  EXPECT_EQ(PickOne("A-One", 0), 1);
  EXPECT_FALSE(CallGlobalKey(Key::Alt('S'), menuContext));
}

TEST_F(PickOneTest, LongItemsAreCutAndEmptyItemsNeverMatch) {
  std::string longItem = "L-" + std::string(100, 'x');
  // A comma is the separator itself and must not pick the empty second item; Enter then takes the
  // first.
  PushKeys(std::string(",") + "\r");
  EXPECT_EQ(PickOne(longItem + ",,M-More", 0), 1);
  ConsoleWindow place = QueryWindow(MenuWindow());
  EXPECT_EQ(place.right, 79);  // 80 + 2 columns from column 22 run past the screen
  // The empty item still has a row: three items and two borders fill rows 8 to 12.
  EXPECT_EQ(place.bottom, 8 + 4);
}

}  // namespace
