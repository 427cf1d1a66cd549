// The roster as an XHTML page: the sheet's style sheet, and a table with a row per character
// sized for one landscape page of six.

#include <string_view>

#include "file/file.h"
#include "roster/roster.h"
#include "styles/styles.h"

namespace {

// Builds the whole roster page in one string, from the document type to the closing tag.
// RosterPage writes the head with the user's style sheet and the roster's own rules, then the
// heading row, and calls Row once per character. Row appends its cells through Cell and ListCell,
// which pass their text through XmlText so that a name with markup characters cannot break the
// page. The cells carry no labels, so their order alone ties them to the headings.
constexpr std::string_view documentType =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">";

// After the user's style sheet, so that the page stays landscape and a row stays whole.
constexpr std::string_view rosterStyle =
    "<style type=\"text/css\">\n"
    "@page { size: landscape; margin: 1cm; }\n"
    "body.roster { max-width: none; margin: 0; padding: 0; font-size: 8.5pt; }\n"
    "table.roster { width: 100%; border-collapse: collapse; }\n"
    "table.roster th, table.roster td { border: 1px solid #999; text-align: center; }\n"
    "table.roster td.name { text-align: left; width: 13%; }\n"
    "table.roster td.list { text-align: left; white-space: nowrap; }\n"
    "table.roster td.notes { width: 22%; }\n"
    "table.roster tr { page-break-inside: avoid; }\n"
    "table.roster tbody tr { height: 5.6em; }\n"
    "</style>\n";

// These 17 headings must stay in the order in which Row appends its cells; a column added or moved
// here needs the same change there.
constexpr std::string_view headings[] = {
    "Character", "Points", "ST",    "DX",    "IQ",    "HT",     "HP",     "FP",    "Speed",
    "Move",      "Dodge",  "Block", "Parry", "DR",    "Weapons", "Skills", "Notes"};

void Cell(std::string& page, std::string_view text) {
  page += "<td>" + XmlText(text) + "</td>";
}

// The number becomes a std::string, which picks the text overload, so this does not call itself.
void Cell(std::string& page, int16_t value) { Cell(page, std::to_string(value)); }

// Lines of a cell, one per entry.
void ListCell(std::string& page, const std::vector<std::string>& lines) {
  page += "<td class=\"list\">";
  // Breaks go between lines only, so three weapons give two breaks and no empty line at the end.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) page += "<br/>";
    page += XmlText(lines[i]);
  }
  // A non-breaking space gives an empty list some content, so the cell is not left bare.
  if (lines.empty()) page += "&#160;";
  page += "</td>";
}

void Row(std::string& page, const RosterEntry& entry) {
  page += "<tr>";
  // One cell holds two lines, the full name above the player, which matches the single heading
  // "Character".
  page += "<td class=\"name\"><span class=\"important\">" + XmlText(entry.fullName) +
          "</span><br/>" + XmlText(entry.player) + "</td>";
  Cell(page, entry.points);
  // The four attributes fill four cells, in the array's order of ST, DX, IQ and HT.
  for (int16_t attribute : entry.attributes) Cell(page, attribute);
  Cell(page, entry.hitPoints);
  Cell(page, entry.fatigue);
  Cell(page, entry.speed);
  Cell(page, entry.move);
  Cell(page, entry.dodge);
  Cell(page, entry.block);
  Cell(page, entry.parry);
  Cell(page, entry.torsoDR);
  std::vector<std::string> weapons, skills;
  // A weapon reads as "Axe 12: 2d"; without a skill text the blank before it goes too, leaving
  // "Axe: 2d".
  for (const RosterEntry::Weapon& weapon : entry.weapons)
    weapons.push_back(weapon.name + (weapon.skill.empty() ? "" : " " + weapon.skill) + ": " +
                      weapon.damage);
  for (const RosterEntry::Skill& skill : entry.skills)
    skills.push_back(skill.name + " " + std::to_string(skill.level));
  ListCell(page, weapons);
  ListCell(page, skills);
  page += "<td class=\"notes\">&#160;</td>";
  page += "</tr>\n";
}

}  // namespace

std::string RosterPage(const std::string& genreName, const std::vector<RosterEntry>& entries) {
  const std::string title = "Party roster: " + genreName;
  std::string page;
  page += std::string(documentType) + "\n";
  page += "<html lang=\"en-us\">\n";
  page += "<head>\n";
  page += "  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>\n";
  page += "  <title>" + XmlText(title) + "</title>\n";
  // The lines arrive one at a time and each gets its line end here.
  CopyStyleSheet([&](std::string_view line) {
    page += line;
    page += '\n';
  });
  page += rosterStyle;
  page += "</head>\n";
  page += "<body class=\"roster\">\n";
  page += "<h1 class=\"grouphead\">" + XmlText(title) + "</h1>\n";
  page += "<table class=\"roster\">\n<thead><tr>";
  // The headings go in without XmlText because they are constants that hold no markup characters.
  for (std::string_view heading : headings)
    page += "<th class=\"grouphead\">" + std::string(heading) + "</th>";
  page += "</tr></thead>\n<tbody>\n";
  for (const RosterEntry& entry : entries) Row(page, entry);
  page += "</tbody>\n</table>\n</body>\n</html>\n";
  return page;
}
