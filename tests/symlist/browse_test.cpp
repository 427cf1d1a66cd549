/*
 * Runs the interactive list browser on an in-memory console with scripted keys, then checks the
 * screen text, the highlighted row, what the key handler received and which callbacks ran. The
 * keys are queued before the list opens, and the screen is recorded at each wait for a key, so
 * shot 0 shows the list as opened and shot n the result of the first n keys. What the closing Esc
 * does is in no shot; a test that needs it captures the screen after the call. Tests that need
 * colours or window titles set a key-wait hook of their own, because a Screen holds only text.
 */
#include <cstdio>

#include "fixture.h"
#include "menu/menu.h"

namespace {

using BrowseTest = BrowserTest;

// Extended keys are two bytes, a NUL and the scan code, which is how Browse tells them from plain
// keys. They must stay std::string: a C string would end at the NUL.
const std::string down = Extended(ScanCode::Down), up = Extended(ScanCode::Up),
                  pgDn = Extended(ScanCode::PgDn), end = Extended(ScanCode::End),
                  home = Extended(ScanCode::Home), f1 = Extended(ScanCode::F1),
                  right = Extended(ScanCode::Right), esc = "\x1b";

// The skill offered window: columns 0-39, rows 9-24; header on row 10, lines on rows 11-23.
constexpr int headerRow = 10, firstRow = 11, lastRow = 23;

std::string SkillRow(const Screen& screen, int row) {
  // Columns 1-38 leave out the window's side borders. With the trailing blanks cut off, an empty
  // row compares equal to "".
  std::string text = BrowserTest::Cells(screen, row, 1, 38);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A category of `count` skills named "Skill 00", "Skill 01", ...
Symbol* ManySkills(int count) {
  Symbol* category = Define("Many", SymbolKind::category, nullptr);
  category->itemKind = SymbolKind::skill;
  InsertSorted(CategoryList(SymbolKind::skill), category);
  for (int i = 0; i < count; ++i) {
    // The two-digit number keeps byte-wise name order equal to numeric order only up to 100
    // skills: "Skill 100" would sort before "Skill 11" and line i would no longer be skill i.
    char name[16];
    std::snprintf(name, sizeof name, "Skill %02d", i);
    Symbol* skill = Define(name, SymbolKind::skill, category);
    // These two values go with the "P/A (DX)" ending that SkillLine expects, so change them
    // together.
    skill->difficulty = 1;
    skill->basedOn = 1;
    InsertSorted(category->members, skill);
    InsertSorted(KindList(SymbolKind::skill), skill);
  }
  return category;
}

std::string SkillLine(int i) {
  char line[64];
  // The run of blanks is part of the expected text: it has to match the browser's column layout
  // cell for cell.
  std::snprintf(line, sizeof line, "Skill %02d                     P/A (DX)", i);
  return line;
}

// The row of the highlighted line: the one drawn with the colours exchanged.
int CursorRowOf(int left, int top, int bottom) {
  // One cell per row is enough, the first one inside the left border. The topmost match wins, and
  // -1 means that no row in the range is highlighted.
  for (int row = top; row <= bottom; ++row)
    if (ScreenBackground(left + 1, row) == 7) return row;
  return -1;
}

TEST_F(BrowseTest, MovingPastTheBottomScrollsOneRowAndKeepsTheHeader) {
  Symbol* many = ManySkills(30);
  std::vector<std::string> keys(13, down);
  keys.push_back(up);
  keys.push_back(esc);
  auto shots = Browse(KindBit(SymbolKind::skill), many, keys);
  ASSERT_EQ(shots.size(), keys.size());
  // The first number is how many lines the page shows, not where the cursor is, so it is still 13
  // after the scroll.
  EXPECT_EQ(SkillRow(shots[0], headerRow), "13 of 30 Many shown");
  EXPECT_EQ(SkillRow(shots[0], lastRow), SkillLine(12));
  // After 13 downs the cursor is on line 13, one row below the first page.
  EXPECT_EQ(SkillRow(shots[13], firstRow), SkillLine(1));
  EXPECT_EQ(SkillRow(shots[13], lastRow), SkillLine(13));
  EXPECT_EQ(SkillRow(shots[13], headerRow), "13 of 30 Many shown");
  // Up moves the cursor within the page without scrolling.
  EXPECT_EQ(SkillRow(shots[14], firstRow), SkillLine(1));
}

TEST_F(BrowseTest, CursorMovesByPageToTheEndsAndBack) {
  Symbol* many = ManySkills(30);
  std::vector<int> cursorRows;
  std::vector<std::string> firstLines;
  PushExtendedKey(ScanCode::PgDn);
  PushExtendedKey(ScanCode::PgDn);
  PushExtendedKey(ScanCode::PgDn);
  PushExtendedKey(ScanCode::Home);
  PushExtendedKey(ScanCode::End);
  // Esc is the sixth key, and the wait for it records what End did. Six keys therefore give the
  // six cases below, the first being the list before any key.
  PushKeys(esc);
  SetKeyWaitHook([&] {
    // The highlight has to be read from the live console at each wait, as a captured Screen has no
    // colours.
    cursorRows.push_back(CursorRowOf(0, firstRow, lastRow));
    firstLines.push_back(SkillRow(Capture(), firstRow));
  });
  BrowseList(true, KindBit(SymbolKind::skill), many, [](Key, Symbol*) { return false; });
  SetKeyWaitHook({});
  struct Case { const char* after; int cursorRow; int firstLine; };
  const Case cases[] = {
      {"start", firstRow, 0},
      {"PgDn: 12 lines down, within the page", firstRow + 12, 0},
      {"second PgDn scrolls by 12", lastRow, 12},
      {"PgDn on the last page stops at the last line", lastRow, 17},
      {"Home", firstRow, 0},
      {"End", lastRow, 17},
  };
  ASSERT_EQ(cursorRows.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].after);
    EXPECT_EQ(cursorRows[i], cases[i].cursorRow);
    EXPECT_EQ(firstLines[i], SkillLine(cases[i].firstLine));
  }
}

