/*
 * Drives the console's windows, alerts, notes, questions, line editors and number input and output
 * on an in-memory screen of 25 rows, then compares screen rows, colours and window state. Keys are
 * queued before the call that waits for them. Pop-ups are gone again when such a call returns, so
 * a key-wait hook copies the screen while they are still up. The fixture starts each test on a
 * fresh console and drops the hook afterwards, since hooks refer to locals of the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "profile/profile.h"
#include "screen_support.h"
#include "wio/wio.h"

namespace {

using Lines = std::vector<std::string>;

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { UseMemoryConsole(25); }
  void TearDown() override { SetKeyWaitHook({}); }
};

// Records the rows first..last when the first key of a call is read.
struct ScreenSnapshot {
  // The hook keeps this object's address, so a snapshot must not be copied or moved while it is
  // active. It has to exist before the call that waits, and later keys do not overwrite the rows
  // already taken.
  ScreenSnapshot(int first, int last) {
    SetKeyWaitHook([this, first, last] {
      if (rows.empty()) rows = Rows(first, last);
    });
  }
  ~ScreenSnapshot() { SetKeyWaitHook({}); }
  Lines rows;
};

TEST_F(ServiceTest, OpenWindowIsHiddenAndLeavesOutputAlone) {
  PutText("main");
  Window w = OpenWindow(5, 5, 20, 10, "T", doubleBorder, false, 1, 14);
  ConsoleWindow d = QueryWindow(w);
  EXPECT_TRUE(d.hidden);
  EXPECT_TRUE(d.framed);
  EXPECT_FALSE(d.wrap);
  EXPECT_FALSE(d.cursorVisible);
  EXPECT_EQ(d.foreground, 14);
  EXPECT_EQ(d.background, 1);
  EXPECT_EQ(d.borderForeground, Profile::frameFore);
  EXPECT_EQ(d.borderBackground, Profile::frameBack);
  EXPECT_EQ(d.title, "T");
  EXPECT_EQ(OutputWindow(), MainScreen());
  EXPECT_EQ(TopmostWindow(), MainScreen());
  // Row 5 is where the top border would be drawn, so a blank row shows that the window is not on
  // the screen.
  EXPECT_EQ(ScreenLine(5), Row({}));
  EXPECT_FALSE(QueryWindow(OpenWindow(0, 0, 9, 0, "", noBorder, true, 0, 7)).framed);
}

TEST_F(ServiceTest, SelectWindowRaisesAndUsableHeightIsTheInterior) {
  Window framed = OpenWindow(0, 1, 39, 8, "", doubleBorder, false, 0, 15);
  Window plain = OpenWindow(0, 0, 63, 0, "", noBorder, false, 0, 15);
  SelectWindow(framed, false);
  // The frame costs two rows: 1 to 8 is eight rows, six of them usable. The unframed window from
  // row 0 to 0 keeps its single row, and after the move rows 1 to 12 leave ten.
  EXPECT_EQ(UsableHeight(framed), 6);
  EXPECT_EQ(TopmostWindow(), framed);
  SelectWindow(plain, true);
  EXPECT_EQ(UsableHeight(plain), 1);
  EXPECT_EQ(OutputWindow(), plain);
  // The height follows the window, whichever window was selected last.
  MoveWindow(framed, 0, 1, 39, 12);
  EXPECT_EQ(UsableHeight(framed), 10);
}

TEST_F(ServiceTest, OutputScopeGivesTheOutputWindowBack) {
  Window popUp = OpenWindow(0, 1, 39, 8, "", doubleBorder, false, 0, 15);
  {
    OutputScope scope(popUp);
    EXPECT_EQ(OutputWindow(), popUp);
    {
      // A scope built without a window still restores on leaving: the main screen chosen inside
      // gives way to popUp at the closing brace.
      OutputScope inner;
      SelectOutput(MainScreen());
    }
    EXPECT_EQ(OutputWindow(), popUp);
  }
  EXPECT_EQ(OutputWindow(), MainScreen());
}

TEST_F(ServiceTest, AlertShowsTextWithSuffixAndHidesAgain) {
  PutText("behind");
  PushKeys("x");
  ScreenSnapshot seen(13, 16);
  ShowAlert("Bad thing");
  // The frame runs from column 1 to 79 with 77 columns inside, and an alert has two inner rows
  // even for a short text. The literal is split after \xB3 because the letters of Bad are hex
  // digits and would join the escape.
  EXPECT_EQ(seen.rows, (Lines{
                           Row({{1, "\xDA" + std::string(77, '\xC4') + "\xBF"}}),
                           Row({{1, "\xB3" "Bad thing, press any key"}, {79, "\xB3"}}),
                           Row({{1, "\xB3"}, {79, "\xB3"}}),
                           Row({{1, "\xC0" + std::string(77, '\xC4') + "\xD9"}}),
                       }));
  EXPECT_EQ(ScreenLine(14), Row({}));
  EXPECT_EQ(OutputWindow(), MainScreen());
  // The exclamation mark lands right after the earlier text, so the alert has left the main
  // screen's cursor where it was.
  PutText("!");
  EXPECT_EQ(ScreenLine(0), Row({{0, "behind!"}}));
}

TEST_F(ServiceTest, AlertAndNoteColoursAndPlaces) {
  uint8_t alertFore = 0, alertBack = 0, noteFore = 0, noteBack = 0;
  std::string noteBottom, belowNote;
  SetKeyWaitHook([&] {
    // Column 2, row 14 is the first character inside the frame. The colours must be taken while
    // the key is awaited, as the window is gone on return.
    alertFore = ScreenForeground(2, 14);
    alertBack = ScreenBackground(2, 14);
  });
  PushKeys("x");
  ShowAlert("a");
  SetKeyWaitHook([&] {
    noteFore = ScreenForeground(2, 14);
    noteBack = ScreenBackground(2, 14);
    noteBottom = ScreenLine(15);
    belowNote = ScreenLine(16);
  });
  PushKeys("x");
  ShowNote("Just so");
  SetKeyWaitHook({});
  EXPECT_EQ(alertFore, Profile::alertFore);
  EXPECT_EQ(alertBack, Profile::alertBack);
  EXPECT_EQ(noteFore, Profile::noteFore);
  EXPECT_EQ(noteBack, Profile::noteBack);
  EXPECT_EQ(noteBottom, Row({{1, "\xC0" + std::string(77, '\xC4') + "\xD9"}}));
  EXPECT_EQ(belowNote, Row({}));
}

// An extended key is two reads. Had the alert taken only the 0, GetKey would return the scan code
// of F1 instead of z.
TEST_F(ServiceTest, AnExtendedKeyAnswersAnAlertWhole) {
  PushExtendedKey(ScanCode::F1);
  PushKeys("z");
  ShowAlert("a");
  EXPECT_EQ(GetKey(), 'z');
}

TEST_F(ServiceTest, ArgumentsReplaceTheFirstMarkers) {
  // The markers may stand in either order, and an empty argument still removes its marker. A
  // second %1 stays as text: %1%1 with a becomes a%1.
  struct Case {
    const char* name;
    const char* text;
    const char* first;
    const char* second;
    const char* shown;
  } cases[] = {
      {"empty second argument", "Missing %1 in %2", "x", "", "Missing x in , press any key"},
      {"missing marker left alone", "No %2 here", "x", "y", "No y here, press any key"},
      {"only the first of each", "%1%1 %2%2", "a", "b", "a%1 b%2, press any key"},
      {"second after first", "%2 then %1", "one", "two", "two then one, press any key"},
  };
  for (const Case& c : cases) {
    UseMemoryConsole(25);
    PushKeys("x");
    ScreenSnapshot seen(14, 14);
    ShowAlertArgs(c.text, c.first, c.second);
    EXPECT_EQ(seen.rows[0], Row({{1, std::string("\xB3") + c.shown}, {79, "\xB3"}})) << c.name;
  }
}

TEST_F(ServiceTest, ArgumentTextIsCutTo200Characters) {
  PushKeys("x");
  // 150 a and 100 b make 250 characters, of which 50 b survive the cut. The first row takes 77 a,
  // the second 73 a and 4 b, the third the remaining 46 b.
  ScreenSnapshot seen(14, 16);
  ShowNoteArgs(std::string(150, 'a') + "%1", std::string(100, 'b'), "");
  // The note grows to the three rows of 200 characters: 77 + 77 + 46.
  EXPECT_EQ(seen.rows, (Lines{
                           Row({{1, "\xB3" + std::string(77, 'a')}, {79, "\xB3"}}),
                           Row({{1, "\xB3" + std::string(73, 'a') + "bbbb"}, {79, "\xB3"}}),
                           Row({{1, "\xB3" + std::string(46, 'b')}, {79, "\xB3"}}),
                       }));
}

// What the window on top shows: its interior rows joined, and its rectangle.
struct Shown {
  std::string text;
  ConsoleWindow window;
};
// Fits framed windows only, since it skips one row and one column on each side. Call it from the
// key-wait hook, while the pop-up is up. Rows are joined without separators, so a text wrapped at
// the full width reads as one string again.
Shown TopWindowText() {
  Shown shown{"", QueryWindow(TopmostWindow())};
  const ConsoleWindow& d = shown.window;
  for (int row = d.top + 1; row < d.bottom; ++row)
    shown.text += ScreenLine(row).substr(static_cast<std::size_t>(d.left + 1),
                                         static_cast<std::size_t>(d.right - d.left - 1));
  return shown;
}

// The program's longest messages, with names, files and directories of the longest kind
// (80 characters), each whole in its window at 80x25; a text that fits keeps the window's
// usual place.
TEST_F(ServiceTest, EveryLongMessageShowsWholeAndShortOnesKeepTheirWindow) {
  const std::string name(80, 'N'), other(80, 'O'), directory(80, 'd');
  const std::string file = "NNNNNNNN.SAV";
  enum class How { note, alert, question };
  // Heights follow from the width: notes and alerts hold 77 characters a row, questions 72. The
  // load or start question has 319 characters and needs five rows, one more than the usual four,
  // so its bottom moves from 20 to 21. The 77 x fill one row exactly and leave the note at its
  // usual size.
  struct Case {
    const char* name;
    How how;
    std::string text;
    int16_t top, bottom;  // of the window shown
  } const cases[] = {
      {"short note", How::note, "Character saved to disk", 13, 15},
      {"short alert", How::alert, "Error in reading the save file.", 13, 16},
      {"short question", How::question, "Overwrite current appearance (Y/N)?", 15, 20},
      {"note of one full row", How::note, std::string(77, 'x'), 13, 15},
      {"portrait", How::note,
       "\"" + name + ".png\" not found (nor .jpg nor .gif), using \"./images/defaultFemale.gif\"",
       13, 16},
      {"not saved", How::note,
       name + " was not saved: " + file + " holds " + other + ". R renames this character.", 13,
       17},
      {"sheet written", How::note, "HTML file \"" + name + ".htm\" generated.", 13, 16},
      {"over the budget", How::note,
       name + " is 100000.0 points over the budget of 100.0.", 13, 16},
      {"directory", How::alert,
       "Cannot change to directory " + directory + ": No such file or directory", 13, 16},
      {"export failed", How::alert,
       file + " was saved, but NNNNNNNN.SVX could not be written: No space left on device", 13,
       16},
      {"replace", How::question,
       file + " holds the character " + other + ". Replace it (y/n)?", 15, 20},
      {"load or start", How::question,
       file + " holds the character " + other + ". Load " + other + " (y), or start " + name +
           " as a new character (n)?",
       15, 21},
      {"recovered copy", How::question,
       "A recovered copy of " + name + " from 01/02/26 13:45 exists. Load it (y/n)?", 15, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseMemoryConsole(25);
    Shown shown;
    SetKeyWaitHook([&] { shown = TopWindowText(); });
    PushKeys("x");
    switch (c.how) {
      case How::note: ShowNote(c.text); break;
      case How::alert: ShowAlert(c.text); break;
      case How::question: AskKey(c.text); break;
    }
    const std::string whole = c.text + (c.how == How::alert ? ", press any key" : "");
    // Only the front is compared, as blanks fill the rest of the window.
    EXPECT_EQ(shown.text.substr(0, whole.size()), whole);
    EXPECT_EQ(shown.window.top, c.top);
    EXPECT_EQ(shown.window.bottom, c.bottom);
  }
}

// The edit-string window grows upwards, so that the question below it leaves the value whole.
TEST_F(ServiceTest, ALongValueGrowsTheEditStringWindowUpwards) {
  std::string value;
  // The alphabet repeats after 26 letters while a row holds 72, so neighbouring rows start
  // differently (a, u, o and so on) and a lost or swapped row is noticed.
  for (int i = 0; i < 500; ++i) value += static_cast<char>('a' + i % 26);
  Lines rows;
  SetKeyWaitHook([&] { rows = Rows(0, 24); });
  PushKeys("\r");
  std::string edited = value;
  EditString("Current background", "New background: ", edited, 500);
  EXPECT_EQ(edited, value);
  // If the hook never ran, rows would be empty and the indexing below out of bounds.
  ASSERT_EQ(rows.size(), 25u);
  // 500 characters need 7 rows of 72: three more than usual, above row 9.
  EXPECT_EQ(rows[6].substr(3, 1), "\xDA");
  std::string shown;
  for (int row = 7; row <= 13; ++row) shown += rows[static_cast<size_t>(row)].substr(4, 72);
  EXPECT_EQ(shown.substr(0, value.size()), value);
  EXPECT_EQ(rows[14].substr(3, 1), "\xC0");
  EXPECT_EQ(rows[15].substr(3, 1), "\xDA") << "the prompt window keeps its place";
}

// Downwards to the screen's last row, then upwards: a text of the screen's size still shows.
TEST_F(ServiceTest, AGrownWindowStaysOnTheScreen) {
  // Twenty full rows plus the frame take 22 rows. Growing down from row 13 to 24 gives ten inner
  // rows, and the other ten come from moving the top up to row 3.
  const std::string text(77 * 20, 'z');
  Shown shown;
  SetKeyWaitHook([&] { shown = TopWindowText(); });
  PushKeys("xx");
  ShowNote(text);
  EXPECT_EQ(shown.text, text);
  EXPECT_EQ(shown.window.top, 3);
  EXPECT_EQ(shown.window.bottom, 24);
  ShowNote("again");
  EXPECT_EQ(shown.window.top, 13) << "the next text has the usual window";
  EXPECT_EQ(shown.window.bottom, 15);
}

TEST_F(ServiceTest, PromptRestoresTopAndOutputWindows) {
  Window panel = OpenWindow(0, 1, 39, 8, "", doubleBorder, false, 0, 15);
  Window other = OpenWindow(40, 1, 79, 8, "", doubleBorder, false, 0, 15);
  RaiseWindow(other);
  // The top window and the output window differ here, so a prompt that restored just one of them,
  // or the same one for both, would fail.
  SelectOutput(panel);
  PushKeys("y");
  ScreenSnapshot seen(16, 16);
  EXPECT_EQ(AskKey("Really? (y/n)"), 'y');
  EXPECT_EQ(seen.rows[0], Row({{3, "\xB3Really? (y/n)"}, {76, "\xB3"}}));
  EXPECT_EQ(TopmostWindow(), other);
  EXPECT_EQ(OutputWindow(), panel);
  EXPECT_EQ(ScreenLine(16), Row({}));
}

TEST_F(ServiceTest, AskKeyGivesZeroForAnExtendedKeyAndConsumesIt) {
  // The scan code must go with the 0, or the next GetKey would return it in place of q.
  PushExtendedKey(ScanCode::Up);
  PushKeys("q");
  EXPECT_EQ(AskKey("?"), 0);
  EXPECT_EQ(GetKey(), 'q');
}

TEST_F(ServiceTest, NumbersAreReadAsWords) {
  // Input that is no whole number in range gives 0, so a caller cannot tell it from a typed 0. A
  // blank ends a word as Enter does, while blanks and empty lines before the word are skipped.
  // 32768 is one above the INTEGER maximum, and -32768 still fits.
  struct Case {
    const char* name;
    const char* keys;
    int16_t integer;
  } cases[] = {
      {"plain", "42\r", 42},
      {"negative", "-7 ", -7},
      {"plus sign", "+5\r", 5},
      {"empty lines skipped", "\r\r  12\r", 12},
      {"backspace", "13\b4\r", 14},
      {"not a number", "abc\r", 0},
      {"trailing letters", "12x\r", 0},
      {"above INTEGER", "32768\r", 0},
      {"INTEGER minimum", "-32768\r", -32768},
      {"sign alone", "-\r", 0},
  };
  for (const Case& c : cases) {
    UseMemoryConsole(25);
    PushKeys(c.keys);
    EXPECT_EQ(AskInteger("How many?"), c.integer) << c.name;
  }
  PushKeys("100000\r99999999999\r");
  EXPECT_EQ(AskLongInteger("?"), 100000);
  EXPECT_EQ(AskLongInteger("?"), 0);
}

TEST_F(ServiceTest, RealsAreReadAsDecimalFractions) {
  // A text with an exponent counts as malformed and gives 0, as does a number beyond float's limit
  // of about 3.4e38.
  struct Case {
    const char* name;
    const char* keys;
    float value;
  } cases[] = {
      {"fraction", "2.5\r", 2.5f},  {"leading point", ".25\r", 0.25f},
      {"negative", "-1.5\r", -1.5f}, {"whole", "3\r", 3.0f},
      {"two points", "1.2.3\r", 0},  {"exponent", "1e5\r", 0},
      {"too large", "1000000000000000000000000000000000000000\r", 0},
  };
  for (const Case& c : cases) {
    UseMemoryConsole(25);
    PushKeys(c.keys);
    EXPECT_FLOAT_EQ(AskReal("?"), c.value) << c.name;
  }
}

TEST_F(ServiceTest, LineEditorKeysAndCapacity) {
  // Characters up to capacity less one are appended and echoed. The one at the capacity is stored
  // without echo and replaced by each further one: with capacity 3, abcd shows ab, stores c, then
  // puts d in its place for abd. Esc starts the text over.
  struct Case {
    const char* name;
    std::string keys;
    uint16_t capacity;
    std::string text;
    std::string echoed;
  } cases[] = {
      {"backspace", "ab\b\r", 20, "a", "a"},
      {"escape clears text and echo", "abc\x1b" "d\r", 20, "d", "d"},
      {"backspace on empty text", "\b\ba\r", 20, "a", "a"},
      {"N-th character replaced, not echoed", "abcd\r", 3, "abd", "ab"},
      {"capacity one", "xy\r", 1, "y", ""},
      {"extended keys ignored", std::string("a\0Hb\r", 5), 20, "ab", "ab"},
  };
  for (const Case& c : cases) {
    UseMemoryConsole(25);
    PutText("> ");
    PushKeys(c.keys);
    std::string text = "old";
    ReadLineEdited(text, c.capacity);
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(ScreenLine(0), Row({{0, "> " + c.echoed}})) << c.name;
    // CursorRow counts from 1 and ScreenLine from 0, so 2 is the row below the edited one: Enter
    // has moved the cursor down.
    EXPECT_EQ(CursorRow(), 2) << c.name;
  }
}

TEST_F(ServiceTest, GetLineKeepsCapacityLessOneCharacters) {
  // Unlike in ReadLineEdited, surplus characters are dropped and do not replace the last one, one
  // place is given up (capacity 4 keeps abc), and Esc has no effect.
  struct Case {
    const char* name;
    std::string keys;
    uint16_t capacity;
    const char* line;
  } cases[] = {
      {"cut", "abcdef\r", 4, "abc"},
      {"backspace", "ab\bc\r", 10, "ac"},
      {"extended keys and Esc ignored", std::string("a\0K\x1b" "b\r", 6), 10, "ab"},
      {"no room", "ab\r", 1, ""},
  };
  for (const Case& c : cases) {
    UseMemoryConsole(25);
    PushKeys(c.keys);
    EXPECT_EQ(GetLine(c.capacity), c.line) << c.name;
    EXPECT_EQ(ScreenLine(0), Row({{0, c.line}})) << c.name;
  }
}

TEST_F(ServiceTest, EditStringKeepsTheValueOnAnEmptyAnswer) {
  std::string value = "Sir";
  PushKeys("\r");
  ScreenSnapshot seen(9, 10);
  EditString("Title", "New title? ", value, 20);
  EXPECT_EQ(value, "Sir");
  EXPECT_EQ(seen.rows, (Lines{Row({{3, "\xDATitle" + std::string(67, '\xC4') + "\xBF"}}),
                              Row({{3, "\xB3Sir"}, {76, "\xB3"}})}));
  EXPECT_EQ(ScreenLine(9), Row({}));
  EXPECT_EQ(OutputWindow(), MainScreen());

  PushKeys("Lord Protector\r");
  // Capacity 4 keeps the first four characters here; by the rules tested above, ReadLineEdited
  // would end with Lorr and GetLine with Lor.
  EditString("Title", "New title? ", value, 4);
  EXPECT_EQ(value, "Lord");
}

TEST_F(ServiceTest, PressAnyKeyWritesItsLineInTheOutputWindow) {
  PutText("done");
  PushKeys(" ");
  PressAnyKey();
  EXPECT_EQ(Rows(0, 1), (Lines{Row({{0, "done"}}), Row({{0, "... Press any key to continue ..."}})}));
  // One line break goes before the prompt and one after it, so the cursor ends on the third row,
  // counted from 1.
  EXPECT_EQ(CursorRow(), 3);
}

TEST_F(ServiceTest, WriteFieldCutsOrPads) {
  struct Case {
    const char* text;
    int16_t width;
    const char* written;
  } cases[] = {{"abcdef", 3, "abc"}, {"ab", 4, "ab  "}, {"ab", 0, ""}, {"ab", -2, ""}};
  for (const Case& c : cases) {
    UseMemoryConsole(25);
    WriteField(c.text, c.width);
    // The bar marks where the field ended; padding blanks could not be told from an empty screen
    // otherwise.
    PutChar('|');
    EXPECT_EQ(ScreenLine(0), Row({{0, std::string(c.written) + "|"}})) << c.text << c.width;
  }
}

TEST_F(ServiceTest, RealsAreWrittenRightAligned) {
  struct Case {
    // The width is a minimum: 123.5 in width 2 is written whole. The signed form drops the
    // decimals when the value is whole or nearly so (3.0 gives +3) and writes both 0.0005 and
    // -0.0005 as +0.
    const char* name;
    float value;
    int16_t width, decimals;
    const char* written;
    bool isSigned;
  } cases[] = {
      {"real", 2.26f, 6, 1, "   2.3", false},
      {"real no decimals", 7.0f, 3, 0, "  7", false},
      {"real negative", -1.5f, 5, 2, "-1.50", false},
      {"signed three", 3.0f, 4, 1, "  +3", true},
      {"signed minus two", -2.0f, 4, 1, "  -2", true},
      {"signed near zero", 0.0005f, 4, 1, "  +0", true},
      {"signed tiny negative", -0.0005f, 4, 1, "  +0", true},
      {"signed fraction", 2.5f, 5, 1, " +2.5", true},
      {"signed negative fraction", -2.5f, 5, 1, " -2.5", true},
      {"signed just above whole", 4.0f + 1e-5f, 4, 1, "  +4", true},
      {"signed wider than width", 123.5f, 2, 1, "+123.5", true},
      {"half a tenth rounds up", 0.25f, 4, 1, " 0.3", false},
      {"signed half rounds away from zero", -0.25f, 5, 1, " -0.3", true},
  };
  for (const Case& c : cases) {
    UseMemoryConsole(25);
    if (c.isSigned) WriteSignedReal(c.value, c.width, c.decimals);
    else WriteReal(c.value, c.width, c.decimals);
    EXPECT_EQ(ScreenLine(0), Row({{0, c.written}})) << c.name;
  }
}

}  // namespace
