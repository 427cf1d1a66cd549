#pragma once

// The party roster: one page with a row per character, for the game master's table. The
// figures are the character sheets' own.

#include <cstdint>
#include <string>
#include <vector>

// One character's row; texts in code page 437, figures as the sheets show them.
struct RosterEntry {
  struct Weapon {
    std::string name, skill, damage;
  };
  struct Skill {
    std::string name;
    int16_t level;
  };
  std::string name, fullName, player;  // the name, with title and surname, the player's
  std::string points;  // the character point total
  int16_t attributes[4] = {};  // ST, DX, IQ, HT
  int16_t hitPoints = 0, fatigue = 0;
  std::string speed;
  int16_t move = 0, dodge = 0;
  std::string block, parry;  // a figure, or a blank to fill in
  int16_t torsoDR = 0;
  std::vector<Weapon> weapons;  // the three of the highest skill
  std::vector<Skill> skills;    // the five highest
};

inline constexpr std::size_t rosterWeaponCount = 3;
inline constexpr std::size_t rosterSkillCount = 5;
inline constexpr std::size_t rosterTextWidth = 100;

// The row of the current character (its taken lists are sorted as the sheets show them).
RosterEntry RosterEntryOf();
// The roster as XHTML with the sheet's style sheet, for one landscape page of six characters.
std::string RosterPage(const std::string& genreName, const std::vector<RosterEntry>& entries);
// The roster as text of at most rosterTextWidth columns (code page 437, lines ended by "\n").
std::string RosterText(const std::string& genreName, const std::vector<RosterEntry>& entries);