TEST_F(BrowseTest, FirstLetterSearchWrapsAndStaysWithoutMatch) {
  // Combat: Axe, Broadsword, Knife on rows 11-13.
  std::vector<int> cursorRows;
  // From Axe, "k" finds Knife on row 13, "a" wraps round to Axe on row 11, "b" finds Broadsword on
  // row 12, and "z" matches nothing and leaves the cursor there. Lower-case keys find the
  // capitalised names.
  PushKeys("kabz");
  PushKeys(esc);
  SetKeyWaitHook([&] { cursorRows.push_back(CursorRowOf(0, firstRow, lastRow)); });
  BrowseList(true, KindBit(SymbolKind::skill), Item("Combat", SymbolKind::category),
             [](Key, Symbol*) { return false; });
  SetKeyWaitHook({});
  EXPECT_EQ(cursorRows, (std::vector<int>{11, 13, 11, 12, 12}));
}

TEST_F(BrowseTest, OtherKeysGoToTheHandlerWithTheHighlightedSymbol) {
  auto shots = Browse(KindBit(SymbolKind::skill), Item("Combat", SymbolKind::category),
                      {down, "+", Extended(ScanCode::AltP), esc});
  // Down and Esc are used up by the list itself, so only two of the four keys arrive here. Down
  // has moved the highlight from Axe to Broadsword before "+" is passed on.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].key, '+');
  EXPECT_EQ(calls[0].symbol, Item("Broadsword", SymbolKind::skill));
  // An extended key has character 0 and is told apart only by its scan code.
  EXPECT_EQ(calls[1].key, 0);
  EXPECT_EQ(calls[1].extended, ScanCode::AltP);
}

