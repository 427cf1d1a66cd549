// The tag layer: indentation, balance counts and their alerts, row marking, escaping, values.

#include "sheet_fixture.h"

using namespace sheet;

namespace {

class WriterTest : public SheetTest {};

TEST_F(WriterTest, TextIsEscapedAndWrittenAsUtf8) {
  WriteText("a<b");
  WriteMarkup("<br/>");
  // Cell() escapes its content as WriteText() does, while WriteMarkup() passes tags through. Bytes
  // 0x82 and 0x01 come out as the code page 437 characters é and ☺.
  Cell("", "Jos\x82 & co\x01");
  EXPECT_EQ(Output(), "a&lt;b<br/><td>Jos\u00e9 &amp; co\u263a</td>\r\n");
}

TEST_F(WriterTest, IndentsOpeningAndClosingTagsAlike) {
  Comment("top");
  OpenTable("class=\"t\"");
  OpenColumnGroup();
  Column("");
  Column("width=\"1%\"");
  CloseColumnGroup();
  OpenTableBody();
  OpenRow();
  HeaderCell("", "h");
  // OpenCell() does not end its line, so that short content can follow the tag directly. A cell
  // with block content needs NewLine() after it and Indent() before CloseCell(), or the tags
  // inside would share its line.
  OpenCell("");
  NewLine();
  OpenDiv("");
  // Text inside the division stands at the division's own depth of four spaces, not one deeper.
  // After CloseDiv() the same call gives three, the depth of the cell.
  Indent();
  WriteLine("text");
  CloseDiv();
  Indent();
  CloseCell();
  CloseRow();
  CloseTableBody();
  CloseTable();
  EXPECT_EQ(Output(),
            "<!-- top -->\r\n"
            "<table class=\"t\">\r\n"
            " <colgroup>\r\n"
            "  <col/>\r\n"
            "  <col width=\"1%\"/>\r\n"
            " </colgroup>\r\n"
            " <tbody>\r\n"
            "  <tr>\r\n"
            "   <th>h</th>\r\n"
            "   <td>\r\n"
            "    <div>\r\n"
            "    text\r\n"
            "    </div>\r\n"
            "   </td>\r\n"
            "  </tr>\r\n"
            " </tbody>\r\n"
            "</table>\r\n");
  EXPECT_TRUE(screens.empty()) << "a balanced table raises no alert";
}

// The class each of `rows` rows gets after MarkRows(size); "" for an unmarked row.
std::vector<std::string> RowClasses(uint16_t size, int rows) {
  // The helper runs several times within one test, so the output and counts of the previous run
  // have to go first.
  ResetWriter();
  OpenTable("");
  OpenTableBody();
  // Marking has to be switched on after OpenTable(), since opening a table turns it off.
  MarkRows(size);
  for (int i = 0; i < rows; ++i) {
    OpenRow();
    CloseRow();
  }
  std::vector<std::string> classes;
  std::istringstream lines(Output());
  for (std::string line; std::getline(lines, line);) {
    if (line.find("<tr") == std::string::npos) continue;
    std::size_t at = line.find("class=\"");
    // The 7 is the length of class=" in the tag. In "  <tr class="markedStart">" it is found at 6,
    // the value starts at 13 and the next quote is at 24, which gives 24 - 6 - 7 = 11 characters.
    classes.push_back(at == std::string::npos
                          ? ""
                          : line.substr(at + 7, line.find('"', at + 7) - at - 7));
  }
  // The output has been read by now; these calls only bring the tag counts back into balance.
  CloseTableBody();
  CloseTable();
  return classes;
}

TEST_F(WriterTest, MarksRowsInAlternatingGroups) {
  struct Case {
    const char* name;
    uint16_t size;
    std::vector<std::string> expected;
  };
  // Groups of `size` rows are marked and unmarked in turn, beginning with a marked one. With size
  // 3, rows 1 to 3 get start, middle and final, rows 4 to 6 nothing, and row 7 starts again. A
  // group of one row has only a start, and size 0 marks nothing.
  const Case cases[] = {
      {"off", 0, {"", "", ""}},
      {"single rows", 1, {"markedStart", "", "markedStart", "", "markedStart"}},
      {"pairs", 2, {"markedStart", "markedFinal", "", "", "markedStart"}},
      {"triples", 3, {"markedStart", "markedMiddle", "markedFinal", "", "", "", "markedStart"}},
  };
  for (const Case& test : cases)
    EXPECT_EQ(RowClasses(test.size, static_cast<int>(test.expected.size())), test.expected)
        << test.name;
}

TEST_F(WriterTest, MarkedCellsJoinAnExistingClass) {
  OpenTable("");
  OpenTableBody();
  MarkRows(1);
  OpenRow();
  // The row's mark goes inside an existing class attribute, after the class already there, because
  // a second class attribute on the same tag would be ignored by browsers. Other attributes keep
  // their place, and a cell without a class gets one.
  Cell("align=\"center\" class=\"important\"", "12");
  HeaderCell("class=\"grouphead\" colspan=\"2\"", "Head");
  Cell("align=\"center\"", "");
  Cell("", "");
  CloseRow();
  // With groups of one this second row is unmarked, so its cell keeps its class unchanged.
  OpenRow();
  Cell("class=\"important\"", "unmarked");
  CloseRow();
  EXPECT_EQ(Output().substr(Output().find("  <tr")),
            "  <tr class=\"markedStart\">\r\n"
            "   <td align=\"center\" class=\"important markedStart\">12</td>\r\n"
            "   <th class=\"grouphead markedStart\" colspan=\"2\">Head</th>\r\n"
            "   <td align=\"center\" class=\"markedStart\"></td>\r\n"
            "   <td class=\"markedStart\"></td>\r\n"
            "  </tr>\r\n"
            "  <tr>\r\n"
            "   <td class=\"important\">unmarked</td>\r\n"
            "  </tr>\r\n");
}

TEST_F(WriterTest, OpeningOrClosingATableTurnsMarkingOff) {
  OpenTable("");
  OpenTableBody();
  MarkRows(1);
  OpenRow();
  OpenCell("");
  // The nested table has no rows of its own; opening and closing it is enough to end the marking
  // of the outer table.
  OpenTable("");
  OpenTableBody();
  CloseTableBody();
  CloseTable();
  CloseCell();
  CloseRow();
  OpenRow();
  CloseRow();
  OpenRow();
  CloseRow();
  // With groups of one, the third outer row would be marked again if marking were still on. First
  // and last match being the same place means there is no second marked row.
  EXPECT_EQ(Output().find("<tr class"), Output().rfind("<tr class")) << Output();
}

TEST_F(WriterTest, ReportsEachImbalanceOnceAndPutsTheCountRight) {
  struct Case {
    const char* name;
    void (*write)();
    const char* message;
  };
  // An open inner tag is noticed when a tag around it closes. A table or division with nothing
  // around it is noticed only by EndChecks(), so those two cases call it themselves.
  const Case cases[] = {
      {"row left open", [] { OpenTable(""); OpenTableBody(); OpenRow(); CloseTableBody(); CloseTable(); },
       "<TR> count should be 0 but is not."},
      {"cell left open", [] { OpenTable(""); OpenTableBody(); OpenRow(); OpenCell(""); CloseRow(); CloseTableBody(); CloseTable(); },
       "<TD> count should be 0 but is not."},
      {"header cell left open", [] { OpenTable(""); OpenTableBody(); OpenRow(); OpenHeaderCell(""); CloseRow(); CloseTableBody(); CloseTable(); },
       "<TH> count should be 0 but is not."},
      {"column group left open", [] { OpenTable(""); OpenColumnGroup(); OpenTableBody(); CloseTableBody(); CloseTable(); },
       "<COLGROUP> count should be 0 but is not."},
      {"row without body", [] { OpenTable(""); OpenRow(); CloseRow(); CloseTableBody(); CloseTable(); },
       "<TBODY> count should match <TABLE> count but does not."},
      {"table left open", [] { OpenTable(""); OpenTableBody(); CloseTableBody(); EndChecks(); },
       "<TABLE> count should be 0 but is not."},
      {"division left open", [] { OpenDiv(""); EndChecks(); },
       "<DIV> count should be 0 but is not."},
  };
  for (const Case& test : cases) {
    ResetWriter();
    screens.clear();
    test.write();
    EXPECT_EQ(Shown(test.message), 1) << test.name;
    // The prompt is common to the alerts, so this counts alerts of whatever kind. It would be 2 if
    // the same imbalance were reported again by a later closing tag.
    EXPECT_EQ(Shown(", press any key"), 1) << test.name << ": nothing else is reported";
    // The count was put right: a balanced table afterwards raises nothing.
    screens.clear();
    EndChecks();
    OpenTable("");
    OpenTableBody();
    OpenRow();
    Cell("", "");
    CloseRow();
    CloseTableBody();
    CloseTable();
    EndChecks();
    EXPECT_TRUE(screens.empty()) << test.name;
  }
}

TEST_F(WriterTest, WritesNumbers) {
  struct Case {
    const char* name;
    void (*write)();
    const char* expected;
  };
  // WriteReal() takes width, decimals and value. It rounds, drops trailing zeros and then pads on
  // the left: 2.96 with one decimal becomes 3.0, then 3, then three blanks and 3 for width 4. A
  // value that rounds to zero loses its minus sign. 0.25 is exact in binary, so it is a true tie
  // and must give 0.3. WritePadded() does not escape, so "<" counts as one character.
  const Case cases[] = {
      {"unsigned", [] { WriteUnsigned(65535); }, "65535"},
      {"signed zero", [] { WriteSigned(0); }, "+0"},
      {"signed positive", [] { WriteSigned(3); }, "+3"},
      {"signed negative", [] { WriteSigned(-32768); }, "-32768"},
      {"long", [] { WriteLong(-123456); }, "-123456"},
      {"real whole", [] { WriteReal(0, 1, 12.0f); }, "12"},
      {"real zero", [] { WriteReal(0, 1, 0.0f); }, "0"},
      {"real negative half", [] { WriteReal(0, 1, -0.5f); }, "-0.5"},
      {"real padded", [] { WriteReal(5, 1, 12.0f); }, "   12"},
      {"real trailing zero", [] { WriteReal(0, 2, 2.50f); }, "2.5"},
      {"real rounded", [] { WriteReal(6, 3, 5.25f); }, "  5.25"},
      {"real rounds up", [] { WriteReal(4, 1, 2.96f); }, "   3"},
      {"real tiny negative", [] { WriteReal(0, 1, -0.01f); }, "0"},
      {"real half rounds away from zero", [] { WriteReal(0, 1, 0.25f); }, "0.3"},
      {"real negative half rounds away", [] { WriteReal(0, 1, -0.25f); }, "-0.3"},
      {"padded cut", [] { WritePadded("abcdef", 3); }, "abc"},
      {"padded filled", [] { WritePadded("a<", 4); }, "a<  "},
      {"today", [] { WriteToday(); }, "03/21/06"},
  };
  for (const Case& test : cases) {
    ResetWriter();
    test.write();
    EXPECT_EQ(Output(), test.expected) << test.name;
  }
}

TEST_F(WriterTest, ItemLabelJoinsNameModifiersAndComment) {
  TakenItem* sword = TakeItem("Broadsword");
  EXPECT_EQ(ItemLabel(sword), "Broadsword");
  AttachModifier(sword, Find("Fine", SymbolKind::modifier));
  // The array is zeroed first, so the copied note is followed by a NUL.
  char comment[commentCapacity] = {};
  std::string_view note = "heirloom & <old>";
  std::copy(note.begin(), note.end(), comment);
  sword->comment = comment;
  // The label is plain text: & and < stay as they are, and escaping is left to whoever writes it.
  EXPECT_EQ(ItemLabel(sword), "Broadsword, Fine, heirloom & <old>");

  // A comment filling its whole field has no NUL; the label stops at the field's end.
  std::fill(std::begin(comment), std::end(comment), 'c');
  EXPECT_EQ(ItemLabel(sword), "Broadsword, Fine, " + std::string(commentCapacity, 'c'));
  // An empty comment adds no ", " to the label.
  comment[0] = '\0';
  EXPECT_EQ(ItemLabel(sword), "Broadsword, Fine");
  // The array is local to this test, so the item must not keep pointing at it once the test
  // returns.
  sword->comment = nullptr;
}

}  // namespace
