// What is saved comes back as the same character.

#include "character/equipment.h"
#include "savefile/savefile.h"
#include "support.h"
#include "wio/wio.h"

namespace {

using RoundTripTest = SaveFileTest;

// The item is given a pointer to this buffer, so it lives at namespace scope, where it outlasts
// the character under test.
char swordComment[commentCapacity] = "Family blade";

// Follows the list from its head, so the result shows the order of the modifiers as well as their
// presence. The item must not be null.
std::vector<std::string> ModifierNames(const TakenItem* item) {
  std::vector<std::string> names;
  for (const SymbolListNode* m = item->modifiers; m != nullptr; m = m->next)
    names.push_back(m->symbol->name);
  return names;
}

TEST_F(RoundTripTest, ReloadGivesTheSameCharacterAndTheSameFile) {
  SetFieldText(c().name, "Gawain");
  Symbol* sword = Find("Broadsword", SymbolKind::equipment);
  Take(sword, 2);
  TakenItem* swordItem = FindTaken(sword, SymbolKind::equipment);
  // A factor and an addition: the list order decides the cost.
  AttachModifier(swordItem, Find("Cheap", SymbolKind::modifier));
  // The modifier attached last is expected at the head of the list, so Cheap then Fine reads back
  // as Fine, Cheap.
  AttachModifier(swordItem, Find("Fine", SymbolKind::modifier));
  swordItem->comment = swordComment;
  Symbol* toughness = Find("Toughness", SymbolKind::advantage);
  Take(toughness, 0, 2);
  // The same two modifiers go on in the opposite order. Code that sorted the list by name, or
  // reversed it on loading, could not meet both expectations below.
  AttachModifier(FindTaken(toughness, SymbolKind::advantage), Find("Fine", SymbolKind::modifier));
  AttachModifier(FindTaken(toughness, SymbolKind::advantage), Find("Cheap", SymbolKind::modifier));
  // Values wider than their columns.
  Take(Find("Knife", SymbolKind::skill), 0, 0, 0, 0.0f, 1234.5f);
  // The crate is entered while the root heap is pushed, because its pointer is used again after
  // NewCharacter and the load. Push and Pop must stay paired around the entry.
  Push(RootHeap());
  Symbol* crate = EnterUserItem("Supply Crate", SymbolKind::equipment);
  Pop();
  crate->weight = 1500.25f;
  crate->cost = 2500000;
  crate->weaponType = static_cast<uint8_t>(EquipmentType::other);
  Take(crate, 1200);
  // Fills the field to its full capacity, so a reader or writer that lost the last character would
  // be noticed.
  SetFieldText(c().background, std::string(backgroundCapacity, 'b'));

  const int32_t swordCost = EquipmentCost(swordItem);
  // Doubling 500 and then subtracting 10 gives 990 apiece and 1980 for two. Subtracting first
  // would give 980 apiece and 1960, so the cost also reveals a changed modifier order.
  EXPECT_EQ(swordCost, 2 * (500 * 2 - 10));
  PushKeys(" ");
  ASSERT_TRUE(SaveCharacter(false));
  const std::string firstSave = ReadFile("Gawain.SAV");

  // Empties the character, so what is found afterwards came from the file.
  NewCharacter(false);
  ASSERT_TRUE(Load("Gawain"));
  TakenItem* reloaded = FindTaken(sword, SymbolKind::equipment);
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(ModifierNames(reloaded), (std::vector<std::string>{"Fine", "Cheap"}));
  EXPECT_EQ(EquipmentCost(reloaded), swordCost);
  EXPECT_EQ(ModifierNames(FindTaken(toughness, SymbolKind::advantage)),
            (std::vector<std::string>{"Cheap", "Fine"}));
  EXPECT_FLOAT_EQ(FindTaken(Find("Knife", SymbolKind::skill), SymbolKind::skill)->points, 1234.5f);
  TakenItem* crateItem = FindTaken(crate, SymbolKind::equipment);
  ASSERT_NE(crateItem, nullptr);
  EXPECT_EQ(crateItem->quantity, 1200);
  EXPECT_EQ(FieldText(c().background), std::string(backgroundCapacity, 'b'));

  PushKeys(" ");
  ASSERT_TRUE(SaveCharacter(false));
  // Comparing the whole file also covers fields that the checks above do not look at.
  EXPECT_EQ(ReadFile("Gawain.SAV"), firstSave);
}

// The data files know nothing of the items a player typed in, so their cost travels in the
// file and a new run gives them back in their own category.
TEST_F(RoundTripTest, UserEnteredAdvantagesComeBackInANewRun) {
  SetFieldText(c().name, "Brewer");
  struct Entered { const char* name; int16_t cost; };
  // Zero is a cost like any other and has to be written as u0, not left out; the negative cost
  // checks that the sign survives.
  const Entered entered[] = {{"Home Brew", 0}, {"Bad Knee", -5}};
  for (const Entered& e : entered) {
    Symbol* item = EnterUserItem(e.name, SymbolKind::advantage);
    item->initialCost = e.cost;
    Take(item, 0, 1);
  }
  Take(Find("Toughness", SymbolKind::advantage), 0, 1);
  const float total = PointsByKind(SymbolKind::unknown);
  // The files are compared byte for byte at the end, so the order of the advantages counts. They
  // are put in sorted order before the first save.
  SortTaken(SymbolKind::advantage);
  PushKeys(" ");
  ASSERT_TRUE(SaveCharacter(false));
  const std::string firstSave = ReadFile("Brewer.SAV");
  // Both lines are searched for as one text, so the cost has to follow directly after its own
  // item.
  EXPECT_NE(firstSave.find(Lines({"a     1      0 Home Brew", "u0"})), std::string::npos);
  EXPECT_NE(firstSave.find(Lines({"a     1      0 Bad Knee", "u-5"})), std::string::npos);
  // An item of the data file gets no cost line, because a new run reads its cost from there.
  EXPECT_EQ(firstSave.find("Toughness\r\nu"), std::string::npos);

  // Resets the program state while the working directory stays, so the saved file is the only
  // source left for the two entered items.
  StartProgram();
  ASSERT_TRUE(Load("Brewer"));
  EXPECT_FALSE(ScreenShows("is unknown"));
  for (const Entered& e : entered) {
    SCOPED_TRACE(e.name);
    // The search goes by name, since the symbols entered above belong to the state that
    // StartProgram has reset.
    const TakenItem* item = nullptr;
    ForEachTaken(SymbolKind::advantage, nullptr, [&](TakenItem* taken) {
      if (std::string_view(taken->symbol->name) == e.name) item = taken;
      return item == nullptr;
    });
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->symbol->category->name, "User Entered Advantages");
    EXPECT_EQ(item->symbol->initialCost, e.cost);
    EXPECT_EQ(ItemCost(item), e.cost);
  }
  EXPECT_FLOAT_EQ(PointsByKind(SymbolKind::unknown), total);
  PushKeys(" ");
  ASSERT_TRUE(SaveCharacter(false));
  EXPECT_EQ(ReadFile("Brewer.SAV"), firstSave);
}

