// The pop-up views over the edit screen: encumbrance, description, counters, point summary,
// cash spent, armor, memory usage and the reminder.

#include <optional>
#include <string>

#include "character/character.h"
#include "display/display.h"
#include "character/equipment.h"
#include "display/internal.h"
#include "profile/profile.h"
#include "qstorage/qstorage.h"

using namespace display_internal;

namespace {

constexpr uint8_t red = 4;
constexpr std::size_t descriptionCapacity = 1000;
// The point summary's labels take 34 columns and its figures 7.
constexpr int16_t summaryFigureEnd = 41;

// Opens the window only while its handle in the display state is null and stores the new handle
// there. Later calls return the stored window and ignore the place, title and border given.
Window PopUpWindow(Window& window, int16_t left, int16_t top, int16_t right, int16_t bottom,
                   std::string_view title, const char border[8], bool wrap = false) {
  if (!window)
    window = OpenWindow(left, top, right, bottom, title, border, wrap, Profile::noteBack,
                        Profile::noteFore);
  return window;
}

// Leaves out what is in the pack; the travel weight adds that on top.
float CombatWeight(const Character& c) {
  return c.carriedWeight[carriedAlways] + c.carriedWeight[carriedConcealed];
}

// One body area of the armor table: its label, hit locations and the DR added for it.
struct ArmorArea {
  const char* label;
  uint32_t locations;
  int16_t extraDR;
};

// Sets bit n for hit location n, so {3, 4} gives 8 | 16 = 24. Numbers must lie in 0..31 to fit the
// mask.
constexpr uint32_t Locations(std::initializer_list<int> numbers) {
  uint32_t bits = 0;
  for (int n : numbers) bits |= 1u << n;
  return bits;
}

// Each label is padded to 15 characters, the width of "Area" with its blanks in the heading, so
// that the figures line up below PD and DR.
constexpr ArmorArea armorAreas[] = {
    {"Skull (3,4)    ", Locations({3, 4}), 2},
    {"Face (5)       ", Locations({5}), 0},
    {"Arms (6,8)     ", Locations({6, 8}), 0},
    {"Hands (7)      ", Locations({7}), 0},
    {"Torso (9,10,11)", Locations({9, 10, 11}), 0},
    {"Vitals (17,18) ", Locations({17, 18}), 0},
    {"Legs (12,13,14 ", Locations({12, 13, 14}), 0},
    {"Feet (15,16)   ", Locations({15, 16}), 0},
};

}  // namespace

void ShowEncumbrance() {
  OutputScope scope;
  Window window = PopUpWindow(State().encumbrance, 26, 10, 56, 20, "Encumbrance", singleBorder);
  RaiseWindow(window);
  ClearWindow();
  const Character& c = TheCharacter();
  int16_t ST = c.attributes[0];
  float combat = CombatWeight(c);
  float travel = combat + c.carriedWeight[carriedInPack];

  SetTextColour(Profile::noteFore);
  PutText("ST: ");
  PutNumber(ST, 3);
  PutLineEnd();
  PutText("Combat weight: ");
  WriteReal(combat, 6, 1);
  PutText("  >");
  PutLineEnd();
  PutText("Travel weight: ");
  WriteReal(travel, 6, 1);
  PutText("  )");
  PutLineEnd();
  PutLineEnd();
  // The marks repeat the signs after the two weights above: '>' for the combat level, ')' for the
  // travel level. When both weights fall in the same level its row shows ">)". Only the combat
  // level's row turns red.
  for (EncumbranceLevel level = 0; level < encumbranceLevelCount; ++level) {
    std::string marks = "  ";
    if (level == c.encumbrance) marks[0] = '>';
    if (level == c.travelEncumbrance) marks[1] = ')';
    SetTextColour(level == c.encumbrance ? red : Profile::helpFore);
    PutText(marks);
    WriteField(encumbranceLevelNames[level], 7);
    PutText("(");
    PutNumber(level, 0);
    PutText(") = ");
    int16_t multiplier = EncumbranceMultiplier(level);
    PutNumber(multiplier, 2);
    PutText("xST   ");
    // The limit in pounds: a multiplier of 4 with ST 10 shows 40.
    PutNumber(static_cast<int32_t>(multiplier) * ST, 3);
    PutText(" lbs.");
    // No line end after the last level, since one on the window's bottom row would scroll the
    // first row away.
    if (level + 1 < encumbranceLevelCount) PutLineEnd();
  }
  SetTextColour(Profile::noteFore);
  WaitForKey();
  HideWindow(window);
}

void ShowDescription() {
  constexpr WindowPlace place{6, 4, 76, 12};
  Window window = PopUpWindow(State().description, place.left, place.top, place.right,
                              place.bottom, "Character description", singleBorder, true);
  const Character& c = TheCharacter();
  std::string text;
  // The separator goes in even beside an empty field, so "tall", "" and "thin" join as "tall, ,
  // thin".
  for (int i = 0; i < appearanceCount; ++i) {
    text += FieldText(c.appearance[i]);
    if (i + 1 < appearanceCount) text += ", ";
  }
  // Cut before the window is raised, so that the room is worked out for the same text that is then
  // written.
  if (text.size() > descriptionCapacity) text.resize(descriptionCapacity);
  // The line end after the text counts: on the last row it would scroll the first away.
  RaiseWindowForText(window, place, text + '\n');
  PutText(text);
  PutLineEnd();
  WaitForKey();
  HideWindow(window);
}

