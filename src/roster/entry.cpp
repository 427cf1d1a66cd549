// A character's row of the roster, from the sheet's figures.

#include <algorithm>

#include "character/character.h"
#include "character/equipment.h"
#include "html/figures.h"
#include "roster/roster.h"

namespace {

using namespace sheet;

// Builds one roster row from the current character, taking its figures from the sheet code.
// RosterEntryOf sorts the taken lists, then fills the fields one after another. BestWeapons and
// HighestSkills each rank a list by level and cut it to the roster's limit, so a row may hold
// fewer entries than the limit but not more.
constexpr uint8_t torsoColumn = 2;
// A weapon without a skill ranks below every skill level.
constexpr int32_t noSkill = INT32_MIN;

std::vector<RosterEntry::Weapon> BestWeapons(const Character& character) {
  struct Ranked {
    int32_t skill;
    RosterEntry::Weapon weapon;
  };
  const BasicDamageResult damage =
      BasicDamage(static_cast<uint16_t>(character.attributes[indexST]));
  std::vector<Ranked> ranked;
  for (const ListedWeapon& weapon : AllWeapons()) {
    const WeaponCells cells = WeaponCellsOf(weapon, damage);
    // The numeric level is kept beside the cells because the weapon's own skill is text, and as
    // text "9" would rank above "12".
    ranked.push_back({weapon.record->skill != nullptr ? WeaponSkillLevel(weapon.item) : noSkill,
                      {DisplayName(weapon.item), cells.skill, cells.damage}});
  }
  // Equal skills keep the order of the equipment list.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Ranked& a, const Ranked& b) { return a.skill > b.skill; });
  std::vector<RosterEntry::Weapon> best;
  for (const Ranked& r : ranked) {
    // The test comes before the push, so a character with two weapons yields two and one with ten
    // yields three.
    if (best.size() == rosterWeaponCount) break;
    best.push_back(r.weapon);
  }
  return best;
}

std::vector<RosterEntry::Skill> HighestSkills() {
  std::vector<RosterEntry::Skill> skills;
  ForEachTaken(SymbolKind::skill, nullptr, [&](TakenItem* item) {
    skills.push_back({DisplayName(item), EncumberedLevel(item).level});
    return true;
  });
  // Equal levels stay in the order the items were visited, so which of two tied skills makes the
  // cut depends on the sorted taken list.
  std::stable_sort(skills.begin(), skills.end(),
                   [](const auto& a, const auto& b) { return a.level > b.level; });
  // Only a longer list is resized: growing three skills to five would add two nameless ones at
  // level 0.
  if (skills.size() > rosterSkillCount) skills.resize(rosterSkillCount);
  return skills;
}

}  // namespace

RosterEntry RosterEntryOf() {
  // This must come before HighestSkills, whose ties follow the list order.
  SortTakenLists();
  const Character& c = TheCharacter();
  RosterEntry entry;
  entry.name = FieldText(c.name);
  entry.fullName = FullNameText(c);
  // Without a surname the sheet's text ends in a blank.
  while (!entry.fullName.empty() && entry.fullName.back() == ' ') entry.fullName.pop_back();
  entry.player = FieldText(c.playerName);
  entry.points = RealText(0, 1, PointsByKind(SymbolKind::unknown));
  std::copy(std::begin(c.attributes), std::end(c.attributes), entry.attributes);
  entry.hitPoints = HitPoints(c);
  entry.fatigue = FatiguePoints(c);
  entry.speed = RealText(0, 3, c.basicSpeed);
  entry.move = ShownMove(c);
  entry.dodge = ShownDodge(c);
  entry.block = BlockText();
  const std::optional<int16_t> parry = BestParry();
  // No parry at all gives a blank to fill in by hand, not a zero.
  entry.parry = parry ? CountText(*parry) : "__";
  entry.torsoDR = ColumnDR(locationColumns[torsoColumn]);
  entry.weapons = BestWeapons(c);
  entry.skills = HighestSkills();
  return entry;
}
