// The roster as text: per character a line of figures under the headings, the full name and
// the player, the best weapons beside the highest skills, and a line for notes; at most 100
// columns.

#include <algorithm>
#include <string_view>

#include "roster/roster.h"

namespace {

// Lays the roster out in fixed columns, where one byte of code page text is one column. Field and
// Figure cut and pad each piece to its width, and Trimmed then drops the blanks left at the line's
// end. RosterText writes the title and headings, then calls Entry for each character between
// rules. The headings and FiguresLine both take their widths from the columns table, which keeps
// figures under their headings.
constexpr std::size_t nameWidth = 32;
constexpr std::size_t weaponWidth = 62;
constexpr std::string_view notesLabel = "  Notes: ";

// The text cut or padded to exactly `width` columns.
std::string Field(std::string_view text, std::size_t width) {
  // Cutting comes first, so the resize can only add blanks, never remove text.
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

// The text right-aligned in `width` columns, after one blank.
std::string Figure(std::string_view text, std::size_t width) {
  // The cut keeps the subtraction below from wrapping around zero. "12" in width 3 gives two
  // blanks and the figure, four columns in all.
  std::string figure(text.substr(0, width));
  return " " + std::string(width - figure.size(), ' ') + figure;
}

std::string Trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

struct Column {
  std::string_view heading;
  std::size_t width;
};

// Each figure takes one column more than its width: 52 for the widths, 13 blanks and 32 for the
// name make 97, within the limit of 100.
constexpr Column columns[] = {{"Points", 6}, {"ST", 3}, {"DX", 3},    {"IQ", 3},    {"HT", 3},
                              {"HP", 3},     {"FP", 3}, {"Speed", 6}, {"Move", 4},  {"Dodge", 5},
                              {"Block", 5},  {"Parry", 5}, {"DR", 3}};

std::string FiguresLine(const RosterEntry& entry) {
  // The texts are matched to the columns table by index, so both must keep the same order and
  // count.
  const std::string texts[] = {entry.points,
                               std::to_string(entry.attributes[0]),
                               std::to_string(entry.attributes[1]),
                               std::to_string(entry.attributes[2]),
                               std::to_string(entry.attributes[3]),
                               std::to_string(entry.hitPoints),
                               std::to_string(entry.fatigue),
                               entry.speed,
                               std::to_string(entry.move),
                               std::to_string(entry.dodge),
                               entry.block,
                               entry.parry,
                               std::to_string(entry.torsoDR)};
  std::string line = Field(entry.name, nameWidth);
  for (std::size_t i = 0; i < std::size(columns); ++i) line += Figure(texts[i], columns[i].width);
  return Trimmed(line);
}

void Entry(std::string& text, const RosterEntry& entry) {
  text += FiguresLine(entry) + "\n";
  const std::string names = "  " + entry.fullName + ", player " + entry.player;
  // Field cuts a long name at 100 columns; Trimmed then removes the padding a short one gained.
  text += Trimmed(Field(names, rosterTextWidth)) + "\n";
  // The longer list sets the line count. With one weapon and four skills, the last three lines
  // have a blank left half; with neither, no line is written.
  const std::size_t lines = std::max(entry.weapons.size(), entry.skills.size());
  for (std::size_t i = 0; i < lines; ++i) {
    std::string weapon;
    if (i < entry.weapons.size()) {
      const RosterEntry::Weapon& w = entry.weapons[i];
      // The label stands on the first line only, and blanks of the same length keep later weapons
      // aligned beneath it.
      weapon = (i == 0 ? "  Weapons: " : "           ") + w.name +
               (w.skill.empty() ? "" : " " + w.skill) + ": " + w.damage;
    }
    std::string skill;
    if (i < entry.skills.size())
      skill = (i == 0 ? "Skills: " : "        ") + entry.skills[i].name + " " +
              std::to_string(entry.skills[i].level);
    // The weapon half is padded to 62 columns even when empty, so skills start at the same place
    // in every line; 38 columns remain for them.
    text += Trimmed(Field(weapon, weaponWidth) + Field(skill, rosterTextWidth - weaponWidth)) +
            "\n";
  }
  // The label takes 9 columns, which leaves 91 underscores to write on.
  text += std::string(notesLabel) + std::string(rosterTextWidth - notesLabel.size(), '_') + "\n";
}

}  // namespace

std::string RosterText(const std::string& genreName, const std::vector<RosterEntry>& entries) {
  const std::string rule(rosterTextWidth, '-');
  std::string text = Field("PARTY ROSTER - " + genreName, rosterTextWidth);
  text = Trimmed(text) + "\n\n";
  std::string headings = Field("Character", nameWidth);
  for (const Column& column : columns) headings += Figure(column.heading, column.width);
  text += Trimmed(headings) + "\n";
  for (const RosterEntry& entry : entries) {
    // A rule precedes each entry and one more follows the last, so two characters give three
    // rules.
    text += rule + "\n";
    Entry(text, entry);
  }
  text += rule + "\n";
  return text;
}
