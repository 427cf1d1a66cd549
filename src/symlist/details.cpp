// The detail window: everything about the highlighted item in one flowing text.

#include <cstring>

#include "character/equipment.h"
#include "symlist/internal.h"

using namespace symlist_internal;

namespace {

// Places a small window away from the list cursor and writes the item's text into it piece by
// piece, moving its edges outwards as the text needs more rows. ShowItemDetails positions, clears
// and selects the window. ItemText then picks the part for the symbol's kind, and the parts share
// helpers for bonuses, gives and allowed modifiers. All output goes through one DetailWriter,
// whose written_ flag carries the separator state from part to part. The window has to be selected
// before the writer is used, because text and cursor calls act on the selected output.
constexpr int16_t growUpwardsFromRow = 5;

std::string CommentText(const char* comment) {
  // The length is capped at commentCapacity, so a comment that fills its buffer without a
  // terminating zero is still read only to the buffer's end. The pointer must not be null;
  // ItemText checks that.
  return std::string(comment, strnlen(comment, commentCapacity));
}

// Writes the details into the selected detail window, growing it as the text needs.
class DetailWriter {
 public:
  explicit DetailWriter(Window window) : window_(window) {}

  // Plain text; it counts as something written.
  void Put(std::string_view text) {
    Write(text);
    written_ = true;
  }
  // Before one element of a list: room for it, and the separator after an earlier element.
  void Element(std::string_view separator) {
    // Growing comes before the separator, so that the separator and the element after it find a
    // free row.
    GrowWhenFull();
    if (written_) Write(separator);
    written_ = true;
  }
  // A section heading: ".  " after what was written, the heading, and no separator before
  // the first element.
  void Section(std::string_view heading) {
    if (written_) Write(".  ");
    Write(heading);
    written_ = false;
  }
  // A heading that starts a list without the section separator.
  void Heading(std::string_view heading) {
    Write(heading);
    written_ = false;
  }
  // The separator alone, when something was written.
  void Separator(std::string_view separator) {
    if (written_) Write(separator);
  }
  // Text that is no element of its own (a modifier's name inside the brackets).
  void Write(std::string_view text) {
    // A text longer than the rows left would scroll the first rows away: the window grows
    // by the rows it needs first.
    const int16_t lastRow = RowAfterText(text);
    // lastRow stays valid through the loop because Grow puts the cursor back where it was. When
    // Grow returns false the screen's height is used up, and the text is written anyway.
    while (lastRow > UsableHeight(window_) && Grow()) {
    }
    PutText(text);
  }
  void GrowWhenFull() {
    if (CursorRow() == static_cast<int16_t>(UsableHeight(window_))) Grow();
  }
  // One more row: upwards when the window's top is low enough on the screen, else downwards;
  // the other way where the screen ends. False when the window fills the screen's height.
  bool Grow() {
    ConsoleWindow d = QueryWindow(window_);
    const int16_t last = static_cast<int16_t>(screenRows() - 1);
    int16_t column = CursorColumn(), row = CursorRow();
    // On a 25-row screen last is 24. A window at rows 22 to 24 already touches it, so its top
    // moves up to 21, 20 and so on. One at rows 1 to 3 moves its bottom down until that reaches
    // 24, and only then takes row 0.
    const bool upwards = d.bottom >= last || (d.top >= growUpwardsFromRow && d.top > 0);
    if (upwards && d.top > 0) {
      MoveWindow(window_, d.left, static_cast<int16_t>(d.top - 1), d.right, d.bottom);
    } else if (d.bottom < last) {
      MoveWindow(window_, d.left, d.top, d.right, static_cast<int16_t>(d.bottom + 1));
    } else {
      return false;
    }
    // Text must go on where it stopped, so the cursor is set again after the window has moved.
    MoveCursor(column, row);
    return true;
  }