TEST_F(BrowseTest, ChangeRedrawsTheTakenPanelAndTheEditScreenParts) {
  // Static, so that the lambdas below can count without capturing anything. They outlive a run of
  // the test and are therefore set to zero again.
  static int totals = 0, panels = 0;
  totals = panels = 0;
  SetEditScreenRedraw([] { ++totals; }, [] { ++panels; }, nullptr);
  // The answer true tells the browser that something changed; this is what leads to the redraws
  // counted below.
  handlerAnswer = true;
  onHandler = [](const HandlerCall& call) { Take(call.symbol, 1); };
  auto shots = Browse(KindBit(SymbolKind::skill), Item("Combat", SymbolKind::category),
                      {"+", esc});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(totals, 1);
  EXPECT_EQ(panels, 1);
  // The taken panel starts at column 41, with its header on row 2 and its first item on row 3.
  std::string taken = Cells(shots[1], 3, 41, 38);
  EXPECT_EQ(taken.substr(0, 4), " Axe");
  // Only 17 cells are compared, which cuts "shown" to "sho".
  EXPECT_EQ(Cells(shots[1], 2, 41, 17), "1 of 1 Combat sho");
}

// Every kind whose screen leaves the attribute panel in view redraws it after a change: a
// package's equipment or a quirk's bonus moves Move and Dodge at once.
TEST_F(BrowseTest, ChangesRedrawTheAttributePanelWhereItIsInView) {
  static int panels = 0;
  struct Case { SymbolKind kind; const char* category; int panels; };
  const Case cases[] = {
      {SymbolKind::advantage, "Physical", 1}, {SymbolKind::disadvantage, "Mental", 1},
      {SymbolKind::quirk, "Quirks", 1},       {SymbolKind::skill, "Combat", 1},
      {SymbolKind::spell, "Fire", 1},         {SymbolKind::package, "Templates", 1},
      {SymbolKind::equipment, "Weapons", 0},
  };
  for (const Case& c : cases) {
    // The counter is shared by all cases, so it starts again for each kind.
    panels = 0;
    SetEditScreenRedraw([] {}, [] { ++panels; }, nullptr);
    handlerAnswer = true;
    // The handler changes nothing: its true answer alone must cause the redraw.
    onHandler = [](const HandlerCall&) {};
    Browse(KindBit(c.kind), Item(c.category, SymbolKind::category), {"+", esc});
    EXPECT_EQ(panels, c.panels) << c.category;
  }
}

TEST_F(BrowseTest, SwitchingToAnEmptyTakenListComesBackAtOnce) {
  // With nothing taken, both Tab and Right are tried as ways to the other side. Shots 1 and 2 show
  // their results, and the offered header must be there each time. The null item opens the list of
  // categories.
  auto shots = Browse(KindBit(SymbolKind::skill), nullptr, {"\t", right, esc});
  ASSERT_EQ(shots.size(), 3u);
  for (const Screen& screen : shots) EXPECT_EQ(SkillRow(screen, headerRow), "3 of 3 skill categories shown");
}

TEST_F(BrowseTest, TakenSideShowsTheTakenListAndReturnsToCategoryMode) {
  Take(Item("Knife", SymbolKind::skill), 1);
  Take(Item("Axe", SymbolKind::skill), 1);
  // Knife was taken before Axe. Sorting puts Axe first, so that one Down from the top lands on
  // Knife.
  SortTaken(SymbolKind::skill);
  handlerAnswer = true;
  // "-" on the taken side drops the highlighted skill; the list restarts at its first line.
  onHandler = [](const HandlerCall& call) {
    if (call.key == '-') Take(call.symbol, -1);
  };
  // Shot 1 follows Tab, shot 2 Down, shot 3 the first "-" and shot 4 the second. The first "-"
  // drops Knife and the cursor restarts on Axe, which is why the second "-" drops Axe without
  // another move.
  auto shots = Browse(KindBit(SymbolKind::skill), nullptr, {"\t", down, "-", "-", esc});
  ASSERT_EQ(shots.size(), 5u);
  auto takenRow = [](const Screen& s, int row) { return BrowserTest::Cells(s, row, 41, 38); };
  EXPECT_EQ(takenRow(shots[1], 2).substr(0, 19), "2 of 2 skills shown");
  // Tab and Down do not reach the handler; only the two "-" keys do.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].symbol, Item("Knife", SymbolKind::skill));
  EXPECT_EQ(calls[1].symbol, Item("Axe", SymbolKind::skill));
  EXPECT_EQ(takenRow(shots[3], 2).substr(0, 19), "1 of 1 skills shown");
  EXPECT_EQ(takenRow(shots[3], 3).substr(0, 4), " Axe");
  // The last one dropped: back on the offered side, in category mode.
  EXPECT_EQ(SkillRow(shots[4], headerRow), "3 of 3 skill categories shown");
}