void ShowCounters() {
  SelectWindow(MainScreen(), true);
  PutText(" # Counter name");
  int shown = 0;
  for (const CounterEntry* entry = TheCharacter().counters; entry != nullptr;
       entry = entry->next) {
    if (entry->count == 0) continue;
    // Two counters share a row. `shown` counts only the entries written, so skipped ones leave no
    // gap, and the first line end also closes the heading. An entry takes 2 + 1 + 33 + 2 = 38
    // columns, two of them 76.
    if (shown % 2 == 0) PutLineEnd();
    PutNumber(entry->count, 2);
    PutText(" ");
    // An entry without a counter keeps its count and gets a blank name of the same width, so the
    // second column stays in place.
    WriteField(entry->counter != nullptr ? entry->counter->name : "", 33);
    PutText("  ");
    ++shown;
  }
  PressAnyKey();
  HideWindow(MainScreen());
}

void ShowPointSummary() {
  OutputScope scope;
  Window window = PopUpWindow(State().pointSummary, 10, 3, 70, 16, "Summary of character points",
                              doubleBorder);
  RaiseWindow(window);
  ClearWindow();
  for (SymbolKind kind : {SymbolKind::attribute, SymbolKind::advantage, SymbolKind::disadvantage,
                          SymbolKind::quirk, SymbolKind::skill, SymbolKind::spell}) {
    std::string_view name = kindNames[static_cast<int>(kind)];
    PutText(" Points in ");
    PutText(name);
    PutText("s:");
    // Pads the label to 34 columns: 11 for " Points in ", then the name, 2 for "s:" and 21 less
    // the name's length. "skill" has 5 letters and gets 16 blanks. A kind name must not exceed 21
    // characters, as the subtraction is unsigned.
    PutText(std::string(21 - name.size(), ' '));
    WriteReal(PointsByKind(kind), 7, 1);
    PutLineEnd();
  }
  PutText(" Points in packages:              ");
  WriteReal(PointsByKind(SymbolKind::package), 7, 1);
  PutLineEnd();
  PutText("                    TOTAL POINTS: ");
  // `unknown` picks no single kind here: it asks for the total over the kinds.
  WriteReal(PointsByKind(SymbolKind::unknown), 7, 1);
  PutLineEnd();
  PutLineEnd();
  PutText(" TOTAL POINTS (no disads/quirks): ");
  WriteReal(PointsWithoutDisadvantages(SymbolKind::unknown), 7, 1);
  // The row appears only when `PointsLeft` has a value; a value of 0 still shows.
  if (const std::optional<float> left = PointsLeft()) {
    // Its figure ends in the column of the figures above, without blanks after the colon.
    PutLineEnd();
    // "Points left: 12.5" has 17 characters, so it starts 24 columns in and ends at 41.
    PutRightAligned("Points left: " + FixedDecimalText(*left, 1), summaryFigureEnd);
  }
  WaitForKey();
  HideWindow(window);
}

void ShowCashSpent() {
  std::string text = "Total cash spent is $" + std::to_string(TheCharacter().moneySpent);
  // Without a value the note ends after the amount spent; the full stop belongs to the added
  // sentence.
  if (const std::optional<int32_t> left = MoneyLeft())
    text += ".  Money left: $" + std::to_string(*left);
  ShowNote(text);
}

void ShowArmor() {
  Window window =
      PopUpWindow(State().armor, 26, 4, 56, 22, "Armor/Shield information", singleBorder);
  RaiseWindow(window);
  ClearWindow();
  PutText("Area           PD   DR");
  PutLineEnd();
  for (const ArmorArea& area : armorAreas) {
    PutText(area.label);
    PutNumber(ArmourPD(area.locations), 2);
    // The skull's extra 2 is added only for display: armor DR 4 on locations 3 and 4 shows as 6.
    PutNumber(ArmourDR(area.locations) + area.extraDR, 5);
    PutLineEnd();
  }
  PutText("Shield         ");
  PutNumber(ShieldPD(), 2);
  WaitForKey();
  HideWindow(window);
}

void ShowMemoryUsage() {
  OutputScope scope;
  Window window =
      PopUpWindow(State().memoryUsage, 10, 5, 70, 11, "Summary of memory usage", doubleBorder);
  RaiseWindow(window);
  ClearWindow();
  PutLineEnd();
  // The border leaves five rows and the blank one above takes the first. With a line end after
  // each line, a report of more than three lines would scroll.
  for (const std::string& line : MemoryReport()) {
    PutText(line);
    PutLineEnd();
  }
  WaitForKey();
  HideWindow(window);
}

void ShowReminder(std::string_view text) {
  Window window = PopUpWindow(State().reminder, 3, 8, 77, 11, "Reminder", singleBorder);
  RaiseWindow(window);
  ClearWindow();
  // The border leaves two rows, one for the text and one for the prompt, so the text has a single
  // row of 73 columns.
  PutText(text);
  PutLineEnd();
  PutText(" -- press any key to continue --");
  WaitForKey();
  HideWindow(window);
}

namespace {

class Screen : public RulesDialogue {
 public:
  // The `::` is needed: a plain `AskKey` would find this method and call itself without end.
  char AskKey(std::string_view question) override { return ::AskKey(question); }
  void Alert(std::string_view text, std::string_view first, std::string_view second) override {
    ShowAlertArgs(text, first, second);
  }
  void Remind(std::string_view text) override { ShowReminder(text); }
};

}  // namespace

RulesDialogue& ScreenDialogue() {
  // Built on the first call and kept until the program ends, so the pointer `InitDisplay` hands to
  // the rules stays valid.
  static Screen screen;
  return screen;
}