 private:
  Window window_;
  // True once something stands before the next separator. A heading resets it, so the first
  // element after it gets none, and a section left without elements is followed directly by the
  // next heading.
  bool written_ = false;
};

void ModifiersAllowed(DetailWriter& out, const Symbol* symbol) {
  if (symbol->extraCategories == nullptr) return;
  out.Section("Modifiers allowed: ");
  for (const CategoryRefNode* node = symbol->extraCategories; node != nullptr; node = node->next) {
    const Symbol* group = node->symbol;
    if (group == nullptr) continue;
    // A list symbol stands for its members, which are named one by one; any other symbol is named
    // itself.
    if (group->kind == SymbolKind::list) {
      for (const SymbolListNode* member = group->members; member != nullptr; member = member->next) {
        out.Element(", ");
        out.Put(SymbolDisplayName(member->symbol));
      }
    } else {
      out.Element(", ");
      out.Put(SymbolDisplayName(group));
    }
  }
}

void Bonuses(DetailWriter& out, const BonusNode* bonuses) {
  if (bonuses == nullptr) return;
  out.Section("Bonuses: ");
  for (const BonusNode* bonus = bonuses; bonus != nullptr; bonus = bonus->next) {
    out.Element(", ");
    std::string text;
    // The sign or operator is written first and an integer's magnitude after it: an added intValue
    // of -2 gives "-", then "2", then the target's name. A real value that is neither multiplied
    // nor divided gets its text from FixedText alone.
    if (bonus->op == opMultiply) text = "*";
    else if (bonus->op == opDivide) text = "/";
    else if (!bonus->isReal) text = bonus->intValue < 0 ? '-' : '+';
    if (bonus->isReal) {
      text += FixedText(bonus->realValue, 2, 5);
    } else {
      int32_t value = bonus->intValue;
      text += std::to_string(value < 0 ? -value : value);
    }
    text += ' ';
    text += SymbolDisplayName(bonus->target);
    out.Put(text);
  }
}

void Gives(DetailWriter& out, const GivesNode* gives) {
  if (gives == nullptr) return;
  out.Section("Gives: ");
  for (const GivesNode* give = gives; give != nullptr; give = give->next) {
    out.Element(", ");
    const Symbol* target = give->target;
    std::string text = SymbolDisplayName(target);
    if (target != nullptr) {
      SymbolKind kind = target->kind;
      // Skills, spells and equipment show their level with a sign. Advantage kinds show a plain
      // one, and only when they can be taken at more than one level; other targets are just named.
      if (kind == SymbolKind::skill || kind == SymbolKind::spell || kind == SymbolKind::equipment)
        text += '@' + SignedText(give->level);
      else if (IsAdvantageKind(kind) && target->maxIncrements > 1)
        text += '@' + std::to_string(give->level);
    }
    out.Put(text);
  }
}

void AdvantageText(DetailWriter& out, const Symbol* symbol, const TakenItem* taken) {
  if (symbol->maxIncrements > 1)
    out.Put((taken != nullptr ? std::to_string(taken->level) : std::string("None")) +
            " of up to " + std::to_string(symbol->maxIncrements) + " levels");
  else
    out.Put(taken != nullptr ? "Taken" : "Not taken");
  if (taken != nullptr) out.Put(" at cost " + SignedText(ItemCost(taken)));
  ModifiersAllowed(out, symbol);
  Bonuses(out, symbol->bonuses);
  Gives(out, symbol->gives);
}

// True when the skill rests on another attribute than the usual one for its difficulty: 1 up to
// PS, 2 from there up to MS. A difficulty up to PS with basedOn 2 is therefore mentioned, with
// basedOn 1 not. The comparisons depend on the numeric order of Difficulty.
bool ShowsBasedOn(const Symbol* skill) {
  if (skill->difficulty <= static_cast<uint8_t>(Difficulty::PS)) return skill->basedOn != 1;
  if (skill->difficulty <= static_cast<uint8_t>(Difficulty::MS)) return skill->basedOn != 2;
  return false;
}

std::string DefaultText(const DefaultNode* d) {
  std::string text = SymbolDisplayName(d->target);
  // A plus is added only for values of zero or more, since a negative number brings its own minus:
  // 3 becomes "+3" and -3 stays "-3".
  if (d->op == opMultiply) text += "*";
  else if (d->op == opDivide) text += "/";
  else if (d->isReal ? d->realValue >= 0.0f : d->intValue >= 0) text += "+";
  text += d->isReal ? FixedText(d->realValue, 3, 5) : std::to_string(d->intValue);
  return text;
}

void SkillText(DetailWriter& out, const Symbol* symbol, const TakenItem* taken) {
  std::string text = "Current level: ";
  if (taken == nullptr) {
    text += std::to_string(BestDefault(symbol, true)) + " (from default)";
  } else {
    text += std::to_string(taken->level);
    // Points below 0.1 count as none spent, so a taken skill can also be shown as standing at its
    // default.
    if (taken->points >= 0.1f)
      text += ", " + FixedText(taken->points, 1) + " points";
    else
      text += " (from default)";
    if (taken->freePoints > 0.1f)
      text += ", " + FixedText(taken->freePoints, 1) + " free/bonus points";
  }
  text += ".  ";
  // The bounds here and on basedOn keep an out-of-range value from reading past the name tables;
  // the name is then left out.
  text += symbol->difficulty < 15 ? difficultyNames[symbol->difficulty] : "";
  if (ShowsBasedOn(symbol) && symbol->basedOn < 4)
    text += std::string(" based on ") + attributeNames[symbol->basedOn];
  if (symbol->specialization == 1) text += ".  Opt'l spec'l";
  else if (symbol->specialization == 2) text += ".  Req'd spec'l";
  out.Put(text);

  if (symbol->defaults != nullptr) {
    out.Section("Defaults: ");
    for (const DefaultNode* d = symbol->defaults; d != nullptr; d = d->next) {
      out.Element(", ");
      out.Put(DefaultText(d));
    }
  }
  if (const PrerequisiteArray* prerequisites = symbol->prerequisites;
      prerequisites != nullptr && prerequisites->items != nullptr) {
    // The field high is the last index, not the count: high 0 means one prerequisite.
    uint32_t count = prerequisites->high + 1u;
    out.Separator(".  ");
    out.Put(count == 1 ? std::string("1 prerequisite: ")
                       : std::to_string(count) + " prerequisites: ");
    for (uint32_t i = 0; i < count; ++i) {
      const Prerequisite& p = prerequisites->items[i];
      out.GrowWhenFull();
      std::string element;
      // The joining word belongs to the prerequisite before this one, so it varies between
      // elements and Element's fixed separator can't be used.
      if (i > 0) element = prerequisites->items[i - 1].alternativeFollows ? " OR " : " and ";
      element += SymbolDisplayName(p.target);
      if (p.level != 0) {
        element += p.comparison == levelAtLeast ? '@' : '<';
        element += std::to_string(p.level);
      }
      out.Put(element);
    }
  }
  Bonuses(out, symbol->bonuses);
}

// Hit locations 3..18 as ranges: "3-5,9-10,17".
std::string CoverageText(uint32_t coverage) {
  std::string text;
  for (int first = 3; first <= 18; ++first) {
    if ((coverage & (1u << first)) == 0) continue;
    int last = first;
    while (last + 1 <= 18 && (coverage & (1u << (last + 1))) != 0) ++last;
    if (!text.empty()) text += ",";
    text += std::to_string(first);
    if (last > first) {
      text += '-';
      text += std::to_string(last);
    }
    // The bit after last is clear or beyond 18, so the loop's own increment may skip it. With bits
    // 7 and 8 set, first is 7, last becomes 8 and the search resumes at 9.
    first = last;
  }
  return text;
}

void WeaponText(DetailWriter& out, const Symbol* symbol) {
  out.Heading("  Weapon: ");
  const WeaponRecord* weapon = WeaponOf(symbol);
  // An empty first damage entry ends the weapon part, accuracy and skill included; empty entries
  // further on are merely skipped.
  if (weapon == nullptr || weapon->damage[0].type == damageNone) return;
  for (const DamageEntry& entry : weapon->damage) {
    if (entry.type == damageNone) continue;
    out.Element(", ");
    std::string text = entry.base == baseDice ? std::to_string(entry.dice) + "d"
                                              : std::string(entry.base == baseSwing ? "Swing"
                                                                                    : "Thrust");
    text += SignedText(entry.adds) + " ";
    text += entry.type < 5 ? damageTypeNames[entry.type] : "";
    out.Put(text);
  }
  if (weapon->Acc != noAccuracy) out.Put(", Acc" + SignedText(weapon->Acc));
  if (weapon->skill != nullptr) out.Put(", Weapon skill: " + SymbolDisplayName(weapon->skill));
}

void EquipmentText(DetailWriter& out, const Symbol* symbol, const TakenItem* taken) {
  // A taken item shows the cost and weight computed for it, an untaken one the symbol's own
  // figures.
  int32_t cost = taken != nullptr ? EquipmentCost(taken) : symbol->cost;
  float weight = taken != nullptr ? EquipmentWeight(taken) : symbol->weight;
  out.Put("Cost: $" + RightText(std::to_string(cost), 7) + ", weight: " +
          FixedText(weight, 2, 6));
  switch (EquipmentTypeOf(symbol)) {
    case EquipmentType::weapon: WeaponText(out, symbol); break;
    case EquipmentType::armour:
      if (const ArmourRecord* armour = ArmourOf(symbol); armour != nullptr) {
        std::string text = "  Armor:  PD ";
        text += std::to_string(armour->PD);
        text += ", DR ";
        text += std::to_string(armour->DR);
        text += ", covers: ";
        text += CoverageText(armour->coverage);
        out.Put(text);
      }
      break;
    case EquipmentType::shield:
      if (const ArmourRecord* armour = ArmourOf(symbol); armour != nullptr)
        out.Put("  Shield:  PD " + std::to_string(armour->PD));
      break;
    default: break;
  }
  ModifiersAllowed(out, symbol);
  Bonuses(out, symbol->bonuses);
  // Written for every equipment type that has the text, not for weapons alone.
  if (symbol->weaponText != nullptr) out.Put(std::string("  Description: ") + symbol->weaponText);
}

void PackageText(DetailWriter& out, const Symbol* symbol) {
  if (symbol->packageValueB != 0) {
    out.Put(std::string(symbol->packageValueB > 0 ? "additional $ cost" : "$ cost discount") +
            ": " + std::to_string(symbol->packageValueB));
  }
  Gives(out, symbol->gives2);
  Bonuses(out, symbol->bonuses);
  // The total is no section of its own, so it is joined by a comma, and by nothing when the text
  // starts here.
  out.Separator(", ");
  out.Put("total point cost: " + FixedText(symbol->pointCost, 1));
  Gives(out, symbol->gives);
}

// Declared ahead because ModifierText describes the modified item through ItemText, which in turn
// calls ModifierText for modifiers.
void ItemText(DetailWriter& out, const Symbol* symbol, const TakenItem* taken);

void ModifierText(DetailWriter& out, const Symbol* symbol) {
  Bonuses(out, symbol->bonuses);
  // The line end takes up a row, so one is added first to keep the earlier rows from scrolling
  // away.
  out.Grow();
  PutLineEnd();
  const Symbol* modified = State().modifiedSymbol;
  if (modified == nullptr) return;
  out.Put("[Item being modified: " + SymbolDisplayName(modified) + " ");
  // The modified item must not be a modifier itself: ItemText would return here with the same
  // modifiedSymbol and never finish.
  ItemText(out, modified, ItemBeingModifiedTaken());
  out.Put(" ]");
}

// Applied modifiers, the kind's part and the comment.
void ItemText(DetailWriter& out, const Symbol* symbol, const TakenItem* taken) {
  if (taken != nullptr && taken->modifiers != nullptr) {
    out.Put("(");
    // The opening bracket has already set written_, so Element would put a comma right after it; a
    // local flag tracks the first name instead.
    bool first = true;
    for (const SymbolListNode* node = taken->modifiers; node != nullptr; node = node->next) {
      out.GrowWhenFull();
      if (!first) out.Write(", ");
      out.Write(SymbolDisplayName(node->symbol));
      first = false;
    }
    out.Put(")  ");
  }
  switch (symbol->kind) {
    case SymbolKind::advantage:
    case SymbolKind::disadvantage:
    case SymbolKind::quirk: AdvantageText(out, symbol, taken); break;
    case SymbolKind::skill:
    case SymbolKind::spell: SkillText(out, symbol, taken); break;
    case SymbolKind::equipment: EquipmentText(out, symbol, taken); break;
    case SymbolKind::package: PackageText(out, symbol); break;
    case SymbolKind::modifier: ModifierText(out, symbol); break;
    default: break;
  }
  if (taken != nullptr && taken->comment != nullptr) {
    out.GrowWhenFull();
    out.Put("  Current comment: " + CommentText(taken->comment));
  }
}

}  // namespace

void ShowItemDetails(Symbol* symbol, TakenItem* taken, int16_t cursorRow, uint16_t listHeight) {
  if (symbol == nullptr) return;
  Window window = DetailWindow();
  const int16_t rows = screenRows();
  // The window goes to the half of the screen the cursor is not in. With listHeight 20, cursor row
  // 11 puts it at rows 1 to 3, and row 10 at the bottom three rows. Setting the three-row size on
  // each call also undoes the growth for the previous item.
  if (cursorRow > listHeight / 2)
    MoveWindow(window, 0, 1, 79, 3);
  else
    MoveWindow(window, 0, static_cast<int16_t>(rows - 3), 79, static_cast<int16_t>(rows - 1));
  SelectWindow(window, true);
  SetWindowTitle(window, SymbolDisplayName(symbol));
  DetailWriter out(window);
  ItemText(out, symbol, taken);
}