TEST_F(BrowseTest, HelpTopicsByMode) {
  static std::vector<int16_t> topics;
  topics.clear();
  // The topics are collected in a static vector because this lambda captures nothing. The four
  // runs below must stay in this order, as the expected numbers are compared as one sequence: the
  // category list, a skill list, a quirk list and an equipment list.
  SetHelpHandler([](int16_t topic) { topics.push_back(topic); });
  Browse(KindBit(SymbolKind::skill), nullptr, {f1, esc});
  Browse(KindBit(SymbolKind::skill), Item("Combat", SymbolKind::category), {f1, esc});
  Browse(KindBit(SymbolKind::quirk), Item("Quirks", SymbolKind::category), {f1, esc});
  Browse(KindBit(SymbolKind::equipment), Item("Gear", SymbolKind::category), {f1, esc});
  SetHelpHandler(nullptr);
  EXPECT_EQ(topics, (std::vector<int16_t>{2, 4, 6, 7}));
}

TEST_F(BrowseTest, EmptySetAndEmptyListAreReported) {
  std::vector<std::string> shown;
  PushKeys(" ");
  // The message stands on row 14 in both cases. One key dismisses it, so each call waits once and
  // adds one entry to shown.
  SetKeyWaitHook([&] { shown.push_back(Capture()[14]); });
  // A kind set of 0 selects no kind at all, unlike the second call, where the kind is valid but
  // the category has no members.
  BrowseList(true, 0, nullptr, [](Key, Symbol*) { return false; });
  PushKeys(" ");
  Symbol* empty = Define("Empty", SymbolKind::category, nullptr);
  empty->itemKind = SymbolKind::skill;
  // The category was never put in the category list; handing it over directly is enough for the
  // browser to find it empty.
  BrowseList(true, KindBit(SymbolKind::skill), empty, [](Key, Symbol*) { return false; });
  SetKeyWaitHook({});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("There's nothing to show in that list (it's probably just a placeholder)."),
            std::string::npos);
  EXPECT_NE(shown[1].find("There's nothing in that category, select another, press any key"),
            std::string::npos);
}

TEST_F(BrowseTest, BrowsersNestAndEscReturnsOneLevel) {
  handlerAnswer = true;
  std::vector<Screen> inner;
  onHandler = [this, &inner](const HandlerCall& call) {
    if (call.key != 13) return;
    // The outer list's Esc is still waiting in the queue, so there are now two: the inner list
    // takes the first and the outer list the second.
    PushKeys("\x1b");
    SetKeyWaitHook([&inner] { inner.push_back(Capture()); });
    // This handler must not add to calls: call refers to the last element of that vector, and
    // growing it could leave the reference dangling.
    BrowseList(true, KindBit(SymbolKind::skill), call.symbol, [](Key, Symbol*) { return false; });
    SetKeyWaitHook({});
  };
  PushKeys("\r");
  PushKeys(esc);
  BrowseList(true, KindBit(SymbolKind::skill), nullptr, [this](Key key, Symbol* s) {
    calls.push_back({key.character(), key.scanCode(), s});
    onHandler(calls.back());
    return handlerAnswer;
  });
  SetKeyWaitHook({});
  // The hook is set only while the inner list is open, so one entry means that a single Esc closed
  // it.
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(SkillRow(inner[0], headerRow), "3 of 3 Combat shown");
}

