/*
 * Turns the current character into one JSON document. CharacterJson sorts the taken lists and then
 * assembles the parts: the name block, attributes and items come mostly from stored values, while
 * the derived part calls the same sheet functions that work out the shown figures. Small helpers
 * fix the conventions for the whole document: texts become UTF-8, REAL values become short
 * decimals, and a value that does not exist becomes null instead of 0 or an empty text. The
 * builders read the character and return their piece, so a new figure is added in the builder of
 * its group.
 */
#include "json/json.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <string_view>

#include "character/character.h"
#include "character/equipment.h"
#include "genre/genre.h"
#include "html/figures.h"
#include "text/text.h"
#include "version/version.h"

namespace {

// Keys stay in the order they are written, as the schema lists them.
using Json = nlohmann::ordered_json;

// Written into the document so that a reader can tell which shape to expect.
constexpr int formatVersion = 1;

// Matched by position with the character's appearance fields, so the order here must follow
// theirs.
constexpr std::string_view appearanceKeys[appearanceCount] = {
    "height", "weight", "hairColor", "hairLength", "eyeColor", "complexion", "miscellaneous"};
// Indexed by an item's inUse value; the order is part of the meaning.
constexpr std::string_view carriedNames[carriedLocationCount] = {
    "always", "concealed", "in pack", "on horse", "elsewhere"};
// The sheet's hit-location columns, by the area they cover.
constexpr std::string_view areaNames[sheet::locationColumnCount] = {
    "skull", "face", "torso", "arms", "hands", "legs", "feet", "vitals"};

// Every text the character holds is code page 437.
Json Text(std::string_view text) { return Cp437ToUtf8(text); }

// For fields where an empty text means there is nothing to tell. Text itself would give an empty
// JSON string.
Json TextOrNull(std::string_view text) { return text.empty() ? Json(nullptr) : Text(text); }

// A REAL as the decimal figure the sheets show, not as its binary expansion.
Json Real(float value, int16_t decimals) {
  // Going through the decimal text drops the float's binary tail: 0.1 held as a float would widen
  // to 0.10000000149, but its text reads back as the double 0.1.
  return std::stod(FixedDecimalText(value, decimals));
}

template <class Number>
Json NumberOrNull(const std::optional<Number>& value) {
  // Tests for presence, not for the number, so a present 0 is written as 0.
  return value ? Json(*value) : Json(nullptr);
}

// Without a surname the sheet's full name ends in a blank.
std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Prefix, name and suffix are given apart as well as joined in fullName, so a reader need not
// split the joined form.
Json NameBlock(const Character& c) {
  Json appearance = Json::object();
  for (int i = 0; i < appearanceCount; ++i)
    appearance[std::string(appearanceKeys[i])] = Text(FieldText(c.appearance[i]));
  // The braces become an object because each entry is a pair that starts with a string. One entry
  // of another form would turn the whole list into an array.
  return {
      {"title", Text(FieldText(c.namePrefix))},
      {"name", Text(FieldText(c.name))},
      {"surname", Text(FieldText(c.nameSuffix))},
      {"fullName", Text(WithoutTrailingBlanks(sheet::FullNameText(c)))},
      {"player", Text(FieldText(c.playerName))},
      {"template", c.isTemplate},
      {"created", Text(FieldText(c.dateCreated))},
      {"appearance", appearance},
      {"background", Text(FieldText(c.background))},
  };
}

Json Attributes(const Character& c) {
  Json attributes = Json::object();
  // The index does three jobs: it picks the key, the stored level and the attribute whose cost is
  // asked for, so the three orders have to agree.
  for (uint8_t i = 0; i < 4; ++i)
    attributes[attributeNames[i]] = {{"level", c.attributes[i]},
                                     {"points", AttributeCost(c.attributes[i], i)}};
  return attributes;
}

// Gives an empty array, not null, for an item without modifiers. Nodes without a symbol are passed
// over, since the name is read through it.
Json Modifiers(const TakenItem* item) {
  Json names = Json::array();
  for (const SymbolListNode* node = item->modifiers; node != nullptr; node = node->next)
    if (node->symbol != nullptr) names.push_back(Text(node->symbol->name));
  return names;
}

// Kind, name, category, modifiers and comment are written for each item; the switch adds the
// fields that suit its kind. The item must have a symbol, which is read without a test.
Json Item(const TakenItem* item) {
  const Symbol* symbol = item->symbol;
  Json json = {
      {"kind", kindNames[static_cast<int>(item->kind)]},
      {"name", Text(DisplayName(item))},
      {"category", symbol->category != nullptr ? Text(symbol->category->name) : Json(nullptr)},
  };
  switch (item->kind) {
    case SymbolKind::advantage:
    case SymbolKind::disadvantage:
    case SymbolKind::quirk:
      json["level"] = item->level;
      // Traits have their points worked out by ItemCost, whereas skills and spells below carry
      // theirs in the item.
      json["points"] = ItemCost(item);
      json["freeLevels"] = item->freeLevels;
      break;
    case SymbolKind::skill:
    case SymbolKind::spell:
      json["level"] = item->level;
      json["points"] = Real(item->points, 2);
      json["freePoints"] = Real(item->freePoints, 2);
      json["fromDefault"] = item->fromDefault;
      break;
    case SymbolKind::package:
      json["level"] = item->level;
      // A package's points come from its symbol, not from the taken item.
      json["points"] = Real(FieldsOf(symbol, SymbolPart::package).packageValueA, 1);
      break;
    case SymbolKind::equipment:
      json["quantity"] = item->quantity;
      json["cost"] = EquipmentCost(item);
      json["weight"] = Real(EquipmentWeight(item), 2);
      // A value outside the table is shown as the first name: with inUse at carriedLocationCount
      // or above, the result is always.
      json["carried"] = carriedNames[item->inUse < carriedLocationCount ? item->inUse : 0];
      break;
    default: break;
  }
  json["modifiers"] = Modifiers(item);
  // The length is capped at the field's capacity, so a comment that fills it without a closing
  // zero is not read past its end.
  json["comment"] = item->comment != nullptr
                        ? Text(std::string_view(item->comment, strnlen(item->comment, commentCapacity)))
                        : Json(nullptr);
  return json;
}

// The kinds are visited in this fixed order, which groups the array by kind; within a kind the
// items keep the order of their sorted list.
Json Items() {
  Json items = Json::array();
  for (SymbolKind kind : {SymbolKind::advantage, SymbolKind::disadvantage, SymbolKind::quirk,
                          SymbolKind::package, SymbolKind::skill, SymbolKind::spell,
                          SymbolKind::equipment}) {
    ForEachTaken(kind, nullptr, [&](TakenItem* item) {
      items.push_back(Item(item));
      return true;
    });
  }
  return items;
}

// Unlike the level in Items, which is the stored one, the level here takes encumbrance into
// account, and reducedByEncumbrance tells when it was lowered. A reader who wants the figure on
// the sheet should take this one.
Json SkillLevels() {
  Json skills = Json::array();
  for (SymbolKind kind : {SymbolKind::skill, SymbolKind::spell}) {
    ForEachTaken(kind, nullptr, [&](TakenItem* item) {
      const sheet::ShownLevel shown = sheet::EncumberedLevel(item);
      skills.push_back({
          {"kind", kindNames[static_cast<int>(kind)]},
          {"name", Text(DisplayName(item))},
          {"level", shown.level},
          {"reducedByEncumbrance", shown.starred},
          {"difficulty", sheet::DifficultyText(item)},
          {"base", TextOrNull(sheet::BaseText(item))},
      });
      return true;
    });
  }
  return skills;
}

// Lines and keys are paired by position, so DamageLines has to yield thrust, swing, punch and kick
// in that order. The loop stops at the shorter of the two, which leaves a key out if its line is
// absent.
Json Damage(const BasicDamageResult& damage) {
  constexpr std::string_view keys[] = {"thrust", "swing", "punch", "kick"};
  Json json = Json::object();
  const std::vector<sheet::DamageLine> lines = sheet::DamageLines(damage);
  for (std::size_t i = 0; i < lines.size() && i < std::size(keys); ++i)
    json[std::string(keys[i])] = sheet::DiceText(lines[i].dice, lines[i].adds);
  return json;
}

// Block and parry are null when there is no such defence, while shieldPD is 0 without a shield.
Json Defences(const Character& c) {
  return {
      {"dodge", sheet::ShownDodge(c)},
      {"block", NumberOrNull(sheet::BlockValue())},
      {"parry", NumberOrNull(sheet::BestParry())},
      {"shieldPD", FindShield() != nullptr ? ShieldPD() : 0},
  };
}

// Walks the sheet's own hit-location columns, with areaNames matched by position. A column added
// or moved there needs the same change in areaNames.
Json Armour() {
  Json areas = Json::array();
  for (int i = 0; i < sheet::locationColumnCount; ++i) {
    const sheet::LocationColumn& column = sheet::locationColumns[i];
    areas.push_back({{"area", areaNames[i]},
                     {"roll", column.roll},
                     {"pd", sheet::ColumnPD(column)},
                     {"dr", sheet::ColumnDR(column)}});
  }
  return areas;
}

// Speed and basic move keep three decimals as stored values; move is the figure the sheet shows.
Json Movement(const Character& c) {
  return {
      {"speed", Real(c.basicSpeed, 3)},
      {"basicMove", Real(c.basicMove, 3)},
      {"move", sheet::ShownMove(c)},
      {"swim", Real(sheet::SwimmingMove(c), 1)},
  };
}

// Combat and travel each have their own level and weight, since the load counted for one can
// differ from the other.
Json Encumbrance(const Character& c) {
  return {
      {"level", c.encumbrance},
      {"name", sheet::LevelName(c.encumbrance)},
      {"travelLevel", c.travelEncumbrance},
      {"travelName", sheet::LevelName(c.travelEncumbrance)},
      {"combatWeight", Real(sheet::CombatWeight(c), 2)},
      {"travelWeight", Real(sheet::TravelWeight(c), 2)},
  };
}

Json Weapons(const BasicDamageResult& damage) {
  Json weapons = Json::array();
  for (const sheet::ListedWeapon& weapon : sheet::AllWeapons()) {
    // The cells are the texts of the sheet's weapons table. An empty skill cell makes the skill
    // null; otherwise the number is fetched from WeaponSkillLevel, so readers get a number and not
    // a text.
    const sheet::WeaponCells cells = sheet::WeaponCellsOf(weapon, damage);
    weapons.push_back({
        {"name", Text(cells.label)},
        {"damage", cells.damage},
        {"skill", cells.skill.empty() ? Json(nullptr) : Json(WeaponSkillLevel(weapon.item))},
        {"acc", TextOrNull(cells.accuracy)},
        {"rcl", TextOrNull(cells.recoil)},
        {"malf", TextOrNull(cells.malfunction)},
        {"rof", TextOrNull(cells.rateOfFire)},
    });
  }
  return weapons;
}

// Asking with the kind unknown gives the sum over the kinds, as used for both totals. The left
// entry is null when PointsLeft has no value, which differs from 0 points left.
Json PointSummary() {
  const std::optional<float> left = PointsLeft();
  return {
      {"attributes", Real(PointsByKind(SymbolKind::attribute), 1)},
      {"advantages", Real(PointsByKind(SymbolKind::advantage), 1)},
      {"disadvantages", Real(PointsByKind(SymbolKind::disadvantage), 1)},
      {"quirks", Real(PointsByKind(SymbolKind::quirk), 1)},
      {"skills", Real(PointsByKind(SymbolKind::skill), 1)},
      {"spells", Real(PointsByKind(SymbolKind::spell), 1)},
      {"packages", Real(PointsByKind(SymbolKind::package), 1)},
      {"total", Real(PointsByKind(SymbolKind::unknown), 1)},
      {"totalWithoutDisadvantages", Real(PointsWithoutDisadvantages(SymbolKind::unknown), 1)},
      {"left", left ? Real(*left, 1) : Json(nullptr)},
  };
}

Json Derived(const Character& c) {
  // Worked out once from ST and handed to both Damage and Weapons, so the two agree. It does not
  // use SheetDamage, so no HTML sheet has to be made first.
  const BasicDamageResult damage = BasicDamage(static_cast<uint16_t>(c.attributes[sheet::indexST]));
  Json senses = Json::object();
  for (std::string_view label : sheet::senseLabels)
    senses[std::string(label)] = sheet::SenseValue(c, label);
  return {
      {"hitPoints", sheet::HitPoints(c)},
      {"fatigue", sheet::FatiguePoints(c)},
      {"senses", senses},
      {"skills", SkillLevels()},
      {"defences", Defences(c)},
      {"damage", Damage(damage)},
      {"movement", Movement(c)},
      {"encumbrance", Encumbrance(c)},
      {"armour", Armour()},
      {"weapons", Weapons(damage)},
      {"points", PointSummary()},
      {"money", {{"spent", c.moneySpent}, {"left", NumberOrNull(MoneyLeft())}}},
  };
}

}  // namespace

std::string CharacterJson() {
  // Comes before any list is read, so that items, skills and weapons appear in sheet order. This
  // changes the order of the character's own lists, not of a copy.
  sheet::SortTakenLists();
  const Character& c = TheCharacter();
  const Json json = {
      {"format", "quorvine-character"},
      {"formatVersion", formatVersion},
      {"program", std::string("Quorvine ") + versionNumber},
      {"genre", Text(Genre().genreName)},
      {"character", NameBlock(c)},
      {"attributes", Attributes(c)},
      {"items", Items()},
      {"derived", Derived(c)},
  };
  // The texts are UTF-8 already; a byte that is not would be replaced rather than thrown on.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
