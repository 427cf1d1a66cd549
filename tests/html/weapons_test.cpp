// The weapons table.

#include "sheet_fixture.h"

using namespace sheet;
using sheettest::Expected;

namespace {

class WeaponsTest : public SheetTest {
 protected:
  // The damage is set by hand after the base set-up, because the tests call WeaponsTable()
  // directly.
  void SetUp() override {
    SheetTest::SetUp();
    SetSheetDamage(BasicDamage(10));
  }
  // Reads the weapon names back out of the written table, in table order. Rows holding &nbsp; are
  // fillers and are skipped.
  std::vector<std::string> WeaponNames() const {
    std::vector<std::string> names;
    std::istringstream lines(Output());
    for (std::string line; std::getline(lines, line);) {
      // The name cell is recognised by its tag: it has no align attribute, while the other cells
      // of a row start with align="center".
      std::size_t row = line.find("<td>");
      if (row == std::string::npos) row = line.find("<td class=\"markedStart\">");
      if (row == std::string::npos || line.find("&nbsp;") != std::string::npos) continue;
      // For "   <td>Sling</td>" the tag starts at 3 and ends at 6, so the text runs from 7 up to
      // the "</td>" at 12. Cutting there also drops the \r that getline leaves.
      std::size_t from = line.find('>', row) + 1;
      std::string text = line.substr(from, line.find("</td>") - from);
      if (!text.empty()) names.push_back(text);
    }
    return names;
  }
  int Count(std::string_view text) const {
    int count = 0;
    for (std::size_t at = Output().find(text); at != std::string::npos;
         at = Output().find(text, at + 1))
      ++count;
    return count;
  }
};

TEST_F(WeaponsTest, WithoutWeaponsFiveFillerRowsAndHiddenColumns) {
  WeaponsTable();
  EXPECT_EQ(Output(), Expected("weapons-none.htm"));
}

TEST_F(WeaponsTest, AMalfunctionShowsItsColumnForEveryRow) {
  TakeItem("Broadsword");
  TakeItem("Axe");
  WeaponsTable();
  EXPECT_EQ(Output(), Expected("weapons-two.htm"));
}

TEST_F(WeaponsTest, ListsOnlyTheFirstFiveWeapons) {
  // Newest first: Axe, Club, Knife, Spear, Sling, then the Crossbow, whose Rcl and RoF
  // must not show their columns.
  for (const char* name : {"Crossbow", "Mail shirt", "Sling", "Spear", "Knife", "Club", "Axe"})
    TakeItem(name);
  WeaponsTable();
  // The mail shirt gets no row, and the crossbow, the oldest of the six weapons, falls off the
  // end.
  EXPECT_EQ(WeaponNames(), (std::vector<std::string>{"Axe", "Club", "Knife", "Spear", "Sling"}));
  // Each hidden column comments out its column element, its header and five weapon cells.
  EXPECT_EQ(Count("<!-- \r\n"), 3 * 7);
  // As many closing as opening markers, so no hidden column swallows the cells after it.
  EXPECT_EQ(Count("\r\n --> \r\n"), 3 * 7);
  // Five real weapons fill the table, so no filler row is written.
  EXPECT_EQ(Count("&nbsp;"), 0);
}

TEST_F(WeaponsTest, WeaponCells) {
  // Rows come out newest first, so the crossbow is row 1, the sling row 2 and the knife row 3.
  // With every second row marked, only the sling's cells lack the markedStart class.
  TakenItem* knife = TakeItem("Knife");
  TakeItem("Sling");
  TakeItem("Crossbow");
  AttachModifier(knife, Find("Fine", SymbolKind::modifier));
  WeaponsTable();
  struct Case {
    const char* name;
    const char* row;
  };
  const Case cases[] = {
      {"rate of fire, recoil and malfunction",
       "  <tr class=\"markedStart\">\r\n"
       "   <td class=\"markedStart\">Crossbow</td>\r\n"
       "   <td align=\"center\" class=\"markedStart\">1+2 Imp</td>\r\n"
       "   <td align=\"center\" class=\"markedStart\">6</td>\r\n"
       "   <td align=\"center\" class=\"markedStart\">+4</td>\r\n"
       "   <td align=\"center\" class=\"markedStart\">-1</td>\r\n"
       "   <td align=\"center\" class=\"markedStart\">16</td>\r\n"
       "   <td align=\"center\" class=\"markedStart\">1/4</td>\r\n"
       "  </tr>\r\n"},
      {"fixed dice, a skill neither taken nor defaulted, no Acc",
       "  <tr>\r\n"
       "   <td>Sling</td>\r\n"
       "   <td align=\"center\">2+1 Cru</td>\r\n"
       "   <td align=\"center\">0</td>\r\n"
       "   <td align=\"center\"></td>\r\n"
       "   <td align=\"center\"></td>\r\n"
       "   <td align=\"center\"></td>\r\n"
       "   <td align=\"center\"></td>\r\n"
       "  </tr>\r\n"},
      {"modifier in the label and the damage, Acc+0",
       "   <td class=\"markedStart\">Knife, Fine</td>\r\n"
       "   <td align=\"center\" class=\"markedStart\">1-1 Cut, 1-1 Imp</td>\r\n"
       "   <td align=\"center\" class=\"markedStart\">7</td>\r\n"
       "   <td align=\"center\" class=\"markedStart\">+0</td>\r\n"},
  };
  // Each expected text may stand anywhere in the output. The knife's stops after its fourth cell,
  // so its later columns are not checked here.
  for (const Case& test : cases)
    EXPECT_NE(Output().find(test.row), std::string::npos) << test.name << "\n" << Output();
}

}  // namespace