TEST_F(BrowseTest, ModifierListsKeepTheDetailWindowOnTheHighlightedModifier) {
  Symbol* toughness = Item("Toughness", SymbolKind::advantage);
  Take(toughness, 1);
  // The modifier list needs to know which taken item it is for, so this comes before the list is
  // opened.
  SetItemBeingModified(toughness, FindTaken(toughness, SymbolKind::advantage));
  std::vector<std::string> titles;
  PushExtendedKey(ScanCode::Down);
  PushKeys(esc);
  // The first wait sees the title for the line highlighted on opening, the second the title after
  // Down.
  SetKeyWaitHook([&] { titles.push_back(QueryWindow(DetailWindow()).title); });
  BrowseList(true, KindBit(SymbolKind::modifier), Item("Enhancements", SymbolKind::category),
             [](Key, Symbol*) { return false; });
  SetKeyWaitHook({});
  // Cleared here because TearDown resets only the hook and the dialogue.
  SetItemBeingModified(nullptr, nullptr);
  EXPECT_EQ(titles, (std::vector<std::string>{"Cheap", "Fine"}));
  EXPECT_TRUE(QueryWindow(DetailWindow()).hidden);
}

TEST_F(BrowseTest, SpaceShowsDetailsWhileTheHandlerRunsAndEscRedrawsTheTakenList) {
  Take(Item("Knife", SymbolKind::skill), 1);
  std::string titleDuringHandler;
  // The title is read inside the handler, since the window is hidden again once the list has
  // closed.
  onHandler = [&](const HandlerCall&) { titleDuringHandler = QueryWindow(DetailWindow()).title; };
  auto shots = Browse(KindBit(SymbolKind::skill), Item("Combat", SymbolKind::category),
                      {down, " ", esc});
  EXPECT_EQ(titleDuringHandler, "Broadsword");
  EXPECT_TRUE(QueryWindow(DetailWindow()).hidden);
  // Captured after the call because the last shot precedes Esc. The header now counts all taken
  // skills, where a list of this category would say "Combat".
  Screen after = Capture();
  EXPECT_EQ(Cells(after, 2, 41, 19), "1 of 1 skills shown");
  EXPECT_EQ(Cells(after, 3, 41, 6), " Knife");
}

TEST_F(BrowseTest, AfterANestedListFollowedANewHeightThePageIsRedrawnAroundTheCursor) {
  Symbol* many = ManySkills(30);
  struct Case {
    const char* name;
    int downs;  // moves before the resize
    int rows;   // the new terminal height
    std::string header;
    int cursorRow;  // screen row of the highlighted line afterwards
  } cases[] = {
      {"grown", 5, 40, "28 of 30 Many shown", firstRow + 5},
      {"shrunk below the cursor", 20, 25, "13 of 30 Many shown", lastRow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.rows == 25) {
      // Start from the taller screen.
      ResizeMemoryConsole(40);
      // The taller size has to be adopted before the outer list opens, or it would not start with
      // 28 lines.
      AdoptTerminalSize();
    }
    Screen after;
    int cursorRow = -1;
    onHandler = [&](const HandlerCall& call) {
      if (call.key != '!') return;
      ResizeMemoryConsole(c.rows);
      // Called with false and no handler, this list reads no key, so the queued Esc is left for
      // the outer list.
      BrowseList(false, KindBit(SymbolKind::skill), nullptr, {});
      // The screen as the outer list shows it at its next key.
      SetKeyWaitHook([&] {
        after = Capture();
        // The last line is always two rows above the height, the bottom border taking the row
        // between: 38 of 40, or 23 of 25.
        cursorRow = CursorRowOf(0, firstRow, c.rows - 2);
      });
    };
    std::vector<std::string> keys(static_cast<size_t>(c.downs), down);
    keys.push_back("!");
    keys.push_back(esc);
    Browse(KindBit(SymbolKind::skill), many, keys);
    ASSERT_EQ(after.size(), static_cast<size_t>(c.rows));
    EXPECT_EQ(SkillRow(after, headerRow), c.header);
    // The same skill must still be on the highlighted row, not just some line in the right place.
    EXPECT_EQ(SkillRow(after, c.cursorRow), SkillLine(c.downs));
    EXPECT_EQ(cursorRow, c.cursorRow);
  }
}