// A skill line read and recalculated is saved as a line that reads back to the same skill.
TEST_F(RoundTripTest, ARecalculatedSkillLoadsAsItWasSaved) {
  // The line is what the file holds; the other values are what the skill must have after loading.
  // In the second case the line says 1.00 free points and a default, and the expected values are 0
  // and false.
  struct Case {
    const char* line;
    const char* skill;
    float points, freePoints;
    bool fromDefault;
  } cases[] = {
      // without defaults, free points below what a default would hold
      {"s  0.00   0.10 0 Knife", "Knife", 0.0f, 0.1f, false},
      // improved from a default (DX-5) that is worth no free points at DX 11
      {"s  1.00   1.00 1 Broadsword", "Broadsword", 1.0f, 0.0f, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.line);
    WriteFile("Robin.SAV", Head() + test.line + "\r\n");
    ASSERT_TRUE(Load("Robin"));
    PushKeys(" ");
    ASSERT_TRUE(SaveCharacter(false));
    // The later comparison is with this file, not with the handwritten line, whose values may be
    // changed by the recalculation.
    const std::string firstSave = ReadFile("Robin.SAV");
    // The first pass checks the character in memory after the save, then loads the saved file; the
    // second pass applies the same checks to what was loaded.
    for (int load = 0; load < 2; ++load) {
      const TakenItem* item = FindTaken(Find(test.skill, SymbolKind::skill), SymbolKind::skill);
      ASSERT_NE(item, nullptr);
      EXPECT_FLOAT_EQ(item->points, test.points);
      EXPECT_FLOAT_EQ(item->freePoints, test.freePoints);
      EXPECT_EQ(item->fromDefault, test.fromDefault);
      if (load == 0) ASSERT_TRUE(Load("Robin"));
    }
    PushKeys(" ");
    ASSERT_TRUE(SaveCharacter(false));
    EXPECT_EQ(ReadFile("Robin.SAV"), firstSave);
  }
}

}  // namespace