// A window over the list (an Alt key's) that saw the resize while it waited: the list is laid
// out for the new height as soon as the window closes, not only after the next key.
TEST_F(BrowseTest, AResizeSeenByAWindowOverTheListIsFollowedWhenItCloses) {
  Symbol* many = ManySkills(30);
  ResizeMemoryConsole(40);
  AdoptTerminalSize();
  Screen after;
  onHandler = [&](const HandlerCall& call) {
    if (call.key != '!') return;
    // The new size is not adopted here, so following it is left to the outer list. The hook set
    // next replaces the one Browse records with and sees only the wait for Esc.
    ResizeMemoryConsole(25);
    SetKeyWaitHook([&] { after = Capture(); });
  };
  Browse(KindBit(SymbolKind::skill), many, {"!", esc});
  SetKeyWaitHook({});
  ASSERT_EQ(after.size(), 25u);
  EXPECT_EQ(SkillRow(after, headerRow), "13 of 30 Many shown");
  EXPECT_EQ(Cells(after, 24, 0, 1), "\xC8") << "the bottom border on the last row";
}

}  // namespace

// A resize while a nested list waits: that list and the one it was opened from are laid out
// for the new height at their next key, before the key acts.
TEST_F(BrowseTest, AResizeLaysOutEveryOpenListAtTheNextKey) {
  // The outer list opens at 40 rows, Enter opens Many inside it, and the terminal shrinks to 25
  // while the inner list waits for its first key. The later captures check the inner list after
  // End and the outer list after the inner one has closed.
  ManySkills(30);
  ResizeMemoryConsole(40);
  AdoptTerminalSize();
  Screen inner, outer;
  int innerCursor = -1;
  onHandler = [&](const HandlerCall& call) {
    if (call.key != 13) return;
    // The hook refers to this local, so it must be replaced before the handler returns, as happens
    // after the inner list closes.
    int waits = 0;
    SetKeyWaitHook([&] {
      // The terminal shrinks while the first key is awaited; End is pressed on it.
      if (++waits == 1) ResizeMemoryConsole(25);
      if (waits == 2) {
        inner = Capture();
        innerCursor = CursorRowOf(0, firstRow, 23);
      }
    });
    // End and Esc in the inner list, then Esc in the outer one.
    PushKeys(end + esc + esc);
    BrowseList(true, KindBit(SymbolKind::skill), call.symbol, [](Key, Symbol*) { return false; });
    SetKeyWaitHook([&] { outer = Capture(); });
  };
  // "M" moves to the Many category; Enter opens it.
  PushKeys("M\r");
  BrowseList(true, KindBit(SymbolKind::skill), nullptr, [this](Key key, Symbol* s) {
    calls.push_back({key.character(), key.scanCode(), s});
    onHandler(calls.back());
    return false;
  });
  SetKeyWaitHook({});
  ASSERT_EQ(inner.size(), 25u);
  EXPECT_EQ(SkillRow(inner, headerRow), "13 of 30 Many shown");
  EXPECT_EQ(SkillRow(inner, lastRow), SkillLine(29));
  EXPECT_EQ(innerCursor, lastRow);
  EXPECT_EQ(Cells(inner, 24, 0, 1), "\xC8") << "the bottom border on the last row";
  ASSERT_EQ(outer.size(), 25u);
  EXPECT_EQ(Cells(outer, 24, 0, 1), "\xC8");
}
